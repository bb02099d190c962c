/*
 * Tests the metafile codec against files built by the Wmf helper, which writes records of 16-bit
 * words and wraps them in a standard header, optionally preceded by a placeable header. Each test
 * decodes a file and checks picture sizes and pixel colours, covering placeable and plain sizing,
 * shapes, object slots and saved states, bitmaps and text, clamping of huge drawings, and refusal
 * of damaged files. Every test is skipped when no GUI application can be had.
 */
#include <gtest/gtest.h>

#include "core/pages/imagefiles/OwnCodecs.h"
#include "core/pages/imagefiles/testing/CodecTestSupport.h"
#include "kernels/records/LittleEndian.h"

namespace q24::imagefiles {
namespace {

using namespace testing;

constexpr Bgr W{255, 255, 255}, Red{0, 0, 255}, Green{0, 255, 0}, Blue{255, 0, 0};

// Records of 16-bit words; colours take two words.
class Wmf {
 public:
  // The size word count is 3 for the size and function fields plus one per parameter word.
  Wmf& add(std::uint16_t function, std::vector<std::int16_t> words = {}) {
    ByteWriter w(records_);
    w.u32(std::uint32_t(3 + words.size()));
    w.u16(function);
    for (std::int16_t v : words) w.i16(v);
    return *this;
  }
  Wmf& addBytes(std::uint16_t function, const Bytes& params) {
    ByteWriter w(records_);
    // Odd byte counts are rounded up to whole words and padded with a zero byte.
    w.u32(std::uint32_t(3 + (params.size() + 1) / 2));
    w.u16(function);
    w.writeBytes(params);
    if (params.size() % 2) w.u8(0);
    return *this;
  }
  static std::vector<std::int16_t> color(Bgr c) {
    // The low word holds red and green, and the high word holds blue.
    return {std::int16_t(c.r | (c.g << 8)), std::int16_t(c.b)};
  }
  Wmf& brush(Bgr c) {
    auto words = color(c);
    // The words are style, colour and a final zero word: a solid brush.
    words.insert(words.begin(), 0);  // solid
    words.push_back(0);
    return add(0x02FC, words);
  }
  Wmf& nullPen() { return add(0x02FA, {5, 0, 0, 0, 0}); }
  Wmf& select(std::int16_t slot) { return add(0x012D, {slot}); }
  Wmf& rectangle(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom) {
    // The shorts are written bottom first, in the order boxBRTL reads them.
    return add(0x041B, {bottom, right, top, left});
  }

  // With the placeable header when `box` is given (left, top, right, bottom).
  Bytes file(std::optional<std::array<std::int16_t, 4>> box = std::nullopt,
             std::uint16_t unitsPerInch = 1440) const {
    Bytes out;
    ByteWriter w(out);
    if (box) {
      // These 22 bytes are the key, the handle, the box, the units per inch and a zeroed reserved
      // field and checksum.
      w.u32(0x9AC6CDD7);
      w.u16(0);
      for (std::int16_t v : *box) w.i16(v);
      w.u16(unitsPerInch);
      w.u32(0);
      w.u16(0);
    }
    w.u16(1);
    w.u16(9);
    w.u16(0x0300);
    // The size counts the 9 header words, the records and the 3-word end record.
    w.u32(std::uint32_t(9 + records_.size() / 2 + 3));
    w.u16(8);  // objects
    w.u32(0);
    w.u16(0);
    w.writeBytes(records_);
    w.u32(3);  // end of file
    w.u16(0);
    return out;
  }

 private:
  Bytes records_;
};

class WmfCodecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ensureGuiApplication()) GTEST_SKIP() << "another kind of application runs";
  }
  static DecodeResult decodeOk(const Bytes& file) {
    DecodeResult r = wmfCodec().decode(file);
    EXPECT_TRUE(r.picture) << r.error.toStdString();
    return r;
  }
};

// The box 1440 × 720 at 1440 units per inch gives 96 × 48 pixels; the red square 0–720 covers
// pixels 0–48, so x 56 stays white.
TEST_F(WmfCodecTest, PlaceableFileIsDrawnAtItsSizeAt96Dpi) {
  const Bytes file = Wmf()
                         .add(0x020B, {0, 0})       // window origin
                         .add(0x020C, {720, 1440})  // window extent
                         .brush(Red)
                         .select(0)
                         .nullPen()
                         .select(1)
                         .rectangle(0, 0, 720, 720)
                         .file(std::array<std::int16_t, 4>{0, 0, 1440, 720});
  saveFuzzSeed("wmf", "placeable", file);
  EXPECT_TRUE(wmfCodec().sniff(file));
  const DecodeResult r = decodeOk(file);
  ASSERT_TRUE(r.picture);
  EXPECT_EQ(r.picture->image.width(), 96);  // one inch
  EXPECT_EQ(r.picture->image.height(), 48);
  EXPECT_EQ(pixelAt(r, 10, 10), Red);
  EXPECT_EQ(pixelAt(r, 40, 40), Red);
  EXPECT_EQ(pixelAt(r, 56, 24), W);
  EXPECT_EQ(r.picture->params.bitsPerPixel, 24);
  expectSurvivesDamage(wmfCodec(), file);
}

// The window extent {100, 200} is read as y, then x, giving 200 × 100. The ellipse words give the
// box from (50, 20) to (150, 80), and the triangle has corners (0, 0), (40, 0) and (0, 40).
TEST_F(WmfCodecTest, PlainFileTakesItsSizeFromTheWindowAndDrawsShapes) {
  const Bytes file = Wmf()
                         .add(0x020C, {100, 200})
                         .brush(Blue)  // slot 0
                         .select(0)
                         .add(0x0418, {80, 150, 20, 50})  // ellipse
                         .brush(Green)                    // slot 1
                         .select(1)
                         .add(0x0324, {3, 0, 0, 40, 0, 0, 40})  // triangle
                         .add(0x02FA, {0, 1, 0, 0, 0})          // black pen, slot 2
                         .select(2)
                         .add(0x0214, {95, 0})         // move to (0, 95)
                         .add(0x0213, {95, 199})       // line to (199, 95)
                         .add(0x0999, {1, 2, 3})       // unknown: skipped
                         .add(0x041F, {0, 0, 5, 190})  // black pixel at (190, 5)
                         .file();
  saveFuzzSeed("wmf", "shapes", file);
  EXPECT_TRUE(wmfCodec().sniff(file));
  const DecodeResult r = decodeOk(file);
  ASSERT_TRUE(r.picture);
  EXPECT_EQ(r.picture->image.width(), 200);
  EXPECT_EQ(r.picture->image.height(), 100);
  EXPECT_EQ(pixelAt(r, 100, 50), Blue);
  EXPECT_EQ(pixelAt(r, 52, 22), W);  // outside the ellipse, inside its box
  EXPECT_EQ(pixelAt(r, 8, 8), Green);
  // (30, 30) lies past the triangle's hypotenuse, since 30 + 30 > 40.
  EXPECT_EQ(pixelAt(r, 30, 30), W);
  EXPECT_EQ(pixelAt(r, 120, 95), (Bgr{0, 0, 0}));
  EXPECT_EQ(pixelAt(r, 190, 5), (Bgr{0, 0, 0}));
}

// After red's slot 1 is deleted, the palette refills it, so green goes to slot 3. Restoring to -1
// brings back the state saved before the blue brush was selected.
TEST_F(WmfCodecTest, ObjectsTakeTheLowestFreeSlotAndSavedStatesComeBack) {
  const Bytes file = Wmf()
                         .add(0x020C, {10, 30})
                         .nullPen()  // slot 0
                         .select(0)
                         .brush(Red)               // slot 1
                         .brush(Blue)              // slot 2
                         .add(0x01F0, {1})         // delete the red brush
                         .add(0x00F7, {0x300, 0})  // a palette takes slot 1
                         .brush(Green)             // slot 3
                         .select(3)
                         .rectangle(0, 0, 10, 10)
                         .add(0x001E)  // save
                         .select(2)
                         .rectangle(10, 0, 20, 10)
                         .add(0x0127, {-1})  // restore: green again
                         .rectangle(20, 0, 30, 10)
                         .file();
  saveFuzzSeed("wmf", "objects", file);
  const DecodeResult r = decodeOk(file);
  ASSERT_TRUE(r.picture);
  EXPECT_EQ(pixelAt(r, 5, 5), Green);
  EXPECT_EQ(pixelAt(r, 15, 5), Blue);
  EXPECT_EQ(pixelAt(r, 25, 5), Green);
}

// The record is a raster operation, a colour usage, shorts for source and target, and then a
// packed bitmap with a 40-byte header. The 2 × 2 source is stretched onto the 40-pixel square at
// (10, 10), and its bottom row is drawn at the bottom.
TEST_F(WmfCodecTest, DrawsBitmapsAndText) {
  // A 2 x 2 bitmap, bottom row first: red, green / blue, white.
  Bytes stretch;
  ByteWriter w(stretch);
  w.u32(0x00CC0020);  // copy
  w.u16(0);
  for (std::int16_t v : {2, 2, 0, 0, 40, 40, 10, 10}) w.i16(v);  // source, then target
  w.u32(40);
  w.i32(2);
  w.i32(2);
  w.u16(1);
  w.u16(24);
  w.fill(24, 0);
  w.writeBytes(Bytes{0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0});
  const Bytes file =
      Wmf()
          .add(0x020C, {60, 120})
          .addBytes(0x0F43, stretch)
          .add(0x02FB, {-20, 0, 0, 0, 700, 0, 0, 0, 0, 'S' | ('a' << 8), 'n' | ('s' << 8), 0})
          .select(0)
          .add(0x0102, {1})  // transparent background
          .addBytes(0x0521, {2, 0, 'H', 'I', 30, 0, 70, 0})
          .file();
  saveFuzzSeed("wmf", "bitmap and text", file);
  const DecodeResult r = decodeOk(file);
  ASSERT_TRUE(r.picture);
  EXPECT_EQ(pixelAt(r, 15, 15), Blue);
  EXPECT_EQ(pixelAt(r, 45, 15), W);
  EXPECT_EQ(pixelAt(r, 15, 45), Red);
  EXPECT_EQ(pixelAt(r, 45, 45), Green);
  int inked = 0;
  for (int y = 30; y < 60; ++y)
    for (int x = 70; x < 120; ++x) inked += pixelAt(r, x, y) != W;
  EXPECT_GT(inked, 20);
  expectSurvivesDamage(wmfCodec(), file);
}

TEST_F(WmfCodecTest, ClampsHugeDrawingsAndRefusesDamagedFiles) {
  const DecodeResult huge =
      decodeOk(Wmf().file(std::array<std::int16_t, 4>{0, 0, 30000, 15000}, 1));
  ASSERT_TRUE(huge.picture);
  EXPECT_EQ(huge.picture->image.width(), 4096);
  EXPECT_EQ(huge.picture->image.height(), 2048);
  // Too few points for the count: the record is skipped, the rest drawn.
  const DecodeResult shortPolygon =
      decodeOk(Wmf().add(0x020C, {4, 4}).add(0x0324, {500, 1, 1}).rectangle(0, 0, 4, 4).file());
  ASSERT_TRUE(shortPolygon.picture);

  Bytes zeroLength = Wmf().add(0x020C, {4, 4}).file();
  // Byte 18 is the first record's size field in a file without the placeable header.
  storeLittleEndian<std::uint32_t>(zeroLength.data() + 18, 0);
  Bytes pastEnd = Wmf().add(0x020C, {4, 4}).file();
  storeLittleEndian<std::uint32_t>(pastEnd.data() + 18, 5000);
  const Bytes good = Wmf().add(0x020C, {4, 4}).file();
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"record of length 0", zeroLength},
      {"record past the end", pastEnd},
      {"header cut short", Bytes(good.begin(), good.begin() + 10)},
      {"no size anywhere", Wmf().rectangle(0, 0, 4, 4).file()},
      {"window of zero width", Wmf().add(0x020C, {4, 0}).file()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodeResult r = wmfCodec().decode(c.file);
    EXPECT_FALSE(r.picture);
    EXPECT_FALSE(r.error.isEmpty());
  }
}

}  // namespace
}  // namespace q24::imagefiles
