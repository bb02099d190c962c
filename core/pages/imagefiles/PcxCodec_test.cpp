/*
 * Checks the PCX codec against files built byte by byte. pcx() lays out a PcxHeader and a body in
 * the 128-byte header form, and readCases() pairs such files with the pixel rows and bit count the
 * decoder must report. The later tests encode pictures at every version and compression and read
 * them back, then feed broken or oversized headers to the decoder. Every read case is also
 * sniffed, saved as a fuzz seed and passed through expectSurvivesDamage.
 */
#include <gtest/gtest.h>

#include "core/pages/imagefiles/OwnCodecs.h"
#include "core/pages/imagefiles/testing/CodecTestSupport.h"
#include "kernels/records/LittleEndian.h"

namespace q24::imagefiles {
namespace {

using namespace testing;

// Bgr holds blue first, so Red is {0, 0, 255} and Blue is {255, 0, 0}.
constexpr Bgr K{0, 0, 0}, W{255, 255, 255}, Red{0, 0, 255}, Green{0, 255, 0}, Blue{255, 0, 0};

// The defaults describe an uncompressed version 5 file of one 8-bit plane with 2 bytes per line.
// The window bounds are inclusive, so xMin 0 and xMax 9 give 10 pixels. Designated initializers in
// the cases must follow this field order.
struct PcxHeader {
  std::uint8_t version = 5, encoding = 0, bitsPerPixel = 8;
  std::uint16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  std::vector<Bgr> egaPalette = {};
  std::uint8_t planes = 1;
  std::uint16_t bytesPerLine = 2;
};

// The 128-byte header, the body and, when given, the 256-colour palette.
Bytes pcx(const PcxHeader& h, const Bytes& body, const std::vector<Bgr>& vgaPalette = {}) {
  Bytes out;
  ByteWriter w(out);
  w.u8(0x0A);
  w.u8(h.version);
  w.u8(h.encoding);
  w.u8(h.bitsPerPixel);
  w.u16(h.xMin);
  w.u16(h.yMin);
  w.u16(h.xMax);
  w.u16(h.yMax);
  // These four zero bytes fill offsets 12 to 15, so the 16-entry palette runs from 16 to 64. Byte
  // 64 is then the reserved zero, the plane count lands on 65 and bytes per line on 66, which is
  // where the writer test reads them.
  w.u32(0);
  for (std::size_t i = 0; i < 16; ++i) {
    const Bgr c = i < h.egaPalette.size() ? h.egaPalette[i] : K;
    w.writeBytes(Bytes{c.r, c.g, c.b});
  }
  w.u8(0);
  w.u8(h.planes);
  w.u16(h.bytesPerLine);
  w.fill(128 - out.size(), 0);
  w.writeBytes(body);
  if (!vgaPalette.empty()) {
    // 0x0C marks the trailing palette; like the header palette, missing entries are black and each
    // entry is written red, green, blue.
    w.u8(0x0C);
    for (std::size_t i = 0; i < 256; ++i) {
      const Bgr c = i < vgaPalette.size() ? vgaPalette[i] : K;
      w.writeBytes(Bytes{c.r, c.g, c.b});
    }
  }
  return out;
}

struct ReadCase {
  const char* name;
  Bytes file;
  std::vector<std::vector<Bgr>> rows;  // top first
  // The expected bitsPerPixel is bits per plane times planes, except that a fourth 8-bit plane is
  // alpha and reports 24.
  int bits;
};

std::vector<ReadCase> readCases() {
  const std::vector<Bgr> ega = {K, Green, Blue, Red, W, Red, Blue};
  // In the 8-bit run case, 0xC3 5 repeats index 5 three times. The fourth byte of the 4-byte line,
  // 7, lies past the 3-pixel width.
  const Bgr c5{30, 20, 10};
  return {
      {"1 bit, black and white",
       pcx({.bitsPerPixel = 1, .xMax = 9, .yMax = 1}, {0b10000000, 0b01000000, 0xFF, 0xC0}),
       {{W, K, K, K, K, K, K, K, K, W}, {W, W, W, W, W, W, W, W, W, W}},
       1},
      {"1 bit in 4 planes, header palette",
       pcx({.bitsPerPixel = 1, .xMax = 1, .egaPalette = ega, .planes = 4},
           {0b10000000, 0, 0b01000000, 0, 0b11000000, 0, 0, 0}),
       {{Red, Blue}},
       4},
      {"4 bits",
       pcx({.bitsPerPixel = 4, .xMax = 2, .egaPalette = ega}, {0x12, 0x30}),
       {{Green, Blue, Red}},
       4},
      {"2 bits",
       pcx({.bitsPerPixel = 2, .xMax = 3, .egaPalette = ega}, {0b00011011, 0}),
       {{K, Green, Blue, Red}},
       2},
      {"version 3 has the default palette",
       pcx({.version = 3, .bitsPerPixel = 4, .xMax = 1, .egaPalette = ega}, {0x1F, 0}),
       {{Bgr{170, 0, 0}, W}},
       4},
      {"8 bits, run-length, palette at the end",
       pcx({.encoding = 1, .xMax = 2, .bytesPerLine = 4}, {0xC3, 5, 7}, {K, K, K, K, K, c5}),
       {{c5, c5, c5}},
       8},
      {"8 bits without a palette are grey",
       pcx({.xMax = 1}, {10, 200}),
       {{Bgr{10, 10, 10}, Bgr{200, 200, 200}}},
       8},
      {"24 bits in 3 planes, a run across lines",
       pcx({.encoding = 1, .xMax = 1, .yMax = 1, .planes = 3},
           {0xC1, 0xFF, 0x00, 0x00, 0xC1, 0xFF, 0xC3, 0x00, 0xC1, 0xFF, 0x00, 0xC1, 0xFF, 0xC2,
            0xFF}),
       {{Red, Green}, {Blue, W}},
       24},
      {"24 bits in 4 planes, alpha dropped, window away from 0",
       pcx({.xMin = 7, .yMin = 3, .xMax = 7, .yMax = 3, .planes = 4}, {1, 0, 2, 0, 3, 0, 9, 0}),
       {{Bgr{3, 2, 1}}},
       24},
  };
}

TEST(PcxCodec, ReadsEveryVariant) {
  for (const ReadCase& c : readCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(pcxCodec().sniff(c.file));
    saveFuzzSeed("pcx", c.name, c.file);
    const DecodeResult r = pcxCodec().decode(c.file);
    ASSERT_TRUE(r.picture) << r.error.toStdString();
    EXPECT_EQ(rowsOf(r.picture->image.view()), c.rows);
    EXPECT_EQ(r.picture->params.bitsPerPixel, c.bits);
    // Version and encoding must come back unchanged from header bytes 1 and 2.
    EXPECT_EQ(r.picture->params.pcxVersion, c.file[1]);
    EXPECT_EQ(r.picture->params.pcxCompression, c.file[2]);
    expectSurvivesDamage(pcxCodec(), c.file);
  }
}

TEST(PcxCodec, WritesEachVersionPlainAndRunLengthAndReadsItBack) {
  // Odd width (a padding byte per plane), bytes of the run range standing
  // alone, and runs longer than 63.
  const PlaneBuffer mixed = pictureOf(5, 3, [](int x, int y) {
    // Red values 0xC0 to 0xC4 all fall in the run range and stand alone, so each needs its own
    // count byte.
    return Bgr{std::uint8_t(0xC0 + x), std::uint8_t(y * 70), std::uint8_t(x == 2 ? 0xFF : 3)};
  });
  // With width 150 and one colour per row, each plane line is a run longer than one count byte can
  // hold.
  const PlaneBuffer flat = pictureOf(150, 2, [](int, int y) { return y ? Green : W; });
  for (int version = 1; version <= 5; ++version)
    for (int compression = 0; compression < 2; ++compression)
      for (const PlaneBuffer* picture : {&mixed, &flat}) {
        SCOPED_TRACE(::testing::Message() << "version " << version << " compression " << compression
                                          << " width " << picture->width());
        FormatParameters params;
        params.pcxVersion = version;
        params.pcxCompression = compression;
        const Bytes file = encodeOrFail(pcxCodec(), picture->view(), params);
        EXPECT_EQ(file[1], version);
        EXPECT_EQ(file[2], compression);
        // The writer always uses three 8-bit planes, whatever the version.
        EXPECT_EQ(file[3], 8);
        EXPECT_EQ(file[65], 3);
        // Bytes per line round the width up to even: 5 gives 6, and 150 stays 150.
        EXPECT_EQ(loadLittleEndian<std::uint16_t>(file.data() + 66),
                  picture->width() + picture->width() % 2);
        // For the 5 by 3 picture this is 128 + 3 * 3 * 6 = 182 bytes; an uncompressed file holds
        // exactly that, with no trailing palette.
        const std::size_t plainBytes =
            128u + std::size_t(picture->height()) * 3 *
                       std::size_t(picture->width() + picture->width() % 2);
        if (compression == 0) {
          EXPECT_EQ(file.size(), plainBytes);
        } else if (picture == &flat) {
          EXPECT_LT(file.size(), plainBytes);
        }
        const DecodeResult r = pcxCodec().decode(file);
        ASSERT_TRUE(r.picture) << r.error.toStdString();
        EXPECT_EQ(rowsOf(r.picture->image.view()), rowsOf(picture->view()));
        EXPECT_EQ(r.picture->params.pcxVersion, version);
        EXPECT_EQ(r.picture->params.pcxCompression, compression);
      }
}

TEST(PcxCodec, RefusesDamagedAndHostileFiles) {
  Bytes wrongMaker = pcx({.xMax = 1}, {1, 2});
  // This is copied before the maker byte is changed, so the case fails only on its length.
  const Bytes headerCutShort(wrongMaker.begin(), wrongMaker.begin() + 70);
  wrongMaker[0] = 0x0B;
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"header cut short", headerCutShort},
      {"not a PCX maker byte", wrongMaker},
      {"encoding 2", pcx({.encoding = 2, .xMax = 1}, {1, 2})},
      {"window right of its end", pcx({.xMin = 5, .xMax = 4}, {1, 2})},
      {"line shorter than the width", pcx({.xMax = 8, .bytesPerLine = 4}, Bytes(16))},
      {"16 bits per pixel", pcx({.bitsPerPixel = 16, .xMax = 1, .bytesPerLine = 4}, Bytes(4))},
      {"8 bits in 2 planes", pcx({.xMax = 1, .planes = 2}, Bytes(4))},
      {"plain data cut short", pcx({.xMax = 1, .yMax = 1}, {1, 2, 3})},
      {"run-length data cut short", pcx({.encoding = 1, .xMax = 1, .yMax = 9}, {0xC4, 1})},
      {"too many pixels", pcx({.encoding = 1, .xMax = 19999, .yMax = 19999, .bytesPerLine = 20000},
                              {0xFF, 0, 0xFF, 0})},
      {"too wide",
       pcx({.encoding = 1, .bitsPerPixel = 1, .xMax = 65535, .bytesPerLine = 8192}, {0xFF, 0})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodeResult r = pcxCodec().decode(c.file);
    // Each refusal must give both no picture and a non-empty error.
    EXPECT_FALSE(r.picture);
    EXPECT_FALSE(r.error.isEmpty());
  }
}

}  // namespace
}  // namespace q24::imagefiles
