#include "core/pages/imagefiles/PixelRows.h"

#include <gtest/gtest.h>

#include <vector>

namespace q24::imagefiles {
namespace {

std::vector<std::uint8_t> numbered(int pixels) {
  std::vector<std::uint8_t> v(std::size_t(pixels) * 3 + 4, 0xEE);  // a guard after the row
  for (int i = 0; i < pixels * 3; ++i) v[std::size_t(i)] = std::uint8_t(i * 7 + 1);
  return v;
}

// Every length around the vector blocks, in place and into another buffer;
// nothing past the row may be touched.
TEST(PixelRows, SwapRedBlueAtEveryLengthAroundTheBlocks) {
  for (int count = 0; count <= 70; ++count) {
    const std::vector<std::uint8_t> in = numbered(count);
    std::vector<std::uint8_t> expected = in;
    for (int i = 0; i < count; ++i) std::swap(expected[3 * i], expected[3 * i + 2]);

    std::vector<std::uint8_t> inPlace = in;
    swapRedBlue(inPlace.data(), count);
    EXPECT_EQ(inPlace, expected) << count << " pixels in place";

    std::vector<std::uint8_t> out(in.size(), 0xEE);
    rgbToBgr(in.data(), out.data(), count);
    EXPECT_EQ(out, expected) << count << " pixels copied";
  }
}

}  // namespace
}  // namespace q24::imagefiles
