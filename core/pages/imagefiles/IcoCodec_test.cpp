/*
 * Checks the ICO reader on files built in memory. It covers which of several pictures is chosen,
 * how masks, alpha and embedded PNG pictures are composed over white, falling back past damaged
 * pictures, and refusing damaged or oversized files with an error instead of a picture.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "core/pages/imagefiles/OwnCodecs.h"
#include "core/pages/imagefiles/testing/CodecTestSupport.h"
#include "core/pages/imagefiles/testing/IconFixtures.h"
#include "kernels/records/LittleEndian.h"

namespace q24::imagefiles {
namespace {

using namespace testing;

// Pixels are in BGR byte order, so Red is {0, 0, 255}.
constexpr Bgr K{0, 0, 0}, W{255, 255, 255}, Red{0, 0, 255}, Green{0, 255, 0}, Blue{255, 0, 0};

DecodeResult decodeIcon(const Bytes& file) {
  return icoCodec().decode(file);
}

TEST(IcoCodec, TakesTheLargestPictureThenTheDeepest) {
  const Bytes eightBit = iconBitmap(2, 2, 8, {0, 255, 0, 0}, Bytes(8, 0), Bytes(8, 0));
  // The 2 x 2 entries beat the 1 x 1 one. Of those, the blue picture is taken over the 8-bit one
  // and reports 24 bits.
  const Bytes file = iconFile(1, {plainBitmap(1, 1, Red), plainBitmap(2, 2, Blue), eightBit});
  EXPECT_TRUE(icoCodec().sniff(file));
  // The same bytes must not pass as a cursor file.
  EXPECT_FALSE(curCodec().sniff(file));
  const DecodeResult r = decodeIcon(file);
  ASSERT_TRUE(r.picture) << r.error.toStdString();
  EXPECT_EQ(rowsOf(r.picture->image.view()),
            (std::vector<std::vector<Bgr>>{{Blue, Blue}, {Blue, Blue}}));
  EXPECT_EQ(r.picture->params.bitsPerPixel, 24);
}

TEST(IcoCodec, ComposesTransparencyOverWhite) {
  // Mask bits run from the most significant bit. In the first case 0b10100000 marks pixels 0 and
  // 2, so black pixel 0 shows white, unmarked red stays red, and marked red (0,0,255) shows
  // inverted as (255,255,0). In the alpha case, alpha 128 over white gives 255*127/255 = 127 in
  // blue and green.
  const struct {
    const char* name;
    Bytes picture;
    std::vector<Bgr> row;
  } cases[] = {
      {"AND mask: black shows white, a colour shows inverted",
       iconBitmap(3, 1, 24, {}, {0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 0}, {0b10100000, 0, 0, 0}),
       {W, Red, Bgr{255, 255, 0}}},
      {"alpha, the mask ignored",
       iconBitmap(2, 1, 32, {}, {0, 0, 255, 0, 0, 0, 255, 128}, {0xC0, 0, 0, 0}),
       {W, Bgr{127, 127, 255}}},
      {"32 bits with no alpha at all use the mask",
       iconBitmap(2, 1, 32, {}, {0, 0, 255, 0, 0, 0, 0, 0}, {0b01000000, 0, 0, 0}),
       {Red, W}},
      {"no mask in the file: opaque", iconBitmap(1, 1, 24, {}, {0, 255, 0, 0}, {}), {Green}},
      {"PNG picture", pngOf(2, 1, {0, 0, 255, 255, 0, 255, 0, 0}), {Blue, W}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes file = iconFile(1, {c.picture});
    saveFuzzSeed("ico", c.name, file);
    const DecodeResult r = decodeIcon(file);
    ASSERT_TRUE(r.picture) << r.error.toStdString();
    EXPECT_EQ(rowsOf(r.picture->image.view()), std::vector<std::vector<Bgr>>{c.row});
    expectSurvivesDamage(icoCodec(), file);
  }
}

TEST(IcoCodec, PrefersALargerPngAndFallsBackWhenTheBestIsDamaged) {
  // The pixels are RGBA and the second one is opaque red, so pixel (1, 0) shows that the 2 x 1 PNG
  // beat the 1 x 1 bitmap.
  const Bytes png = pngOf(2, 1, {255, 0, 0, 255, 255, 0, 0, 255});
  const DecodeResult withPng = decodeIcon(iconFile(1, {plainBitmap(1, 1, Green), png}));
  ASSERT_TRUE(withPng.picture);
  EXPECT_EQ(pixelAt(withPng, 1, 0), Red);

  Bytes damagedPng = png;
  // Truncation leaves both larger pictures unreadable, so only the 1 x 1 green one can succeed.
  damagedPng.resize(40);
  Bytes damagedBitmap = plainBitmap(4, 4, Red);
  damagedBitmap.resize(60);
  const DecodeResult fallback =
      decodeIcon(iconFile(1, {damagedBitmap, damagedPng, plainBitmap(1, 1, Green)}));
  ASSERT_TRUE(fallback.picture) << fallback.error.toStdString();
  EXPECT_EQ(fallback.picture->image.width(), 1);
  EXPECT_EQ(pixelAt(fallback, 0, 0), Green);
}

TEST(IcoCodec, RefusesDamagedAndHostileFiles) {
  Bytes countTooLarge = iconFile(1, {plainBitmap(1, 1, Red)});
  // Offset 4 is the directory's picture count.
  storeLittleEndian<std::uint16_t>(countTooLarge.data() + 4, 1000);
  Bytes offsetPastEnd = iconFile(1, {plainBitmap(1, 1, Red)});
  // Offset 18 is the first directory entry's data offset: 6 header bytes plus 12 bytes into the
  // 16-byte entry.
  storeLittleEndian<std::uint32_t>(offsetPastEnd.data() + 18, 100000);
  // A PNG claiming 20000 x 12500 pixels in a few bytes.
  Bytes hugePng = pngOf(1, 1, {0, 0, 0, 255});
  const std::uint8_t bigSize[] = {0, 0, 0x4E, 0x20, 0, 0, 0x30, 0xD4};
  std::memcpy(hugePng.data() + 16, bigSize, sizeof bigSize);
  // Bytes 12 to 28 are the header chunk's type and its 13 data bytes. The new CRC, stored
  // big-endian right after them, keeps the chunk valid, so only the size can cause the refusal.
  const uLong crc = crc32(0, hugePng.data() + 12, 17);  // the header chunk's type and fields
  for (int i = 0; i < 4; ++i) hugePng[29 + std::size_t(i)] = std::uint8_t(crc >> (24 - 8 * i));
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"empty", {}},
      {"directory only", Bytes{0, 0, 1, 0, 0, 0}},
      {"count past the directory's end", countTooLarge},
      {"picture offset past the end", offsetPastEnd},
      {"garbage picture", iconFile(1, {Bytes(60, 0xAB)})},
      {"picture wider than allowed", iconFile(1, {iconBitmap(30000, 1, 24, {}, Bytes(64), {})})},
      {"PNG claiming a huge size", iconFile(1, {hugePng})},
      {"colour bits cut short", iconFile(1, {iconBitmap(8, 8, 24, {}, Bytes(10), {})})},
  };
  // Every case must give no picture and a non-empty error. The "directory only" file has a valid
  // header with a picture count of zero.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodeResult r = decodeIcon(c.file);
    EXPECT_FALSE(r.picture);
    EXPECT_FALSE(r.error.isEmpty());
  }
}

}  // namespace
}  // namespace q24::imagefiles
