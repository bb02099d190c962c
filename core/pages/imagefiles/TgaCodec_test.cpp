/*
 * Builds Targa files byte by byte from a header struct whose defaults describe a 1x1 uncompressed
 * 24-bit image, and checks the codec against them. Every read variant must sniff, decode to the
 * expected top-first rows, report its depth and survive damaged copies, and each one is saved as a
 * fuzz seed. A written picture must carry the expected header bytes, size and footer and read back
 * equal, while damaged or contradictory files must fail with a message.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/pages/imagefiles/OwnCodecs.h"
#include "core/pages/imagefiles/testing/CodecTestSupport.h"
#include "kernels/records/LittleEndian.h"

namespace q24::imagefiles {
namespace {

using namespace testing;

// The constants are in Bgr order blue, green, red, so Red is {0, 0, 255} and Blue is {255, 0, 0}.
constexpr Bgr K{0, 0, 0}, W{255, 255, 255}, Red{0, 0, 255}, Green{0, 255, 0}, Blue{255, 0, 0};

// Cases use designated initializers to change only the fields that differ from a 1x1, 24-bit
// true-colour default.
struct TgaHeader {
  std::uint8_t idLength = 0, mapType = 0, imageType = 2;
  std::uint16_t mapFirst = 0, mapLength = 0;
  std::uint8_t mapBits = 0;
  std::uint16_t width = 1, height = 1;
  std::uint8_t depth = 24, descriptor = 0;
};

// The 18-byte header followed by `rest` (image id, colour map, pixels).
Bytes tga(const TgaHeader& h, const Bytes& rest) {
  Bytes out;
  ByteWriter w(out);
  w.u8(h.idLength);
  w.u8(h.mapType);
  w.u8(h.imageType);
  w.u16(h.mapFirst);
  w.u16(h.mapLength);
  w.u8(h.mapBits);
  // These are the four origin bytes, which the reader skips.
  w.u32(0);
  w.u16(h.width);
  w.u16(h.height);
  w.u8(h.depth);
  w.u8(h.descriptor);
  w.writeBytes(rest);
  return out;
}

// These are three bytes per pixel, blue first. In a bottom-left 2x2 file, R and G form the bottom
// row, so the top row reads Blue, W.
const Bytes kFourPixels = {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255};  // R G B W

struct ReadCase {
  const char* name;
  Bytes file;
  std::vector<std::vector<Bgr>> rows;  // top first
};

std::vector<ReadCase> readCases() {
  // Run-length true colour: 0x82 is a run of 3 Red, which fills file row 0 (the bottom); 0x02 then
  // gives 3 literal pixels, Blue, Green and W, for the top row. In the map-from-2 case, indices 2
  // and 3 select entries 0 (Red) and 1 (Blue), while 0 lies below the map and 4 past it, so both
  // come out black.
  return {
      {"24-bit from the bottom left",
       tga({.width = 2, .height = 2}, kFourPixels),
       {{Blue, W}, {Red, Green}}},
      {"24-bit from the top left",
       tga({.width = 2, .height = 2, .descriptor = 0x20}, kFourPixels),
       {{Red, Green}, {Blue, W}}},
      {"24-bit from the bottom right",
       tga({.width = 2, .height = 2, .descriptor = 0x10}, kFourPixels),
       {{W, Blue}, {Green, Red}}},
      {"32-bit with an image id",
       tga({.idLength = 3, .depth = 32}, {'i', 'd', '!', 1, 2, 3, 0}),
       {{Bgr{1, 2, 3}}}},
      {"16-bit, attribute bit ignored",
       tga({.width = 3, .depth = 16, .descriptor = 1}, {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x80}),
       {{Red, Green, Blue}}},
      {"15-bit", tga({.depth = 15}, {0xFF, 0x7F}), {{W}}},
      {"colour-mapped, the map starting at 2; indices outside it are black",
       tga({.mapType = 1,
            .imageType = 1,
            .mapFirst = 2,
            .mapLength = 2,
            .mapBits = 24,
            .width = 4,
            .depth = 8},
           {0, 0, 255, 255, 0, 0, 2, 3, 0, 4}),
       {{Red, Blue, K, K}}},
      {"colour-mapped, 16-bit entries and indices",
       tga({.mapType = 1, .imageType = 1, .mapLength = 2, .mapBits = 16, .depth = 16},
           {0x00, 0x7C, 0xE0, 0x03, 0x01, 0x00}),
       {{Green}}},
      {"grey",
       tga({.imageType = 3, .width = 2, .depth = 8}, {10, 200}),
       {{Bgr{10, 10, 10}, Bgr{200, 200, 200}}}},
      {"grey with alpha", tga({.imageType = 3, .depth = 16}, {77, 0}), {{Bgr{77, 77, 77}}}},
      {"run-length true colour",
       tga({.imageType = 10, .width = 3, .height = 2},
           {0x82, 0, 0, 255, 0x02, 255, 0, 0, 0, 255, 0, 255, 255, 255}),
       {{Blue, Green, W}, {Red, Red, Red}}},
      {"run-length colour-mapped, a run across rows",
       tga({.mapType = 1,
            .imageType = 9,
            .mapLength = 1,
            .mapBits = 24,
            .width = 2,
            .height = 2,
            .depth = 8},
           {0, 255, 0, 0x83, 0}),
       {{Green, Green}, {Green, Green}}},
      {"run-length grey",
       tga({.imageType = 11, .width = 2, .height = 2, .depth = 8}, {0x01, 5, 6, 0x81, 9}),
       {{Bgr{9, 9, 9}, Bgr{9, 9, 9}}, {Bgr{5, 5, 5}, Bgr{6, 6, 6}}}},
  };
}

// Each case must pass sniff, decode to the expected rows, report the header's depth and still fail
// cleanly on damaged copies.
TEST(TgaCodec, ReadsEveryVariant) {
  for (const ReadCase& c : readCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(tgaCodec().sniff(c.file));
    saveFuzzSeed("tga", c.name, c.file);
    const DecodeResult r = tgaCodec().decode(c.file);
    ASSERT_TRUE(r.picture) << r.error.toStdString();
    EXPECT_EQ(rowsOf(r.picture->image.view()), c.rows);
    // Byte 16 is the depth field: 3 + 2 + 2 + 1 + 4 + 2 + 2 = 16.
    EXPECT_EQ(r.picture->params.bitsPerPixel, c.file[16]);
    expectSurvivesDamage(tgaCodec(), c.file);
  }
}

// The x and y gradients make every pixel distinct, so a swapped row or channel would show up on
// read-back.
TEST(TgaCodec, WritesUncompressed24BitWithTheFooterAndReadsItBack) {
  const PlaneBuffer picture = pictureOf(5, 3, [](int x, int y) {
    return Bgr{std::uint8_t(x * 50), std::uint8_t(y * 100), 17};
  });
  const Bytes file = encodeOrFail(tgaCodec(), picture.view(), {});
  EXPECT_EQ(file[2], 2);    // uncompressed true colour
  EXPECT_EQ(file[16], 24);  // bits per pixel
  EXPECT_EQ(file[17], 0);   // bottom-left origin
  // This is 18 header bytes + 5 x 3 pixels x 3 bytes + 26 footer bytes = 89.
  EXPECT_EQ(file.size(), 18 + 5 * 3 * 3 + 26u);
  // The 18 bytes compared include the signature's NUL.
  EXPECT_EQ(std::memcmp(file.data() + file.size() - 18, "TRUEVISION-XFILE.", 18), 0);
  EXPECT_TRUE(tgaCodec().sniff(file));
  const DecodeResult r = tgaCodec().decode(file);
  ASSERT_TRUE(r.picture);
  EXPECT_EQ(rowsOf(r.picture->image.view()), rowsOf(picture.view()));
}

// Each case must fail in decode with a message. Tracing a few: pixels cut short gives 11 bytes
// where 12 are needed; 0x82 is a run of 3 in a 2-pixel image; 0x04 is 5 literals in a 4-pixel
// image; 200 x 2 run-length needs (400 + 127) / 128 = 4 packets, at least 16 bytes, and only 5 are
// given.
TEST(TgaCodec, RefusesDamagedAndHostileFiles) {
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"header cut short", Bytes{0, 0, 2, 0, 0}},
      {"pixels cut short", tga({.width = 2, .height = 2}, Bytes(11))},
      {"image id past the end", tga({.idLength = 200}, Bytes(3))},
      {"colour map past the end",
       tga({.mapType = 1, .imageType = 1, .mapLength = 300, .mapBits = 24, .depth = 8}, Bytes(20))},
      {"colour-mapped without a map", tga({.imageType = 1, .depth = 8}, Bytes(1))},
      {"map entries of 8 bits",
       tga({.mapType = 1, .imageType = 1, .mapLength = 1, .mapBits = 8, .depth = 8}, Bytes(2))},
      {"7 bits per pixel", tga({.depth = 7}, Bytes(1))},
      {"zero width", tga({.width = 0}, Bytes(3))},
      {"no image", tga({.imageType = 0}, Bytes(3))},
      {"map type 2", tga({.mapType = 2}, Bytes(3))},
      {"run past the image's end", tga({.imageType = 10, .width = 2}, {0x82, 1, 2, 3})},
      {"stored pixels past the image's end",
       tga({.imageType = 10, .width = 2, .height = 2},
           {0x04, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3})},
      {"run-length data cut short",
       tga({.imageType = 10, .width = 200, .height = 2}, {0xFF, 1, 2, 3, 0x80})},
      {"a large picture from a few bytes",
       tga({.imageType = 10, .width = 20000, .height = 12500}, {0xFF, 1, 2, 3})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodeResult r = tgaCodec().decode(c.file);
    EXPECT_FALSE(r.picture);
    EXPECT_FALSE(r.error.isEmpty());
  }
  EXPECT_FALSE(
      tgaCodec().sniff(Bytes{0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0, 0, 0, 0, 0, 22}));
  // Six bytes are shorter than the 18-byte header, so the reader is no longer ok.
  EXPECT_FALSE(tgaCodec().sniff(Bytes{'P', '6', ' ', '1', ' ', '1'}));
}

}  // namespace
}  // namespace q24::imagefiles
