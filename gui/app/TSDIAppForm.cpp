/*
 * The main window. It builds the menu bar, popups, paint notebook, tool panel and status bar, and
 * sends every menu, popup and button click through runCommand to the App. After each command,
 * applyCommandStates copies the core's enabled, visible and checked states back onto the widgets,
 * matched by object name. The App reaches the public methods here through QtUiPort to sync pages,
 * repaint, show modeless windows and apply the layout. Startup arguments reach the App only on the
 * first show, and closing asks the App first.
 */
#include "gui/app/TSDIAppForm.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <cstring>

#include "core/app/App.h"
#include "gui/actions/ActionPanels.h"
#include "gui/app/RecentFilesMenu.h"
#include "gui/app/ToolPanel.h"
#include "gui/macros/TScriptForm.h"
#include "gui/pages/PageWindows.h"
#include "gui/pages/TPaintForm.h"
#include "gui/paint/TBrushForm.h"
#include "gui/plugins/PluginMenus.h"

namespace q24 {
namespace {

// The notebook's popup: caption, object name, command.
struct PopupItem {
  const char* caption;
  const char* name;
  int tag;
};
constexpr PopupItem kPaintBookPopup[] = {
    {"Close Image", "CloseImageItem", 8},
    {"Revert Image", "RevertImageItem", 5},
    {"Undock Image", "UndockImageItem", 95},
};

}  // namespace

TSDIAppForm::TSDIAppForm(App& app, QStringList startupArguments, QWidget* parent)
    : QMainWindow(parent), app_(app), startupArguments_(std::move(startupArguments)) {
  setObjectName(QStringLiteral("SDIAppForm"));
  setWindowTitle(QStringLiteral("Quorvia_24"));

  auto* bar = new QMenuBar(this);
  bar->setObjectName(QStringLiteral("MainMenu"));
  setMenuBar(bar);
  // Exit runs its handler first and then closes the window, and closeEvent still asks the App
  // before the window goes.
  menus_ = buildMainMenu(bar, [this](const MenuItemDecl& item) {
    runCommand(item.handler, item.tag);
    if (item.handler && std::strcmp(item.handler, "ExitItemClick") == 0) close();
  });
  // This has to follow buildMainMenu, which creates the MRUList submenu. If that menu is missing,
  // value gives null and the refresh does nothing.
  refreshRecentFilesMenu(menus_.menus.value(QStringLiteral("MRUList")), app_);
  // PluginMenus receives the two plug-in submenus and a callback that reapplies the command
  // states.
  pluginMenus_ = std::make_unique<PluginMenus>(menus_.menus.value(QStringLiteral("QPI_item")),
                                               menus_.menus.value(QStringLiteral("QPV_item")), app_,
                                               [this] { applyCommandStates(); });
  pluginMenus_->refresh();
  popups_ = buildPopupMenus(
      this, [this](const MenuItemDecl& item) { runCommand(item.handler, item.tag); });

  auto* central = new QWidget(this);
  centralLayout_ = new QHBoxLayout(central);
  centralLayout_->setContentsMargins(0, 0, 0, 0);
  centralLayout_->setSpacing(0);
  // The notebook must exist before PageWindows is given paintBook_ below.
  buildPaintBook();
  toolPanel_ = new ToolPanel(
      [this](const ButtonDecl& button) { runCommand(button.handler, button.tag); }, central);
  toolPanel_->onCategoryClicked([this](int row) { runCommand("Common_LBClick", row); });
  // Stretch 1 gives the notebook all the spare width, while the tool panel keeps its own size.
  centralLayout_->addWidget(paintBook_->parentWidget(), 1);
  centralLayout_->addWidget(toolPanel_);
  setCentralWidget(central);

  buildStatusBar();
  pageWindows_ = std::make_unique<PageWindows>(app_, paintBook_, this);
  brushForm_ = new TBrushForm(app_, this);
  // These need the tool panel, plug-in menus and status bar already built, so they run last.
  applyLayout();
  applyCommandStates();
}

TSDIAppForm::~TSDIAppForm() = default;

bool TSDIAppForm::showActionPanel(int category) {
  // A category with no panel returns false and leaves the tool panel unchanged.
  QWidget* panel = makeActionPanel(app_, category);
  if (!panel) return false;
  toolPanel_->setActionPanel(panel);
  toolPanel_->selectCategory(category);
  return true;
}

void TSDIAppForm::showActionBook(bool panelPage, const QString& caption) {
  toolPanel_->showActionBook(panelPage, caption);
}

void TSDIAppForm::showModeless(const QString& formName) {
  if (formName == QLatin1String("TBrushForm")) {
    brushForm_->showForm();
  } else if (formName == QLatin1String("TScriptForm")) {
    // The script window is made on the first request and then kept. Later calls restore it from
    // minimized and bring it to the front.
    if (!scriptForm_) scriptForm_ = new TScriptForm(app_, this);
    scriptForm_->setWindowState(scriptForm_->windowState() & ~Qt::WindowMinimized);
    scriptForm_->show();
    scriptForm_->raise();
    scriptForm_->activateWindow();
  }
}

TScriptForm* TSDIAppForm::scriptForm() const {
  return scriptForm_;
}

void TSDIAppForm::reloadModeless(const QString& formName) {
  if (formName == QLatin1String("TBrushForm")) brushForm_->reload();
}

void TSDIAppForm::buildPaintBook() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("PanelPaint"));
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  paintBook_ = new QTabWidget(panel);
  paintBook_->setObjectName(QStringLiteral("PaintBook"));
  paintBook_->setTabPosition(QTabWidget::North);
  paintBook_->setDocumentMode(true);
  paintBook_->setEnabled(false);
  layout->addWidget(paintBook_);

  paintBookMenu_ = new QMenu(paintBook_);
  paintBookMenu_->setObjectName(QStringLiteral("PMenu15"));
  for (const PopupItem& item : kPaintBookPopup) {
    QAction* action = paintBookMenu_->addAction(QString::fromLatin1(item.caption));
    action->setObjectName(QString::fromLatin1(item.name));
    const int tag = item.tag;
    // A null handler sends the tag to settingsClick.
    connect(action, &QAction::triggered, this, [this, tag] { runCommand(nullptr, tag); });
  }
  // The popup belongs to the tabs; the page views have popups of their own.
  QTabBar* tabs = paintBook_->tabBar();
  tabs->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(tabs, &QWidget::customContextMenuRequested, this,
          [this, tabs](const QPoint& at) { paintBookMenu_->popup(tabs->mapToGlobal(at)); });

  // Both signals report the page, because clicking the tab that is already current emits only
  // tabBarClicked.
  connect(paintBook_, &QTabWidget::currentChanged, this,
          [this](int index) { app_.paintBookPageChanged(index); });
  connect(paintBook_, &QTabWidget::tabBarClicked, this,
          [this](int index) { app_.paintBookPageChanged(index); });
}

void TSDIAppForm::buildStatusBar() {
  auto* bar = new QStatusBar(this);
  bar->setObjectName(QStringLiteral("StatusBar"));
  bar->setSizeGripEnabled(false);
  // The panel widths are fixed; a compact font keeps their texts whole.
  QFont compact = bar->font();
  compact.setPixelSize(11);
  bar->setFont(compact);
  // Each panel's label starts with the App's stored text for that panel and gets a fixed width
  // from kStatusWidths.
  for (int i = 0; i < kStatusPanels; ++i) {
    auto* label = new QLabel(app_.shell.statusTexts[std::size_t(i)], bar);
    label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    int width = kStatusWidths[std::size_t(i)];
    // The pointer read-out holds the largest positions an image can have.
    if (i == 1)
      width = std::max(
          width,
          label->fontMetrics().horizontalAdvance(QStringLiteral(" X = 19999 Y = 19999")) + 12);
    label->setFixedWidth(width);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusPanels_[std::size_t(i)] = label;
    bar->addWidget(label);
  }
  setStatusBar(bar);
}

TPaintForm* TSDIAppForm::pageForm(int slot) const {
  return pageWindows_->form(slot);
}

void TSDIAppForm::setStatusText(int panel, const QString& text) {
  // Panel numbers outside 0 to kStatusPanels-1 are ignored.
  if (panel >= 0 && panel < kStatusPanels) statusPanels_[std::size_t(panel)]->setText(text);
}

void TSDIAppForm::syncPages() {
  pageWindows_->sync();
  paintBook_->tabBar()->setVisible(app_.shell.tabStripVisible);
  refreshRecentFilesMenu(menus_.menus.value(QStringLiteral("MRUList")), app_);
}

void TSDIAppForm::syncSequence() {
  if (TPaintForm* form = pageWindows_->form(app_.pages.currentSlot())) form->syncSequence();
}

void TSDIAppForm::repaintPage(int slot) {
  pageWindows_->repaint(slot);
}

// Menus, popups, the notebook popup and the tool panel all run their commands through here.
void TSDIAppForm::runCommand(const char* handler, int tag) {
  if (handler)
    app_.runHandler(QString::fromLatin1(handler), tag);
  else
    app_.settingsClick(tag);
  // Qt has already flipped checkable widgets; the core's states decide.
  applyCommandStates();
}

void TSDIAppForm::applyCommandStates() {
  const CommandStates& states = app_.commands;
  // Submenus are keyed by object name. A submenu's visibility in its parent is set through its
  // menuAction.
  for (auto it = menus_.menus.cbegin(); it != menus_.menus.cend(); ++it) {
    const CommandState& s = states.state(it.key());
    it.value()->setEnabled(s.enabled);
    it.value()->menuAction()->setVisible(s.visible);
  }
  // Main-menu and popup items are treated alike, and checked is applied only to checkable ones.
  for (const MenuBindings* bindings : {&menus_, &popups_})
    for (auto it = bindings->items.cbegin(); it != bindings->items.cend(); ++it) {
      const CommandState& s = states.state(it.key());
      it.value()->setEnabled(s.enabled);
      it.value()->setVisible(s.visible);
      if (it.value()->isCheckable()) it.value()->setChecked(s.checked);
    }
  // Tool panel buttons follow the same rules, keyed the same way.
  for (auto it = toolPanel_->buttons().cbegin(); it != toolPanel_->buttons().cend(); ++it) {
    const CommandState& s = states.state(it.key());
    it.value()->setEnabled(s.enabled);
    it.value()->setVisible(s.visible);
    if (it.value()->isCheckable()) it.value()->setChecked(s.checked);
  }
  // Opening, saving and the settings change the recent files; every command
  // ends here. Plug-in discovery publishes the command states as well.
  refreshRecentFilesMenu(menus_.menus.value(QStringLiteral("MRUList")), app_);
  pluginMenus_->refresh();
}

void TSDIAppForm::applyLayout() {
  refreshRecentFilesMenu(menus_.menus.value(QStringLiteral("MRUList")), app_);
  pluginMenus_->refresh();
  toolPanel_->setVisible(app_.shell.toolPanelVisible);
  const int side = app_.shell.toolPanelRight ? 1 : 0;
  // Index 0 places the panel left of the notebook and 1 places it right; the panel is moved only
  // when it is on the wrong side.
  if (centralLayout_->indexOf(toolPanel_) != side) {
    centralLayout_->removeWidget(toolPanel_);
    centralLayout_->insertWidget(side, toolPanel_);
  }
  paintBook_->tabBar()->setVisible(app_.shell.tabStripVisible);
  toolPanel_->showColors(app_.colors);
}

void TSDIAppForm::popupMenu(const QString& name) {
  // An unknown name finds null and pops nothing up.
  if (QMenu* menu = popups_.menus.value(name)) menu->popup(QCursor::pos());
}

void TSDIAppForm::showColorProbe() {
  toolPanel_->showProbe(app_.shell.probeColor);
}

void TSDIAppForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Qt calls showEvent on every show, such as after restoring from minimized; started_ makes
  // startup run only once.
  if (started_) return;
  started_ = true;
  app_.startup(startupArguments_);
}

void TSDIAppForm::closeEvent(QCloseEvent* event) {
  // If the App refuses, the event is ignored and the window stays open. Otherwise the script
  // window closes along with it.
  if (!app_.requestClose()) {
    event->ignore();
    return;
  }
  if (scriptForm_) scriptForm_->close();
  event->accept();
}

}  // namespace q24
