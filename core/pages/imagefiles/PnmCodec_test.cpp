/*
 * Exercises the PNM codec. Files of all six kinds, written as text with binary bytes appended,
 * must decode to the expected rows and bit count. The writer must pick P6, P5 or P4 from
 * targetExtension and produce exact bytes. Broken headers, broken data and excessive sizes must be
 * refused with an error.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/pages/imagefiles/OwnCodecs.h"
#include "core/pages/imagefiles/testing/CodecTestSupport.h"

namespace q24::imagefiles {
namespace {

using namespace testing;

constexpr Bgr K{0, 0, 0}, W{255, 255, 255}, Red{0, 0, 255}, Blue{255, 0, 0};

// The string's bytes without a terminator; binary samples are appended through concat.
Bytes text(const std::string& s) {
  return Bytes(s.begin(), s.end());
}
Bytes concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Bgr grey(std::uint8_t v) {
  return {v, v, v};
}

// Worked numbers: in P2 with maxval 15, 15 maps to 255, and a 16-bit 0x8000 maps to 128. With
// maxval 1023, red 0x03FF gives 255 and blue 0x0200 gives 128, and two bytes times three channels
// report 48 bits. In P4 a set bit is black, and the tenth pixel is bit 0x40 of the second byte.
TEST(PnmCodec, ReadsAllSixKinds) {
  const struct {
    const char* name;
    Bytes file;
    std::vector<std::vector<Bgr>> rows;
    int bits;
  } cases[] = {
      {"P1 with comments and digits run together",
       text("P1\n# a comment\n3 2 # more\n010\n1 0 0"),
       {{W, K, W}, {K, W, W}},
       1},
      {"P2, maxval 15 scaled", text("P2 2 1 15\n0 15"), {{grey(0), grey(255)}}, 8},
      {"P2, samples above maxval count as maxval", text("P2 1 1 10 99"), {{grey(255)}}, 8},
      {"P3", text("P3\n2 1\n255\n255 0 0  0 0 255\n"), {{Red, Blue}}, 24},
      {"P4, ten pixels across two bytes",
       concat(text("P4\n10 1\n"), {0b10100000, 0b01000000}),
       {{K, W, K, W, W, W, W, W, W, K}},
       1},
      {"P5", concat(text("P5 2 1 255\n"), {7, 200}), {{grey(7), grey(200)}}, 8},
      {"P5, 16-bit big-endian samples",
       concat(text("P5 2 1 65535\n"), {0xFF, 0xFF, 0x80, 0x00}),
       {{grey(255), grey(128)}},
       16},
      {"P6", concat(text("P6\n1 1\n255\n"), {1, 2, 3}), {{Bgr{3, 2, 1}}}, 24},
      {"P6, maxval 1023",
       concat(text("P6 1 1 1023\n"), {0x03, 0xFF, 0x00, 0x00, 0x02, 0x00}),
       {{Bgr{128, 0, 255}}},
       48},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every file must also be recognised by sniff and must survive the byte damage of
    // expectSurvivesDamage.
    EXPECT_TRUE(pnmCodec().sniff(c.file));
    saveFuzzSeed("pnm", c.name, c.file);
    const DecodeResult r = pnmCodec().decode(c.file);
    ASSERT_TRUE(r.picture) << r.error.toStdString();
    EXPECT_EQ(rowsOf(r.picture->image.view()), c.rows);
    EXPECT_EQ(r.picture->params.bitsPerPixel, c.bits);
    expectSurvivesDamage(pnmCodec(), c.file);
  }
}

TEST(PnmCodec, WritesTheKindTheExtensionNames) {
  const PlaneBuffer picture = pictureOf(9, 3, [](int x, int y) {
    return Bgr{std::uint8_t(x * 30), std::uint8_t(y * 90), 5};
  });
  // The empty extension must fall back to P6, like ppm and pxm.
  for (const char* extension : {"ppm", "pxm", ""}) {
    SCOPED_TRACE(extension);
    FormatParameters params;
    params.targetExtension = QString::fromLatin1(extension);
    const Bytes file = encodeOrFail(pnmCodec(), picture.view(), params);
    // The header takes 11 bytes, then comes the first pixel, Bgr{0, 0, 5}, written red first as 5,
    // 0, 0.
    EXPECT_EQ(std::string(file.begin(), file.begin() + 14),
              std::string("P6\n9 3\n255\n\x05\x00\x00", 14));
    const DecodeResult r = pnmCodec().decode(file);
    ASSERT_TRUE(r.picture);
    EXPECT_EQ(rowsOf(r.picture->image.view()), rowsOf(picture.view()));
  }
}

TEST(PnmCodec, GreyMapUsesRoundedLuminanceAndBitmapThresholdsAt128) {
  // blue 50 alone: 0.11 * 50 = 5.5, rounded up; grey 127 is black, 128 white.
  const std::vector<Bgr> colors = {Bgr{50, 0, 0}, Bgr{10, 20, 30}, grey(127), grey(128), W};
  const PlaneBuffer picture = pictureOf(5, 1, [&](int x, int) { return colors[std::size_t(x)]; });
  FormatParameters params;
  params.targetExtension = QStringLiteral("pgm");
  // 22 comes from red 30, green 20 and blue 10. In the bitmap only the first three greys, 6, 22
  // and 127, fall below 128 and set bits.
  EXPECT_EQ(encodeOrFail(pnmCodec(), picture.view(), params),
            concat(text("P5\n5 1\n255\n"), {6, 22, 127, 128, 255}));
  params.targetExtension = QStringLiteral("pbm");
  EXPECT_EQ(encodeOrFail(pnmCodec(), picture.view(), params),
            concat(text("P4\n5 1\n"), {0b11100000}));

  // Grey and black-and-white pictures survive their own kinds exactly.
  const PlaneBuffer greys =
      pictureOf(4, 2, [](int x, int y) { return grey(std::uint8_t(x * 60 + y)); });
  params.targetExtension = QStringLiteral("pgm");
  EXPECT_EQ(
      rowsOf(
          pnmCodec().decode(encodeOrFail(pnmCodec(), greys.view(), params)).picture->image.view()),
      rowsOf(greys.view()));
  // Width 11 makes each P4 row two bytes, with the second byte only partly used.
  const PlaneBuffer blackWhite = pictureOf(11, 2, [](int x, int y) { return (x + y) % 3 ? W : K; });
  params.targetExtension = QStringLiteral("pbm");
  EXPECT_EQ(rowsOf(pnmCodec()
                       .decode(encodeOrFail(pnmCodec(), blackWhite.view(), params))
                       .picture->image.view()),
            rowsOf(blackWhite.view()));
}

TEST(PnmCodec, RefusesDamagedAndHostileFiles) {
  // Each must fail with a non-empty error rather than produce a picture; the 11-digit width
  // overflows the header's number limit.
  const char* cases[] = {
      "P6\n2 2\n255\n\x01\x02",  // raster cut short
      "P5 2 1 0\n\x01\x02",      // maxval 0
      "P5 2 1 65536\n\x01\x02",  // maxval too large
      "P5 2 1 255",              // no byte after the header
      "P6 20001 1 255\n",        // too wide
      "P4 20000 20000\n",        // too many pixels
      "P2 99999999999 1 255\n",  // number overflow
      "P1 2 1\n0 2",             // not a bit
      "P3 1 1 255\n1 2",         // text samples cut short
      "P2 1 1 255 x",            // not a number
      "P6",                      // header cut short
      "P6 # only a comment",
  };
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    const DecodeResult r = pnmCodec().decode(text(c));
    EXPECT_FALSE(r.picture);
    EXPECT_FALSE(r.error.isEmpty());
  }
  // P7 lies outside P1..P6, and in P61 the byte after the kind is neither white space nor '#'.
  EXPECT_FALSE(pnmCodec().sniff(text("P7 1 1")));
  EXPECT_FALSE(pnmCodec().sniff(text("P61")));
}

}  // namespace
}  // namespace q24::imagefiles
