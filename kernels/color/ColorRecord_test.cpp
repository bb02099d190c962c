#include "kernels/color/ColorRecord.h"

#include <cstring>

#include <gtest/gtest.h>

namespace q24 {
namespace {

TEST(ColorRecord, SetKeepsPixelTopByteAndSpare) {
  ColorRecord c;
  c.pixel = 0xAB445566u;
  c.spare = 0xDEADBEEFu;
  c.set(0x00112233u);  // blue 0x11, green 0x22, red 0x33
  EXPECT_EQ(c.windows, 0x00112233u);
  EXPECT_EQ(c.pixel, 0xAB332211u);
  EXPECT_EQ(c.spare, 0xDEADBEEFu);
  EXPECT_EQ(c.red(), 0x33);
  EXPECT_EQ(c.green(), 0x22);
  EXPECT_EQ(c.blue(), 0x11);
}

TEST(ColorRecord, PixelWordIsBlueGreenRedInMemory) {
  const ColorRecord c = ColorRecord::fromRgb(10, 20, 30);
  std::uint8_t bytes[4];
  std::memcpy(bytes, &c.pixel, 4);
  // Little-endian host: the word's bytes are a plane pixel followed by the spare byte.
  EXPECT_EQ(bytes[0], 30);
  EXPECT_EQ(bytes[1], 20);
  EXPECT_EQ(bytes[2], 10);
  EXPECT_EQ(c.windows, 10u | 20u << 8 | 30u << 16);
  EXPECT_EQ(ColorRecord::fromRgb(-1, 256, 511), ColorRecord::fromRgb(255, 0, 255));
}

TEST(ColorRecord, SwapIsItsOwnInverse) {
  for (const std::uint32_t v : {0x000000u, 0xFFFFFFu, 0x123456u, 0xFF0000u, 0x0000FFu, 0x00FF00u}) {
    EXPECT_EQ(ColorRecord::pixelToWindows(ColorRecord::windowsToPixel(v)), v);
    EXPECT_EQ(ColorRecord::windowsToPixel(v) & 0xFF00u, v & 0xFF00u);
  }
  EXPECT_EQ(ColorRecord::windowsToPixel(0x123456u), 0x563412u);
  EXPECT_EQ(ColorRecord::pixelToWindows(0xAB563412u), 0x123456u);  // the spare byte is dropped
}

}  // namespace
}  // namespace q24
