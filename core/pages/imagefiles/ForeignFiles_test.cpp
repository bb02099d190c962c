// Files from a second, independent writer in variants the program cannot
// write itself; tests/fixtures/make-foreign-fixtures.sh made them from the
// pictures below.
#include <gtest/gtest.h>

#include <QString>

#include "core/pages/imagefiles/ImageIO.h"
#include "core/pages/imagefiles/testing/CodecTestSupport.h"

namespace q24::imagefiles {
namespace {

using namespace testing;
using Rows = std::vector<std::vector<Bgr>>;

constexpr Bgr R{0, 0, 255}, G{0, 255, 0}, B{255, 0, 0}, W{255, 255, 255}, K{0, 0, 0};

// The 5 x 3 picture of few colours, top row first.
const Rows kFewColours = {{R, R, R, G, B}, {B, B, B, B, B}, {W, K, W, K, W}};

// The 16-bit pictures (4 x 2), red, green, blue and grey samples.
constexpr std::uint16_t kDeepRgb[2][4][3] = {
    {{59167, 0, 65535}, {32640, 33023, 128}, {65280, 255, 257}, {1000, 20000, 40000}},
    {{12345, 54321, 60000}, {65534, 1, 32767}, {32768, 44444, 7777}, {59167, 59167, 59167}}};
constexpr std::uint16_t kDeepGrey[2][4] = {{59167, 0, 65535, 32767}, {32768, 128, 12345, 60000}};

// Scales a 16-bit sample to 8 bits, rounding to the nearest value: 59167 * 255 + 32767 = 15120352,
// and dividing by 65535 truncates to 230. The product stays below 2^24, so the unsigned arithmetic
// cannot overflow.
std::uint8_t rounded(std::uint16_t v) {
  return std::uint8_t((v * 255u + 32767u) / 65535u);
}

// The table lists red, green and blue, so each pixel is filled from the samples in reverse to put
// blue first.
Rows deepRgb() {
  Rows rows(2);
  for (int y = 0; y < 2; ++y)
    for (const auto& s : kDeepRgb[y])
      rows[y].push_back({rounded(s[2]), rounded(s[1]), rounded(s[0])});
  return rows;
}

Rows deepGrey() {
  Rows rows(2);
  for (int y = 0; y < 2; ++y)
    for (const std::uint16_t v : kDeepGrey[y])
      rows[y].push_back({rounded(v), rounded(v), rounded(v)});
  return rows;
}

TEST(ForeignFiles, OpenExactly) {
  // Checks rounded() itself first, because every expected row below is derived from it.
  ASSERT_EQ(rounded(59167), 230);
  const struct {
    const char* file;
    Rows rows;
  } cases[] = {
      {"rle8-v3.bmp", kFewColours},       {"rle8-v5.bmp", kFewColours}, {"rgb16.png", deepRgb()},
      {"grey16.png", deepGrey()},         {"rgb16.tif", deepRgb()},     {"grey16.tif", deepGrey()},
      {"grey16-deflate.tif", deepGrey()}, {"grey16-tiled.tif", deepGrey()},
      {"grey16-alpha.tif", deepGrey()},   {"grey16-planes.tif", deepGrey()}, {"rgb16.ppm", deepRgb()},     {"grey16.pgm", deepGrey()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Each fixture must load from the compile-time fixtures directory and match its picture once
    // the 16-bit samples are rounded to 8 bits.
    const LoadResult r =
        loadImageFile(QStringLiteral(Q24_FIXTURES_DIR "/foreign/") + QString::fromLatin1(c.file));
    ASSERT_TRUE(r.picture) << r.error.toStdString();
    EXPECT_EQ(rowsOf(r.picture->image.view()), c.rows);
  }
}

}  // namespace
}  // namespace q24::imagefiles
