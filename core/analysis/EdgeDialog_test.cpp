/*
 * Tests the edge dialog on its own and embedded in the contour dialog. Each test starts on a 12 x
 * 10 black page with a grey 5 x 4 square, so every detector finds edges. The checks compare the
 * image bytes, the backup plane, the undo count of the current slot and the contour status text
 * before and after the dialogs close. Together they pin down what "Apply", "Discard" and closing
 * with or without "Accept" leave on the page, and when the dialog values are stored.
 */
#include <gtest/gtest.h>

#include "core/analysis/EdgePass.h"
#include "core/app/App.h"
#include "core/regions/Contour.h"
#include "core/regions/ContourDialog.h"
#include "core/testing/AppFixture.h"

namespace q24 {
namespace {

// A 12 x 10 page, black with a grey square, so every detector finds edges.
class EdgeDialogTest : public AppFixture {
 protected:
  EdgeDialogTest() {
    EXPECT_TRUE(newImage(12, 10));
    page().image.fill(0, 0, 0);
    for (int y = 3; y < 7; ++y)
      for (int x = 3; x < 8; ++x) {
        std::uint8_t* p = page().image.view().pixel(x, y);
        p[0] = p[1] = p[2] = 180;
      }
    // The image and backup start out equal, so any later difference comes from the dialog.
    page().backup.copyFrom(page().image);
    app->edges.detector = 1;  // "Sobel 3x3 horizontal"
    app->edges.threshold = 16;
  }
  PageRecord& page() { return *app->pages.current(); }
  // Undo steps of the current page's slot only.
  int undoCount() { return app->undoStores.pages[std::size_t(app->pages.currentSlot())].count; }
  bool imageEqualsBackup() {
    const PlaneView a = page().image.view(), b = page().backup.view();
    return std::equal(a.data, a.data + a.byteSize(), b.data);
  }
  std::vector<std::uint8_t> imageBytes() {
    const PlaneView v = page().image.view();
    return {v.data, v.data + v.byteSize()};
  }
};

// Apply only previews: discarding and closing unaccepted restores the bytes with no undo step.
// Accept without Apply changes nothing. Apply then Accept keeps the result, updates the backup to
// match and adds exactly one undo step.
TEST_F(EdgeDialogTest, StandaloneApplyPreviewsAndOnlyAcceptKeepsIt) {
  const std::vector<std::uint8_t> before = imageBytes();
  {
    EdgeDialog d(*app, EdgeDialogMode::Standalone);
    d.apply();
    EXPECT_TRUE(d.applied());
    EXPECT_NE(imageBytes(), before);
    d.discard();
    d.close(false);
  }
  EXPECT_EQ(imageBytes(), before);
  EXPECT_EQ(undoCount(), 0);

  {
    EdgeDialog d(*app, EdgeDialogMode::Standalone);
    d.close(true);  // "Accept" without "Apply"
  }
  EXPECT_EQ(imageBytes(), before);
  EXPECT_EQ(undoCount(), 0);

  {
    EdgeDialog d(*app, EdgeDialogMode::Standalone);
    d.apply();
    d.close(true);
  }
  EXPECT_NE(imageBytes(), before);
  EXPECT_TRUE(imageEqualsBackup());
  EXPECT_EQ(undoCount(), 1);
}

TEST_F(EdgeDialogTest, DialogValuesAreStoredOnApplyAndClose) {
  EdgeDialog d(*app, EdgeDialogMode::Standalone);
  d.values.detector = 7;
  d.values.laplacian = 1;
  // With detector 7 and the Laplacian option set, the default threshold is 48.
  d.defaultThreshold();
  EXPECT_EQ(d.values.threshold, 48);
  d.values.median = 99;  // clamped when stored
  // The values are stored even when the dialog closes unaccepted; median 99 is kept as 15.
  d.close(false);
  EXPECT_EQ(app->edges.detector, 7);
  EXPECT_EQ(app->edges.threshold, 48);
  EXPECT_EQ(app->edges.median, 15);

  // Reset group 27 brings back detector 0, threshold 3 and median 9.
  app->resetGroups.reset(27, true);
  EXPECT_EQ(app->edges.detector, 0);
  EXPECT_EQ(app->edges.threshold, 3);
  EXPECT_EQ(app->edges.median, 9);
}

TEST_F(EdgeDialogTest, EmbeddedApplyMakesTheContourAndCloseDropsThePreview) {
  const std::vector<std::uint8_t> before = imageBytes();
  {
    ContourDialog c(*app);
    EXPECT_EQ(c.previewCaption(), "Contour empty");
    c.edges().apply();
    ASSERT_TRUE(hasContour(*app));
    const PlaneView image = page().image.view(), contour = page().contour.view();
    // While the dialog is open, the contour plane holds the first channel of the previewed image
    // at every pixel.
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 12; ++x) ASSERT_EQ(contour.row(y)[x], image.pixel(x, y)[0]);
    EXPECT_EQ(c.previewCaption(), "Current contour");
    c.values.clip = false;
    c.close();
  }
  // Closing the contour dialog drops the image preview and adds no undo step, but keeps the
  // contour and the clip choice.
  EXPECT_EQ(imageBytes(), before);
  EXPECT_EQ(undoCount(), 0);
  EXPECT_TRUE(hasContour(*app));
  EXPECT_FALSE(app->contourSettings.clip);
  EXPECT_EQ(port.status[3], "Contour: ON");

  {
    ContourDialog c(*app);
    c.values.clip = true;
    c.edges().apply();
    c.close();
  }
  EXPECT_EQ(port.status[3], "Contour: CLIP");

  {
    ContourDialog c(*app);
    // Discard removes the contour, and status slot 3 shows "OFF".
    c.edges().discard();
    c.close();
  }
  EXPECT_FALSE(hasContour(*app));
  EXPECT_EQ(imageBytes(), before);
  EXPECT_EQ(port.status[3], "Contour: OFF");
}

// "Accept" on a page with a sequence hands the pass to the sequences, which
// run it per frame; without them it runs once on the page.
TEST_F(EdgeDialogTest, TheFinalPassGoesToTheSequenceHook) {
  int frames = 0;
  // The hook runs the pass three times, standing for a three-frame sequence.
  app->hooks.forEachFrame = [&](App& a, const std::function<void(App&)>& pass) {
    for (int i = 0; i < 3; ++i, ++frames) pass(a);
  };
  page().hasSequence = true;
  EdgeDialog d(*app, EdgeDialogMode::Standalone);
  d.apply();
  d.close(true);
  EXPECT_EQ(frames, 3);
  // The three frame passes together still count as one undo step.
  EXPECT_EQ(undoCount(), 1);
}

TEST_F(EdgeDialogTest, DialogsNeedAPage) {
  port.acceptDialog(20);
  port.acceptDialog(27);
  // Settings click 8 closes the page; after it, clicks 24 and 62 open no dialog.
  app->settingsClick(8);  // close the page
  ASSERT_FALSE(app->pages.pageOpen());
  port.dialogsRun.clear();
  app->settingsClick(24);
  app->settingsClick(62);
  EXPECT_TRUE(port.dialogsRun.empty());
  EdgeDialog d(*app, EdgeDialogMode::Standalone);
  // With no page open, Apply does nothing and the dialog reports nothing applied.
  d.apply();
  EXPECT_FALSE(d.applied());
}

}  // namespace
}  // namespace q24
