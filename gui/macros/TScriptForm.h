#pragma once

#include <QWidget>

class QListWidget;
class QTableWidget;

namespace q24 {

class App;

// The macro window ("Macros...", command 204): modeless, on top, made when
// the command runs and freed when closed. It shows the App's macro table as a
// grid and hands every button to core/macros; the macro itself lives in the
// App and outlasts the window.
class TScriptForm : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kColumnWidths[] = {138, 167, 93, 83, 80, 82, 64, 64, 64, 64, 64, 64};

  explicit TScriptForm(App& app, QWidget* parent = nullptr);

  // FormShow: the saved macros' list, then the grid from the table.
  void reload();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* buildEditButtons();
  QWidget* buildPlayButtons();
  QWidget* buildFiles();
  // The grid from the table, its selection on the core's selected step.
  void drawGrid();
  void fillFileList();

  App& app_;
  QTableWidget* grid_ = nullptr;
  QListWidget* files_ = nullptr;
  bool drawing_ = false;  // the grid's own selection changes are not the user's
};

}  // namespace q24
