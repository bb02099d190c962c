/*
 * Tests the action framework through the App's handlers on a 20 x 10 page, where the fixture's
 * Draw in "ADD" turns grey 100 into 200 at transparency 0. The tests cover category switching and
 * panels, per-page categories when synchronising is off, and categories without an engine. They
 * also cover the Image, Selection, Mask and Contour apply paths, Esc during a row pass, and the
 * undo step and commit. A commit leaves the image plane equal to the backup plane. Test-only
 * passes are put into app->actions.engines so the in-place, filter and area-filter kinds run
 * through the same pipeline. Each test starts from the fixture's fresh page.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/actions/ActionEngine.h"
#include "core/actions/ApplyPipeline.h"
#include "core/actions/Categories.h"
#include "core/actions/CategorySwitch.h"
#include "core/app/App.h"
#include "core/pages/PageOps.h"
#include "core/paint/ActionPrep.h"
#include "core/paint/strokes/Dabs.h"
#include "core/regions/Contour.h"
#include "core/regions/ViewSelection.h"
#include "core/testing/AppFixture.h"
#include "kernels/numerics/Random.h"
#include "kernels/paint/Bgr.h"
#include "kernels/paint/CombineModes.h"
#include "kernels/paint/PixelMerge.h"

namespace q24 {
namespace {

constexpr int kW = 20;
constexpr int kH = 10;

// A 20 x 10 page of grey 100, Draw in "ADD" with a grey 100 foreground.
class ActionFrameworkTest : public AppFixture {
 protected:
  ActionFrameworkTest() {
    EXPECT_TRUE(newImage(kW, kH));
    fill(100);
    app->colors.foreground.set(0x646464);
    app->paint.draw.combineMode = int(CombineMode::Add);
    app->paint.draw.colourSource = 0;
    // A fixed seed, so passes that draw random numbers give the same pixels on every run.
    programRandom().seed(9);
  }
  PageRecord& page() { return *app->pages.current(); }
  void fill(std::uint8_t v) {
    page().image.fill(v, v, v);
    page().backup.copyFrom(page().image);
  }
  Bgr at(int x, int y) { return bgrAt(page().image.view().pixel(x, y)); }
  // Undo steps stored for the current page's slot; each apply that reaches saveUndo adds one.
  int undoCount() { return app->undoStores.pages[std::size_t(app->pages.currentSlot())].count; }
  std::vector<std::uint8_t> bytes(const PlaneBuffer& p) {
    return {p.data(), p.data() + p.view().byteSize()};
  }
  // After a commit the backup plane holds the applied image, so both planes are byte for byte
  // equal.
  bool committed() { return bytes(page().image) == bytes(page().backup); }
  // Pixels whose value differs from grey 100.
  int changedCount() {
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) n += at(x, y) != Bgr{100, 100, 100};
    return n;
  }
};

TEST_F(ActionFrameworkTest, EveryCategorySwitchesByItsRow) {
  // Start-up selected Draw; it comes last here.
  for (int k = 1; k <= kActionCategoryCount; ++k) {
    // k runs 1..count, so i runs 1..count-1 and then 0; every click is a real change and makes one
    // panel.
    const int i = k % kActionCategoryCount;
    const ActionCategoryDecl& row = actionCategory(i);
    port.panelsMade.clear();
    app->runHandler(QStringLiteral("Common_LBClick"), i);
    EXPECT_EQ(app->actions.currentCategory, i);
    EXPECT_EQ(port.panelsMade, std::vector<int>{i}) << i;
    EXPECT_EQ(port.status[0], QString::fromLatin1(row.statusText)) << i;
    EXPECT_EQ(port.actionCaption, QString::fromLatin1(row.listText)) << i;
    EXPECT_TRUE(port.bookShowsPanel);
    EXPECT_EQ(app->commands.enabled(QStringLiteral("AppImage")), row.applyEnabled) << i;
    EXPECT_EQ(app->commands.enabled(QStringLiteral("AppMaskItem")), row.applyEnabled) << i;
    EXPECT_EQ(app->commands.enabled(QStringLiteral("App2ImageItem")), row.diadicEnabled) << i;
    EXPECT_EQ(page().category, i);
    // The marquee command is enabled for every category except 4 and 15.
    const bool shapes = i != 4 && i != 15;
    EXPECT_EQ(app->commands.enabled(QStringLiteral("marquee")), shapes) << i;
  }
  port.panelsMade.clear();
  app->runHandler(QStringLiteral("Common_LBClick"), 0);
  EXPECT_TRUE(port.panelsMade.empty()) << "the same category again makes no panel";

  // The action button toggles whether the book shows the panel, and making no new panel either
  // way.
  app->runHandler(QStringLiteral("action_btnClick"));
  EXPECT_FALSE(port.bookShowsPanel);
  app->runHandler(QStringLiteral("action_btnClick"));
  EXPECT_TRUE(port.bookShowsPanel);
  EXPECT_TRUE(port.panelsMade.empty());
}

TEST_F(ActionFrameworkTest, APanelThatCannotBeMadeSaysSoAndKeepsTheIndex) {
  port.panelsMade.clear();
  // The panel fails: message 0 is shown, yet the category index still changes to 5.
  port.panelFails = true;
  app->runHandler(QStringLiteral("Common_LBClick"), 5);
  EXPECT_EQ(port.messagesShown, std::vector<int>{0});
  EXPECT_EQ(app->actions.currentCategory, 5);
  port.panelFails = false;
  // The same index clicked again still makes the panel, since the failed attempt left none.
  app->runHandler(QStringLiteral("Common_LBClick"), 5);
  EXPECT_EQ(port.panelsMade, std::vector<int>{5}) << "made on the next click";
}

TEST_F(ActionFrameworkTest, WithoutSynchronisingEachPageKeepsItsCategory) {
  const int first = app->pages.currentSlot();
  app->runHandler(QStringLiteral("Common_LBClick"), 6);
  ASSERT_TRUE(newImage(8, 8));
  const int second = app->pages.currentSlot();
  app->runHandler(QStringLiteral("Common_LBClick"), 9);

  // Synchronising is on at this point, so the last chosen category, 9, follows to the first page.
  switchToPage(*app, first);
  EXPECT_EQ(app->actions.currentCategory, 9) << "synchronised: the category stays";
  // Setting 203 turns synchronising off, as the next assertion checks.
  app->settingsClick(203);
  ASSERT_FALSE(app->actions.synchronize);
  switchToPage(*app, second);
  EXPECT_EQ(app->actions.currentCategory, 9);
  switchToPage(*app, first);
  EXPECT_EQ(app->actions.currentCategory, 6) << "the page's own category comes back";
  // The caption is the list text of category 6, numbered from 1.
  EXPECT_EQ(port.actionCaption, "7.   Simple 3x3 filters");
  app->runHandler(QStringLiteral("Common_LBClick"), 2);
  switchToPage(*app, second);
  EXPECT_EQ(app->actions.currentCategory, 9);
  EXPECT_EQ(port.actionCaption, "10. Convolution 7x7");
  switchToPage(*app, first);
  EXPECT_EQ(app->actions.currentCategory, 2);
}

TEST_F(ActionFrameworkTest, CategoriesNotBuiltSayItAndChangeNothing) {
  // Category 8 has no engine, so both the image apply and the mask apply stop at the status
  // message.
  app->runHandler(QStringLiteral("Common_LBClick"), 8);
  app->runHandler(QStringLiteral("AppImageClick"));
  app->runHandler(QStringLiteral("AppContureClick"), 17);
  EXPECT_EQ(port.status[0], "\"9.   Fast IPL filters\" is not available yet");
  EXPECT_EQ(undoCount(), 0);
  EXPECT_EQ(changedCount(), 0);
  // Interactive categories have the apply commands disabled.
  app->runHandler(QStringLiteral("Common_LBClick"), 4);
  app->runHandler(QStringLiteral("AppImageClick"));
  EXPECT_EQ(undoCount(), 0);
}

// Worked values: transparency 0 gives the full 100 + 100 = 200, 50 gives halfway (150), and 100
// keeps 100.
TEST_F(ActionFrameworkTest, DrawOnTheImageBlendsByTransparency) {
  struct Case {
    int percent;
    std::uint8_t value;
  };
  for (const Case c : {Case{0, 200}, Case{50, 150}, Case{100, 100}}) {
    fill(100);
    app->paint.channels.transparency = c.percent;
    const int before = undoCount();
    app->runHandler(QStringLiteral("AppImageClick"));
    EXPECT_EQ(at(7, 3), (Bgr{c.value, c.value, c.value})) << c.percent;
    EXPECT_EQ(undoCount(), before + 1);
    EXPECT_TRUE(committed());
  }
}

TEST_F(ActionFrameworkTest, EscStopsTheRowsButNotTheApply) {
  // A restriction that every pixel passes keeps the pass on one thread, in
  // storage order.
  app->paint.restriction = {1, 0};
  port.status[0].clear();
  app->setStatus(0, QStringLiteral("before"));
  // Esc reads true at the fifth poll, so stored rows 0 to 3 get 200 and the rest keep 100; the
  // status line is restored and the apply still commits with one undo step.
  port.escapes = {false, false, false, false, true};
  app->runHandler(QStringLiteral("AppImageClick"));
  for (int row = 0; row < kH; ++row) {
    const std::uint8_t v = page().image.view().storedRow(row)[0];
    EXPECT_EQ(v, row < 4 ? 200 : 100) << row;
  }
  EXPECT_EQ(port.status[0], "before");
  EXPECT_TRUE(committed());
  EXPECT_EQ(undoCount(), 1);
}

// On all cores an Esc leaves every row wholly new or wholly as it was.
TEST_F(ActionFrameworkTest, EscOnAPassOnAllCoresLeavesWholeRows) {
  // 400 rows of 300 pixels spread the pass over bands on several threads, so which rows finish
  // before Esc is not fixed; only whole-row results and at least 3 changed rows are checked.
  constexpr int kRows = 400;
  ASSERT_TRUE(newImage(300, kRows));
  fill(100);
  port.escapes = {false, false, false, true};
  app->runHandler(QStringLiteral("AppImageClick"));
  int changed = 0;
  for (int row = 0; row < kRows; ++row) {
    const std::uint8_t* p = page().image.view().storedRow(row);
    const std::uint8_t first = p[0];
    ASSERT_TRUE(first == 100 || first == 200) << row;
    for (int i = 0; i < 3 * 300; ++i) ASSERT_EQ(p[i], first) << row;
    changed += first == 200;
  }
  EXPECT_GE(changed, 3);
  EXPECT_TRUE(committed());

  // Without Esc the same apply changes every row.
  port.escapes.clear();
  fill(100);
  app->runHandler(QStringLiteral("AppImageClick"));
  for (int row = 0; row < kRows; ++row) ASSERT_EQ(page().image.view().storedRow(row)[0], 200);
}

TEST_F(ActionFrameworkTest, ASelectionChangesOnlyItsPixelsAndKeepsTheMask) {
  page().mask.fill(33);
  // The rectangle's corners are inclusive: columns 3..5 by rows 2..4, 9 pixels.
  ASSERT_TRUE(selectRectangle(*app, 3, 2, 5, 4));
  app->runHandler(QStringLiteral("AppImageClick"));
  EXPECT_EQ(changedCount(), 9);
  EXPECT_EQ(at(3, 2), (Bgr{200, 200, 200}));
  EXPECT_EQ(at(5, 4), (Bgr{200, 200, 200}));
  EXPECT_EQ(at(6, 4), (Bgr{100, 100, 100}));
  // The selection path keeps the user's mask aside and restores it, so the mask is still 33
  // everywhere.
  for (std::uint8_t m : bytes(page().mask)) ASSERT_EQ(m, 33);

  struct Corner {
    int x;
    int y;
  };
  // One-pixel selections at the edges, where the one-pixel margin around the selection is cut to
  // the image bounds.
  for (const Corner c : {Corner{0, 0}, Corner{kW - 1, kH - 1}, Corner{kW - 1, 0}}) {
    fill(100);
    ASSERT_TRUE(selectRectangle(*app, c.x, c.y, c.x, c.y));
    app->runHandler(QStringLiteral("AppImageClick"));
    EXPECT_EQ(changedCount(), 1);
    EXPECT_EQ(at(c.x, c.y), (Bgr{200, 200, 200}));
  }
}

TEST_F(ActionFrameworkTest, TheMaskPathWorksThroughTheMaskAndKeepsIt) {
  // Empty mask bounds: the mask path returns before any pass, but the undo step is already saved.
  page().maskBounds = MaskBounds::emptyFor(kW, kH);
  app->runHandler(QStringLiteral("AppContureClick"), 17);
  EXPECT_EQ(changedCount(), 0);
  EXPECT_EQ(undoCount(), 1);

  // A full mask is "Image" at transparency 0.
  app->runHandler(QStringLiteral("AppImageClick"));
  const std::vector<std::uint8_t> viaImage = bytes(page().image);
  fill(100);
  page().mask.fill(255);
  // MaskBounds are {firstRow, endRow, firstColumn, endColumn}; here they cover the whole page.
  page().maskBounds = {0, kH, 0, kW};
  app->runHandler(QStringLiteral("AppContureClick"), 17);
  EXPECT_EQ(bytes(page().image), viaImage);
  for (std::uint8_t m : bytes(page().mask)) ASSERT_EQ(m, 255);

  // Pixels the restriction skips keep their mask level too.
  fill(100);
  // One channel of (2,2) raised to 200; with restriction {1, 150} the grey (4,4) stays as it was
  // while (2,2) changes, and the mask keeps 200 everywhere, skipped pixels included.
  page().image.view().pixel(2, 2)[0] = 200;
  page().backup.copyFrom(page().image);
  page().mask.fill(200);
  app->paint.restriction = {1, 150};
  app->runHandler(QStringLiteral("AppContureClick"), 17);
  EXPECT_EQ(at(4, 4), (Bgr{100, 100, 100}));
  EXPECT_NE(at(2, 2), (Bgr{100, 100, 200}));
  for (std::uint8_t m : bytes(page().mask)) ASSERT_EQ(m, 200);
}

TEST_F(ActionFrameworkTest, CtrlMAfterAStrokeChangesTheStrokesArea) {
  app->paint.draw.combineMode = int(CombineMode::Normal);
  app->colors.foreground.set(0x0000FF);
  // A Normal-mode stroke in foreground 0x0000FF leaves its pixels at Bgr{0, 0, 255}.
  strokeLine(5, 5, 9);
  ASSERT_EQ(at(7, 5), (Bgr{0, 0, 255}));
  const int painted = changedCount();

  app->paint.draw.combineMode = int(CombineMode::Add);
  app->colors.foreground.set(0x010101);
  // The mask path works on the stroke's area: Add of 1 gives 0 + 1, 0 + 1 and 255 + 1 held at 255,
  // while (7,7) off the stroke stays 100.
  app->runHandler(QStringLiteral("AppContureClick"), 17);
  EXPECT_EQ(at(7, 5), (Bgr{1, 1, 255}));
  EXPECT_EQ(at(7, 7), (Bgr{100, 100, 100}));
  EXPECT_EQ(changedCount(), painted);
}

TEST_F(ActionFrameworkTest, TheContourPathWeightsByTheContour) {
  // With no contour yet, the contour path stops after saveUndo, so one undo step is stored and no
  // pixel changes.
  app->runHandler(QStringLiteral("AppContureClick"), 16);
  EXPECT_EQ(changedCount(), 0);
  EXPECT_EQ(undoCount(), 1) << "no contour still costs the undo step";

  // Two bright pixels on black give the contour something to find; the image is then put back from
  // the backup.
  page().image.fill(0, 0, 0);
  page().image.view().pixel(4, 6)[0] = 255;
  page().image.view().pixel(11, 1)[0] = 255;
  ASSERT_TRUE(createContour(*app));
  page().image.copyFrom(page().backup);
  // Without blur only the two contour pixels get weight, so exactly 2 pixels change.
  app->contourSettings.blur = false;
  page().mask.fill(17);
  app->runHandler(QStringLiteral("AppContureClick"), 16);
  EXPECT_EQ(changedCount(), 2);
  EXPECT_EQ(at(4, 6), (Bgr{200, 200, 200}));
  EXPECT_EQ(undoCount(), 2);
  for (std::uint8_t m : bytes(page().mask)) ASSERT_EQ(m, 17);
}

// Categories made for these tests: an in-place invert, a filter-kind invert
// and an area filter that takes each pixel from the row above it on screen.
class InvertPass : public ActionPass {
 public:
  // The merge settings are read once at construction, which the pipeline runs after preparing the
  // action settings.
  explicit InvertPass(App& app) : page_(*app.pages.current()), merge_(mergeSettingsOf(app)) {}
  void imageRow(int row) override {
    const std::uint8_t* b = page_.backup.view().storedRow(row);
    std::uint8_t* d = page_.image.view().storedRow(row);
    for (int i = 0; i < 3 * page_.width; ++i) d[i] = std::uint8_t(255 - b[i]);
  }
  bool filterImage() override {
    for (int row = 0; row < page_.height; ++row) {
      const std::uint8_t* s = page_.image.view().storedRow(row);
      std::uint8_t* d = page_.backup.view().storedRow(row);
      for (int i = 0; i < 3 * page_.width; ++i) d[i] = std::uint8_t(255 - s[i]);
    }
    return true;
  }
  void mergeRow(const RegionRow& r) override {
    for (int x = r.firstColumn; x < r.endColumn; ++x) {
      const std::uint8_t* b = page_.backup.view().storedRow(r.row) + 3 * x;
      std::uint8_t colour[3];
      // Region pixel 0 belongs to firstColumn, hence the offset x - firstColumn.
      if (r.regionPixels)
        std::memcpy(colour, r.regionPixels + 3 * (x - r.firstColumn), 3);
      else
        for (int c = 0; c < 3; ++c) colour[c] = std::uint8_t(255 - b[c]);
      const MergeSite site{
          page_.image.view().storedRow(r.row) + 3 * x, b, page_.weight.view().storedRow(r.row)[x],
          page_.mask.view().storedRow(r.row) + x,      x, r.row};
      pixelMerge(merge_, site, colour, BumpPlanes{}, programRandom());
    }
  }

 protected:
  PageRecord& page_;
  MergeSettings merge_;
};

// The pixel takes the one above it on screen (stored row + 1, the top row
// its own), so a flipped region image would show.
class AboveFilterPass : public InvertPass {
 public:
  using InvertPass::InvertPass;
  void imageRow(int row) override {
    // Stored row + 1 is the row above on screen; the top stored row has none above it and uses
    // itself.
    const int from = std::min(row + 1, page_.height - 1);
    std::memcpy(page_.image.view().storedRow(row), page_.backup.view().storedRow(from),
                std::size_t(3 * page_.width));
  }
  bool needsRegionFilter() const override { return true; }
  void regionFilter(const RegionImages& images) override {
    // Region row i is stored row roi.y + i; reading stored row roi.y + i + 1, clamped to the last
    // row, matches imageRow, so every path must give the whole-image result.
    const imaging::Roi roi = *images.backup.roi;
    for (int i = 0; i < roi.height; ++i) {
      const int from = std::min(roi.y + i + 1, images.backup.height - 1);
      std::memcpy(images.region.row(i), images.backup.row(from) + 3 * roi.x,
                  std::size_t(3 * roi.width));
    }
  }
};

// Fits any pass built from App& to the prepare signature; the apply path is ignored.
template <class Pass>
std::unique_ptr<ActionPass> makePass(App& app, ApplyPath) {
  return std::make_unique<Pass>(app);
}

// Engines with only a prepare step: no afterApply, stroke or mouse handlers.
const CategoryEngine kInvert{.prepare = makePass<InvertPass>};
const CategoryEngine kAbove{.prepare = makePass<AboveFilterPass>};

class TestCategoryTest : public ActionFrameworkTest {
 protected:
  void use(int category, const CategoryEngine& engine) {
    // The engine pointer is stored, so engines must outlive the App, as these namespace-level
    // constants do.
    app->actions.engines[std::size_t(category)] = &engine;
    app->runHandler(QStringLiteral("Common_LBClick"), category);
  }
  // Rows of different greys, so that a flip would show.
  void stripes() {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) std::memset(page().image.view().pixel(x, y), 10 * y + x, 3);
    page().backup.copyFrom(page().image);
  }
};

TEST_F(TestCategoryTest, InPlaceAndFilterKindsRunTheirPasses) {
  use(1, kInvert);  // in-place kind
  app->runHandler(QStringLiteral("AppImageClick"));
  // The in-place invert of grey 100 is 255 - 100 = 155.
  EXPECT_EQ(at(0, 0), (Bgr{155, 155, 155}));
  fill(100);
  app->paint.channels.transparency = 50;
  app->runHandler(QStringLiteral("AppImageClick"));
  // At transparency 50 the result lies halfway between 155 and 100: 127.5, stored as 128.
  EXPECT_EQ(at(0, 0), (Bgr{128, 128, 128}));

  use(8, kInvert);  // filter kind
  fill(100);
  app->paint.channels.transparency = 0;
  app->runHandler(QStringLiteral("AppImageClick"));
  // Filter kind with nothing to change a channel: the filtered backup is copied straight back,
  // giving 155 and a commit.
  EXPECT_EQ(at(0, 0), (Bgr{155, 155, 155}));
  EXPECT_TRUE(committed());
  // A green channel switched off: the whole-image merge, not the plain copy.
  fill(100);
  app->paint.channels.channels = {true, false, true};
  app->runHandler(QStringLiteral("AppImageClick"));
  // Green switched off goes through the whole-image merge, so green stays 100 while blue and red
  // become 155.
  EXPECT_EQ(at(0, 0), (Bgr{155, 100, 155}));
  // Limits alone also keep the plain copy out.
  fill(100);
  app->paint.channels.channels = {true, true, true};
  app->colors.upperLimit.set(0x909090);
  app->runHandler(QStringLiteral("AppImageClick"));
  // An upper limit of 0x90 = 144 per channel holds 155 down to 144.
  EXPECT_EQ(at(0, 0), (Bgr{144, 144, 144}));
}

TEST_F(TestCategoryTest, AnAreaFilterGivesEachPixelItsOwnValueThroughEveryPath) {
  use(6, kAbove);
  stripes();
  app->runHandler(QStringLiteral("AppImageClick"));
  const std::vector<std::uint8_t> whole = bytes(page().image);
  // (3,4) held 43 and takes 33 from (3,3) above it on screen.
  ASSERT_EQ(at(3, 4), (Bgr{33, 33, 33}));

  stripes();
  // A selection of the whole page must match the whole-image result pixel for pixel.
  ASSERT_TRUE(selectRectangle(*app, 0, 0, kW - 1, kH - 1));
  app->runHandler(QStringLiteral("AppImageClick"));
  EXPECT_EQ(bytes(page().image), whole) << "selection";
  clearSelection(*app);

  stripes();
  page().mask.fill(255);
  page().maskBounds = {0, kH, 0, kW};
  app->runHandler(QStringLiteral("AppContureClick"), 17);
  EXPECT_EQ(bytes(page().image), whole) << "mask";

  // A region without columns computes nothing.
  stripes();
  const std::vector<std::uint8_t> before = bytes(page().image);
  // Rows 2..6 but columns 5..5: the region is empty and the mask path returns before any pass.
  page().maskBounds = {2, 6, 5, 5};
  app->runHandler(QStringLiteral("AppContureClick"), 17);
  EXPECT_EQ(bytes(page().image), before);
}

TEST_F(ActionFrameworkTest, CategoryResetRestoresTheBlockAndPanicLeavesIt) {
  // Non-default values in every field of the Draw block.
  app->paint.draw = {4, 3, true, -3, true};
  port.messageAnswers = {true};
  // The reset of all settings, confirmed by the queued answer, leaves the Draw block as it is;
  // only resetCategoryBlocks restores its defaults.
  app->settingsClick(28);  // "Reset all settings to default"
  EXPECT_EQ(app->paint.draw.combineMode, 4);
  resetCategoryBlocks(*app);
  EXPECT_EQ(app->paint.draw.combineMode, 0);
  EXPECT_EQ(app->paint.draw.colourSource, 0);
  EXPECT_FALSE(app->paint.draw.complement);
  EXPECT_EQ(app->paint.draw.bitShift, 0);
  EXPECT_FALSE(app->paint.draw.wrapFreeHand);
}

}  // namespace
}  // namespace q24
