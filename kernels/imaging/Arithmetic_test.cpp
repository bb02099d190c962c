/*
 * Tests the byte arithmetic, fill and copy operations against formulas worked out independently in
 * the tests. The unary cases form a table of an operation and the byte it must give for each
 * source sample, run over every region layout from the fixtures, with and without a channel of
 * interest. Further tests cover multiply rounding over all byte pairs, in-place subtraction,
 * moving one channel between colour and grey, fills, and the float and 1-bit depths. Destinations
 * are snapshotted or checked so that bytes outside the area are shown to keep their values.
 */
#include "kernels/imaging/Arithmetic.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "kernels/imaging/testing/ImageFixtures.h"

namespace q24::imaging {
namespace {

using testing::randomImage;
using testing::samePixels;

// One row of the table: `run` applies the operation from a source view to a destination view, and
// `expected` maps one source sample to the byte the destination must then hold.
struct UnaryCase {
  const char* name;
  std::function<Status(const Image&, const Image&)> run;
  std::function<int(int)> expected;
};

// The scale case's (2 * v * 77 + 255) / 510 is v * 77 / 255 rounded to nearest with halves up,
// written apart from the header's shift form; for v = 200 it gives 31055 / 510 = 60. The -300 case
// is 0 for every byte, since 255 - 300 is already below zero.
const UnaryCase kUnary[] = {
    {"xor 0x5A", [](const Image& s, const Image& d) { return xorS(s, d, 0x5A); },
     [](int v) { return v ^ 0x5A; }},
    {"add 100", [](const Image& s, const Image& d) { return addS(s, d, 100); },
     [](int v) { return std::min(255, v + 100); }},
    {"add -100", [](const Image& s, const Image& d) { return addS(s, d, -100); },
     [](int v) { return std::max(0, v - 100); }},
    {"add -300", [](const Image& s, const Image& d) { return addS(s, d, -300); },
     [](int) { return 0; }},
    {"scale 77", [](const Image& s, const Image& d) { return multiplySScale(s, d, 77); },
     [](int v) { return (2 * v * 77 + 255) / 510; }},
};

// Each per-sample operation over every region layout, odd widths and a
// channel of interest, against its formula; samples outside the area and
// other channels must keep their bytes.
TEST(ImagingArithmetic, UnaryOperationsFollowTheirFormulaOnlyInsideTheArea) {
  for (const UnaryCase& op : kUnary) {
    for (const int width : testing::kOddWidths) {
      // Channel 0 means no channel of interest; 2 selects the second stored channel, which is why
      // the check below compares c with channel - 1.
      for (const int channel : {0, 2}) {
        for (const auto& region : testing::regionsFor(width, 3)) {
          const OwnedImage src = randomImage(width, 3, 3, std::uint64_t(width * 10 + channel));
          const OwnedImage dst = randomImage(width, 3, 3, 99);
          const OwnedImage before = cloneImage(dst);
          const Image s = testing::withRegion(src, region, channel);
          const Image d = testing::withRegion(dst, region, channel);
          ASSERT_EQ(op.run(s, d), Status::Ok) << op.name;
          const Area a = areaOf(d);
          for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < width; ++x) {
              for (int c = 0; c < 3; ++c) {
                const bool inside = x >= a.x && x < a.x + a.width && y >= a.y &&
                                    y < a.y + a.height && (channel == 0 || c == channel - 1);
                const int got = dst.image().row(y)[3 * x + c];
                const int want = inside ? op.expected(src.image().row(y)[3 * x + c])
                                        : before.image().row(y)[3 * x + c];
                ASSERT_EQ(got, want) << op.name << " " << testing::describe(d) << " at " << x << ","
                                     << y << "," << c;
              }
            }
          }
        }
      }
    }
  }
}

TEST(ImagingArithmetic, MultiplyScaleRoundsEveryProductToNearest) {
  // All 65536 byte pairs: a 256 x 256 image of a and one of b.
  OwnedImage a = allocateImage(256, 256, 1);
  OwnedImage b = allocateImage(256, 256, 1);
  // Column x holds a = x and row y holds b = y, so the output at (x, y) must be x * y / 255
  // rounded; for 255 and 128 that is (65280 + 255) / 510 = 128.
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      a.image().row(y)[x] = std::uint8_t(x);
      b.image().row(y)[x] = std::uint8_t(y);
    }
  }
  const OwnedImage product = allocateImage(256, 256, 1);
  ASSERT_EQ(multiplyScale(a, b, product), Status::Ok);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      ASSERT_EQ(product.image().row(y)[x], (2 * x * y + 255) / 510) << x << "*" << y;
}

TEST(ImagingArithmetic, SubtractSaturatesAtZeroAndWorksInPlace) {
  const OwnedImage a = randomImage(5, 2, 3, 1);
  const OwnedImage b = randomImage(5, 2, 3, 2);
  const OwnedImage expected = allocateImage(5, 2, 3);
  // The expectation is built before the call because subtract(a, b, a) overwrites a; 15 is 5
  // pixels times 3 channels per row.
  for (int y = 0; y < 2; ++y)
    for (int i = 0; i < 15; ++i)
      expected.image().row(y)[i] =
          std::uint8_t(std::max(0, a.image().row(y)[i] - b.image().row(y)[i]));
  ASSERT_EQ(subtract(a, b, a), Status::Ok);
  EXPECT_TRUE(samePixels(a, expected));
}

TEST(ImagingArithmetic, CopyMovesOneChannelBetweenColourAndGreyAndUsesTheCommonSize) {
  const OwnedImage rgb = randomImage(5, 3, 3, 4);
  const OwnedImage gray = randomImage(4, 3, 1, 5);
  const OwnedImage grayBefore = cloneImage(gray);
  // Green (channel 2) of a 3x2 region at (2, 1) into a 4x1 region of the grey image.
  ASSERT_EQ(copy(withRoi(rgb, {2, 1, 3, 2, 2}), withRoi(gray, {0, 2, 4, 1, 0})), Status::Ok);
  // The common size of the 3x2 and 4x1 areas is 3x1: grey pixels 0..2 of row 2 take green (stored
  // offset 1) of rgb row 1, columns 2..4, while pixel 3 keeps its byte.
  for (int x = 0; x < 4; ++x) {
    const int want = x < 3 ? rgb.image().row(1)[3 * (2 + x) + 1] : grayBefore.image().row(2)[x];
    EXPECT_EQ(gray.image().row(2)[x], want) << x;
  }
  EXPECT_EQ(gray.image().row(1)[0], grayBefore.image().row(1)[0]);
  // And back into red.
  const OwnedImage gray5 = randomImage(5, 3, 1, 6);
  // Channel 3 is red, stored at offset 2 of each pixel, and the 5x3 grey image fills the whole red
  // plane.
  ASSERT_EQ(copy(gray5, withChannel(rgb, 3)), Status::Ok);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(rgb.image().row(y)[3 * x + 2], gray5.image().row(y)[x]);
  EXPECT_EQ(copy(rgb, gray5), Status::ChannelMismatch);
}

TEST(ImagingArithmetic, SetFillsTheAreaOrItsChannel) {
  const OwnedImage image = randomImage(3, 2, 3, 8);
  // Order matters: the whole image first becomes (1, 2, 3), then pixels 1 and 2 of row 0 get 300
  // saturated to 255 in all channels, then only red of pixel (0, 1) becomes 9.
  ASSERT_EQ(setColor(image, 1, 2, 3), Status::Ok);
  ASSERT_EQ(set(withRoi(image, {1, 0, 2, 1, 0}), 300), Status::Ok);
  ASSERT_EQ(setColor(withRoi(image, {0, 1, 1, 1, 3}), 7, 8, 9), Status::Ok);
  const std::uint8_t row0[] = {1, 2, 3, 255, 255, 255, 255, 255, 255};
  const std::uint8_t row1[] = {1, 2, 9, 1, 2, 3, 1, 2, 3};
  EXPECT_TRUE(std::equal(row0, row0 + 9, image.image().row(0)));
  EXPECT_TRUE(std::equal(row1, row1 + 9, image.image().row(1)));
}

TEST(ImagingArithmetic, FloatAndBitImagesCopyWithinTheirDepth) {
  const OwnedImage f = allocateFloatImage(3, 2, 1);
  const OwnedImage g = allocateFloatImage(3, 2, 1);
  ASSERT_EQ(setFloat(withRoi(f, {1, 1, 2, 1, 0}), 2.5f), Status::Ok);
  ASSERT_EQ(copy(f, g), Status::Ok);
  EXPECT_EQ(g.image().floatRow(1)[2], 2.5f);
  EXPECT_EQ(g.image().floatRow(0)[2], 0.0f);
  EXPECT_EQ(copy(f, allocateImage(3, 2, 1)), Status::BadImage);

  OwnedImage bits(9, 1, 1, Depth::Bit1);
  OwnedImage other(9, 1, 1, Depth::Bit1);
  bits.image().row(0)[0] = 0b10100000;
  bits.image().row(0)[1] = 0b10000000;
  // Source pixels 0..2 (bits 1, 0, 1, top bit first) go to pixels 6..8 of `other`: the lowest two
  // bits of its byte 0 and the top bit of byte 1, with its other bits expected to read 0.
  ASSERT_EQ(copy(withRoi(bits, {0, 0, 3, 1, 0}), withRoi(other, {6, 0, 3, 1, 0})), Status::Ok);
  EXPECT_EQ(other.image().row(0)[0], 0b00000010);
  EXPECT_EQ(other.image().row(0)[1], 0b10000000);
}

}  // namespace
}  // namespace q24::imaging
