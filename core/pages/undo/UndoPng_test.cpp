/*
 * Round-trips a 6 x 4 photo through an undo PNG and checks that the read is exact. It then checks
 * that a transposed plane, a truncated stream and a too-small byte limit are each refused.
 */
#include "core/pages/undo/UndoPng.h"

#include <gtest/gtest.h>

#include "core/testing/TestImages.h"

namespace q24 {
namespace {

TEST(UndoPng, RefusesStreamsThatDoNotFitThePlane) {
  const PlaneBuffer picture = testimages::photo(6, 4);
  std::vector<std::uint8_t> png;
  ASSERT_TRUE(writeUndoPng(picture.view(), 1, png));

  PlaneBuffer same(6, 4, 3);
  EXPECT_TRUE(readUndoPng(png, same.view()));
  EXPECT_EQ(testimages::maxDifference(same.view(), picture.view()), 0);

  PlaneBuffer turned(4, 6, 3);
  EXPECT_FALSE(readUndoPng(png, turned.view()));
  // Dropping the last 20 bytes leaves a stream that starts correctly but is incomplete.
  const std::vector<std::uint8_t> cut(png.begin(), png.end() - 20);
  EXPECT_FALSE(readUndoPng(cut, same.view()));
  EXPECT_FALSE(writeUndoPng(picture.view(), 1, png, 40)) << "over the byte limit";
}

}  // namespace
}  // namespace q24
