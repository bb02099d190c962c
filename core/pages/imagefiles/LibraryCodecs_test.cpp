/*
 * Tests the library-backed codecs through their Codec entries. Round trips encode a test picture,
 * check that sniff recognises the bytes, and decode within a per-case byte tolerance. Other tests
 * read fixtures written directly with libtiff or Qt, check the parameters a decode reports and the
 * reduced JPEG decode, and check that cut, corrupted and oversized files fail without crashing.
 * encodeWith and decodeWith record failures as non-fatal expectations and hand back what they
 * have, so later checks still run.
 */
#include "core/pages/imagefiles/LibraryCodecs.h"

#include <gtest/gtest.h>

#include <tiffio.h>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstring>

#include "core/testing/TestImages.h"

namespace q24::imagefiles {
namespace {

using testimages::maxDifference;

// Uses EXPECT rather than ASSERT because gtest's fatal assertions only work in functions returning
// void. A failed encode returns whatever bytes the codec left.
std::vector<std::uint8_t> encodeWith(const Codec& codec, const PlaneView& image,
                                     const FormatParameters& params = {}) {
  std::vector<std::uint8_t> bytes;
  QString error;
  EXPECT_TRUE(codec.encode(image, params, bytes, error))
      << codec.name << ": " << error.toStdString();
  return bytes;
}

// On failure the default-constructed DecodedImage goes back, so the calling test can carry on.
DecodedImage decodeWith(const Codec& codec, std::span<const std::uint8_t> bytes) {
  DecodeResult r = codec.decode(bytes);
  EXPECT_TRUE(r.picture.has_value()) << codec.name << ": " << r.error.toStdString();
  if (!r.picture) return {};
  return std::move(*r.picture);
}

// codec is an accessor function because each codec is reached through a function returning a
// static reference.
struct RoundTrip {
  const char* label;
  const Codec& (*codec)();
  FormatParameters params;
  int tolerance;  // largest byte difference allowed; 0 for lossless
};

// A captureless lambda converts to this function pointer, so each case can set its fields inline
// in the braced table.
FormatParameters with(void (*set)(FormatParameters&)) {
  FormatParameters p;
  set(p);
  return p;
}

// Odd sizes catch row padding and stride mistakes.
TEST(LibraryCodecs, RoundTripsKeepThePicture) {
  // The CMYK and YCbCrK cases allow 48 instead of 40, since their colours also pass through
  // bgrToInvertedCmyk and cmykToBgr.
  const RoundTrip cases[] = {
      {"png", pngCodec, {}, 0},
      {"png interlaced, Paeth, level 9", pngCodec, with([](FormatParameters& p) {
         p.pngInterlaced = true, p.pngFilter = 4, p.pngCompression = 9;
       }),
       0},
      {"tiff none", tiffCodec, {}, 0},
      {"tiff lzw", tiffCodec, with([](FormatParameters& p) { p.tiffCompression = 5; }), 0},
      {"tiff packbits", tiffCodec, with([](FormatParameters& p) { p.tiffCompression = 8; }), 0},
      {"tiff deflate", tiffCodec, with([](FormatParameters& p) { p.tiffCompression = 9; }), 0},
      {"jp2", jp2Codec, {}, 0},
      {"j2k", j2kCodec, {}, 0},
      // JPEG at quality 95 stays within 40 levels on every byte of this noisy
      // picture (mean error below 2).
      {"jpeg q95", jpegCodec, with([](FormatParameters& p) { p.jpegQuality = 95; }), 40},
      {"jpeg q95 progressive, optimised, float DCT", jpegCodec, with([](FormatParameters& p) {
         p.jpegQuality = 95, p.jpegProgressive = true, p.jpegOptimalHuffman = true,
         p.jpegDctMethod = 2;
       }),
       40},
      {"jpeg q95 RGB", jpegCodec,
       with([](FormatParameters& p) { p.jpegQuality = 95, p.jpegColorSpace = 2; }), 40},
      {"jpeg q95 CMYK", jpegCodec,
       with([](FormatParameters& p) { p.jpegQuality = 95, p.jpegColorSpace = 3; }), 48},
      {"jpeg q95 YCbCrK", jpegCodec,
       with([](FormatParameters& p) { p.jpegQuality = 95, p.jpegColorSpace = 4; }), 48},
  };
  const PlaneBuffer source = testimages::photo(37, 23);
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.label);
    const std::vector<std::uint8_t> bytes = encodeWith(c.codec(), source.view(), c.params);
    // Each codec must recognise its own output before decoding it.
    ASSERT_TRUE(c.codec().sniff(bytes));
    const DecodedImage back = decodeWith(c.codec(), bytes);
    EXPECT_LE(maxDifference(source.view(), back.image.view()), c.tolerance);
    // Lossy cases also bound the mean difference. The limit of 200 matches the mean below 2 noted
    // above.
    if (c.tolerance) {
      EXPECT_LE(testimages::meanDifference100(source.view(), back.image.view()), 200);
    }
  }
}

// Rows of 8192 bytes and more make a strip per row, which uncompressed TIFF
// writes and reads on a path of its own.
TEST(LibraryCodecs, WideUncompressedTiffRoundTrips) {
  // 2731 pixels times 3 bytes makes 8193 bytes per row, just past 8192.
  const PlaneBuffer source = testimages::photo(2731, 3);
  const std::vector<std::uint8_t> bytes = encodeWith(tiffCodec(), source.view());
  EXPECT_EQ(maxDifference(source.view(), decodeWith(tiffCodec(), bytes).image.view()), 0);
}

TEST(LibraryCodecs, GifKeepsUpTo256ColoursExactlyAndReducesMore) {
  const PlaneBuffer few = testimages::posterized(41, 17, 200);
  // Under both interlace settings, every pixel must come back exactly and the setting must be
  // reported back.
  for (const bool interlaced : {false, true}) {
    FormatParameters p;
    p.gifInterlaced = interlaced;
    const DecodedImage back = decodeWith(gifCodec(), encodeWith(gifCodec(), few.view(), p));
    EXPECT_EQ(maxDifference(few.view(), back.image.view()), 0) << interlaced;
    EXPECT_EQ(back.params.gifInterlaced, interlaced);
  }
  const PlaneBuffer many = testimages::photo(64, 48);
  const DecodedImage reduced = decodeWith(gifCodec(), encodeWith(gifCodec(), many.view()));
  // The photo has more colours, so it is reduced rather than kept, and only its mean difference is
  // bounded.
  EXPECT_LE(testimages::meanDifference100(many.view(), reduced.image.view()), 1200);
}

TEST(LibraryCodecs, GifVersionFollowsTheSettingUnlessTransparencyNeedsTheNewerOne) {
  const PlaneBuffer image = testimages::posterized(8, 8, 4);
  const struct {
    const char* version;
    bool transparent;
    const char* written;
  } cases[] = {
      {"GIF87a", false, "GIF87a"}, {"GIF89a", false, "GIF89a"}, {"GIF87a", true, "GIF89a"}};
  for (const auto& c : cases) {
    FormatParameters p;
    p.gifVersion = QString::fromLatin1(c.version);
    p.gifTransparent = c.transparent;
    const std::vector<std::uint8_t> bytes = encodeWith(gifCodec(), image.view(), p);
    ASSERT_GE(bytes.size(), 6u);
    // The first six bytes are the version signature. The transparency flag must also survive the
    // decode.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), c.written);
    const DecodedImage back = decodeWith(gifCodec(), bytes);
    EXPECT_EQ(back.params.gifTransparent, c.transparent);
  }
}

TEST(LibraryCodecs, JpegReportsWhatTheFileShows) {
  const PlaneBuffer image = testimages::photo(32, 16);
  FormatParameters p;
  p.jpegQuality = 75;
  p.jpegProgressive = true;
  p.jpegColorSpace = 1;  // grey
  const DecodedImage back = decodeWith(jpegCodec(), encodeWith(jpegCodec(), image.view(), p));
  // Quality 75 scales the tables by 50, and estimateQuality maps that back to exactly 75.
  EXPECT_EQ(back.params.jpegQuality, 75);
  EXPECT_TRUE(back.params.jpegProgressive);
  EXPECT_EQ(back.params.jpegColorSpace, 1);
  const std::uint8_t* px = back.image.view().pixel(5, 5);
  // Grey data comes back as three equal channels.
  EXPECT_EQ(px[0], px[1]);
  EXPECT_EQ(px[1], px[2]);
}

TEST(LibraryCodecs, JpegReducedDecodeTakesTheSmallestScaleThatReachesTheSide) {
  const std::vector<std::uint8_t> bytes =
      encodeWith(jpegCodec(), testimages::photo(200, 100).view());
  const struct {
    int longSide, width, height;
  } cases[] = {{40, 50, 25},  {25, 25, 13},    {1, 25, 13},
               {96, 100, 50}, {200, 200, 100}, {500, 200, 100}};
  for (const auto& c : cases) {
    int fullWidth = 0, fullHeight = 0;
    const DecodeResult r = decodeJpegReduced(bytes, c.longSide, fullWidth, fullHeight);
    ASSERT_TRUE(r.picture) << r.error.toStdString();
    EXPECT_EQ(r.picture->image.width(), c.width) << c.longSide;
    EXPECT_EQ(r.picture->image.height(), c.height) << c.longSide;
    EXPECT_EQ(fullWidth, 200);
    EXPECT_EQ(fullHeight, 100);
  }
  int fullWidth = -1, fullHeight = -1;
  // Half a file must give no picture.
  EXPECT_FALSE(
      decodeJpegReduced(std::span(bytes).first(bytes.size() / 2), 40, fullWidth, fullHeight)
          .picture);
}

// Fax coders write bilevel pages: dark pixels black, light ones white.
TEST(LibraryCodecs, TiffFaxCompressionsWriteBilevelPagesThatReadAs24Bits) {
  PlaneBuffer image(19, 7, 3);
  image.fill(255, 255, 255);
  // The dots of level 20 come back as 0 and the white stays 255, so the largest difference is
  // exactly 20. Each of the four fax settings must also report 1 bit per pixel and its own
  // compression.
  for (int x = 0; x < 19; x += 2) std::fill_n(image.view().pixel(x, 3), 3, std::uint8_t(20));
  for (int compression : {1, 2, 3, 4}) {
    FormatParameters p;
    p.tiffCompression = compression;
    const DecodedImage back = decodeWith(tiffCodec(), encodeWith(tiffCodec(), image.view(), p));
    EXPECT_EQ(back.params.bitsPerPixel, 1) << compression;
    EXPECT_EQ(back.params.tiffCompression, compression);
    EXPECT_EQ(back.image.channels(), 3);
    EXPECT_EQ(maxDifference(image.view(), back.image.view()), 20) << compression;
  }
}

// A TIFF written by libtiff alone: 1 bit per pixel, 0 is black, LSB-first
// bit order and strips of 3 rows, as scanners and fax programs write them.
TEST(LibraryCodecs, OneBitTiffOpensAs24BitBlackAndWhite) {
  std::vector<std::uint8_t> bytes;
  {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("onebit.tif"));
    // libtiff writes by path here, so the file is made in a temporary directory and its bytes are
    // then read back into memory.
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "w");
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 10u);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 5u);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_FILLORDER, FILLORDER_LSB2MSB);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 3u);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    for (std::uint32_t y = 0; y < 5; ++y) {
      // Going by the check below, odd rows are white in pixels 0 to 3 and even rows in pixels 4 to
      // 7. The zero second byte keeps pixels 8 and 9 black.
      std::uint8_t row[2] = {std::uint8_t(y % 2 ? 0xF0 : 0x0F), 0x00};  // 1 is white
      TIFFWriteScanline(tif, row, y, 0);
    }
    TIFFClose(tif);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    bytes.assign(all.begin(), all.end());
  }
  const DecodedImage back = decodeWith(tiffCodec(), bytes);
  ASSERT_EQ(back.image.width(), 10);
  EXPECT_EQ(back.params.bitsPerPixel, 1);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool white = (y % 2) ? x < 4 : (x >= 4 && x < 8);
      EXPECT_EQ(back.image.view().pixel(x, y)[1], white ? 255 : 0) << x << "," << y;
    }
}

// A raw fax file is bare Group 3 code: made here as the strip of a G3 TIFF.
TEST(LibraryCodecs, RawFaxFilesReadAsPagesOf1728Pixels) {
  PlaneBuffer page(1728, 6, 3);
  page.fill(255, 255, 255);
  for (int x = 100; x < 900; ++x) std::fill_n(page.view().pixel(x, 2), 3, std::uint8_t(0));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("page.tif"));
  TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "w");
  ASSERT_NE(tif, nullptr);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 1728u);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 6u);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX3);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 6u);
  // 216 bytes hold 1728 one-bit pixels. With min-is-white, set bits are black, and 0x80 >> (x & 7)
  // fills row 2 most significant bit first, matching the black run painted into page.
  std::uint8_t row[216];
  for (std::uint32_t y = 0; y < 6; ++y) {
    std::memset(row, 0, sizeof row);
    if (y == 2)
      for (int x = 100; x < 900; ++x) row[x >> 3] |= std::uint8_t(0x80 >> (x & 7));
    TIFFWriteScanline(tif, row, y, 0);
  }
  TIFFClose(tif);
  tif = TIFFOpen(path.toLocal8Bit().constData(), "r");
  ASSERT_NE(tif, nullptr);
  // The raw strip is the encoded code alone, with no TIFF structure around it.
  std::vector<std::uint8_t> code(std::size_t(TIFFRawStripSize(tif, 0)));
  ASSERT_GT(TIFFReadRawStrip(tif, 0, code.data(), tmsize_t(code.size())), 0);
  TIFFClose(tif);

  // The sniffer must not take bare fax code for TIFF, yet the TIFF codec's decode still has to
  // read it as a 1-bit page identical to page.
  ASSERT_FALSE(tiffCodec().sniff(code));
  const DecodedImage back = decodeWith(tiffCodec(), code);
  EXPECT_EQ(back.params.bitsPerPixel, 1);
  EXPECT_EQ(maxDifference(page.view(), back.image.view()), 0);
}

// Qt's own writers make the fixtures: a second opinion on row order and
// channel order.
TEST(LibraryCodecs, ReadsFilesWrittenByQt) {
  QImage source(13, 9, QImage::Format_RGB888);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 13; ++x) source.setPixel(x, y, qRgb(x * 19, y * 28, (x * y) & 0xFF));
  const struct {
    const char* format;
    const Codec& (*codec)();
    int tolerance;
  } cases[] = {{"PNG", pngCodec, 0}, {"JPEG", jpegCodec, 60}, {"TIFF", tiffCodec, 0}};
  for (const auto& c : cases) {
    QByteArray written;
    QBuffer buffer(&written);
    buffer.open(QIODevice::WriteOnly);
    // Lossy writers get quality 100, and JPEG is still allowed 60 levels.
    if (!source.save(&buffer, c.format, 100)) continue;  // no writer plug-in for this format
    const std::vector<std::uint8_t> bytes(written.begin(), written.end());
    const DecodedImage back = decodeWith(c.codec(), bytes);
    PlaneBuffer expected(13, 9, 3);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 13; ++x) {
        const QRgb p = source.pixel(x, y);
        std::uint8_t* e = expected.view().pixel(x, y);
        // Planes store blue, green, red in that byte order, so the expected picture is built by
        // swapping Qt's red and blue.
        e[0] = std::uint8_t(qBlue(p)), e[1] = std::uint8_t(qGreen(p)), e[2] = std::uint8_t(qRed(p));
      }
    EXPECT_LE(maxDifference(expected.view(), back.image.view()), c.tolerance) << c.format;
  }
}

// Every cut of a valid file and a few flipped bytes must fail cleanly or
// give a picture of the right size; nothing may crash.
TEST(LibraryCodecs, TruncatedAndCorruptFilesFailCleanly) {
  const PlaneBuffer image = testimages::photo(24, 20);
  for (const Codec& (*codec)() : {pngCodec, jpegCodec, tiffCodec, gifCodec, jp2Codec, j2kCodec}) {
    SCOPED_TRACE(codec().name);
    const std::vector<std::uint8_t> whole = encodeWith(codec(), image.view());
    // Cuts go byte by byte from 0 to 8, then 10, 12, 14, 16, 19, 22 and so on, each step about an
    // eighth larger. Every short prefix is tried while longer files stay quick.
    for (std::size_t cut = 0; cut < whole.size(); cut += 1 + cut / 8) {
      const DecodeResult r = codec().decode(std::span(whole.data(), cut));
      // Each cut must either still yield a picture 24 pixels wide or fail with a non-empty
      // message.
      if (r.picture) {
        EXPECT_EQ(r.picture->image.width(), 24) << cut;
      } else {
        EXPECT_FALSE(r.error.isEmpty()) << cut;
      }
    }
    std::vector<std::uint8_t> corrupt = whole;
    // Flips every seventh byte from 16 on and leaves the first 16 bytes as written, so the
    // decoders themselves meet the damage. The result is ignored; only a crash would fail the
    // test.
    for (std::size_t i = 16; i < corrupt.size(); i += 7) corrupt[i] ^= 0x5A;
    (void)codec().decode(corrupt);
  }
}

TEST(LibraryCodecs, TruncatedPngAndJpegAreRefused) {
  const PlaneBuffer image = testimages::photo(40, 40);
  for (const Codec& (*codec)() : {pngCodec, jpegCodec}) {
    const std::vector<std::uint8_t> whole = encodeWith(codec(), image.view());
    // Two thirds of a file ends inside the image data. For JPEG, onMessage turns the end-of-data
    // warning into an error, so the file is refused rather than padded.
    EXPECT_FALSE(codec().decode(std::span(whole.data(), whole.size() * 2 / 3)).picture)
        << codec().name;
  }
}

TEST(LibraryCodecs, HugeDeclaredSizesAreRefusedBeforeDecoding) {
  // A PNG header that claims 30000 x 10 pixels.
  const PlaneBuffer small = testimages::photo(4, 4);
  std::vector<std::uint8_t> png = encodeWith(pngCodec(), small.view());
  // Offset 16 is the IHDR width, right after the 8-byte signature and the chunk's 4-byte length
  // and 4-byte type. It is stored big-endian.
  png[16] = 0, png[17] = 0, png[18] = 0x75, png[19] = 0x30;  // width 30000 (CRC now wrong too)
  EXPECT_FALSE(pngCodec().decode(png).picture);
}

}  // namespace
}  // namespace q24::imagefiles
