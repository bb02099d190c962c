/*
 * Checks that setFromChannelBytes rebuilds the colour value from blue, green and red bytes, and
 * keeps the pixel's top byte and the spare field.
 */
#include "kernels/paint/Bgr.h"

#include <gtest/gtest.h>

namespace q24 {
namespace {

TEST(Bgr, ColourFromChannelBytesRebuildsTheValueAndKeepsTheRest) {
  ColorRecord c = ColorRecord::fromWindows(0x123456);
  // Sets the top byte and the spare field to values the call must leave alone.
  c.pixel |= 0x7F000000u;
  c.spare = 99;
  setFromChannelBytes(c, {1, 2, 3});  // blue, green, red
  // The rebuilt value puts red in the low byte: 3 + 2 * 256 + 1 * 65536 = 66051.
  EXPECT_EQ(c.windows, 3u + 2u * 256 + 1u * 65536);
  EXPECT_EQ(bgrOf(c), (Bgr{1, 2, 3}));
  EXPECT_EQ(c.pixel >> 24, 0x7Fu);
  EXPECT_EQ(c.spare, 99u);
  EXPECT_EQ(bgrOf(ColorRecord::fromWindows(0x0000FF)), (Bgr{0, 0, 255})) << "red in the low byte";
}

}  // namespace
}  // namespace q24
