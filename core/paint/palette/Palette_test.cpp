/*
 * Pins the default ramp's anchors and rounding, the two falls of regradientBelow, and the 12-byte
 * little-endian record layout. RGB triples are compared through a small printable struct.
 */
#include "core/paint/palette/Palette.h"

#include <gtest/gtest.h>

namespace q24 {
namespace {

struct Rgb {
  int r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
Rgb rgbOf(const ColorRecord& c) {
  return {c.red(), c.green(), c.blue()};
}
void PrintTo(const Rgb& c, std::ostream* os) {
  *os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

TEST(DefaultPalette, RampRedGreenPurpleWithExactAnchors) {
  PaletteRecords palette{};
  // A non-zero record 256 shows that fillDefaultPalette writes only records 0..255.
  palette[256] = ColorRecord::fromWindows(0x123456);
  fillDefaultPalette(palette);
  const struct {
    int index;
    Rgb rgb;
  } expected[] = {
      {0, {255, 0, 0}},   {64, {128, 64, 0}},  {126, {4, 126, 0}},   {127, {0, 128, 0}},
      {128, {1, 127, 1}}, {191, {64, 64, 64}}, {255, {128, 0, 128}},
  };
  for (const auto& e : expected) EXPECT_EQ(rgbOf(palette[std::size_t(e.index)]), e.rgb) << e.index;
  EXPECT_EQ(palette[0].windows, 255u);
  // 32768 is 0x008000 and 8388736 is 0x800080, the anchors' colour values with no rounding drift.
  EXPECT_EQ(palette[127].windows, 32768u);
  EXPECT_EQ(palette[255].windows, 8388736u);
  // Channel bytes follow the colour value.
  for (std::size_t i = 0; i < kPaletteRampSize; ++i)
    ASSERT_EQ(palette[i].pixel & 0xFFFFFF, ColorRecord::windowsToPixel(palette[i].windows)) << i;
  EXPECT_EQ(palette[256].windows, 0x123456u) << "record 256 is left as it was";
}

TEST(RegradientBelow, SettingTheTopToWhiteWhitensTheRecordsBelow) {
  PaletteRecords linear = makeDefaultPalette();
  linear[255].set(0xFFFFFF);
  PaletteRecords quadratic = linear;
  regradientBelow(linear, 255, PaletteFall::Linear);
  regradientBelow(quadratic, 255, PaletteFall::Quadratic);
  EXPECT_EQ(rgbOf(linear[0]), (Rgb{255, 0, 0})) << "record 0 keeps its own";
  EXPECT_EQ(rgbOf(linear[255]), (Rgb{255, 255, 255}));
  // With a = 128/255, red is 127/255 of 255 = 127. Green is 127 + 128*128/255 = 191.25, which
  // gives 191.
  EXPECT_EQ(rgbOf(linear[127]), (Rgb{127, 191, 127}));
  for (int i = 128; i < 255; ++i)
    ASSERT_GE(linear[std::size_t(i)].blue(), linear[std::size_t(i - 1)].blue()) << i;
  // The quadratic weight (255² - 127²)/255² is about 0.75, against about 0.50 for linear, so
  // record 127 keeps more of its own blue 0.
  EXPECT_LT(quadratic[127].blue(), linear[127].blue()) << "the quadratic fall bends less";
  EXPECT_EQ(rgbOf(quadratic[0]), (Rgb{255, 0, 0}));
}

TEST(RegradientBelow, SettingRecordZeroBendsTheWholeRamp) {
  PaletteRecords palette = makeDefaultPalette();
  palette[0].set(0);
  regradientBelow(palette, 0, PaletteFall::Linear);
  // Record i keeps i/256 of its own colour and takes the rest from record 0.
  EXPECT_EQ(rgbOf(palette[0]), (Rgb{0, 0, 0}));
  // a = 64/256 of (128,64,0), with nothing added from black.
  EXPECT_EQ(rgbOf(palette[64]), (Rgb{32, 16, 0}));
  EXPECT_EQ(rgbOf(palette[255]), (Rgb{128, 0, 128})) << "127.5 rounds to the even 128";
}

TEST(PaletteBytes, RecordsAreTwelveLittleEndianBytes) {
  const PaletteRecords palette = makeDefaultPalette();
  std::array<std::uint8_t, kPaletteFileBlockSize> block{};
  storePalette(palette, block);
  // Record 64: colour value 0x004080, then blue 0, green 64, red 128 and the spare byte.
  const std::uint8_t record64[12] = {0x80, 0x40, 0, 0, 0, 0x40, 0x80, 0, 0, 0, 0, 0};
  EXPECT_TRUE(std::equal(std::begin(record64), std::end(record64), block.begin() + 64 * 12));
  EXPECT_EQ(loadPalette(block), palette);
}

}  // namespace
}  // namespace q24
