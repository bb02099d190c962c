/*
 * Declares the Qt implementation of UiPort. The port owns a DialogRegistry of numbered form
 * dialogs and an EscapeFilter. It keeps a non-owning pointer to the main window, set through
 * attachWindow, and tracks whether it has pushed a wait cursor.
 */
#pragma once

#include "core/app/UiPort.h"
#include "gui/app/DialogRegistry.h"
#include "gui/app/EscapeFilter.h"

class QWidget;

namespace q24 {

class TSDIAppForm;

// The core's window onto the screen, made of Qt widgets. Needs a QApplication;
// until a main window is attached, the window-level calls do nothing.
class QtUiPort : public UiPort {
 public:
  QtUiPort();

  // The window is not owned and never deleted here. Passing null makes the window-level calls do
  // nothing again.
  void attachWindow(TSDIAppForm* window) { window_ = window; }
  // Returns a mutable reference, so callers can register further numbered dialogs after
  // construction.
  DialogRegistry& dialogs() { return dialogs_; }

  bool showMessage(int number, MessageKind kind, MessageButtons buttons,
                   const QString& text) override;
  bool runDialog(int number, App& app) override;
  // Only asks the registry. runDialog still returns false if creation yields no dialog.
  bool canRunDialog(int number) override { return dialogs_.contains(number); }
  void showModeless(const QString& formName) override;
  void modelessChanged(const QString& formName) override;

  std::optional<ColorRecord> chooseColor(const ColorRecord& initial) override;
  std::optional<FontSpec> chooseFont(const FontSpec& initial) override;
  std::optional<QString> chooseOpenFile(const QString& caption, const QString& filter,
                                        const QString& folder) override;
  // filterIndex works both ways: on entry it is the filter to preselect, and after a successful
  // choice it is the filter chosen (-1 if unmatched).
  std::optional<QString> chooseSaveFile(const QString& caption, const QString& filter,
                                        const QString& folder, const QString& fileName,
                                        int& filterIndex, bool preview) override;
  std::optional<QString> chooseFolder(const QString& caption, const QString& folder) override;
  std::optional<int> chooseItem(const QString& caption, const QStringList& items,
                                int current) override;

  std::optional<PasteResizedChoice> askPasteResized(const PasteSizes& sizes) override;
  std::optional<PastePositionedChoice> askPastePositioned(const PasteSizes& sizes) override;
  void runPatternDialog(App& app, PatternPicker& picker) override;
  std::optional<QImage> clipboardImage() override;
  void setClipboardImage(const QImage& image) override;
  void clearClipboard() override;

  bool showActionPanel(int category) override;
  void showActionBook(bool panelPage, const QString& caption) override;
  void setStatus(int panel, const QString& text) override;
  void setTitle(const QString& title) override;
  void setCursor(CursorKind kind) override;
  void beep() override;

  void pagesChanged() override;
  void repaint(int slot) override;
  void commandStatesChanged() override;
  void layoutChanged() override;
  void sequenceChanged() override;
  void colorProbeChanged() override;
  void popupMenu(const QString& menuName) override;

  bool escapePressed() override;

 private:
  // The window dialogs and boxes are shown over: the active one, else the main window.
  QWidget* dialogParent() const;

  // Null until attachWindow is called.
  TSDIAppForm* window_ = nullptr;
  DialogRegistry dialogs_;
  EscapeFilter escape_;
  // True while this port has Qt's override wait cursor pushed.
  bool busyCursor_ = false;
};

}  // namespace q24
