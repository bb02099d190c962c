/*
 * Parses a device-independent bitmap's info header in its core, OS/2 and Windows layouts, and
 * decodes its pixel bits into a three-byte blue, green, red picture. readDibHeader reads the
 * header, then checks compression, depth and size, fills stated or default channel masks and reads
 * the colour table, recording where these tables end. decodeDibBits takes that Dib and the bits
 * and passes them to the run-length decoder or the uncompressed one. DibTarget hides the file's
 * row order from both decoders. MaskChannel turns each mask into a shift and a scale for 16- and
 * 32-bit pixels.
 */
#include "core/pages/imagefiles/BmpDib.h"

#include <algorithm>
#include <bit>

#include "kernels/records/LittleEndian.h"

namespace q24::imagefiles::own {

namespace {

// These sizes mark a Windows header; readDibHeader treats any other size from 16 to 64 as an OS/2
// v2 header.
bool isWindowsHeaderSize(std::uint32_t size) {
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// Codes 3 and 6 are accepted only for the Windows layout, because OS/2 headers number their
// schemes differently. Any unknown code yields nothing, which readDibHeader reports as
// unsupported.
std::optional<DibCompression> compressionOf(DibLayout layout, std::uint32_t code) {
  switch (code) {
    case 0:
      return DibCompression::None;
    case 1:
      return DibCompression::Rle8;
    case 2:
      return DibCompression::Rle4;
    case 3:  // bit fields on Windows, Huffman 1D on OS/2
    case 6:  // bit fields with alpha
      if (layout == DibLayout::Windows) return DibCompression::BitFields;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// RLE8 carries only 8 bits, RLE4 only 4, and bit fields only 16 or 32. Uncompressed data takes the
// palette depths and the direct depths.
bool depthFitsCompression(int bits, DibCompression compression) {
  switch (compression) {
    case DibCompression::None:
      return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 ||
             bits == 32;
    case DibCompression::Rle8:
      return bits == 8;
    case DibCompression::Rle4:
      return bits == 4;
    case DibCompression::BitFields:
      return bits == 16 || bits == 32;
  }
  // Reached only by a value outside the enum.
  return false;
}

// One channel of a bit-field pixel, scaled to 0..255.
struct MaskChannel {
  std::uint32_t mask = 0;
  int shift = 0;
  // Largest raw value of the channel after shifting; scaleSample maps 0..max onto 0..255.
  std::uint32_t max = 0;

  // The shift is the mask's lowest set bit, and max is the mask shifted down. For example, mask
  // 0x03E0 gives shift 5 and max 31.
  explicit MaskChannel(std::uint32_t m) : mask(m) {
    if (mask != 0) {
      shift = std::countr_zero(mask);
      max = mask >> shift;
    }
  }
  std::uint8_t operator()(std::uint32_t pixel) const {
    // A zero mask means the pixel has no such channel, so it reads as 0.
    if (mask == 0) return 0;
    // A full 8-bit channel is returned as it is, without scaling.
    if (max == 255) return std::uint8_t((pixel & mask) >> shift);
    return scaleSample((pixel & mask) >> shift, max);
  }
};

// Writes decoded pixels into the picture by the file's row order.
class DibTarget {
 public:
  DibTarget(const PlaneView& view, bool topDown) : view_(view), topDown_(topDown) {}
  // Row `fileRow` in the order the file stores rows.
  std::uint8_t* row(std::int64_t fileRow) const {
    return topDown_ ? view_.row(int(fileRow)) : view_.storedRow(int(fileRow));
  }
  int imageRow(std::int64_t fileRow) const {
    // Picture row, counted from the top, that a file row lands in. For a bottom-up file of height
    // 10, file row 0 is picture row 9. The alpha buffer is indexed by this so it stays top-down.
    return topDown_ ? int(fileRow) : view_.height - 1 - int(fileRow);
  }

 private:
  PlaneView view_;
  bool topDown_;
};

// Three bytes in blue, green, red order, the layout every decoded picture uses.
void put(std::uint8_t* p, Bgr c) {
  p[0] = c.b;
  p[1] = c.g;
  p[2] = c.r;
}

bool decodeUncompressed(const Dib& dib, std::span<const std::uint8_t> bits, const PlaneView& view,
                        std::vector<std::uint8_t>* alpha, QString& error) {
  // Width 3 at 24 bits is 72 bits, rounded up to 96 bits, so the stride is 12 bytes.
  const std::uint64_t stride = dibStride(dib.width, dib.bitsPerPixel);
  const std::uint64_t lastRow = packedRowBytes(dib.width, dib.bitsPerPixel);
  // The last row may lack its padding; some writers drop it.
  if (stride * std::uint64_t(dib.height - 1) + lastRow > bits.size()) {
    error = QStringLiteral("the pixel data is cut short");
    return false;
  }
  const DibTarget target(view, dib.topDown);
  const int w = int(dib.width);
  // The masks are built once per call; palette and 24-bit depths do not use them.
  const MaskChannel red(dib.masks[0]), green(dib.masks[1]), blue(dib.masks[2]),
      alphaChannel(dib.masks[3]);
  for (std::int64_t r = 0; r < dib.height; ++r) {
    // Rows are read at whole strides, in file order. The size check above keeps every row of w
    // pixels inside bits.
    const std::uint8_t* in = bits.data() + stride * std::uint64_t(r);
    std::uint8_t* out = target.row(r);
    // Stays null unless decodeDibBits sized a buffer for 32-bit pixels with an alpha mask.
    std::uint8_t* alphaRow =
        alpha ? alpha->data() + std::size_t(target.imageRow(r)) * std::size_t(w) : nullptr;
    switch (dib.bitsPerPixel) {
      case 1:
      case 2:
      case 4:
      case 8:
        for (int x = 0; x < w; ++x)
          put(out + 3 * x, paletteColor(dib.palette, packedIndex(in, x, dib.bitsPerPixel)));
        break;
      case 16:
        for (int x = 0; x < w; ++x) {
          // 16-bit pixels always go through the masks. readDibHeader sets them to 5-5-5 when the
          // file gives none.
          const std::uint32_t px = loadLittleEndian<std::uint16_t>(in + 2 * x);
          put(out + 3 * x, {blue(px), green(px), red(px)});
        }
        break;
      case 24:
        // 24-bit pixels are already stored blue, green, red, so they are copied unchanged.
        for (int x = 0; x < w; ++x) put(out + 3 * x, {in[3 * x], in[3 * x + 1], in[3 * x + 2]});
        break;
      case 32:
        for (int x = 0; x < w; ++x) {
          const std::uint32_t px = loadLittleEndian<std::uint32_t>(in + 4 * x);
          put(out + 3 * x, {blue(px), green(px), red(px)});
          if (alphaRow) alphaRow[x] = alphaChannel(px);
        }
        break;
    }
  }
  return true;
}

// RLE8 and RLE4 as writers produce them: runs padded past a row's end lose
// the pixels beyond it, and the position moves to the next row only at an
// end-of-row code. Pixels no code reaches (skipped by a move, or after an
// early end of bitmap) keep colour index 0. Only data that stops before its
// end-of-bitmap code is refused.
bool decodeRle(const Dib& dib, std::span<const std::uint8_t> bits, const PlaneView& view,
               QString& error) {
  const bool four = dib.compression == DibCompression::Rle4;
  const DibTarget target(view, dib.topDown);
  const std::int64_t w = dib.width, h = dib.height;
  const Bgr background = paletteColor(dib.palette, 0);
  for (std::int64_t r = 0; r < h; ++r)
    for (std::int64_t x = 0; x < w; ++x) put(target.row(r) + 3 * x, background);

  std::int64_t x = 0, y = 0;
  ByteReader in(bits);
  const auto cutShort = [&error]() {
    error = QStringLiteral("the run-length data ends before its end-of-bitmap code");
    return false;
  };
  // The position advances even past the row's end or the last row. This way a run that overshoots
  // drops its extra pixels without an error.
  const auto putIndex = [&](unsigned index) {
    if (x < w && y < h) put(target.row(y) + 3 * x, paletteColor(dib.palette, index));
    ++x;
  };
  for (;;) {
    // Every code is a byte pair. Fewer than two bytes left means the data stopped before its
    // end-of-bitmap code.
    if (in.remaining() < 2) return cutShort();
    const unsigned count = in.u8();
    const unsigned value = in.u8();
    // A nonzero first byte starts an encoded run of count pixels. In RLE4 the value byte holds two
    // indices used in turn: count 5 with value 0x12 gives 1, 2, 1, 2, 1.
    if (count > 0) {
      for (unsigned i = 0; i < count; ++i)
        putIndex(four ? (i % 2 == 0 ? value >> 4 : value & 15) : value);
      continue;
    }
    switch (value) {
      case 0:  // end of row
        x = 0;
        ++y;
        break;
      case 1:
        return true;  // end of bitmap
      case 2: {       // move right and up
        // The next two bytes move the position by dx columns and dy file rows. A move past the
        // picture only makes later pixels drop.
        const unsigned dx = in.u8(), dy = in.u8();
        if (!in.ok()) return cutShort();
        x += dx;
        y += dy;
        break;
      }
      default: {  // `value` pixels stored as they are, padded to 2 bytes
        // Absolute runs are padded to an even byte count. An RLE4 run of 5 pixels takes 3 bytes
        // plus 1 pad byte; an RLE8 run of 3 takes 3 bytes plus 1.
        const std::size_t bytes = four ? (value + 1) / 2 : value;
        const auto raw = in.take(bytes + bytes % 2);
        if (!in.ok()) return cutShort();
        for (unsigned i = 0; i < value; ++i)
          putIndex(four ? (i % 2 == 0 ? raw[i / 2] >> 4 : raw[i / 2] & 15) : raw[i]);
      }
    }
  }
}

}  // namespace

// Every failure sets error and yields nothing. `tables` tracks the offset just past the header,
// then past any masks, then past the palette.
std::optional<Dib> readDibHeader(std::span<const std::uint8_t> data, bool iconHeight,
                                 std::optional<std::size_t> bitsOffset, QString& error) {
  Dib dib;
  ByteReader in(data);
  dib.headerSize = in.u32();
  // Sizes 13 to 15 are refused because they are longer than the 12-byte core header yet shorter
  // than the 16 bytes the other layouts need. A size larger than the data is refused too.
  if (!in.ok() || dib.headerSize < 12 || (dib.headerSize > 12 && dib.headerSize < 16) ||
      dib.headerSize > data.size()) {
    error = QStringLiteral("the bitmap header is damaged");
    return std::nullopt;
  }
  std::uint32_t compressionCode = 0;
  std::uint32_t colorsUsed = 0;
  // The core header has unsigned 16-bit sizes and no compression or colour count fields, so both
  // stay 0: uncompressed, with a full palette.
  if (dib.headerSize == 12) {
    dib.layout = DibLayout::Core;
    dib.width = in.u16();
    dib.height = in.u16();
    in.skip(2);  // planes
    dib.bitsPerPixel = in.u16();
  } else {
    dib.layout = isWindowsHeaderSize(dib.headerSize) || dib.headerSize > 64 ? DibLayout::Windows
                                                                            : DibLayout::Os2v2;
    // Fields past a short OS/2 header's end read as 0.
    std::uint8_t fields[56] = {};
    // A 16-byte header copies only 12 bytes here (width, height, planes and depth), so compression
    // and colour count stay 0.
    ByteReader(data.subspan(4, std::min<std::size_t>(dib.headerSize - 4, sizeof fields)))
        .readBytes(fields);
    dib.width = loadLittleEndian<std::int32_t>(fields);
    dib.height = loadLittleEndian<std::int32_t>(fields + 4);
    dib.bitsPerPixel = loadLittleEndian<std::uint16_t>(fields + 10);
    compressionCode = loadLittleEndian<std::uint32_t>(fields + 12);
    colorsUsed = loadLittleEndian<std::uint32_t>(fields + 28);
    // Headers of 52 bytes or more carry the masks themselves; only headers of 56 bytes or more
    // carry an alpha mask.
    if (dib.headerSize >= 52)
      for (int i = 0; i < 4; ++i)
        dib.masks[i] = loadLittleEndian<std::uint32_t>(fields + 36 + 4 * i);
    if (dib.headerSize < 56) dib.masks[3] = 0;
  }
  // A negative height marks a top-down file. Width keeps its sign; sizeAllowed refuses a width
  // that is not positive.
  if (dib.height < 0) {
    dib.topDown = true;
    dib.height = -dib.height;
  }
  // Halving comes after the sign is removed, so an icon header stating -64 gives 32 picture rows.
  if (iconHeight) dib.height /= 2;
  const auto compression = compressionOf(dib.layout, compressionCode);
  if (!compression) {
    error = QStringLiteral("bitmap compression %1 is not supported").arg(compressionCode);
    return std::nullopt;
  }
  dib.compression = *compression;
  if (!depthFitsCompression(dib.bitsPerPixel, dib.compression)) {
    error = QStringLiteral("%1 bits per pixel do not fit the bitmap's compression")
                .arg(dib.bitsPerPixel);
    return std::nullopt;
  }
  if (!sizeAllowed(dib.width, dib.height)) {
    error = QStringLiteral("image size %1 x %2 is not allowed").arg(dib.width).arg(dib.height);
    return std::nullopt;
  }

  std::size_t tables = dib.headerSize;
  // Only a 40-byte Windows header can reach here, since bit fields are refused for other layouts.
  // Its masks follow the header: three for code 3 and four for code 6.
  if (dib.compression == DibCompression::BitFields && dib.headerSize < 52) {
    const int count = compressionCode == 6 ? 4 : 3;
    ByteReader masks(data.subspan(tables));
    for (int i = 0; i < count; ++i) dib.masks[i] = masks.u32();
    if (!masks.ok()) {
      error = QStringLiteral("the bit-field masks are cut short");
      return std::nullopt;
    }
    tables += std::size_t(4 * count);
  } else if (dib.compression != DibCompression::BitFields) {
    // Without bit fields 16-bit pixels are 5-5-5 and 32-bit ones 8-8-8 with
    // alpha (used by icons only).
    constexpr std::uint32_t k555[4] = {0x7C00, 0x03E0, 0x001F, 0};
    // These defaults overwrite any masks a large header gave, because without bit fields the
    // stated masks are not used.
    constexpr std::uint32_t k888[4] = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    if (dib.bitsPerPixel == 16) std::copy_n(k555, 4, dib.masks);
    if (dib.bitsPerPixel == 32) std::copy_n(k888, 4, dib.masks);
  }

  // The bits must not begin inside the header or the masks. A colour table that overlaps them is
  // shortened below instead.
  if (bitsOffset && *bitsOffset < tables) {
    error = QStringLiteral("the pixel data overlaps the bitmap header");
    return std::nullopt;
  }
  if (dib.bitsPerPixel <= 8) {
    // Core headers use 3-byte entries and the other layouts use 4; only the first three bytes are
    // read.
    const std::size_t entryBytes = dib.layout == DibLayout::Core ? 3 : 4;
    const std::uint64_t full = std::uint64_t(1) << dib.bitsPerPixel;
    // Depth 8 with colorsUsed 0 or 300 gives 256 entries, and with 16 gives 16.
    std::uint64_t count = colorsUsed > 0 && colorsUsed < full ? colorsUsed : full;
    // The table is cut to the whole entries before the bits. With tables ending at 40 and bits at
    // 1062, (1062 - 40) / 4 gives 255 entries. The subtraction cannot go negative after the
    // overlap check.
    if (bitsOffset) count = std::min<std::uint64_t>(count, (*bitsOffset - tables) / entryBytes);
    if (tables + count * entryBytes > data.size()) {
      error = QStringLiteral("the colour table is cut short");
      return std::nullopt;
    }
    dib.palette.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint8_t* p = data.data() + tables + i * entryBytes;
      // Entries are stored blue, green, red, the same order as Bgr.
      dib.palette[i] = {p[0], p[1], p[2]};
    }
    tables += count * entryBytes;
  }
  dib.tablesEnd = tables;
  return dib;
}

std::optional<PlaneBuffer> decodeDibBits(const Dib& dib, std::span<const std::uint8_t> bits,
                                         QString& error, std::vector<std::uint8_t>* alpha) {
  // The picture is created at the header's size before any bits are read.
  auto picture = newPicture(dib.width, dib.height, error);
  if (!picture) return std::nullopt;
  // The buffer is zeroed only for 32-bit pixels with an alpha mask. Otherwise it is emptied, so an
  // empty buffer after the call means no alpha was decoded.
  if (alpha) {
    if (dib.bitsPerPixel == 32 && dib.masks[3] != 0)
      alpha->assign(std::size_t(dib.width) * std::size_t(dib.height), 0);
    else
      alpha->clear();
  }
  // Run-length data never carries alpha. decodeUncompressed receives the buffer only when it was
  // sized above.
  const bool ok = dib.compression == DibCompression::Rle8 || dib.compression == DibCompression::Rle4
                      ? decodeRle(dib, bits, picture->view(), error)
                      : decodeUncompressed(dib, bits, picture->view(),
                                           alpha && !alpha->empty() ? alpha : nullptr, error);
  if (!ok) return std::nullopt;
  return picture;
}

}  // namespace q24::imagefiles::own
