/*
 * Exercises the merges on one-pixel planes with hand-worked numbers: strength and capacity,
 * inverted strengths, mask and channel handling, chalk frequency, the mixed and palette variants,
 * and the bump step. It then checks that mergeRegionPlain gives the same image and mask bytes as
 * pixelMerge run over the region.
 */
#include "kernels/paint/PixelMerge.h"

#include <cstring>

#include <gtest/gtest.h>

namespace q24 {
namespace {

// One pixel of each plane: image, backup, weight, mask.
struct OnePixel {
  PlaneBuffer image{1, 1, 3};
  PlaneBuffer backup{1, 1, 3};
  PlaneBuffer weight{1, 1, 1};
  PlaneBuffer mask{1, 1, 1};

  // The image starts equal to the backup, so a channel that is not written reads as the backup
  // value.
  explicit OnePixel(std::uint8_t backupGrey, std::uint8_t w = 0) {
    backup.fill(backupGrey, backupGrey, backupGrey);
    image.fill(backupGrey, backupGrey, backupGrey);
    weight.fill(w);
  }
  // The weight passed in here drives the merge; the weight plane is read only by the bump step.
  MergeSite site(int w) { return {image.data(), backup.data(), w, mask.data(), 0, 0}; }
  BumpPlanes bump() const { return {weight.view(), {}}; }
  int blue() const { return image.data()[0]; }
};

// Returns the blue channel and checks that the mask took the weight.
int mergedGrey(const MergeSettings& s, int w, int backup = 100, int colour = 200) {
  OnePixel px{std::uint8_t(backup)};
  const std::uint8_t c[3] = {std::uint8_t(colour), std::uint8_t(colour), std::uint8_t(colour)};
  RandomGenerator rng(1);
  pixelMerge(s, px.site(w), c, px.bump(), rng);
  EXPECT_EQ(px.mask.data()[0], w);
  return px.blue();
}

TEST(PixelMerge, StrengthAndCapacity) {
  MergeSettings s;
  EXPECT_EQ(mergedGrey(s, 255), 200);
  // Weight 127 gives strength 128 and a = kFullScale / 2, so the result is 100 / 2 + 200 / 2 =
  // 150.
  EXPECT_EQ(mergedGrey(s, 127), 150);
  s.brush.capacity = std::int32_t(percentToFixed(50));
  // Half capacity at strength 256 halves a the same way, again giving 150.
  EXPECT_EQ(mergedGrey(s, 255), 150);
  s.brush.capacity = 0;
  EXPECT_EQ(mergedGrey(s, 255), 100);
}

TEST(PixelMerge, InvertedWeightsPaintBeyondFullStrength) {
  MergeBrush brush;
  brush.invert = true;
  brush.invertLevel = 32;
  // Strength 32 - 1 + 256. Colour 200 then gives 200 * 287 / 256, floored to 224, and backup 100
  // gives -3100 / 256, floored to -13.
  EXPECT_EQ(mergeStrength(brush, 1), 287);
  MergeSettings s;
  s.brush = brush;
  // A = 287 * 2^14; the backup's factor F - A is negative and its product floors.
  EXPECT_EQ(mergedGrey(s, 1), 224 - 13);
  // 255 * 287 / 256 floors to 285, then clamped to 255.
  EXPECT_EQ(mergedGrey(s, 1, 0, 255), 255) << "clamped";
}

TEST(PixelMerge, MaskLevelAndChannels) {
  MergeSettings s;
  s.write.channels = {false, true, true};
  OnePixel px(100);
  // Level 200 equals the first weight, so that merge does nothing; weight 255 then passes.
  px.mask.fill(200);
  const std::uint8_t c[3] = {0, 0, 0};
  RandomGenerator rng(1);
  pixelMerge(s, px.site(200), c, px.bump(), rng);
  EXPECT_EQ(px.image.data()[1], 100) << "the mask has reached the weight";
  pixelMerge(s, px.site(255), c, px.bump(), rng);
  EXPECT_EQ(px.image.data()[0], 100) << "blue is not a channel of interest";
  EXPECT_EQ(px.image.data()[1], 0);
  EXPECT_EQ(px.mask.data()[0], 255);

  s.write.channels = {false, false, false};
  OnePixel none(100);
  pixelMerge(s, none.site(9), c, none.bump(), rng);
  EXPECT_EQ(none.blue(), 100);
  EXPECT_EQ(none.mask.data()[0], 9) << "the mask changes even with no channel";
}

TEST(PixelMerge, ChalkKeepsTheBackupOnAboutHalf) {
  MergeSettings s;
  s.brush.chalk = 2;
  RandomGenerator rng(4);
  int kept = 0;
  const std::uint8_t c[3] = {255, 255, 255};
  for (int i = 0; i < 2000; ++i) {
    OnePixel px(10);
    // Starting at 77 means a merge that neither paints nor restores the backup would show up.
    px.image.fill(77, 77, 77);
    pixelMerge(s, px.site(255), c, px.bump(), rng);
    ASSERT_TRUE(px.blue() == 255 || px.blue() == 10);
    kept += px.blue() == 10;
  }
  // chalk 2 skips when random(2) returns 0, which the test expects about half the time.
  EXPECT_NEAR(kept, 1000, 100);
}

TEST(PixelMerge, MixedGoesFromBackgroundToForegroundWithStrength) {
  MergeSettings s;
  const std::uint8_t fg[3] = {255, 255, 255};
  const std::uint8_t bg[3] = {0, 0, 0};
  RandomGenerator rng(1);
  for (const bool solid : {false, true}) {
    OnePixel strong(100);
    // Weight 255 gives a = kFullScale, so only the foreground comes through, solid or not.
    mixedMerge(s, strong.site(255), fg, bg, solid, strong.bump(), rng);
    EXPECT_EQ(strong.blue(), 255);
    OnePixel weak(100);
    mixedMerge(s, weak.site(1), fg, bg, solid, weak.bump(), rng);
    // h = 255 * 2/256 = 1; mixed: backup 100 * 254/256 + 1 * 2/256.
    EXPECT_EQ(weak.blue(), solid ? 1 : 99);
  }
}

TEST(PixelMerge, PaletteRecordByStrength) {
  Bgr palette[256];
  // Record i holds blue i, so the blue result tells which record was picked.
  for (int i = 0; i < 256; ++i) palette[i] = {std::uint8_t(i), 0, 0};
  MergeSettings s;
  RandomGenerator rng(1);
  const auto noCombine = [](std::uint8_t*) {};
  OnePixel solid(100);
  paletteMerge(s, solid.site(40), palette, true, noCombine, solid.bump(), rng);
  EXPECT_EQ(solid.blue(), 40) << "strength 41 picks record 40";
  s.brush.invert = true;
  s.brush.invertLevel = 200;
  OnePixel beyond(100);
  // 200 - 1 + 256 = 455, past 256.
  paletteMerge(s, beyond.site(1), palette, true, noCombine, beyond.bump(), rng);
  EXPECT_EQ(beyond.blue(), 255) << "strengths above 256 take record 255";
}

TEST(PixelMerge, BumpStep) {
  MergeBrush brush;
  brush.bump = true;
  brush.bumpScale = 2;
  PlaneBuffer weight(3, 3, 1);
  weight.fill(50);
  RandomGenerator rng(1);
  // Default shift (1, -1): reads column 0, stored row 2.
  weight.view().storedRow(2)[0] = 80;
  BumpResult r = bumpStep(brush, 100, 101, 1, 1, {weight.view(), {}}, rng);
  EXPECT_EQ(r.offset, 40);  // 2 * (100 - 80)
  EXPECT_EQ(r.strength, 256) << "u = 80 is above the threshold 0";
  brush.threshold = 80;
  // u = 80 is not above the threshold 80, so the strength stays 101.
  EXPECT_EQ(bumpStep(brush, 100, 101, 1, 1, {weight.view(), {}}, rng).strength, 101);

  brush.shiftLeftRight = brush.shiftUpDown = 0;
  EXPECT_EQ(bumpStep(brush, 130, 131, 1, 1, {weight.view(), {}}, rng).offset, 1)
      << "(w - 128) / 4 * 2 = 1";
  brush.bumpScale = 0;
  EXPECT_EQ(bumpStep(brush, 130, 131, 1, 1, {weight.view(), {}}, rng).offset, 0);

  // A tile lowers the weight it reads and keeps it lowered.
  brush.bumpScale = 1;
  brush.shiftLeftRight = 1;
  brush.shiftUpDown = -1;
  PlaneBuffer tile(1, 1, 1);
  tile.fill(30);
  // The 1x1 tile wraps to its only cell. 30 < 80 replaces the neighbour, so e = 100 - 30 = 70.
  r = bumpStep(brush, 100, 101, 1, 1, {weight.view(), tile.view()}, rng);
  EXPECT_EQ(r.offset, 70);
  EXPECT_EQ(weight.view().storedRow(2)[0], 30);
}

TEST(PixelMerge, RegionPassMatchesThePixelMerge) {
  const int w = 37;
  const int h = 5;
  PlaneBuffer weight(w, h, 1);
  PlaneBuffer backup(w, h, 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      weight.view().storedRow(y)[x] = std::uint8_t((x * 37 + y * 11) % 256);
      for (int c = 0; c < 3; ++c)
        backup.view().storedRow(y)[3 * x + c] = std::uint8_t(x * 7 + c * 50 + y);
    }
  // variants[0] keeps the defaults. Red's upper limit 9 is below its lower limit 20, so red is
  // degenerate and clamps to 0.
  MergeSettings variants[4];
  variants[1].brush.capacity = std::int32_t(percentToFixed(33));
  variants[2].brush.invert = true;
  variants[2].write.channels = {true, false, true};
  variants[3].write.limits.lo = {20, 20, 20};
  variants[3].write.limits.hi = {180, 180, 9};
  const std::uint8_t colour[3] = {250, 3, 128};
  const Rect region{2, 1, 30, 5};
  for (const MergeSettings& s : variants) {
    PlaneBuffer fast(w, h, 3), slow(w, h, 3), fastMask(w, h, 1), slowMask(w, h, 1);
    fast.copyFrom(backup);
    slow.copyFrom(backup);
    // Level 60 makes pixels with weight up to 60 skip, which tests the mask check in both paths.
    fastMask.fill(60);
    slowMask.fill(60);
    // One generator serves both passes, so any draw made by the region pass would shift the values
    // pixelMerge sees.
    RandomGenerator rng(1);
    mergeRegionPlain(s, fast.view(), backup.view(), weight.view(), fastMask.view(), region, colour,
                     rng);
    for (int y = region.top; y < region.bottom; ++y)
      for (int x = region.left; x < region.right; ++x) {
        const int wv = weight.view().storedRow(y)[x];
        if (wv == 0) continue;
        pixelMerge(s,
                   {slow.view().storedRow(y) + 3 * x, backup.view().storedRow(y) + 3 * x, wv,
                    slowMask.view().storedRow(y) + x, x, y},
                   colour, {weight.view(), {}}, rng);
      }
    EXPECT_EQ(0, std::memcmp(fast.data(), slow.data(), fast.view().byteSize()));
    // The masks must match too: both paths raise the mask to the weight only where they paint.
    EXPECT_EQ(0, std::memcmp(fastMask.data(), slowMask.data(), fastMask.view().byteSize()));
  }
}

}  // namespace
}  // namespace q24
