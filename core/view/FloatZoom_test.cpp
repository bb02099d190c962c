/*
 * Tests the float-zoom dialog through the app. While the dialog is open, the slider only changes
 * the current page's view, and only the dialog's buttons change the stored shell factor. Closing
 * always puts the view back at the stored factor, limited to the slider's 10..500 range, with the
 * origin reset. Each test runs dialog 15 through settingsClick(38) and gives its answers to the
 * port beforehand.
 */
#include "core/view/FloatZoom.h"

#include "core/testing/AppFixture.h"

namespace q24 {
namespace {

class FloatZoomTest : public AppFixture {
 protected:
  // Every test needs a current page, so the fixture creates one image before each test body runs.
  FloatZoomTest() { EXPECT_TRUE(newImage()); }
  PageRecord& page() { return *app->pages.current(); }
  // Keeps the shell factor and the page zoom equal, as they are after a normal zoom step.
  void setFactor(double factor) { app->shell.zoomFactor = page().view.zoom = factor; }
};

TEST_F(FloatZoomTest, SliderStartsAtTheTruncatedFactorWithinItsRange) {
  const std::pair<double, int> cases[] = {
      {100, 100}, {12.5, 12}, {6.25, 10}, {1600, 500}, {500, 500}};
  // 12.5 truncates to 12, 6.25 is raised to the minimum 10, and 1600 is lowered to the maximum
  // 500.
  for (auto [factor, slider] : cases) EXPECT_EQ(floatZoomSliderValue(factor), slider) << factor;
}

TEST_F(FloatZoomTest, SliderPreviewsLiveAndOnlyTheButtonsStoreTheFactor) {
  setFactor(100);
  page().view.originX = 9;
  port.acceptDialog(15, [this](App& a) {
    previewFloatZoom(a, 250);
    EXPECT_EQ(page().view.zoom, 250) << "live";
    EXPECT_EQ(a.shell.zoomFactor, 100);
    previewFloatZoom(a, 320);
    storeFloatZoom(a, 320);  // OK
  });
  app->settingsClick(38);
  EXPECT_EQ(port.dialogsRun.back(), 15);
  EXPECT_EQ(app->shell.zoomFactor, 320);
  EXPECT_EQ(page().view.zoom, 320);
  EXPECT_EQ(page().view.originX, 0);
}

TEST_F(FloatZoomTest, ClosingReturnsTheViewToTheStoredFactorAsTheSliderShowsIt) {
  struct Case {
    double factor;
    bool resetButton;  // else closed by the close box after moving the slider
    double viewAfter;
    double factorAfter;
  };
  const Case cases[] = {
      {1600, false, 500, 1600},  // beyond the slider: the view ends at its end
      {6.25, false, 10, 6.25},  {12.5, false, 12, 12.5},
      {200, false, 200, 200},   {1600, true, 100, 100},
  };
  for (const Case& c : cases) {
    setFactor(c.factor);
    port.dialogAnswers[15].push_back([&c](App& a) {
      previewFloatZoom(a, 42);
      // Returning false stands for the close box, so the stored factor stays as it was before the
      // slider moved to 42.
      if (!c.resetButton) return false;
      storeFloatZoom(a, 100);
      return true;
    });
    app->settingsClick(38);
    EXPECT_EQ(page().view.zoom, c.viewAfter) << c.factor;
    EXPECT_EQ(app->shell.zoomFactor, c.factorAfter) << c.factor;
  }
}

TEST_F(FloatZoomTest, ZoomInAfterTheCloseBoxAt1600StillSeesTheStoredFactor) {
  // Four doublings from the fixture's 100 give 200, 400, 800, 1600.
  for (int i = 0; i < 4; ++i) app->runHandler("ImgCtrlZoomInClick");
  ASSERT_EQ(app->shell.zoomFactor, 1600);
  port.cancelDialog(15);
  app->settingsClick(38);
  ASSERT_EQ(page().view.zoom, 500);
  // zoomIn doubles only while the stored factor is below 1600, so the 500 view is not doubled.
  app->runHandler("ImgCtrlZoomInClick");
  EXPECT_EQ(page().view.zoom, 500);
  EXPECT_EQ(app->shell.zoomFactor, 1600);
}

}  // namespace
}  // namespace q24
