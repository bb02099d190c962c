/*
 * Checks through the main window fixture that a click on the action list replaces the panel shown
 * in ActionBook. It also checks that the action button flips the book between its action and
 * select pages.
 */
#include "gui/actions/ActionPanels.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include "gui/actions/TMenuDraw.h"
#include "gui/testing/GuiTestSupport.h"

namespace q24 {
namespace {

TEST(ActionBook, TheListSwitchesPanelsAndTheButtonFlipsTheBook) {
  testing::MainWindowFixture f;
  auto* list = f.window.findChild<QListWidget*>(QStringLiteral("Actions_LB1"));
  auto* book = f.window.findChild<QStackedWidget*>(QStringLiteral("ActionBook"));
  auto* button = f.window.findChild<QPushButton*>(QStringLiteral("action_btn"));
  ASSERT_TRUE(list && book && button);
  // At start-up category 0 is selected, which makeActionPanel answers with TMenuDraw.
  EXPECT_EQ(book->currentWidget()->objectName(), "APageAction") << "start-up shows Draw";
  EXPECT_NE(f.window.findChild<TMenuDraw*>(), nullptr);

  // A click on the list goes through the core, which shows the new panel.
  emit list->itemClicked(list->item(8));
  // Lets queued work finish so the core's handling of the click has run before the checks.
  testing::settle();
  EXPECT_EQ(f.app.actions.currentCategory, 8);
  EXPECT_EQ(button->text(), "9.   Fast IPL filters");
  EXPECT_EQ(book->currentWidget()->objectName(), "APageAction");
  auto* panel = f.window.findChild<QWidget*>(QStringLiteral("TMenuFilterB"));
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->findChild<QLabel*>()->text().contains("not available yet"));
  EXPECT_EQ(f.window.findChild<TMenuDraw*>(), nullptr) << "the Draw panel is gone";

  // A page is made first because the button only flips the book while there is a page.
  f.newImage(40, 30);  // the button works with a page
  button->click();
  EXPECT_EQ(book->currentWidget()->objectName(), "APageSelect");
  button->click();
  EXPECT_EQ(book->currentWidget()->objectName(), "APageAction");
}

}  // namespace
}  // namespace q24
