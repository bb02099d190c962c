/*
 * Tests the main window through a fixture that supplies the built window, the core App and its
 * port, checking the menus, tool panel and status bar against the core's declaration tables and
 * checking that the window follows later changes in core state. Tests drive the core with
 * app.settingsClick and newImage, or trigger actions and click buttons directly, then read widgets
 * back by object name with findChild, so each widget under test needs a unique object name. Modal
 * dialogs are answered in advance with acceptNextModal, rejectNextModal or whenModalShown, and
 * settle() is called before checks that follow queued changes.
 */
#include "gui/app/TSDIAppForm.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <cstring>

#include <gtest/gtest.h>

#include "core/app/CommandTable.h"
#include "gui/app/ColorSwatch.h"
#include "gui/pages/TPaintForm.h"
#include "gui/testing/GuiTestSupport.h"

namespace q24 {
namespace {

using testing::acceptNextModal;
using testing::MainWindowFixture;
using testing::rejectNextModal;
using testing::settle;

// Joins the fixture's window, app and port to a gtest fixture; the lookups return null when no
// child has the name, and menuEnabled dereferences that result, so it may only be given names of
// menus that exist.
class MainWindowTest : public ::testing::Test, public MainWindowFixture {
 protected:
  QMenu* menu(const char* name) const { return window.findChild<QMenu*>(QLatin1String(name)); }
  template <typename T = QWidget>
  T* widget(const QString& name) const {
    return window.findChild<T*>(name);
  }
  bool menuEnabled(const char* name) const { return menu(name)->isEnabled(); }
};

// The names of a menu's own items in order, "-" for separators, submenus left out.
QStringList itemOrder(const QMenu* menu) {
  QStringList names;
  // Submenu entries are skipped because their menuAction carries a menu, so the order check below
  // covers only plain items and "-" separators.
  for (const QAction* a : menu->actions())
    if (!a->menu()) names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
  return names;
}

// Each declared item must exist as a named QAction whose caption, shortcut, checkable, visible and
// radio-group state match its flags; then each menu's own item order must equal the table's order
// for that menu.
TEST_F(MainWindowTest, EveryTableItemIsInItsMenuWithCaptionShortcutAndFlags) {
  QHash<QString, QStringList> expectedOrder;
  for (const MenuItemDecl& decl : menuItemDecls()) {
    const QString name = QString::fromLatin1(decl.name);
    // Separators are recorded before the skip below, so the expected order keeps "-" exactly where
    // the table places it.
    expectedOrder[QString::fromLatin1(decl.menu)] << name;
    if (name == QLatin1String("-")) continue;
    SCOPED_TRACE(decl.name);
    const QAction* action = window.findChild<QAction*>(name);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QString::fromLatin1(decl.caption));
    // PortableText gives the locale-independent form of the sequence, so it can be compared with
    // the table's Latin-1 text; an item without a shortcut compares an empty sequence with an
    // empty string.
    EXPECT_EQ(action->shortcut().toString(QKeySequence::PortableText),
              QString::fromLatin1(decl.shortcut));
    EXPECT_EQ(action->isCheckable(), (decl.flags & kCheckable) != 0);
    EXPECT_EQ(action->isVisible(), (decl.flags & kHidden) == 0);
    if (decl.flags & kRadio) {
      ASSERT_NE(action->actionGroup(), nullptr);
      EXPECT_TRUE(action->actionGroup()->isExclusive());
    }
  }
  // QHash iteration order is unspecified, but each menu is compared on its own, so the order of
  // the checks does not matter.
  for (auto it = expectedOrder.cbegin(); it != expectedOrder.cend(); ++it)
    EXPECT_EQ(itemOrder(menu(it.key().toLatin1().constData())), it.value())
        << it.key().toStdString();

  // The top-level bar order is fixed in the test rather than taken from the table, so adding a
  // menu to the bar needs this list changed too.
  const QStringList bar = [&] {
    QStringList names;
    for (const QAction* a : widget<QMenuBar>(QStringLiteral("MainMenu"))->actions())
      names << a->menu()->objectName();
    return names;
  }();
  EXPECT_EQ(bar, QStringList({"FileMenu", "EditMenu", "ImageMenu", "SettingsMenu", "ViewMenu",
                              "ImagesMenu", "MiscMenu", "HelpMenu"}));
  EXPECT_EQ(menu("FileMenu")->title(), "&File");
}

TEST_F(MainWindowTest, SubmenusSitAtTheirPlaces) {
  // The action that follows a submenu in its parent menu.
  auto after = [&](const char* parent, const char* submenu) {
    const QList<QAction*> actions = menu(parent)->actions();
    const qsizetype at = actions.indexOf(menu(submenu)->menuAction());
    if (at < 0 || at + 1 >= actions.size()) return QStringLiteral("<none>");
    return actions[at + 1]->isSeparator() ? QStringLiteral("-") : actions[at + 1]->objectName();
  };
  EXPECT_EQ(after("FileMenu", "MRUList"), "-");
  EXPECT_EQ(menu("FileMenu")->actions().last()->objectName(), "ExitItem");
  // With the checks above, the end of the File menu must read MRUList, "-", ExitItem, which puts
  // MRUList at size() - 3.
  EXPECT_EQ(menu("FileMenu")->actions().indexOf(menu("MRUList")->menuAction()),
            menu("FileMenu")->actions().size() - 3);
  EXPECT_EQ(after("MiscMenu", "QPI_item"), "QPI_browse");
  EXPECT_EQ(after("MiscMenu", "QPV_item"), "QPV_browse");
  EXPECT_EQ(after("EditMenu", "PasteMenu"), "-");
  EXPECT_EQ(menu("EditMenu")->actions().last(), menu("ImportMaskSep")->menuAction());
  EXPECT_EQ(menu("ImportMaskSep")->title(), "Import mask - single channel");
}

TEST_F(MainWindowTest, PanelsCarryTheirNamesSizesAndTexts) {
  EXPECT_EQ(window.objectName(), "SDIAppForm");
  ASSERT_NE(widget(QStringLiteral("PanelPaint")), nullptr);
  ASSERT_NE(widget(QStringLiteral("PanelTU")), nullptr);
  ASSERT_NE(widget(QStringLiteral("ActionBook")), nullptr);
  ASSERT_NE(widget(QStringLiteral("PanelTD")), nullptr);
  EXPECT_EQ(widget(QStringLiteral("PanelTool"))->width(), 180);

  for (const ButtonDecl& decl : toolButtonDecls()) {
    const auto* button = widget<QAbstractButton>(QString::fromLatin1(decl.name));
    ASSERT_NE(button, nullptr) << decl.name;
    // Tooltips show only the short part of a "short|long" hint, so no '|' may remain in any of
    // them.
    EXPECT_FALSE(button->toolTip().contains(QLatin1Char('|'))) << decl.name;
  }
  EXPECT_EQ(widget<QAbstractButton>(QStringLiteral("open"))->toolTip(), "Open");
  EXPECT_EQ(widget<QPushButton>(QStringLiteral("action_btn"))->text(), "1.   Draw");

  const auto* list = widget<QListWidget>(QStringLiteral("Actions_LB1"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 17);
  EXPECT_EQ(list->item(9)->text(), "10. Convolution 7x7");
  EXPECT_EQ(list->item(16)->text(), "17. Composed filters");

  EXPECT_EQ(widget<QPushButton>(QStringLiteral("AppConture"))->text(), "Contour");
  EXPECT_EQ(widget<QPushButton>(QStringLiteral("ReverseFB"))->text(), "R");
  EXPECT_EQ(widget<QPushButton>(QStringLiteral("GradientSF"))->text(), "P");
  EXPECT_EQ(widget<QPushButton>(QStringLiteral("GradientSF"))->toolTip(), "Palette specification");
  EXPECT_EQ(widget<ColorSwatch>(QStringLiteral("ColorForg"))->color(), QColor(Qt::white));
  EXPECT_EQ(widget<ColorSwatch>(QStringLiteral("ColorBack"))->color(), QColor(Qt::black));
  EXPECT_EQ(widget(QStringLiteral("ColorBack"))->toolTip(), "Click to choose background color");
  ASSERT_NE(widget<ColorSwatch>(QStringLiteral("ColorPass")), nullptr);
  EXPECT_EQ(widget<QLabel>(QStringLiteral("ColorRed"))->text(), "R: 255");
  EXPECT_EQ(widget<QLabel>(QStringLiteral("ColorGreen"))->text(), "G: 255");
  EXPECT_EQ(widget<QLabel>(QStringLiteral("ColorBlue"))->text(), "B: 255");

  ASSERT_NE(widget<QStatusBar>(QStringLiteral("StatusBar")), nullptr);
  // Start-up ends by selecting the first category, which shows its text.
  const char* texts[] = {"Drawing ...", "X =  Y =",  "", "Contour: OFF",
                         "Restrict: 0", "Free Hand", ""};
  for (int i = 0; i < kStatusPanels; ++i) {
    const auto* panel = widget<QLabel>(QStringLiteral("StatusPanel%1").arg(i));
    ASSERT_NE(panel, nullptr) << i;
    // Panel 1 only has to be wide enough for the largest coordinate text; every other panel must
    // equal its kStatusWidths entry exactly, e.g. panel 0 is 150 and panel 5 is 190.
    if (i == 1)
      EXPECT_GE(panel->width(), panel->fontMetrics().horizontalAdvance(" X = 19999 Y = 19999"));
    else
      EXPECT_EQ(panel->width(), TSDIAppForm::kStatusWidths[std::size_t(i)]) << i;
    EXPECT_EQ(panel->text(), QString::fromLatin1(texts[i])) << i;
  }
  EXPECT_NE(window.paintBook(), nullptr);
  EXPECT_EQ(window.paintBook()->objectName(), "PaintBook");
  // With no page open the notebook is disabled, which the page tests below also expect after the
  // last page is closed.
  EXPECT_FALSE(window.paintBook()->isEnabled());
}

TEST_F(MainWindowTest, StartUpLeavesImageCommandsOffAndSetsTheTitle) {
  // With no page open the title has only the trailing space; with a page it gains " - " and the
  // page name, as checked later.
  EXPECT_EQ(window.windowTitle(), "Quorvia_24 ");
  for (const char* name : {"EditMenu", "ImageMenu", "ImagesMenu", "MiscMenu"})
    EXPECT_FALSE(menuEnabled(name)) << name;
  EXPECT_TRUE(menuEnabled("FileMenu"));
  EXPECT_FALSE(widget(QStringLiteral("save"))->isEnabled());
  EXPECT_FALSE(widget(QStringLiteral("AppImage"))->isEnabled());
  EXPECT_TRUE(widget(QStringLiteral("createnew"))->isEnabled());
  EXPECT_FALSE(window.findChild<QAction*>(QStringLiteral("MaskTile"))->isEnabled());
}

TEST_F(MainWindowTest, PreferencesOpenTheirForm) {
  QString shown;
  // The handler records which form opened and cancels it, so the test does not wait on a modal
  // dialog.
  testing::whenModalShown([&shown](QWidget* modal) {
    shown = modal->objectName();
    modal->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
  });
  app.settingsClick(7);
  EXPECT_EQ(shown, "GeneralParams");
}

TEST_F(MainWindowTest, ImagesMenuNeedsTwoPagesAndClosingTheLastTurnsEverythingOff) {
  newImage(120, 80, 1);
  ASSERT_EQ(app.pages.count(), 1);
  EXPECT_EQ(app.pages.current()->image.width(), 120);
  // Reads one byte of the pixel at (5, 5) of the new page's image and expects it to be zero.
  EXPECT_EQ(app.pages.current()->image.view().pixel(5, 5)[1], 0) << "black background";
  EXPECT_TRUE(menuEnabled("EditMenu"));
  EXPECT_FALSE(menuEnabled("ImagesMenu"));
  EXPECT_TRUE(widget(QStringLiteral("save"))->isEnabled());
  EXPECT_TRUE(window.paintBook()->isEnabled());

  newImage(50, 40);
  EXPECT_TRUE(menuEnabled("ImagesMenu"));
  ASSERT_EQ(window.paintBook()->count(), 2);
  EXPECT_EQ(window.paintBook()->tabText(1), "Untitled2.bmp");
  EXPECT_EQ(window.paintBook()->currentIndex(), 1);
  EXPECT_EQ(window.windowTitle(), "Quorvia_24  - Untitled2.bmp");
  // A second page gets its own TPaintForm, found by slot, carrying the object name shown here.
  EXPECT_EQ(window.pageForm(1)->objectName(), "Duruv1");

  // Changing the notebook's index must move the core's current slot and retitle the window, the
  // same path a tab click takes.
  window.paintBook()->setCurrentIndex(0);  // as a tab click does
  EXPECT_EQ(app.pages.currentSlot(), 0);
  EXPECT_EQ(window.windowTitle(), "Quorvia_24  - Untitled1.bmp");

  // The modal answered here is the one raised by settingsClick(8); rejecting it must leave both
  // pages open.
  rejectNextModal();
  app.settingsClick(8);
  EXPECT_EQ(app.pages.count(), 2) << "Cancel keeps the page";

  acceptNextModal();
  app.settingsClick(8);
  settle();
  EXPECT_FALSE(menuEnabled("ImagesMenu"));
  EXPECT_EQ(window.paintBook()->count(), 1);
  // Slot 0 was current when it was closed; the remaining page keeps slot 1, so slot 0 has no form
  // even though one tab remains.
  EXPECT_EQ(window.pageForm(0), nullptr);

  acceptNextModal();
  app.settingsClick(8);
  settle();
  EXPECT_EQ(app.pages.count(), 0);
  EXPECT_EQ(window.paintBook()->count(), 0);
  EXPECT_FALSE(window.paintBook()->isEnabled());
  EXPECT_EQ(window.windowTitle(), "Quorvia_24 ");
  for (const char* name : {"EditMenu", "ImageMenu", "MiscMenu", "ImagesMenu"})
    EXPECT_FALSE(menuEnabled(name)) << name;
  EXPECT_FALSE(widget(QStringLiteral("save"))->isEnabled());
  // After the last page closes no TPaintForm child remains, so page forms are destroyed rather
  // than hidden.
  EXPECT_EQ(window.findChildren<TPaintForm*>().size(), 0);
}

TEST_F(MainWindowTest, ViewTogglesMoveAndHideThePanelsAndKeepChecksInLine) {
  QAction* toolbar = window.findChild<QAction*>(QStringLiteral("ToolbarItem"));
  QWidget* panel = widget(QStringLiteral("PanelTool"));
  // Each trigger flips the panel's visibility, and the action's check must follow the visible
  // state.
  toolbar->trigger();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(toolbar->isChecked());
  toolbar->trigger();
  EXPECT_TRUE(panel->isVisible());

  // The panel starts on the right; the first side toggle must move it left and the second must
  // return it to exactly the same x.
  const int rightX = panel->x();
  window.findChild<QAction*>(QStringLiteral("ToolbarSideItem"))->trigger();
  settle();
  EXPECT_LT(panel->x(), rightX);
  window.findChild<QAction*>(QStringLiteral("ToolbarSideItem"))->trigger();
  settle();
  EXPECT_EQ(panel->x(), rightX);

  // A checkable item the core does not toggle keeps the core's check.
  QAction* selections = window.findChild<QAction*>(QStringLiteral("MarqueeItem"));
  newImage(20, 20);
  selections->trigger();
  // The expected check is read from the core's command record rather than fixed, since the core
  // decides this item's check.
  EXPECT_EQ(selections->isChecked(), app.commands.checked(QStringLiteral("MarqueeItem")));

  window.findChild<QAction*>(QStringLiteral("PageTabsItem"))->trigger();
  EXPECT_FALSE(window.paintBook()->tabBar()->isVisible());
}

TEST_F(MainWindowTest, SwatchesFollowTheColourRecords) {
  // The two swatches start white and black, so one click on ReverseFB must swap them.
  widget<QPushButton>(QStringLiteral("ReverseFB"))->click();
  EXPECT_EQ(widget<ColorSwatch>(QStringLiteral("ColorForg"))->color(), QColor(Qt::black));
  EXPECT_EQ(widget<ColorSwatch>(QStringLiteral("ColorBack"))->color(), QColor(Qt::white));
}

TEST_F(MainWindowTest, EscapeIsSeenOnlyWhilePollingAndSwallowsOtherInput) {
  auto* button = widget<QPushButton>(QStringLiteral("ReverseFB"));
  const QPoint centre = button->rect().center();
  // Press, release and Escape are only queued here; nothing is handled until the port polls the
  // event queue.
  QCoreApplication::postEvent(
      button, new QMouseEvent(QEvent::MouseButtonPress, centre, button->mapToGlobal(centre),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(
      button, new QMouseEvent(QEvent::MouseButtonRelease, centre, button->mapToGlobal(centre),
                              Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  QCoreApplication::postEvent(&window,
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  // The poll must see the queued Escape and drop the queued click, so ReverseFB never runs and the
  // foreground stays 0xFFFFFF (white).
  EXPECT_TRUE(port.escapePressed());
  // Reading the flag also clears it, so a second poll with nothing new returns false.
  EXPECT_FALSE(port.escapePressed()) << "the poll clears it";
  EXPECT_EQ(app.colors.foreground.windows, 0xFFFFFFu) << "the click was swallowed";
}

}  // namespace
}  // namespace q24

namespace q24 {
namespace {

// "Reopen" is never an empty menu: it shows "(empty)" until a file is
// opened, and follows the list without waiting to pop up.
TEST_F(MainWindowTest, ReopenShowsItsListOrEmpty) {
  // Before any file is added the menu holds one disabled "(empty)" item instead of having no
  // items.
  QMenu* reopen = menu("MRUList");
  ASSERT_NE(reopen, nullptr);
  ASSERT_EQ(reopen->actions().size(), 1);
  EXPECT_EQ(reopen->actions().front()->text(), "(empty)");
  EXPECT_FALSE(reopen->actions().front()->isEnabled());

  // Adding to the recent list does not touch the menu; the menu is expected to change after
  // newImage, without being popped up first.
  app.imageFiles.recent.add(QStringLiteral("/tmp/one.png"));
  app.imageFiles.recent.add(QStringLiteral("/tmp/two.png"));
  newImage(10, 10);
  ASSERT_EQ(reopen->actions().size(), 2);
  // The most recently added path comes first and is shown in full as the tooltip.
  EXPECT_EQ(reopen->actions().front()->toolTip(), "/tmp/two.png");
  EXPECT_TRUE(reopen->actions().front()->isEnabled());
}

}  // namespace
}  // namespace q24
