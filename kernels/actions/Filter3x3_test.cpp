/*
 * Checks the 3x3 filters on small grey planes, where all three bytes of a pixel are equal, so one
 * byte gives the result. The tests cover preset results on a flat area, the upward position order
 * and truncating division, border repeat and wrap, and Dislocate displacements. They also compare
 * the row paths against the per-pixel rule, check each SIMD build of the Linear rows, and check
 * the byte offsets of the filter file block.
 */
#include "kernels/actions/Filter3x3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kernels/actions/ColourSimd.h"
#include "kernels/actions/FilterFile.h"
#include "kernels/records/LittleEndian.h"

namespace q24 {
namespace {

// A grey plane from rows of values given top-down.
PlaneBuffer greys(const std::vector<std::vector<int>>& rows) {
  // The first row's length is the width; values go in through pixel(x, y) in the given order.
  PlaneBuffer p(int(rows[0].size()), int(rows.size()), 3);
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x) {
      const auto v = std::uint8_t(rows[std::size_t(y)][std::size_t(x)]);
      std::memset(p.view().pixel(x, y), v, 3);
    }
  return p;
}

PlaneBuffer filtered(const PlaneBuffer& before, const Filter3x3Options& o,
                     Bgr foreground = {255, 255, 255}) {
  PlaneBuffer image(before.width(), before.height(), 3);
  // image starts as a copy of the source, which is also the backup every row reads its neighbours
  // from.
  image.copyFrom(before);
  const Filter3x3Work w = prepareFilter3x3(o, foreground, {255, 255, 255}, {});
  RandomGenerator rng(1);
  for (int r = 0; r < before.height(); ++r)
    filter3x3ImageRow(w, image.view(), before.view(), r, {}, rng);
  return image;
}

int value(const PlaneBuffer& p, int x, int y) {
  return p.view().pixel(x, y)[0];
}

Filter3x3Options preset(int index) {
  Filter3x3Options o;
  loadFilter3x3Preset(o, index);
  return o;
}

TEST(Filter3x3, PresetsOnAUniformArea) {
  const PlaneBuffer flat = greys(std::vector(5, std::vector(5, 77)));
  // Every preset but the Dislocate rows, in list order.
  const int expected[25] = {77,  77,  77, 77, 128, 128, 0,  0,  0,  77, 77, 77, 77,
                            128, 128, 51, 51, 77,  0,   77, 77, 77, 77, 0,  72};
  // On flat 77, presets whose weights sum to Div return 77, zero-sum Linear ones return their Bias
  // (128 or 0), and Durer gives 128 - 77 = 51.
  for (int i = 0; i < 25; ++i)
    EXPECT_EQ(value(filtered(flat, preset(i)), 2, 2), expected[i]) << filter3x3Presets()[i].name;
  // A black foreground starts ArithBool at 0 & 77 = 0.
  EXPECT_EQ(value(filtered(flat, preset(22), {0, 0, 0}), 2, 2), 0) << "Pencil scratch on black";
  ASSERT_EQ(filter3x3Presets().size(), 29u);
  EXPECT_STREQ(filter3x3Presets()[28].name, "Diagonal disorder");
}

TEST(Filter3x3, PositionsRunUpwardAndDivisionsTruncate) {
  const PlaneBuffer emboss = greys({{50, 50, 50}, {55, 55, 55}, {60, 60, 60}});
  // Positions 0..2 read the first given row (50) and 6..8 the last (60): 3 * 60 - 3 * 50 + 128 =
  // 158; flipped, 128 - 30 = 98.
  EXPECT_EQ(value(filtered(emboss, preset(4)), 1, 1), 158);
  const PlaneBuffer flipped = greys({{60, 60, 60}, {55, 55, 55}, {50, 50, 50}});
  EXPECT_EQ(value(filtered(flipped, preset(4)), 1, 1), 98);
  // A single row repeats itself above and below, so Sobel vertical gives 4 * 30 = 120, and -120
  // saturates to 0.
  EXPECT_EQ(value(filtered(greys({{0, 30, 30}}), preset(7)), 1, 0), 120);
  EXPECT_EQ(value(filtered(greys({{30, 30, 0}}), preset(7)), 1, 0), 0);

  Filter3x3Options o;
  o.k = {0, 0, 0, 0, -3, 0, 0, 0, 0};
  o.div = 2;
  o.bias = 10;
  EXPECT_EQ(value(filtered(greys({{1}}), o), 0, 0), 9) << "-3 / 2 is -1, not -2";
  o.div = 0;
  EXPECT_EQ(value(filtered(greys({{1}}), o), 0, 0), 7) << "Div 0 counts as 1";
}

TEST(Filter3x3, BordersRepeatOrWrap) {
  const PlaneBuffer column = greys({{10}, {40}, {70}});
  Filter3x3Options blur = preset(1);
  EXPECT_EQ(value(filtered(column, blur), 0, 1), 40);
  // The first row sees rows 10, 10, 40 with repeated columns, giving 3 * 60 / 9 = 20; with wrap it
  // sees 10, 40, 70, giving 40.
  EXPECT_EQ(value(filtered(column, blur), 0, 0), 20) << "the top row repeats itself";
  blur.wrap = true;
  EXPECT_EQ(value(filtered(column, blur), 0, 0), 40)
      << "the top row's upper neighbour is the bottom row";
}

TEST(Filter3x3, DislocateDisplacements) {
  const Filter3x3Work w = prepareFilter3x3(preset(28), {}, {}, {});
  const std::uint8_t white[3] = {255, 255, 255}, black[3] = {0, 0, 0};
  const std::uint8_t* n[9] = {white, black, black, black, black, black, black, black, black};
  Displacement d = dislocation(w, n);
  // Only position 0 is white, so v[0] = -10, gx = -10 and gy = 10, and the Div 1 weights sum to 1.
  EXPECT_NEAR(d.dx, -10, 1e-4);
  EXPECT_NEAR(d.dy, 10, 1e-4);
  Filter3x3Options halved = preset(28);
  halved.div = 2;
  d = dislocation(prepareFilter3x3(halved, {}, {}, {}), n);
  // The thirds sum to 0.99999, hence -9.9999.
  EXPECT_NEAR(d.dx, -9.9999, 1e-4);

  const PlaneBuffer flat = greys(std::vector(4, std::vector(6, 90)));
  // On a uniform area each Dislocate preset's coefficients cancel in gx and gy, so the pixels keep
  // 90.
  for (int p = 25; p < 29; ++p) EXPECT_EQ(value(filtered(flat, preset(p)), 3, 2), 90) << p;
}

// The byte rows of Linear against the per-pixel rules, every kind but
// Dislocate, odd widths, small and huge coefficients.
TEST(Filter3x3, RowsMatchThePixelRules) {
  RandomGenerator rng(23);
  for (int width : {1, 2, 3, 5, 17, 70}) {
    PlaneBuffer p(width, 4, 3);
    for (int y = 0; y < 4; ++y)
      for (int i = 0; i < 3 * width; ++i) p.view().storedRow(y)[i] = std::uint8_t(rng.random(256));
    for (int trial = 0; trial < 40; ++trial) {
      Filter3x3Options o;
      // Every fourth trial uses coefficients up to 1 << 28, too large for the byte path, so both
      // paths get compared.
      const int spread = trial % 4 == 0 ? 1 << 28 : 9;
      for (int& k : o.k) k = rng.random(2 * spread + 1) - spread;
      // Kinds 0..4 only, since Dislocate has no per-pixel rule to compare; Div ranges over -4..4,
      // and 0 becomes 1.
      o.kind = trial % 5;
      o.div = rng.random(9) - 4;
      o.bias = rng.random(300) - 150;
      o.wrap = trial % 2 == 1;
      const PlaneBuffer rows = filtered(p, o);
      const Filter3x3Work w = prepareFilter3x3(o, {255, 255, 255}, {255, 255, 255}, {});
      for (int r = 0; r < 4; ++r)
        for (int x = 0; x < width; ++x) {
          const std::uint8_t* n[9];
          neighbours(p.view(), x, r, o.wrap, n);
          std::uint8_t expected[3];
          filter3x3Pixel(w, n, expected);
          ASSERT_EQ(0, std::memcmp(expected, rows.view().storedRow(r) + 3 * x, 3))
              << "kind " << o.kind << " width " << width << " x " << x << " row " << r;
        }
    }
  }
}

// Every SIMD build of the byte rows against the plain sum.
TEST(Filter3x3, EverySimdBuildOfLinearRows) {
  std::vector<const colour_simd::Kernels*> sets{&colour_simd::baselineKernels()};
  if (const colour_simd::Kernels* wide = colour_simd::avx2Kernels()) sets.push_back(wide);
  RandomGenerator rng(31);
  std::vector<std::uint8_t> rows[3];
  for (auto& r : rows)
    for (int i = 0; i < 300; ++i) r.push_back(std::uint8_t(rng.random(256)));
  for (const colour_simd::Kernels* set : sets)
    for (int trial = 0; trial < 50; ++trial) {
      colour_simd::LinearRows l{{},
                                rng.random(13) - 6,
                                rng.random(400) - 200,
                                rows[0].data(),
                                rows[1].data(),
                                rows[2].data(),
                                0};
      if (l.div == 0) l.div = 1;
      for (auto& k : l.k) k = std::int16_t(rng.random(29) - 14);  // at most 9 * 14 * 255 in sum
      std::vector<std::uint8_t> out(300);
      // Bytes 3..297 keep every j ± 3 inside the 300-byte rows, and outBase 0 indexes out by j.
      const int done = set->linear3x3(l, 3, 297, out.data());
      // Only the bytes the kernel claims are checked; the rest would fall to the scalar loop.
      for (int j = 3; j < done; ++j) {
        int s = 0;
        for (int i = 0; i < 9; ++i) s += l.k[i] * rows[i / 3][std::size_t(j + 3 * (i % 3 - 1))];
        // Integer division truncates toward zero, as the kernels must.
        const int v = std::clamp(s / l.div + l.bias, 0, 255);
        ASSERT_EQ(out[std::size_t(j)], v) << set->name << " byte " << j;
      }
    }
}

TEST(FilterFile, FieldsSitAtTheirOffsets) {
  FilterFileBlock b;
  for (std::size_t i = 0; i < 49; ++i) b.k[i] = std::int32_t(i) - 20;
  b.div = 17;
  b.bias = -5;
  b.kind = 6;
  b.xCentre = 3;
  b.yCentre = 4;
  b.wrap = true;
  const FilterFileBytes bytes = encodeFilterFile(b);
  // File offsets less the 30-byte description.
  const auto word = [&](std::size_t fileOffset) {
    // The encoded bytes omit the 30-byte description at the start of the file, so each file offset
    // drops by 30.
    return loadLittleEndian<std::int32_t>(bytes.data() + fileOffset - 30);
  };
  EXPECT_EQ(word(30), -20);
  // k[i] = i - 20, so the 49th word is 28.
  EXPECT_EQ(word(30 + 4 * 48), 28);
  EXPECT_EQ(word(238), 17);
  EXPECT_EQ(word(242), -5);
  EXPECT_EQ(word(246), 6);
  EXPECT_EQ(word(254), 9);
  EXPECT_EQ(word(258), 3);
  EXPECT_EQ(word(262), 4);
  // Wrap is a single byte.
  EXPECT_EQ(bytes[266 - 30], 1);
  const FilterFileBlock back = decodeFilterFile(bytes);
  EXPECT_EQ(back.k, b.k);
  EXPECT_EQ(back.kind, 6);
  EXPECT_TRUE(back.wrap);
}

}  // namespace
}  // namespace q24
