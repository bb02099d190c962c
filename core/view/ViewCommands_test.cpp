/*
 * Tests the View menu commands through the handlers and the settings clicks that reach them. The
 * tests cover the zoom limits, the per-page zoom, and how far each toggle reaches. They check that
 * ruler and scroll-bar flags reach only the current page, that centring reaches every page, and
 * that hiding the page tabs leaves the pages switchable.
 */
#include "core/view/ViewCommands.h"

#include "core/pages/PageOps.h"
#include "core/testing/AppFixture.h"

namespace q24 {
namespace {

using ViewCommandsTest = AppFixture;

TEST_F(ViewCommandsTest, ZoomStepsDoubleAndHalveUntilTheirLimits) {
  struct Case {
    const char* handler;
    double start;
    std::vector<double> steps;
  };
  const Case cases[] = {
      {"ImgCtrlZoomInClick", 100, {200, 400, 800, 1600, 1600}},
      {"ImgCtrlZoomInClick", 500, {1000, 2000, 2000}},
      {"ImgCtrlZoomInClick", 1599, {3198, 3198}},
      {"ImgCtrlZoomOutClick", 100, {50, 25, 12.5, 6.25, 6.25}},
      {"ImgCtrlZoomOutClick", 10.5, {5.25, 5.25}},
  };
  ASSERT_TRUE(newImage());
  PageRecord& page = *app->pages.current();
  for (const Case& c : cases) {
    app->shell.zoomFactor = page.view.zoom = c.start;
    for (double expected : c.steps) {
      app->runHandler(c.handler);
      EXPECT_EQ(app->shell.zoomFactor, expected) << c.handler << " from " << c.start;
      EXPECT_EQ(page.view.zoom, expected) << c.handler << " from " << c.start;
    }
  }
}

TEST_F(ViewCommandsTest, ResetGoesTo100AtTheOriginAndNothingRunsWithoutAPage) {
  for (const char* handler : {"ImgCtrlZoomInClick", "ImgCtrlZoomOutClick", "ImgCtrlResetClick"})
    app->runHandler(handler);
  // With no page, none of the handlers touch the factor, which stays at its starting 100, and no
  // page refresh is asked for.
  EXPECT_EQ(app->shell.zoomFactor, 100);
  EXPECT_EQ(port.pagesChangedCalls, 0);

  ASSERT_TRUE(newImage());
  PageRecord& page = *app->pages.current();
  app->runHandler("ImgCtrlZoomInClick");
  page.view.originX = 30;
  page.view.originY = 7;
  app->runHandler("ImgCtrlResetClick");
  EXPECT_EQ(app->shell.zoomFactor, 100);
  EXPECT_EQ(page.view.zoom, 100);
  EXPECT_EQ(page.view.originX, 0);
  EXPECT_EQ(page.view.originY, 0);
}

TEST_F(ViewCommandsTest, EachPageKeepsItsZoomAndTheFactorFollowsTheCurrentPage) {
  ASSERT_TRUE(newImage());
  ASSERT_TRUE(newImage());
  // Two doublings on the second page give it 400, while the first page keeps 100.
  app->runHandler("ImgCtrlZoomInClick");
  app->runHandler("ImgCtrlZoomInClick");
  app->settingsClick(52);  // previous image
  EXPECT_EQ(app->pages.currentSlot(), 0);
  EXPECT_EQ(app->shell.zoomFactor, 100);
  // This halves the first page to 50. Next image then shows the second page at 400, and a further
  // Next wraps back to the first page at 50.
  app->runHandler("ImgCtrlZoomOutClick");
  app->settingsClick(51);
  EXPECT_EQ(app->shell.zoomFactor, 400);
  app->settingsClick(51);
  EXPECT_EQ(app->shell.zoomFactor, 50);
}

TEST_F(ViewCommandsTest, RulerChecksReachTheCurrentPageNowAndOthersWhenTheyBecomeCurrent) {
  ASSERT_TRUE(newImage(30, 20));
  ASSERT_TRUE(newImage(70, 50));
  PageRecord& first = app->pages.record(0);
  PageRecord& second = app->pages.record(1);
  EXPECT_EQ(second.view.rulerWidth, 70);
  EXPECT_EQ(second.view.rulerHeight, 50);

  // 32 toggles the horizontal ruler and 33 the vertical one. Only the current second page takes
  // the new flag here.
  app->settingsClick(32);
  EXPECT_TRUE(app->commands.checked("HRulerItem"));
  EXPECT_TRUE(second.view.horizontalRuler);
  EXPECT_FALSE(first.view.horizontalRuler);

  // Making page 0 current gives it the global ruler flags.
  app->paintBookPageChanged(0);
  EXPECT_TRUE(first.view.horizontalRuler);
  EXPECT_FALSE(first.view.verticalRuler);
  app->settingsClick(33);
  app->settingsClick(32);
  EXPECT_FALSE(first.view.horizontalRuler);
  EXPECT_TRUE(first.view.verticalRuler);
  // Page 1 was not current during the two toggles, so it still shows the older horizontal flag
  // until it becomes current.
  EXPECT_TRUE(second.view.horizontalRuler) << "not current: unchanged";

  app->paintBookPageChanged(1);
  EXPECT_FALSE(second.view.horizontalRuler);
  EXPECT_TRUE(second.view.verticalRuler);
  EXPECT_EQ(first.view.rulerWidth, 30) << "rulers keep the image size, not the zoom";
}

TEST_F(ViewCommandsTest, ScrollBarsReachOnlyTheCurrentPageAndNewPages) {
  app->settingsClick(31);  // without a page only the check changes
  EXPECT_TRUE(app->commands.checked("ScrollItem"));
  ASSERT_TRUE(newImage());
  EXPECT_TRUE(app->pages.record(0).view.scrollBars);
  ASSERT_TRUE(newImage());
  app->settingsClick(31);
  // Toggled with page 1 current: page 1 turns off while page 0 keeps the on value it got when it
  // was created.
  EXPECT_FALSE(app->pages.record(1).view.scrollBars);
  EXPECT_TRUE(app->pages.record(0).view.scrollBars);
}

TEST_F(ViewCommandsTest, CentringReachesEveryPageAndResetsTheCurrentOrigin) {
  app->runHandler("ImgCtrlRePanClick");  // no page: the check and button only
  EXPECT_TRUE(app->commands.checked("CenterItem"));
  EXPECT_TRUE(app->commands.checked("repan"));
  ASSERT_TRUE(newImage());
  ASSERT_TRUE(newImage());
  EXPECT_TRUE(app->pages.record(0).view.centered) << "new pages take the setting";
  app->pages.record(0).view.originX = 5;
  app->pages.record(1).view.originX = 5;
  app->runHandler("ImgCtrlRePanClick");
  EXPECT_FALSE(app->commands.checked("repan"));
  EXPECT_FALSE(app->pages.record(0).view.centered);
  EXPECT_FALSE(app->pages.record(1).view.centered);
  EXPECT_EQ(app->pages.record(1).view.originX, 0);
  // Only the current page, slot 1, has its origin reset; slot 0 keeps 5.
  EXPECT_EQ(app->pages.record(0).view.originX, 5);
}

TEST_F(ViewCommandsTest, HiddenPageTabsStillLetNextImageChangePages) {
  ASSERT_TRUE(newImage());
  ASSERT_TRUE(newImage());
  // 311 toggles the page tabs; hiding the strip leaves both pages and their order in place.
  app->settingsClick(311);
  EXPECT_FALSE(app->shell.tabStripVisible);
  EXPECT_EQ(app->pages.count(), 2) << "the pages stay";
  app->settingsClick(51);
  EXPECT_EQ(app->pages.currentSlot(), 0);
  app->settingsClick(311);
  EXPECT_TRUE(app->shell.tabStripVisible);
}

}  // namespace
}  // namespace q24
