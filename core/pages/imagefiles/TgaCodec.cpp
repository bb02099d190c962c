// Targa (.tga .targa .vda .icb .vst .pix). Read: colour-mapped, true-colour
// (15, 16, 24, 32 bits) and grey pictures, plain or run-length coded, from
// any corner; alpha is dropped. Written: uncompressed 24-bit true colour,
// bottom-left origin, with the version 2 footer that identifies the file.
#include <algorithm>
#include <cstring>

#include "core/pages/imagefiles/OwnCodecSupport.h"
#include "core/pages/imagefiles/OwnCodecs.h"
#include "kernels/records/LittleEndian.h"

namespace q24::imagefiles {

namespace {

using namespace own;

// Header fields as readHeader reads them: three bytes, two 16-bit values, one byte, four skipped
// bytes, two 16-bit values and two bytes, which is 18 bytes.
constexpr std::size_t kHeaderBytes = 18;
constexpr char kFooterSignature[] = "TRUEVISION-XFILE.";  // with its NUL: 18 bytes
// The footer holds two 32-bit offsets, which encode writes as zero, and then the 18-byte
// signature, so 8 + 18 = 26 bytes; hasFooter needs at least header plus footer.
constexpr std::size_t kFooterBytes = 8 + sizeof kFooterSignature;
static_assert(kFooterBytes == 26);

// Bit 4 mirrors each row; bit 5 puts the first stored row at the top. decode ignores the low four
// attribute bits, and sniff refuses bits 6 and 7 unless a footer is present.
enum Descriptor : std::uint8_t { kRightToLeft = 0x10, kTopDown = 0x20 };

struct TgaHeader {
  std::uint8_t idLength = 0, mapType = 0, imageType = 0;
  std::uint16_t mapFirst = 0, mapLength = 0;
  std::uint8_t mapEntryBits = 0;
  std::uint16_t width = 0, height = 0;
  std::uint8_t depth = 0, descriptor = 0;

  // The low three bits give the kind, and bit 3 flags run-length coding, so types 9, 10 and 11 are
  // the coded forms of 1, 2 and 3.
  int kind() const { return imageType & 7; }  // 1 mapped, 2 true colour, 3 grey
  bool rle() const { return (imageType & 8) != 0; }
  // Entries are rounded up to whole bytes, so a 15-bit entry takes 2 bytes; 300 entries of 24 bits
  // take 900 bytes.
  std::size_t mapBytes() const { return std::size_t(mapLength) * ((mapEntryBits + 7) / 8); }
};

// Fields are read in file order; if the input is short the reader's ok() turns false, and every
// caller checks that before it trusts the fields.
TgaHeader readHeader(ByteReader& in) {
  TgaHeader h;
  h.idLength = in.u8();
  h.mapType = in.u8();
  h.imageType = in.u8();
  h.mapFirst = in.u16();
  h.mapLength = in.u16();
  h.mapEntryBits = in.u8();
  in.skip(4);  // x and y origin, for display only
  h.width = in.u16();
  h.height = in.u16();
  h.depth = in.u8();
  h.descriptor = in.u8();
  return h;
}

// Serves both colour-map entries and true-colour pixels, so maps with 8-bit entries are refused.
bool isColorEntryDepth(int bits) {
  return bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

// Whether the fields agree with each other; a Targa file has no magic bytes.
bool consistent(const TgaHeader& h) {
  // A map type of 0 or 1, a nonzero size, and only image types 1–3 or 9–11 are accepted.
  if (h.mapType > 1 || h.width == 0 || h.height == 0) return false;
  if (h.imageType != 1 && h.imageType != 2 && h.imageType != 3 && h.imageType != 9 &&
      h.imageType != 10 && h.imageType != 11)
    return false;
  // A map's entry size is checked even for true-colour or grey images, which only skip the map.
  if (h.mapType == 1 && !isColorEntryDepth(h.mapEntryBits)) return false;
  switch (h.kind()) {
    case 1:
      // Colour-mapped images need a map and 8- or 16-bit indices; grey images are 8 bits, or 16
      // with alpha.
      return h.mapType == 1 && (h.depth == 8 || h.depth == 16);
    case 2:
      return isColorEntryDepth(h.depth);
    default:
      return h.depth == 8 || h.depth == 16;
  }
}

// The signature's NUL is part of the comparison, so the file's last 18 bytes must match exactly.
bool hasFooter(std::span<const std::uint8_t> data) {
  return data.size() >= kHeaderBytes + kFooterBytes &&
         std::memcmp(data.data() + data.size() - sizeof kFooterSignature, kFooterSignature,
                     sizeof kFooterSignature) == 0;
}

// A consistent header plus the footer is enough to accept the file. Without the footer, reserved
// descriptor bits and map fields set without a map are refused, and the file must be long enough.
// For example, a 2x2 uncompressed 24-bit image needs 18 + 12 = 30 bytes; for run-length data only
// 2 bytes past the map are demanded.
bool sniff(std::span<const std::uint8_t> data) {
  ByteReader in(data);
  const TgaHeader h = readHeader(in);
  if (!in.ok() || !consistent(h)) return false;
  if (hasFooter(data)) return true;
  if ((h.descriptor & 0xC0) != 0 || (h.mapType == 0 && (h.mapFirst != 0 || h.mapLength != 0)))
    return false;
  // This is computed in 64 bits; 65535 x 65535 x 4 does not fit in 32.
  const std::uint64_t pixels = std::uint64_t(h.width) * h.height * ((h.depth + 7) / 8);
  return data.size() >= kHeaderBytes + h.idLength + h.mapBytes() + (h.rle() ? 2 : pixels);
}

// A 15/16-, 24- or 32-bit colour as the file stores it; alpha is dropped.
Bgr colorAt(const std::uint8_t* p, int bits) {
  // In 15/16-bit colour, blue is bits 0–4, green bits 5–9 and red bits 10–14, each scaled from
  // 0..31; bit 15 is not read.
  if (bits <= 16) {
    const unsigned v = loadLittleEndian<std::uint16_t>(p);
    return {scaleSample(v & 31, 31), scaleSample((v >> 5) & 31, 31),
            scaleSample((v >> 10) & 31, 31)};
  }
  // 24- and 32-bit pixels store blue, green, red first, which is also Bgr's order; a fourth byte,
  // if present, is left unread.
  return {p[0], p[1], p[2]};
}

// Reads the header, skips the image id, takes the map, builds the palette, checks that enough data
// remains and only then allocates. Each pixel is then converted and stored in file order at the
// plane position the descriptor bits select.
DecodeResult decode(std::span<const std::uint8_t> data) {
  ByteReader in(data);
  const TgaHeader h = readHeader(in);
  if (!in.ok() || !consistent(h)) return decodeFailure(QStringLiteral("not a Targa file"));
  in.skip(h.idLength);
  // The map is taken even when it goes unused, so that the pixel data starts after it.
  const auto map = in.take(h.mapBytes());
  if (!in.ok()) return decodeFailure(QStringLiteral("the Targa colour map is cut short"));

  Palette palette;
  if (h.kind() == 1) {
    const std::size_t entryBytes = (h.mapEntryBits + 7) / 8;
    // The palette is indexed from 0; convert subtracts mapFirst from each file index.
    palette.resize(h.mapLength);
    for (std::size_t i = 0; i < palette.size(); ++i)
      palette[i] = colorAt(map.data() + i * entryBytes, h.mapEntryBits);
  }

  const std::size_t pixelBytes = (h.depth + 7) / 8;
  const std::uint64_t total = std::uint64_t(h.width) * h.height;
  // A run packet covers at most 128 pixels with 1 + pixelBytes bytes.
  const std::uint64_t least = h.rle() ? (total + 127) / 128 * (1 + pixelBytes) : total * pixelBytes;
  if (in.remaining() < least) return decodeFailure(QStringLiteral("the Targa data is cut short"));

  QString error;
  auto picture = newPicture(h.width, h.height, error);
  if (!picture) return decodeFailure(error);
  const PlaneView view = picture->view();

  const auto convert = [&](const std::uint8_t* p) -> Bgr {
    switch (h.kind()) {
      case 1: {
        const unsigned index = h.depth == 8 ? p[0] : loadLittleEndian<std::uint16_t>(p);
        // Indices below mapFirst give black; the rest go to paletteColor with the offset removed.
        return index >= h.mapFirst ? paletteColor(palette, index - h.mapFirst) : Bgr{};
      }
      case 2:
        return colorAt(p, h.depth);
      default:
        return {p[0], p[0], p[0]};  // grey, then alpha at 16 bits
    }
  };
  const bool topDown = h.descriptor & kTopDown, rightToLeft = h.descriptor & kRightToLeft;
  const auto store = [&](std::uint64_t i, Bgr c) {
    // The pixel index is in file order; with width 3, i = 4 is file row 1, column 1.
    const int fileRow = int(i / h.width), fileColumn = int(i % h.width);
    // Without the top-down bit, file row 0 goes to storedRow(0), which is the bottom row, because
    // stored rows run bottom-up.
    std::uint8_t* row = topDown ? view.row(fileRow) : view.storedRow(fileRow);
    // With the right-to-left bit, column c is stored at width − 1 − c.
    std::uint8_t* p = row + 3 * (rightToLeft ? h.width - 1 - fileColumn : fileColumn);
    p[0] = c.b;
    p[1] = c.g;
    p[2] = c.r;
  };

  if (!h.rle()) {
    // The check against least has already guaranteed these bytes.
    const auto pixels = in.take(total * pixelBytes);
    for (std::uint64_t i = 0; i < total; ++i) store(i, convert(pixels.data() + i * pixelBytes));
  } else {
    for (std::uint64_t i = 0; i < total;) {
      const std::uint8_t packet = in.u8();
      // The low seven bits hold count − 1 and the top bit marks a run. So 0x82 is a run of 3
      // copies of one pixel, and 0x02 is 3 literal pixels.
      const std::uint64_t count = (packet & 0x7F) + 1;
      const bool run = packet & 0x80;
      const auto pixels = in.take(run ? pixelBytes : count * pixelBytes);
      if (!in.ok()) return decodeFailure(QStringLiteral("the Targa run-length data is cut short"));
      // A packet may carry on across rows, but never past the last pixel.
      if (i + count > total)
        return decodeFailure(QStringLiteral("the Targa run-length data passes the image's end"));
      for (std::uint64_t k = 0; k < count; ++k, ++i)
        store(i, convert(pixels.data() + (run ? 0 : k * pixelBytes)));
    }
  }
  FormatParameters params;
  // Reports the file's depth, such as 15 or 16, even though the plane always holds 24-bit colour.
  params.bitsPerPixel = h.depth;
  return decodeSuccess(std::move(*picture), params);
}

bool encode(const PlaneView& image, const FormatParameters&, std::vector<std::uint8_t>& out,
            QString& error) {
  if (!encodableImage(image, error)) return false;
  if (image.width > 0xFFFF || image.height > 0xFFFF) {
    error = QStringLiteral("a Targa file holds at most 65535 x 65535 pixels");
    return false;
  }
  ByteWriter w(out);
  w.u8(0);           // no image id
  w.u8(0);           // no colour map
  w.u8(2);           // uncompressed true colour
  // Five colour-map spec bytes (first index, length, entry bits) and four origin bytes, all zero.
  w.fill(5 + 4, 0);  // colour map fields, origin
  w.u16(std::uint16_t(image.width));
  w.u16(std::uint16_t(image.height));
  w.u8(24);
  w.u8(0);  // bottom-left origin, no alpha
  const std::size_t rowBytes = std::size_t(image.width) * 3;
  for (int r = 0; r < image.height; ++r)  // stored rows run bottom-up, as the file's do
    w.writeBytes({image.storedRow(r), rowBytes});
  w.u32(0);  // no extension area
  w.u32(0);  // no developer directory
  w.writeBytes({reinterpret_cast<const std::uint8_t*>(kFooterSignature), sizeof kFooterSignature});
  // This false covers any failure the writer recorded along the way.
  return w.ok();
}

}  // namespace

// One Codec is built on the first call and shared by every later caller.
const Codec& tgaCodec() {
  static const Codec codec{ImageFormat::Tga, "Targa", sniff, guardedDecode<decode>,
                           guardedEncode<encode>};
  return codec;
}

}  // namespace q24::imagefiles
