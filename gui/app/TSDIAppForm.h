#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <array>
#include <memory>

#include "core/app/ShellState.h"
#include "gui/app/MainMenuBuilder.h"

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QMenu;
class QTabWidget;

namespace q24 {

class App;
class PageWindows;
class PluginMenus;
class TBrushForm;
class TPaintForm;
class TScriptForm;
class ToolPanel;

// The main window: menus, the page notebook, the tool panel and the status
// bar, all bound to the core's App. The core's start-up runs on the first show.
class TSDIAppForm : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr std::array<int, kStatusPanels> kStatusWidths{150, 100, 80, 80, 65, 190, 50};

  TSDIAppForm(App& app, QStringList startupArguments, QWidget* parent = nullptr);
  ~TSDIAppForm() override;

  // What the port forwards.
  void setStatusText(int panel, const QString& text);
  void syncPages();
  // The current page's sequence panel made, refreshed or freed.
  void syncSequence();
  void repaintPage(int slot);
  // Enabled, checked and visible state of every menu, item and button.
  void applyCommandStates();
  // Tool panel side and visibility, the tab strip, the colour swatches.
  void applyLayout();
  // The colour probe's swatch and labels.
  void showColorProbe();
  // The long-lived modeless windows, by form name: show one, or reload its
  // controls after the core changed its records.
  void showModeless(const QString& formName);
  void reloadModeless(const QString& formName);
  TBrushForm* brushForm() const { return brushForm_; }
  // The macro window while it is open, else null.
  TScriptForm* scriptForm() const;
  // The action book: a category's panel, and the page shown.
  bool showActionPanel(int category);
  void showActionBook(bool panelPage, const QString& caption);
  // A popup menu of the command table at the pointer.
  void popupMenu(const QString& name);

  QTabWidget* paintBook() const { return paintBook_; }
  TPaintForm* pageForm(int slot) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildStatusBar();
  void buildPaintBook();
  // A menu item or button of the command table was used.
  void runCommand(const char* handler, int tag);

  App& app_;
  QStringList startupArguments_;
  bool started_ = false;
  MenuBindings menus_;
  MenuBindings popups_;  // the page views' tool menus
  std::unique_ptr<PluginMenus> pluginMenus_;
  QTabWidget* paintBook_ = nullptr;
  QMenu* paintBookMenu_ = nullptr;
  ToolPanel* toolPanel_ = nullptr;
  QHBoxLayout* centralLayout_ = nullptr;
  std::array<QLabel*, kStatusPanels> statusPanels_{};
  std::unique_ptr<PageWindows> pageWindows_;
  TBrushForm* brushForm_ = nullptr;
  QPointer<TScriptForm> scriptForm_;  // frees itself when closed
};

}  // namespace q24
