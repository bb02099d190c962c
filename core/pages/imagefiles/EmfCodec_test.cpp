/*
 * Tests the metafile codec on EMF files built in memory. The Emf builder appends records, each a
 * type word, a byte size and little-endian parameters, and file() wraps them in an 88-byte header
 * and a 20-byte closing record. Each test decodes such a file with emfCodec(), then checks the
 * picture's size and the colours at chosen pixels against drawings placed in known halves or
 * quadrants. Damaged files are made by overwriting size fields at fixed offsets of a good file.
 */
#include <gtest/gtest.h>

#include <bit>

#include "core/pages/imagefiles/OwnCodecs.h"
#include "core/pages/imagefiles/testing/CodecTestSupport.h"
#include "kernels/records/LittleEndian.h"

namespace q24::imagefiles {
namespace {

using namespace testing;

constexpr Bgr W{255, 255, 255}, Red{0, 0, 255}, Blue{255, 0, 0};
constexpr std::int32_t kNullPen = std::int32_t(0x80000008);

// Packs r into the low byte, g into the next and b into the third, so a colour with only r at 255
// gives 255 and one with only b at 255 gives 16711680.
std::int32_t colorRef(Bgr c) {
  return c.r | (c.g << 8) | (c.b << 16);
}
std::int32_t floatBits(float f) {
  return std::bit_cast<std::int32_t>(f);
}

// 960 pixels over 254 mm is 96 pixels per 25.4 mm, so the default frame of 2540 by 1270 hundredths
// of a millimetre (one inch by half an inch) maps to the 96 x 48 picture the tests expect.
struct Reference {
  std::int32_t pixelsX = 960, pixelsY = 480, mmX = 254, mmY = 127;  // 96 dpi
};

// Records of 32-bit words.
class Emf {
 public:
  // The size counts the 8-byte record head plus four bytes per word, so a rectangle's four words
  // give 24. The method returns *this so that calls chain.
  Emf& add(std::uint32_t type, std::vector<std::int32_t> words = {}) {
    ByteWriter w(records_);
    w.u32(type);
    w.u32(std::uint32_t(8 + 4 * words.size()));
    for (std::int32_t v : words) w.i32(v);
    ++count_;
    return *this;
  }
  // Pads the parameters with zeros to a multiple of four, so 5 bytes are stored as 8 with a record
  // size of 16. Because params is taken by value, the caller's bytes stay unchanged.
  Emf& addBytes(std::uint32_t type, Bytes params) {
    params.resize((params.size() + 3) / 4 * 4, 0);
    ByteWriter w(records_);
    w.u32(type);
    w.u32(std::uint32_t(8 + params.size()));
    w.writeBytes(params);
    ++count_;
    return *this;
  }
  Emf& brush(std::int32_t slot, Bgr c) { return add(39, {slot, 0, colorRef(c), 0}); }
  Emf& select(std::int32_t slot) { return add(37, {slot}); }
  Emf& rectangle(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
    return add(43, {l, t, r, b});
  }
  // A red brush and no pen.
  Emf& redFill() { return brush(1, Red).select(1).select(kNullPen); }

  // The frame is in hundredths of a millimetre, the bounds in device pixels.
  Bytes file(std::array<std::int32_t, 4> frame = {0, 0, 2540, 1270}, Reference ref = {},
             std::array<std::int32_t, 4> bounds = {0, 0, 95, 47}) const {
    // The header is 88 bytes, so the first record starts at offset 88 and its size field sits at
    // 92. Offset 4 holds the header's own size, and the damage test patches both.
    Bytes out;
    ByteWriter w(out);
    w.u32(1);
    w.u32(88);
    for (std::int32_t v : bounds) w.i32(v);
    for (std::int32_t v : frame) w.i32(v);
    w.u32(0x464D4520);
    w.u32(0x10000);
    // The file size counts the header, the records and the closing record, so an empty Emf gives
    // 108.
    w.u32(std::uint32_t(88 + records_.size() + 20));
    // Adds two to the count for the header and the closing record.
    w.u32(count_ + 2);
    w.u16(8);  // handles
    w.u16(0);
    w.fill(12, 0);
    w.i32(ref.pixelsX);
    w.i32(ref.pixelsY);
    w.i32(ref.mmX);
    w.i32(ref.mmY);
    w.writeBytes(records_);
    for (std::uint32_t v : {14u, 20u, 0u, 16u, 20u}) w.u32(v);  // end of file
    return out;
  }

 private:
  Bytes records_;
  std::uint32_t count_ = 0;
};

class EmfCodecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ensureGuiApplication()) GTEST_SKIP() << "another kind of application runs";
  }
  // Prints the codec's error when decoding fails but returns the result either way, so callers
  // still check r.picture before reading the image.
  static DecodeResult decodeOk(const Bytes& file) {
    DecodeResult r = emfCodec().decode(file);
    EXPECT_TRUE(r.picture) << r.error.toStdString();
    return r;
  }
};

// Runs first among the metafile tests, before any of them starts the
// application; skipped when something else already did.
TEST(MetafileCodecs, RefuseToDrawWithoutAGuiApplication) {
  if (QCoreApplication::instance()) GTEST_SKIP() << "an application already runs";
  const Bytes wmf = {1, 0, 9, 0, 0,    3,    12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // header
                     5, 0, 0, 0, 0x0C, 0x02, 4,  0, 4, 0,                          // window extent
                     3, 0, 0, 0, 0,    0};
  // Each codec gets input it would otherwise accept, so the only reason left to fail is the
  // missing application.
  for (const Codec* codec : {&wmfCodec(), &emfCodec()}) {
    SCOPED_TRACE(codec->name);
    const DecodeResult r = codec->decode(codec == &emfCodec() ? Emf().file() : wmf);
    EXPECT_FALSE(r.picture);
    EXPECT_FALSE(r.error.isEmpty());
  }
}

// Each drawing covers the left half of the 96 x 48 picture.
TEST_F(EmfCodecTest, MapsLogicalUnitsThroughEveryModeToTheFramesSize) {
  // The left half must come out red in every case. With twice the reference resolution, 96 units
  // become 48 pixels. The offset frame starts at 2646 hundredths, about 100 pixels, matching
  // bounds from 100. Mapping a 1000 by 1000 window onto a 96 by 48 viewport turns 500 by 1000 into
  // 48 by 48. 1270 hundredths is half an inch, which is 48 pixels, and the 0.5 scale halves 96.
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"device pixels", Emf().redFill().rectangle(0, 0, 48, 48).file()},
      {"a reference device of twice the resolution",
       Emf().redFill().rectangle(0, 0, 96, 96).file({0, 0, 2540, 1270}, {1920, 960, 254, 127})},
      {"frame away from the origin", Emf()
                                         .redFill()
                                         .rectangle(100, 100, 148, 148)
                                         .file({2646, 2646, 5186, 3916}, {}, {100, 100, 195, 147})},
      {"anisotropic window and viewport", Emf()
                                              .redFill()
                                              .add(17, {8})
                                              .add(9, {1000, 1000})  // window extent
                                              .add(11, {96, 48})     // viewport extent
                                              .rectangle(0, 0, 500, 1000)
                                              .file()},
      {"hundredths of a millimetre, y up",
       Emf().redFill().add(17, {3}).rectangle(0, 0, 1270, -1270).file()},
      {"world transform",
       Emf()
           .redFill()
           .add(35, {floatBits(0.5f), 0, 0, floatBits(0.5f), floatBits(0), floatBits(0)})
           .rectangle(0, 0, 96, 96)
           .file()},
      {"a path filled",
       Emf()
           .redFill()
           .add(59)          // begin path
           .add(27, {0, 0})  // move
           .add(89, {0, 0, 0, 0, 3, 48 | (0 << 16), 48 | (48 << 16), 0 | (48 << 16)})
           .add(61)  // close figure
           .add(60)  // end path
           .add(62, {0, 0, 0, 0})
           .file()},
      {"clipped to a device region", Emf()
                                         .redFill()
                                         .add(75, {48, 5, 32, 1, 1, 16, 0, 0, 48, 48, 0, 0, 48, 48})
                                         .rectangle(0, 0, 96, 48)
                                         .file()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(emfCodec().sniff(c.file));
    saveFuzzSeed("emf", c.name, c.file);
    const DecodeResult r = decodeOk(c.file);
    ASSERT_TRUE(r.picture);
    EXPECT_EQ(r.picture->image.width(), 96);
    EXPECT_EQ(r.picture->image.height(), 48);
    // Points (10,10) and (40,40) lie inside the left half, and (60,10) and (90,40) lie outside it.
    // The clipped case's rectangle spans the full width, so white on the right proves the clip
    // took effect. In the path case the points, packed as x | y << 16, are (48,0), (48,48) and
    // (0,48).
    EXPECT_EQ(pixelAt(r, 10, 10), Red);
    EXPECT_EQ(pixelAt(r, 40, 40), Red);
    EXPECT_EQ(pixelAt(r, 60, 10), W);
    EXPECT_EQ(pixelAt(r, 90, 40), W);
  }
}

TEST_F(EmfCodecTest, DrawsBitmapsTextAndSavedStates) {
  // A 2 x 2 bitmap, bottom row first: red, green / blue, white.
  Bytes stretch;
  ByteWriter w(stretch);
  w.fill(16, 0);                                         // bounds
  for (std::int32_t v : {10, 10, 0, 0, 2, 2}) w.i32(v);  // target, source, source size
  // The record's fixed part ends at offset 80, so the 40-byte bitmap header lies at 80 and the
  // pixels at 120. The pixels take 16 bytes because each 6-byte row of two 24-bit pixels pads to
  // 8.
  for (std::uint32_t v : {80u, 40u, 120u, 16u, 0u, 0x00CC0020u}) w.u32(v);
  // The bitmap is drawn 40 by 40 from (10,10), so each source pixel covers 20 by 20. Since the
  // bottom row is stored first, this puts blue at (15,15), white at (45,15), red at (15,45) and
  // green at (45,45).
  w.i32(40);
  w.i32(40);
  w.u32(40);
  w.i32(2);
  w.i32(2);
  w.u16(1);
  w.u16(24);
  w.fill(24, 0);
  w.writeBytes(Bytes{0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0});

  Bytes text;
  ByteWriter t(text);
  t.fill(16, 0);  // bounds
  t.u32(1);
  t.f32(1);
  t.f32(1);
  t.i32(60);  // reference point
  t.i32(10);
  t.u32(2);   // characters
  // 76 is the sum of the 8-byte head, 16 bytes of bounds, three words, the 8-byte reference point,
  // the count, this offset, a word, 16 zero bytes and a final word, so the characters follow
  // directly.
  t.u32(76);  // their offset in the record
  t.u32(0);
  t.fill(16, 0);
  t.u32(0);
  t.writeBytes(Bytes{'H', 0, 'I', 0});

  Bytes font;
  ByteWriter f(font);
  f.u32(2);  // slot
  f.i32(-24);
  f.fill(12, 0);
  f.i32(700);
  f.fill(8, 0);
  for (char c : {'S', 'a', 'n', 's'}) f.u16(std::uint16_t(c));
  f.fill(64 - 8, 0);

  const Bytes file = Emf()
                         .addBytes(81, stretch)
                         .addBytes(82, font)
                         .select(2)
                         .add(18, {1})  // transparent background
                         .addBytes(84, text)
                         .brush(1, Blue)
                         .select(1)
                         .add(33)  // save
                         .brush(3, Red)
                         .select(3)
                         .add(34, {-1})  // restore: blue again
                         .select(kNullPen)
                         .rectangle(0, 0, 8, 8)
                         .file();
  saveFuzzSeed("emf", "bitmap text and states", file);
  const DecodeResult r = decodeOk(file);
  ASSERT_TRUE(r.picture);
  EXPECT_EQ(pixelAt(r, 15, 15), Blue);
  EXPECT_EQ(pixelAt(r, 45, 15), W);
  EXPECT_EQ(pixelAt(r, 15, 45), Red);
  EXPECT_EQ(pixelAt(r, 45, 45), (Bgr{0, 255, 0}));
  // Blue here shows that the restore brought back the brush selected before the save, not the red
  // one selected after it.
  EXPECT_EQ(pixelAt(r, 4, 4), Blue);
  // Only a count of non-white pixels right of and below the text's reference point is checked,
  // since exact glyph pixels are not pinned.
  int inked = 0;
  for (int y = 10; y < 48; ++y)
    for (int x = 60; x < 96; ++x) inked += pixelAt(r, x, y) != W;
  EXPECT_GT(inked, 20);
  expectSurvivesDamage(emfCodec(), file);
}

TEST_F(EmfCodecTest, SkipsBadRecordsClampsHugeFramesAndRefusesDamagedFiles) {
  // A bitmap whose offsets point past its record: skipped, the rest drawn.
  const DecodeResult skipped =
      decodeOk(Emf()
                   .add(81, {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 500, 40, 600, 16, 0, 0x00CC0020, 48, 48})
                   .redFill()
                   .rectangle(0, 0, 48, 48)
                   .file());
  // That record is 80 bytes yet holds offsets 500 and 600, so only it is dropped and the red
  // rectangle after it still draws.
  ASSERT_TRUE(skipped.picture);
  EXPECT_EQ(pixelAt(skipped, 10, 10), Red);

  // The frame of 5,000,000 by 2,500,000 hundredths is 50 by 25 metres. The image is held to 4096
  // by 2048, which keeps the 2:1 ratio.
  const DecodeResult huge = decodeOk(Emf().file({0, 0, 5'000'000, 2'500'000}));
  ASSERT_TRUE(huge.picture);
  EXPECT_EQ(huge.picture->image.width(), 4096);
  EXPECT_EQ(huge.picture->image.height(), 2048);

  const Bytes good = Emf().rectangle(0, 0, 4, 4).file();
  Bytes shortRecord = good;
  // The good file is 132 bytes. Offset 92 is the first record's size, so a value of 4 is below its
  // own 8-byte head, and 4000 runs past the file's end.
  storeLittleEndian<std::uint32_t>(shortRecord.data() + 92, 4);
  Bytes pastEnd = good;
  storeLittleEndian<std::uint32_t>(pastEnd.data() + 92, 4000);
  Bytes headerPastEnd = good;
  storeLittleEndian<std::uint32_t>(headerPastEnd.data() + 4, 4000);
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"record shorter than its own header", shortRecord},
      {"record past the end", pastEnd},
      {"header size past the end", headerPastEnd},
      {"header cut short", Bytes(good.begin(), good.begin() + 60)},
      {"no frame and empty bounds", Emf().file({0, 0, 0, 0}, {}, {0, 0, -1, -1})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodeResult r = emfCodec().decode(c.file);
    EXPECT_FALSE(r.picture);
    EXPECT_FALSE(r.error.isEmpty());
  }
}

}  // namespace
}  // namespace q24::imagefiles
