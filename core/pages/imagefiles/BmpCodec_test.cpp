/*
 * Builds BMP files byte by byte. It checks that the codec reads each header version, depth and
 * compression, and that every version and compression it writes reads back unchanged. It also
 * checks that damaged input is refused with an error, and that run-length streams padded the ways
 * other writers pad them decode to the expected rows. The read cases also become fuzz seeds and go
 * through expectSurvivesDamage.
 */
#include <gtest/gtest.h>

#include "core/pages/imagefiles/OwnCodecs.h"
#include "core/pages/imagefiles/testing/CodecTestSupport.h"
#include "kernels/records/LittleEndian.h"

namespace q24::imagefiles {
namespace {

using namespace testing;

// Bgr fields are in stored blue, green, red order, so Red is {0, 0, 255}.
constexpr Bgr K{0, 0, 0}, W{255, 255, 255}, Red{0, 0, 255}, Green{0, 255, 0}, Blue{255, 0, 0};

// A BMP file: the info header's first 40 bytes (12 for the core header),
// `headerTail` and zeros up to `headerSize`, then `tables` and `bits`.
Bytes bmpFile(std::uint32_t headerSize, std::int32_t width, std::int32_t height, int bpp,
              std::uint32_t compression, const Bytes& tables, const Bytes& bits,
              std::uint32_t colorsUsed = 0, const Bytes& headerTail = {}) {
  Bytes out;
  ByteWriter w(out);
  w.u8('B');
  w.u8('M');
  // File size and reserved are written as zero. The decoder skips both.
  w.u32(0);
  w.u32(0);
  // The pixel offset points just past the header and tables, where `bits` begins.
  w.u32(std::uint32_t(14 + headerSize + tables.size()));
  w.u32(headerSize);
  // The 12-byte core header holds 16-bit width and height and has no compression or size fields.
  if (headerSize == 12) {
    w.u16(std::uint16_t(width));
    w.u16(std::uint16_t(height));
    w.u16(1);
    w.u16(std::uint16_t(bpp));
  } else {
    w.i32(width);
    w.i32(height);
    w.u16(1);
    w.u16(std::uint16_t(bpp));
    w.u32(compression);
    // The image size field is the byte length of `bits`.
    w.u32(std::uint32_t(bits.size()));
    w.i32(2835);
    w.i32(2835);
    w.u32(colorsUsed);
    w.u32(0);
    // headerTail carries the bytes after the first 40, such as the masks of a version 4 header.
    // headerSize must be at least 40 plus the tail's length.
    w.writeBytes(headerTail);
    w.fill(headerSize - 40 - headerTail.size(), 0);
  }
  w.writeBytes(tables);
  w.writeBytes(bits);
  return out;
}

// Entries are four bytes, blue, green, red and 0, or three bytes for the core header.
Bytes palette(std::initializer_list<Bgr> colors, bool core = false) {
  Bytes out;
  for (const Bgr& c : colors) {
    out.insert(out.end(), {c.b, c.g, c.r});
    if (!core) out.push_back(0);
  }
  return out;
}

// Each mask is a little-endian 32-bit word, as bit-field tables and header masks store them.
Bytes masks(std::initializer_list<std::uint32_t> values) {
  Bytes out;
  ByteWriter w(out);
  for (std::uint32_t v : values) w.u32(v);
  return out;
}

// `version` and `bits` are the expected bmpVersion and bitsPerPixel. `rle` is the expected
// bmpCompression flag.
struct ReadCase {
  const char* name;
  Bytes file;
  std::vector<std::vector<Bgr>> rows;  // top first
  int version;
  int bits;
  bool rle = false;
};

std::vector<ReadCase> readCases() {
  // In the 5-6-5 case the second pixel, bytes 10 84, is 0x8410, whose fields are 16, 32 and 16.
  const Bgr grey565{132, 130, 132};  // 16/31, 32/63, 16/31 scaled and rounded
  return {
      {"1-bit",
       bmpFile(40, 2, 2, 1, 0, palette({Red, Blue}), {0x80, 0, 0, 0, 0x40, 0, 0, 0}),
       {{Red, Blue}, {Blue, Red}},
       0,
       1},
      {"4-bit, short palette: index 5 is black",
       bmpFile(40, 2, 2, 4, 0, palette({Green, Red}), {0x01, 0, 0, 0, 0x15, 0, 0, 0}, 2),
       {{Red, K}, {Green, Red}},
       0,
       4},
      {"8-bit",
       bmpFile(40, 2, 2, 8, 0, palette({Red, Green, Blue}), {2, 0, 0, 0, 1, 2, 0, 0}, 3),
       {{Green, Blue}, {Blue, Red}},
       0,
       8},
      {"16-bit 5-5-5",
       bmpFile(40, 2, 2, 16, 0, {}, {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F}),
       {{Blue, W}, {Red, Green}},
       0,
       16},
      {"16-bit 5-6-5 bit fields after the header",
       bmpFile(40, 2, 1, 16, 3, masks({0xF800, 0x07E0, 0x001F}), {0x00, 0xF8, 0x10, 0x84}),
       {{Red, grey565}},
       0,
       16},
      {"16-bit bit fields inside a version 4 header",
       bmpFile(108, 1, 1, 16, 3, {}, {0xE0, 0x07, 0, 0}, 0, masks({0xF800, 0x07E0, 0x001F})),
       {{Green}},
       1,
       16},
      {"24-bit",
       bmpFile(40, 2, 2, 24, 0, {}, {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0}),
       {{Red, W}, {Blue, Green}},
       0,
       24},
      {"32-bit", bmpFile(40, 2, 1, 32, 0, {}, {0, 0, 255, 9, 255, 255, 255, 9}), {{Red, W}}, 0, 32},
      {"32-bit bit fields, red in the low byte",
       bmpFile(40, 2, 1, 32, 3, masks({0xFF, 0xFF00, 0xFF0000}), {255, 0, 0, 0, 0, 0, 255, 0}),
       {{Red, Blue}},
       0,
       32},
      {"RLE8: runs, stored pixels, a move and skipped pixels in colour 0",
       bmpFile(40, 4, 3, 8, 1, palette({Red, Green, Blue}),
               {4, 0, 0, 0,                    // bottom: four red
                0, 3, 1, 2, 0, 0, 1, 1, 0, 0,  // middle: stored G B R, then one G
                0, 2, 2, 0, 2, 2, 0, 1}),      // top: move right 2, two blue, end
       {{Red, Red, Blue, Blue}, {Green, Blue, Red, Green}, {Red, Red, Red, Red}},
       0,
       8,
       true},
      {"RLE4",
       bmpFile(40, 5, 2, 4, 2, palette({Red, Green}),
               {5, 0x01, 0, 0, 0, 3, 0x10, 0x10, 2, 0x00, 0, 1}),
       {{Green, Red, Green, Red, Red}, {Red, Green, Red, Green, Red}},
       0,
       4,
       true},
      {"OS/2 1.x core header, palette cut short by the pixel offset",
       bmpFile(12, 3, 1, 8, 0, palette({Blue, Green}, true), {0, 1, 2, 0}),
       {{Blue, Green, K}},
       2,
       8},
      {"OS/2 2.x header", bmpFile(64, 1, 1, 24, 0, {}, {1, 2, 3, 0}), {{Bgr{1, 2, 3}}}, 3, 24},
      {"OS/2 2.x short header (16 bytes)",
       [] {
         // bmpFile writes at least 40 header bytes. Only its first 10 bytes (magic, size,
         // reserved) are kept, and the 16-byte OS/2 2.x header is written by hand.
         Bytes f = bmpFile(40, 1, 1, 24, 0, {}, {}, 0);
         Bytes out;
         ByteWriter w(out);
         w.writeBytes({f.data(), 10});
         // The pixel offset is the 14-byte file header plus the 16-byte info header.
         w.u32(14 + 16);
         w.u32(16);
         w.i32(1);
         w.i32(1);
         w.u16(1);
         w.u16(24);
         // One 24-bit pixel plus one pad byte fills the 4-byte row.
         w.writeBytes(Bytes{7, 8, 9, 0});
         return out;
       }(),
       {{Bgr{7, 8, 9}}},
       3,
       24},
      {"top-down 24-bit",
       bmpFile(40, 1, -2, 24, 0, {}, {0, 0, 255, 0, 255, 0, 0, 0}),
       {{Red}, {Blue}},
       0,
       24},
      {"version 5 header", bmpFile(124, 1, 1, 24, 0, {}, {4, 5, 6, 0}), {{Bgr{4, 5, 6}}}, 1, 24},
      {"last row without its padding",
       bmpFile(40, 1, 2, 24, 0, {}, {1, 1, 1, 0, 2, 2, 2}),
       {{Bgr{2, 2, 2}}, {Bgr{1, 1, 1}}},
       0,
       24},
  };
}

// Each case must sniff, decode to its rows (top first), and report its version, compression flag
// and depth.
TEST(BmpCodec, ReadsEveryVariant) {
  for (const ReadCase& c : readCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(bmpCodec().sniff(c.file));
    saveFuzzSeed("bmp", c.name, c.file);
    const DecodeResult r = bmpCodec().decode(c.file);
    ASSERT_TRUE(r.picture) << r.error.toStdString();
    EXPECT_EQ(rowsOf(r.picture->image.view()), c.rows);
    EXPECT_EQ(r.picture->params.bmpVersion, c.version);
    EXPECT_EQ(r.picture->params.bmpCompression, c.rle ? 1 : 0);
    EXPECT_EQ(r.picture->params.bitsPerPixel, c.bits);
  }
}

TEST(BmpCodec, WritesEveryVersionAndCompressionAndReadsItBack) {
  // Columns 0 to 2 are red and the other four vary by row and column, giving at most 21 colours.
  // With compression the picture is written as RLE8 with runs and stored pixels.
  const PlaneBuffer fewColors = pictureOf(7, 5, [](int x, int y) {
    return x < 3 ? Red : Bgr{std::uint8_t(40 * y), std::uint8_t(x), 9};  // runs and stored pixels
  });
  // 21 x 15 distinct colours makes 315, over 256, so even with compression this picture is written
  // as 24-bit.
  const PlaneBuffer manyColors = pictureOf(21, 15, [](int x, int y) {
    return Bgr{std::uint8_t(x), std::uint8_t(y), 77};
  });
  // 600 wide: runs and stored stretches longer than 255 pixels.
  const PlaneBuffer wide = pictureOf(600, 2, [](int x, int y) {
    // Row 0 has 256 colours, and black at x = 0 equals row 1. Runs of 600 and stored stretches
    // therefore split into pieces of at most 255.
    return y == 0 ? Bgr{std::uint8_t(x % 256), 0, 0} : K;  // 256 colours
  });
  const std::uint32_t headerSizes[] = {40, 124, 12, 64};
  for (int version = 0; version < 4; ++version)
    for (int compression = 0; compression < 2; ++compression)
      for (const PlaneBuffer* picture : {&fewColors, &manyColors, &wide}) {
        SCOPED_TRACE(::testing::Message() << "version " << version << " compression " << compression
                                          << " width " << picture->width());
        FormatParameters params;
        params.bmpVersion = version;
        params.bmpCompression = compression;
        const Bytes file = encodeOrFail(bmpCodec(), picture->view(), params);
        // RLE8 is expected only when compression is asked for, the version is not OS/2 1.x, and
        // the picture has at most 256 colours.
        const bool rle8 = compression == 1 && version != 2 && picture != &manyColors;
        EXPECT_EQ(loadLittleEndian<std::uint32_t>(file.data() + 14), headerSizes[version]);
        // The depth sits at byte 24 in the core header (after two 16-bit sizes and planes) and at
        // byte 28 otherwise. Compression follows at 30.
        EXPECT_EQ(loadLittleEndian<std::uint16_t>(file.data() + (version == 2 ? 24 : 28)),
                  rle8 ? 8 : 24);
        if (version != 2) {
          EXPECT_EQ(loadLittleEndian<std::uint32_t>(file.data() + 30), rle8 ? 1u : 0u);
        }

        const DecodeResult r = bmpCodec().decode(file);
        ASSERT_TRUE(r.picture) << r.error.toStdString();
        EXPECT_EQ(rowsOf(r.picture->image.view()), rowsOf(picture->view()));
        EXPECT_EQ(r.picture->params.bmpVersion, version);
        EXPECT_EQ(r.picture->params.bmpCompression, rle8 ? 1 : 0);
      }
}

TEST(BmpCodec, RefusesDamagedAndHostileFiles) {
  const Bytes good = bmpFile(40, 2, 2, 24, 0, {}, Bytes(16, 7));
  Bytes offsetPastEnd = good;
  // Byte 10 holds the pixel offset.
  storeLittleEndian<std::uint32_t>(offsetPastEnd.data() + 10, 1000);
  Bytes offsetInsideHeader = good;
  storeLittleEndian<std::uint32_t>(offsetInsideHeader.data() + 10, 20);
  Bytes headerPastEnd = good;
  // Byte 14 holds the info header's size.
  storeLittleEndian<std::uint32_t>(headerPastEnd.data() + 14, 5000);
  Bytes headerSize13 = good;
  // 13 lies between the core header's 12 and the smallest OS/2 2.x header of 16.
  storeLittleEndian<std::uint32_t>(headerSize13.data() + 14, 13);
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"file header only", Bytes(good.begin(), good.begin() + 14)},
      {"info header cut short", Bytes(good.begin(), good.begin() + 30)},
      {"pixels cut short", Bytes(good.begin(), good.end() - 6)},
      {"pixel offset past the end", offsetPastEnd},
      {"pixel offset inside the header", offsetInsideHeader},
      {"header size past the end", headerPastEnd},
      {"header size 13", headerSize13},
      {"wider than 20000", bmpFile(40, 20001, 1, 24, 0, {}, Bytes(64))},
      {"over 250 million pixels", bmpFile(40, 20000, 12501, 1, 0, palette({K, W}), Bytes(64))},
      {"negative width", bmpFile(40, -2, 2, 24, 0, {}, Bytes(16))},
      {"zero height", bmpFile(40, 2, 0, 24, 0, {}, Bytes(16))},
      {"3 bits per pixel", bmpFile(40, 2, 2, 3, 0, {}, Bytes(16))},
      {"RLE8 with 24 bits", bmpFile(40, 2, 2, 24, 1, {}, Bytes(16))},
      {"OS/2 Huffman coding", bmpFile(64, 8, 1, 1, 3, palette({K, W}), Bytes(8))},
      {"embedded JPEG", bmpFile(40, 2, 2, 24, 4, {}, Bytes(16))},
      {"bit fields without their masks", bmpFile(40, 1, 1, 16, 3, {}, {})},
      {"colour table past the end", bmpFile(40, 1, 1, 8, 0, {}, {}, 200)},
      {"RLE8 move past the top, no end code",
       bmpFile(40, 2, 2, 8, 1, palette({Red}), {0, 2, 0, 5, 1, 0})},
      {"RLE8 rows past the top, no end code",
       bmpFile(40, 1, 1, 8, 1, palette({Red}), {0, 0, 0, 0, 1, 0})},
      {"RLE8 cut short", bmpFile(40, 2, 3, 8, 1, palette({Red}), {2, 0})},
      {"RLE4 stored pixels cut short", bmpFile(40, 8, 1, 4, 2, palette({Red}), {0, 8, 0x11})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodeResult r = bmpCodec().decode(c.file);
    EXPECT_FALSE(r.picture);
    EXPECT_FALSE(r.error.isEmpty());
  }
  // Every good read case is also passed to expectSurvivesDamage.
  for (const ReadCase& c : readCases()) {
    SCOPED_TRACE(c.name);
    expectSurvivesDamage(bmpCodec(), c.file);
  }
}

// Run-length streams as other writers make them, 3 x 2 pixels, palette
// 0 green, 1 red, 2 blue. `rows` (top first, one digit per pixel's index) is
// empty when the file must be refused.
struct RleCase {
  // `bits` is 8 for RLE8 or 4 for RLE4. It selects compression 1 or 2 when the file is built.
  const char* name;
  int bits;
  Bytes data;
  std::vector<const char*> rows;
};

// Example, first case: 4, 1 runs index 1 over the 3-wide bottom row and the fourth pixel is
// dropped, giving "111". After the end of row, 0, 4 stores 2 1 2 1 and the top row keeps "212".
std::vector<RleCase> rleCases() {
  return {
      {"RLE8 run and stored pixels padded past the edge",
       8,
       {4, 1, 0, 0, 0, 4, 2, 1, 2, 1, 0, 1},
       {"212", "111"}},
      {"RLE8 runs past the edge stay in their row",
       8,
       {4, 1, 2, 2, 0, 0, 3, 2, 0, 1},
       {"222", "111"}},
      {"RLE8 move past the right edge", 8, {0, 2, 5, 0, 1, 1, 0, 0, 3, 2, 0, 1}, {"222", "000"}},
      {"RLE8 move past the top", 8, {1, 1, 0, 2, 0, 7, 3, 2, 0, 1}, {"000", "100"}},
      {"RLE8 early end of bitmap", 8, {3, 1, 0, 1}, {"000", "111"}},
      {"RLE8 no end of bitmap", 8, {3, 1, 0, 0, 3, 2}, {}},
      {"RLE8 cut short inside a move", 8, {3, 1, 0, 2, 1}, {}},
      {"RLE8 odd stored run and its pad byte",
       8,
       {0, 3, 1, 2, 1, 0, 0, 0, 0, 3, 2, 2, 2, 0, 0, 1},
       {"222", "121"}},
      {"RLE4 run and stored pixels padded past the edge",
       4,
       {4, 0x12, 0, 0, 0, 4, 0x21, 0x21, 0, 1},
       {"212", "121"}},
      {"RLE4 move past the right edge",
       4,
       {0, 2, 5, 0, 1, 0x11, 0, 0, 3, 0x22, 0, 1},
       {"222", "000"}},
      {"RLE4 move past the top", 4, {1, 0x10, 0, 2, 0, 7, 3, 0x22, 0, 1}, {"000", "100"}},
      {"RLE4 early end of bitmap", 4, {3, 0x11, 0, 1}, {"000", "111"}},
      {"RLE4 no end of bitmap", 4, {3, 0x11, 0, 0, 3, 0x22}, {}},
      {"RLE4 odd stored runs: 3 pixels in 2 bytes, 5 in 3 bytes and a pad byte",
       4,
       {0, 3, 0x12, 0x10, 0, 0, 0, 5, 0x21, 0x21, 0x20, 0, 0, 1},
       {"212", "121"}},
  };
}

// Each stream is tried behind the Windows, OS/2 2.x and version 5 headers. Seeds are saved only
// for the 40-byte one.
TEST(BmpCodec, ReadsRunLengthDataAsOtherWritersPadIt) {
  const Bgr colors[] = {Green, Red, Blue};
  for (const RleCase& c : rleCases())
    for (const std::uint32_t headerSize : {40u, 64u, 124u}) {
      SCOPED_TRACE(::testing::Message() << c.name << ", header " << headerSize);
      const Bytes file = bmpFile(headerSize, 3, 2, c.bits, c.bits == 8 ? 1 : 2,
                                 palette({Green, Red, Blue}), c.data);
      if (headerSize == 40) saveFuzzSeed("bmp", c.name, file);
      const DecodeResult r = bmpCodec().decode(file);
      if (c.rows.empty()) {
        EXPECT_FALSE(r.picture);
        EXPECT_FALSE(r.error.isEmpty());
        continue;
      }
      ASSERT_TRUE(r.picture) << r.error.toStdString();
      std::vector<std::vector<Bgr>> expected;
      for (const char* row : c.rows) {
        expected.emplace_back();
        // Each digit is a palette index: '0' green, '1' red, '2' blue.
        for (const char* p = row; *p; ++p) expected.back().push_back(colors[*p - '0']);
      }
      EXPECT_EQ(rowsOf(r.picture->image.view()), expected);
    }
}

TEST(BmpCodec, SniffsTheMagicAndAKnownHeaderSize) {
  EXPECT_TRUE(bmpCodec().sniff(bmpFile(40, 1, 1, 24, 0, {}, Bytes(4))));
  // 100 is not a header size sniff accepts, so a correct magic alone is not enough.
  EXPECT_FALSE(bmpCodec().sniff(bmpFile(100, 1, 1, 24, 0, {}, Bytes(4))));
  EXPECT_FALSE(bmpCodec().sniff(Bytes{'B', 'M'}));
  EXPECT_FALSE(bmpCodec().sniff(Bytes(64, 0)));
}

}  // namespace
}  // namespace q24::imagefiles
