/*
 * Implements the UiPort calls for runs with no window. Every chooser returns nullopt, as if the
 * user had cancelled. Status, title, cursor, beep, repaint and the change notices are dropped.
 * escapePressed always returns false, so loops that poll it are never interrupted.
 */
#pragma once

#include "core/app/App.h"
#include "core/app/UiPort.h"

namespace q24 {

// A port for headless runs (batch commands, benchmarks): messages are
// answered OK / Yes, dialogs are cancelled, nothing is shown.
class NullPort : public UiPort {
 public:
  bool showMessage(int, MessageKind, MessageButtons, const QString&) override { return true; }
  // Returning false means every dialog counts as cancelled, so the work that follows a dialog does
  // not run.
  bool runDialog(int, App&) override { return false; }
  void showModeless(const QString&) override {}
  std::optional<ColorRecord> chooseColor(const ColorRecord&) override { return std::nullopt; }
  std::optional<FontSpec> chooseFont(const FontSpec&) override { return std::nullopt; }
  std::optional<QString> chooseOpenFile(const QString&, const QString&, const QString&) override {
    return std::nullopt;
  }
  std::optional<QString> chooseSaveFile(const QString&, const QString&, const QString&,
                                        const QString&, int&, bool) override {
    return std::nullopt;
  }
  std::optional<QString> chooseFolder(const QString&, const QString&) override {
    return std::nullopt;
  }
  void setStatus(int, const QString&) override {}
  void setTitle(const QString&) override {}
  void setCursor(CursorKind) override {}
  void beep() override {}
  void pagesChanged() override {}
  void repaint(int) override {}
  void commandStatesChanged() override {}
  void layoutChanged() override {}
  bool escapePressed() override { return false; }
};

}  // namespace q24
