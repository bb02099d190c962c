/*
 * Drives the tool popups through their click handlers and checks the tool code, jitter flag and
 * status panel 5 that follow. It then checks that each category picks its own menu and that menus
 * keep separate ticks.
 */
#include "core/paint/strokes/ToolMenus.h"

#include "core/app/App.h"
#include "core/paint/strokes/StrokeState.h"
#include "core/testing/AppFixture.h"

namespace q24 {
namespace {

using ToolMenusTest = AppFixture;

TEST_F(ToolMenusTest, TickingAnItemSetsTheToolAndStatusPanelFive) {
  const QString menu = QStringLiteral("PMenu12");
  // Before any click, place 0 of PMenu12 is ticked, giving free hand.
  EXPECT_EQ(toolCodeOf(*app, menu), kToolFreeHand);
  EXPECT_EQ(toolCaption(*app), "Free Hand");
  struct Case {
    int item;
    int code;
    bool jitter;
    const char* caption;
  };
  const Case cases[] = {
      {1, kToolFreeHand, true, "Jitter Hand"},
      {2, kToolLine, false, "Line"},
      {5, kToolRectFilledThin, false, "Rectangle Filled  (border = 1)"},
      {9, kToolCircleOutlined, false, "Circle Outlined"},
      {12, kToolText, false, "Text"},
      {13, kToolGradient, false, "Linear Gradient"},
  };
  for (const Case& c : cases) {
    app->runHandler(QStringLiteral("PMenu12Click"), c.item);
    EXPECT_EQ(toolCodeOf(*app, menu), c.code) << c.item;
    EXPECT_EQ(jitterTicked(*app, menu), c.jitter) << c.item;
    EXPECT_EQ(port.status[5], c.caption);
  }
  // After the last case ticked place 13, the earlier Line item is unticked again.
  EXPECT_FALSE(app->commands.checked(QStringLiteral("PM12Line"))) << "radio items";
  EXPECT_TRUE(app->commands.checked(QStringLiteral("PM12Gradient")));
}

TEST_F(ToolMenusTest, EachCategoryHasItsOwnMenuOrNone) {
  struct Case {
    int category;
    const char* menu;
    const char* caption;
  };
  // Categories 0 and 5 reach the default branch; retouch's place-0 caption differs from the
  // standard one only by a trailing space.
  const Case cases[] = {
      {0, "PMenu12", "Free Hand"},  {7, "PMenu11", "Free Hand "},
      {14, "PMenu14", "Free Hand"}, {4, "", "..."},
      {5, "PMenu12", "Free Hand"},
  };
  for (const Case& c : cases) {
    app->actions.currentCategory = c.category;
    EXPECT_EQ(currentToolMenu(*app), c.menu) << c.category;
    EXPECT_EQ(toolCaption(*app), c.caption) << c.category;
  }
  app->actions.currentCategory = 13;
  app->runHandler(QStringLiteral("PMenu14Click"), 2);
  EXPECT_EQ(port.status[5], "Line");
  EXPECT_EQ(toolCodeOf(*app, QStringLiteral("PMenu14")), kToolLine);
  // Ticking PMenu14's Line left PMenu12's free-hand tick in place.
  EXPECT_EQ(toolCodeOf(*app, QStringLiteral("PMenu12")), kToolFreeHand) << "menus are separate";
}

}  // namespace
}  // namespace q24
