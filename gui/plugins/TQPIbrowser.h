#pragma once

#include <QDialog>

#include "core/plugins/PluginState.h"

class QLabel;
class QLayout;
class QListWidget;
class QPlainTextEdit;

namespace q24 {

class App;
class DialogRegistry;

// "Browse QPI plug-ins" / "Browse QPV plug-ins": the plug-ins of the kind the
// core's browse tag names, each with its description and maker's address,
// and a button that runs the one shown. The dialog stays open after a run.
class TQPIbrowser : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kWidth = 426;
  static constexpr int kHeight = 347;

  explicit TQPIbrowser(App& app, QWidget* parent = nullptr);
  static void registerIn(DialogRegistry& registry);

  PluginKind kind() const { return kind_; }
  // Shows plug-in `id`: its caption, description and address.
  void showPlugIn(int id);

 private:
  QWidget* buildDescription();
  QLayout* buildAddressRow();
  void showAddress(const QString& url);
  void executeShown();

  App& app_;
  PluginKind kind_;
  int shown_ = -1;
  QListWidget* list_ = nullptr;
  QLabel* name_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  QLabel* url_ = nullptr;
};

}  // namespace q24
