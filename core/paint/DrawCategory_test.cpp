/*
 * Runs Draw's "Image" handler on a 12 x 9 gradient page. It checks the combine result, the commit
 * and the single undo entry, and that the cursor and status are put back. It also covers
 * transparency, restriction and channel masks, texture anchoring at the bottom-left, Escape
 * stopping part way, which categories Image applies on, setup's mask-bound reset and the shadow
 * step.
 */
#include "core/paint/DrawCategory.h"

#include <cstring>

#include "core/paint/PaintDialogs.h"
#include "core/testing/AppFixture.h"

namespace q24 {
namespace {

// A 12 x 9 page whose pixels are blue x * 20, green y * 25, red 100.
class DrawCategoryTest : public AppFixture {
 protected:
  DrawCategoryTest() {
    EXPECT_TRUE(newImage(12, 9));
    PageRecord& p = page();
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 12; ++x) {
        std::uint8_t* px = p.image.view().pixel(x, y);
        // For example, (3, 4) holds blue 60, green 100 and red 100.
        px[0] = std::uint8_t(x * 20);
        px[1] = std::uint8_t(y * 25);
        px[2] = 100;
      }
    p.backup.copyFrom(p.image);
    app->colors.foreground.set(0x0A141E);  // red 30, green 20, blue 10
  }
  PageRecord& page() { return *app->pages.current(); }
  Bgr at(int x, int y) { return bgrAt(page().image.view().pixel(x, y)); }
  void drawWith(CombineMode mode) {
    app->paint.draw.combineMode = int(mode);
    app->runHandler(QStringLiteral("AppImageClick"));
  }
};

TEST_F(DrawCategoryTest, ImageAppliesTheCombineModeAndCommits) {
  const Bgr before = at(3, 4);
  drawWith(CombineMode::Add);
  // Add per channel: (3, 4) gives 60 + 10, 100 + 20 and 100 + 30; (11, 0) gives 220 + 10, 0 + 20
  // and 100 + 30.
  EXPECT_EQ(at(3, 4), (Bgr{70, 120, 130}));
  EXPECT_EQ(at(11, 0), (Bgr{230, 20, 130}));
  EXPECT_EQ(app->undoStores.pages[std::size_t(app->pages.currentSlot())].count, 1);
  EXPECT_EQ(0,
            std::memcmp(page().image.data(), page().backup.data(), page().image.view().byteSize()))
      << "committed";
  EXPECT_EQ(port.cursor, CursorKind::Default);
  EXPECT_EQ(port.status[0], "Drawing ...") << "the progress line put the text back";
  app->settingsClick(11);
  // The undo returns the state saved before the pass.
  EXPECT_EQ(at(3, 4), before) << "one undo step takes the pass back";
}

TEST_F(DrawCategoryTest, TransparencyMixesTheImageAsItWasBackIn) {
  storeChannelDialog(*app, {{true, true, true}, 100, 0, 0});
  const Bgr before = at(5, 5);
  drawWith(CombineMode::Xor);
  EXPECT_EQ(at(5, 5), before) << "transparency 100 leaves the image as it was";

  storeChannelDialog(*app, {{true, true, true}, 50, 0, 0});
  app->colors.foreground.set(0xFFFFFF);
  drawWith(CombineMode::Normal);
  // a = 127: (255 * 128 + 100 * 127) / 255.
  EXPECT_EQ(at(5, 5)[2], 178);
}

TEST_F(DrawCategoryTest, RestrictionChannelsAndSource) {
  acceptRestrictions(*app, 16, 0);
  app->colors.restrictLow.set(0);
  app->colors.restrictHigh.set(0x64FF64);  // blue up to 100 passes
  storeChannelDialog(*app, {{true, false, true}, 0, 0, 0});
  app->colors.background.set(0x010203);
  app->paint.draw.colourSource = int(ColourSource::Background);
  drawWith(CombineMode::Normal);
  // 0x010203 is red 3, green 2, blue 1. (5, 1) has blue 100, inside the range, so blue and red are
  // written while green, whose channel is off, keeps 25.
  EXPECT_EQ(at(5, 1), (Bgr{1, 25, 3}));
  EXPECT_EQ(at(6, 1), (Bgr{120, 25, 100})) << "blue 120 fails the range";
}

TEST_F(DrawCategoryTest, TextureSourcesAreAnchoredInTheWholeImagePass) {
  PlaneBuffer texture(2, 2, 3);
  texture.fill(9, 8, 7);
  texture.view().storedRow(0)[0] = 200;  // the bottom-left pixel
  app->palette.texture.set(std::move(texture));
  app->paint.draw.colourSource = int(ColourSource::TextureFixed);
  drawWith(CombineMode::Normal);
  // Stored rows run bottom up, so the 2 x 2 texture's first stored pixel lands on the image's
  // bottom-left.
  EXPECT_EQ(at(0, 8)[0], 200) << "the image's bottom-left";
  // (2, 6) is one whole texture size right of and above (0, 8), so it reads the same texel; (1, 8)
  // reads its neighbour, blue 9.
  EXPECT_EQ(at(2, 6)[0], 200);
  EXPECT_EQ(at(1, 8)[0], 9);
}

TEST_F(DrawCategoryTest, EscapeKeepsTheRowsDone) {
  app->setStatus(0, QStringLiteral("before"));
  // Row 0 swallows the first poll; Esc comes at stored row 3.
  port.escapes = {false, false, false, true};
  drawWith(CombineMode::Normal);
  // Stored rows 0 to 2 are y 8, 7 and 6 and were drawn; y 5 keeps its gradient value (blue 0,
  // green 5 * 25, red 100).
  EXPECT_EQ(at(0, 8), (Bgr{10, 20, 30})) << "stored row 0 is the bottom row";
  EXPECT_EQ(at(0, 6), (Bgr{10, 20, 30}));
  EXPECT_EQ(at(0, 5), (Bgr{0, 125, 100})) << "stored row 3 was not reached";
  // A cancelled pass puts back the status text it replaced.
  EXPECT_EQ(port.status[0], "before");
  EXPECT_EQ(0,
            std::memcmp(page().image.data(), page().backup.data(), page().image.view().byteSize()))
      << "the commit still runs";
}

TEST_F(DrawCategoryTest, OnlyDrawAndOrnamentsApplyOnTheImage) {
  const Bgr before = at(1, 1);
  app->actions.currentCategory = 4;
  drawWith(CombineMode::Normal);
  EXPECT_EQ(at(1, 1), before);
  app->actions.currentCategory = 13;
  drawWith(CombineMode::Normal);
  EXPECT_EQ(at(1, 1), (Bgr{10, 20, 30}));
}

TEST_F(DrawCategoryTest, SetupResetsTheMaskBoundsAfterAPressWithoutShift) {
  page().maskBounds = {1, 5, 2, 6};
  page().clearPlanesOnStroke = false;
  drawSetup(*app);
  // With clearPlanesOnStroke off, setup keeps the bounds from before.
  EXPECT_EQ(page().maskBounds, (MaskBounds{1, 5, 2, 6}));
  page().clearPlanesOnStroke = true;
  app->paint.draw.colourSource = int(ColourSource::Background);
  drawSetup(*app);
  EXPECT_EQ(page().maskBounds, MaskBounds::emptyFor(12, 9));
  // The Background source makes the background colour the current one.
  EXPECT_EQ(app->paint.drawWork.current, app->colors.background);
}

TEST_F(DrawCategoryTest, ShadowStepUsesTheMaskBounds) {
  acceptShadow(*app, [] {
    ShadowOptions s;
    s.kind = 1;
    s.offsetX = 2;
    s.offsetY = 2;
    return s;
  }());
  page().image.fill(255, 255, 255);
  *page().mask.view().pixel(3, 3) = 255;
  page().maskBounds = {5, 6, 3, 4};  // stored row 5 is y = 3
  runShadowStep(*app);
  // The masked pixel (3, 3), offset by (2, 2), casts its shadow on (5, 5), while the masked pixel
  // itself stays white.
  EXPECT_EQ(at(5, 5), (Bgr{0, 0, 0}));
  EXPECT_EQ(at(3, 3), (Bgr{255, 255, 255}));
}

}  // namespace
}  // namespace q24
