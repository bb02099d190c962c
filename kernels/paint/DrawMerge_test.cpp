/*
 * Draw merge tests on a 4 × 4 page with a grey backup, a grey image and full weight. Pixels are
 * merged one at a time through drawMergePixel for each colour source, with restriction, the mixed
 * brushes, texture and clone addressing, and palette records. The last test checks that
 * drawMergeRegion gives the same image bytes as the per-pixel step for every Draw mode.
 */
#include "kernels/paint/DrawMerge.h"

#include <cstring>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace q24 {
namespace {

// A 4 x 4 page: backup grey 50, image grey 7, weight 255 everywhere.
struct Page {
  PlaneBuffer image{4, 4, 3};
  PlaneBuffer backup{4, 4, 3};
  PlaneBuffer weight{4, 4, 1};
  PlaneBuffer mask{4, 4, 1};
  Page() {
    image.fill(7, 7, 7);
    backup.fill(50, 50, 50);
    weight.fill(255);
  }
  // Merges pixel (x, y from the top).
  Bgr merge(const DrawMergeSettings& s, int x, int y, RandomGenerator& rng) {
    // Stored rows run bottom-up, so y from the top maps to row 3 - y on a page 4 high.
    const int row = 3 - y;
    const MergeSite site{image.view().storedRow(row) + 3 * x,
                         backup.view().storedRow(row) + 3 * x,
                         weight.view().storedRow(row)[x],
                         mask.view().storedRow(row) + x,
                         x,
                         row};
    drawMergePixel(s, site, {weight.view(), {}}, rng);
    return bgrAt(image.view().pixel(x, y));
  }
};

DrawMergeSettings settingsFor(ColourSource source, CombineMode mode = CombineMode::Normal) {
  DrawMergeSettings s;
  s.source = source;
  s.mode = mode;
  s.current = {100, 110, 120};
  s.background = {1, 2, 3};
  s.imageHeight = 4;
  return s;
}

TEST(DrawMerge, PlainSourcesCombineWithTheBackup) {
  RandomGenerator rng(1);
  Page page;
  EXPECT_EQ(page.merge(settingsFor(ColourSource::Foreground), 0, 0, rng), (Bgr{100, 110, 120}));
  // Add puts the backup 50 onto each channel of 100, 110, 120.
  EXPECT_EQ(page.merge(settingsFor(ColourSource::Background, CombineMode::Add), 1, 0, rng),
            (Bgr{150, 160, 170}));
  EXPECT_EQ(page.merge(settingsFor(ColourSource::Foreground), 0, 0, rng), (Bgr{100, 110, 120}))
      << "the mask holds the weight already";

  DrawMergeSettings greys = settingsFor(ColourSource::Foreground);
  greys.restriction.mode = 1;
  greys.restriction.epsilon = 50;  // the backup's max is 50
  EXPECT_EQ(page.merge(greys, 2, 0, rng), (Bgr{7, 7, 7})) << "restriction tested on the backup";
}

TEST(DrawMerge, MixedSourcesByBrush) {
  RandomGenerator rng(1);
  Page page;
  page.weight.fill(127);  // half strength
  DrawMergeSettings solid = settingsFor(ColourSource::SolidMix);
  solid.background = {2, 4, 6};
  // At weight 127 the two colours mix evenly: (100 + 2) / 2 = 51. Mixed then lays that over the
  // backup 50 at half strength, (51 + 50) / 2 = 50, while a simple brush gives (100 + 50) / 2 =
  // 75.
  EXPECT_EQ(page.merge(solid, 0, 0, rng), (Bgr{51, 57, 63})) << "half of each colour";
  DrawMergeSettings mixed = solid;
  mixed.source = ColourSource::Mixed;
  EXPECT_EQ(page.merge(mixed, 1, 0, rng), (Bgr{50, 53, 56})) << "and half of that over the backup";
  solid.simpleBrush = true;
  EXPECT_EQ(page.merge(solid, 2, 0, rng), (Bgr{75, 80, 85})) << "a simple brush: the foreground";
}

TEST(DrawMerge, TextureAndCloneSources) {
  RandomGenerator rng(1);
  PlaneBuffer texture(2, 2, 3);
  texture.fill(9, 9, 9);
  texture.view().pixel(1, 1)[0] = 200;  // bottom-right
  Page page;
  DrawMergeSettings fixed = settingsFor(ColourSource::TextureFixed);
  fixed.texture = texture.view();
  fixed.strokeX = 2;
  fixed.strokeY = 2;
  // Centred: column (1 + x - 2) mod 2, stored row (1 + 2 - y) mod 2.
  EXPECT_EQ(page.merge(fixed, 2, 2, rng)[0], 9);
  EXPECT_EQ(page.merge(fixed, 2, 3, rng)[0], 200);

  DrawMergeSettings noTexture = settingsFor(ColourSource::TextureAligned);
  EXPECT_EQ(page.merge(noTexture, 0, 3, rng), (Bgr{100, 110, 120})) << "foreground instead";

  DrawMergeSettings clone = settingsFor(ColourSource::ImageFixed);
  EXPECT_EQ(page.merge(clone, 1, 3, rng), (Bgr{7, 7, 7})) << "no clone point: nothing";
  clone.clone = {texture.view(), 1, 1, 0, 0};
  // Source pixel ((1 + 0 - 0) mod 2, (1 + 2 - 0) mod 2) = (1, 1), the 200 pixel.
  EXPECT_EQ(page.merge(clone, 0, 2, rng)[0], 200) << "(1 + 0, 1 + 2) wrapped";
}

TEST(DrawMerge, PaletteSourcesCombineThePickedRecord) {
  RandomGenerator rng(1);
  std::array<Bgr, 256> palette{};
  for (int i = 0; i < 256; ++i) palette[std::size_t(i)] = {std::uint8_t(i), 0, 0};
  Page page;
  *page.weight.view().pixel(0, 0) = 20;
  DrawMergeSettings s = settingsFor(ColourSource::SolidPalette, CombineMode::Add);
  s.palette = palette.data();
  // The weight of 20 picks record 20, {20, 0, 0}; Add with the backup 50 gives 70, 50, 50.
  EXPECT_EQ(page.merge(s, 0, 0, rng), (Bgr{70, 50, 50})) << "record 20 plus the backup";
}

TEST(DrawMerge, RegionPassMatchesThePixelStep) {
  // Every mode, and the plain sources (one colour laid down by the plain
  // merge's tables) with and without variation.
  struct Case {
    ColourSource source;
    int variation;
    bool simpleBrush;
  };
  std::vector<std::pair<int, Case>> cases;
  for (int m = 0; m < kDrawCombineModes; ++m) cases.push_back({m, {ColourSource::Mixed, 3, false}});
  for (const Case c :
       {Case{ColourSource::Foreground, 0, false}, Case{ColourSource::Background, 3, false},
        Case{ColourSource::Mixed, 0, true}, Case{ColourSource::TextureFixed, 2, false}})
    cases.push_back({0, c});
  // Each case runs two identical pages with generators seeded alike, one through the region pass
  // and one through the pixel step.
  for (const auto& [m, c] : cases) {
    DrawMergeSettings s = settingsFor(c.source, CombineMode(m));
    s.merge.write.variation = c.variation;
    s.simpleBrush = c.simpleBrush;
    Page a;
    Page b;
    for (Page* p : {&a, &b})
      for (int i = 0; i < 16; ++i)
        p->weight.data()[(i / 4) * p->weight.stride() + i % 4] = std::uint8_t(i * 17);
    RandomGenerator ra(3);
    RandomGenerator rb(3);
    drawMergeRegion(s, a.image.view(), a.backup.view(), a.weight.view(), a.mask.view(), {},
                    {0, 0, 4, 4}, ra);
    for (int row = 0; row < 4; ++row)
      for (int x = 0; x < 4; ++x)
        if (b.weight.view().storedRow(row)[x] != 0) b.merge(s, x, 3 - row, rb);
    EXPECT_EQ(0, std::memcmp(a.image.data(), b.image.data(), a.image.view().byteSize()));
  }
}

}  // namespace
}  // namespace q24
