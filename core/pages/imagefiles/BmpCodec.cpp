// Windows and OS/2 bitmaps (.bmp .dib .rle).
//
// Written by "BMP_Version": 0 "Win OLD" a 40-byte info header, 1 "Win NEW" a
// 124-byte version 5 header marked sRGB, 2 "OS/2 v.1.x" the 12-byte core
// header, 3 "OS/2 v.2.x" the 64-byte OS/2 header. "BMP_Compression" 1 asks
// for RLE8: a picture of at most 256 colours is written as 8-bit RLE8 with
// its own palette; one with more colours, and every OS/2 1.x file (which has
// no compression), is written as uncompressed 24-bit, so nothing is lost.
#include <algorithm>

#include "core/pages/imagefiles/BmpDib.h"
#include "core/pages/imagefiles/OwnCodecs.h"
#include "kernels/records/LittleEndian.h"

namespace q24::imagefiles {

namespace {

using namespace own;

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kHeaderBytes[] = {40, 124, 12, 64};  // by version
constexpr std::uint32_t kSrgbTag = 0x73524742;               // 'sRGB'
constexpr std::uint32_t kIntentImages = 4;
constexpr std::int32_t kPixelsPerMetre = 2835;  // 72 dpi

bool sniff(std::span<const std::uint8_t> data) {
  if (data.size() < kFileHeaderBytes + 4 || data[0] != 'B' || data[1] != 'M') return false;
  const std::uint32_t header = loadLittleEndian<std::uint32_t>(data.data() + kFileHeaderBytes);
  return header == 12 || (header >= 16 && header <= 64) || header == 108 || header == 124;
}

int versionOf(const Dib& dib) {
  switch (dib.layout) {
    case DibLayout::Core:
      return 2;
    case DibLayout::Os2v2:
      return 3;
    case DibLayout::Windows:
      return dib.headerSize == 40 ? 0 : 1;
  }
  return 1;
}

DecodeResult decode(std::span<const std::uint8_t> data) {
  ByteReader in(data);
  const std::uint16_t magic = in.u16();
  in.skip(8);  // file size and reserved words, often wrong
  const std::uint32_t bitsOffset = in.u32();
  if (!in.ok() || magic != 0x4D42) return decodeFailure(QStringLiteral("not a BMP file"));
  if (bitsOffset < kFileHeaderBytes || bitsOffset > data.size())
    return decodeFailure(QStringLiteral("the BMP pixel offset lies outside the file"));

  QString error;
  const auto dib =
      readDibHeader(data.subspan(kFileHeaderBytes), false, bitsOffset - kFileHeaderBytes, error);
  if (!dib) return decodeFailure(error);
  auto picture = decodeDibBits(*dib, data.subspan(bitsOffset), error);
  if (!picture) return decodeFailure(error);

  FormatParameters params;
  params.bmpVersion = versionOf(*dib);
  params.bmpCompression =
      dib->compression == DibCompression::Rle8 || dib->compression == DibCompression::Rle4;
  params.bitsPerPixel = dib->bitsPerPixel;
  return decodeSuccess(std::move(*picture), params);
}

// One row of palette indices as RLE8: runs of two or more, literal stretches
// of three or more, single pixels as runs of one.
void encodeRle8Row(std::span<const std::uint8_t> row, ByteWriter& out) {
  const std::size_t w = row.size();
  std::size_t i = 0;
  while (i < w) {
    std::size_t run = 1;
    while (i + run < w && run < 255 && row[i + run] == row[i]) ++run;
    if (run >= 2) {
      out.u8(std::uint8_t(run));
      out.u8(row[i]);
      i += run;
      continue;
    }
    std::size_t end = i;
    while (end < w && end - i < 255 && !(end + 1 < w && row[end] == row[end + 1])) ++end;
    const std::size_t n = end - i;
    if (n >= 3) {
      out.u8(0);
      out.u8(std::uint8_t(n));
      out.writeBytes(row.subspan(i, n));
      if (n % 2) out.u8(0);
    } else {
      for (std::size_t k = i; k < end; ++k) {
        out.u8(1);
        out.u8(row[k]);
      }
    }
    i = end;
  }
}

std::vector<std::uint8_t> encodeRle8(const IndexedPicture& picture, int width, int height) {
  std::vector<std::uint8_t> bits;
  ByteWriter out(bits);
  for (int y = height - 1; y >= 0; --y) {  // bottom row first
    encodeRle8Row(std::span(picture.indices).subspan(std::size_t(y) * width, width), out);
    out.u8(0);
    out.u8(y == 0 ? 1 : 0);  // end of bitmap after the top row, else end of row
  }
  return bits;
}

std::vector<std::uint8_t> encode24(const PlaneView& image) {
  const std::size_t rowBytes = std::size_t(image.width) * 3;
  const std::size_t stride = dibStride(image.width, 24);
  std::vector<std::uint8_t> bits(stride * std::size_t(image.height), 0);
  for (int r = 0; r < image.height; ++r)  // stored rows are bottom-up, as in the file
    std::copy_n(image.storedRow(r), rowBytes, bits.data() + std::size_t(r) * stride);
  return bits;
}

bool encode(const PlaneView& image, const FormatParameters& params, std::vector<std::uint8_t>& out,
            QString& error) {
  if (!encodableImage(image, error)) return false;
  const int version = std::clamp(params.bmpVersion, 0, 3);
  const bool core = version == 2;
  if (core && (image.width > 0xFFFF || image.height > 0xFFFF)) {
    error = QStringLiteral("an OS/2 1.x bitmap holds at most 65535 x 65535 pixels");
    return false;
  }

  std::optional<IndexedPicture> indexed;
  if (params.bmpCompression != 0 && !core) indexed = indexColors(image, 256);
  const std::vector<std::uint8_t> bits =
      indexed ? encodeRle8(*indexed, image.width, image.height) : encode24(image);
  const std::uint32_t headerBytes = kHeaderBytes[version];
  const std::size_t paletteBytes = indexed ? indexed->palette.size() * 4 : 0;
  const std::uint64_t bitsOffset = kFileHeaderBytes + headerBytes + paletteBytes;
  const std::uint64_t fileSize = bitsOffset + bits.size();
  if (fileSize > 0xFFFFFFFFu) {
    error = QStringLiteral("the picture is too large for a BMP file");
    return false;
  }

  ByteWriter w(out);
  w.u8('B');
  w.u8('M');
  w.u32(std::uint32_t(fileSize));
  w.u32(0);
  w.u32(std::uint32_t(bitsOffset));
  w.u32(headerBytes);
  const std::uint16_t depth = indexed ? 8 : 24;
  if (core) {
    w.u16(std::uint16_t(image.width));
    w.u16(std::uint16_t(image.height));
    w.u16(1);
    w.u16(depth);
  } else {
    w.i32(image.width);
    w.i32(image.height);
    w.u16(1);
    w.u16(depth);
    w.u32(indexed ? 1 : 0);  // RLE8 or none, the same code in both header families
    w.u32(std::uint32_t(bits.size()));
    w.i32(kPixelsPerMetre);
    w.i32(kPixelsPerMetre);
    w.u32(indexed ? std::uint32_t(indexed->palette.size()) : 0);
    w.u32(0);
    if (version == 1) {
      w.fill(16, 0);  // masks, unused without bit fields
      w.u32(kSrgbTag);
      w.fill(36 + 12, 0);  // end points and gamma, unused with sRGB
      w.u32(kIntentImages);
      w.fill(12, 0);  // no profile, reserved
    } else if (version == 3) {
      w.fill(24, 0);  // units, reserved, bottom-up recording, no halftoning, RGB encoding
    }
  }
  if (indexed)
    for (const Bgr& c : indexed->palette) {
      w.u8(c.b);
      w.u8(c.g);
      w.u8(c.r);
      w.u8(0);
    }
  w.writeBytes(bits);
  return w.ok();
}

}  // namespace

const Codec& bmpCodec() {
  static const Codec codec{ImageFormat::Bmp, "BMP", sniff, guardedDecode<decode>,
                           guardedEncode<encode>};
  return codec;
}

}  // namespace q24::imagefiles
