/*
 * Checks that a cursor file built from two pictures is recognised and decoded by the cursor codec
 * and refused by the icon codec. It checks that the picture read is the plain green one at 24 bits
 * per pixel and that damaged copies of the file are survived. The file is also saved as a fuzz
 * seed.
 */
#include <gtest/gtest.h>

#include "core/pages/imagefiles/OwnCodecs.h"
#include "core/pages/imagefiles/testing/CodecTestSupport.h"
#include "core/pages/imagefiles/testing/IconFixtures.h"

namespace q24::imagefiles {
namespace {

using namespace testing;

constexpr Bgr Red{0, 0, 255}, Green{0, 255, 0};

TEST(CurCodec, ReadsCursorsWhoseDirectoryHoldsHotSpots) {
  const Bytes file = iconFile(
      2, {plainBitmap(2, 1, Green), iconBitmap(2, 1, 8, {0, 0, 255, 0}, Bytes(4, 0), Bytes(4, 0))},
      31);
  EXPECT_TRUE(curCodec().sniff(file));
  saveFuzzSeed("cur", "two pictures", file);
  EXPECT_FALSE(icoCodec().sniff(file));
  const DecodeResult r = curCodec().decode(file);
  ASSERT_TRUE(r.picture) << r.error.toStdString();
  EXPECT_EQ(pixelAt(r, 0, 0), Green);
  EXPECT_EQ(r.picture->params.bitsPerPixel, 24);
  EXPECT_FALSE(icoCodec().decode(file).picture);
  expectSurvivesDamage(curCodec(), file);
}

}  // namespace
}  // namespace q24::imagefiles
