/*
 * Reads icon and cursor files. It walks the directory entries and measures each entry from its own
 * picture header, since the directory's fields are not used. It sorts the readable entries largest
 * first and returns the first one that decodes, together with its depth. describe decides for each
 * entry whether it is PNG or a bitmap and checks its size; decodePng and decodeBitmap then turn
 * the chosen entry into a plane composed over white. sniffIconFile checks only the header and the
 * first entry's offset, so a file can pass it and still fail in decodeIconFile.
 */
#include "core/pages/imagefiles/IconFile.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "core/pages/imagefiles/BmpDib.h"
#include "core/pages/imagefiles/OwnCodecSupport.h"
#include "kernels/records/LittleEndian.h"

namespace q24::imagefiles::own {

namespace {

// Six header bytes (reserved, type, count) come before the entries, and each entry takes sixteen
// bytes, so a directory of n entries ends at 6 + 16n.
constexpr std::size_t kDirectoryBytes = 6;
constexpr std::size_t kEntryBytes = 16;
constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Deflate shrinks data at most about 1032 times; a PNG entry claiming more
// pixels than its bytes could hold is refused before memory is taken.
constexpr std::uint64_t kDeflateLimit = 1032;

// One directory entry, measured from its own bytes; bytes is a view into the file's data and must
// not outlive it.
struct Candidate {
  std::span<const std::uint8_t> bytes;
  std::int64_t width = 0, height = 0;
  int depth = 0;
  bool png = false;
};

std::uint32_t bigEndian32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
         p[3];
}

bool isPng(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0;
}

// Size and depth from the picture itself; the directory's fields are often
// wrong, and a cursor's hold the hot spot instead.
std::optional<Candidate> describe(std::span<const std::uint8_t> bytes) {
  Candidate c;
  c.bytes = bytes;
  if (isPng(bytes)) {
    // 33 bytes reach through the IHDR chunk: 8 of signature, 4 of length, 4 of type, 13 of data
    // and 4 of CRC. Width sits at offset 16, height at 20, bit depth at 24 and colour type at 25.
    if (bytes.size() < 33) return std::nullopt;  // signature and IHDR
    c.png = true;
    c.width = bigEndian32(bytes.data() + 16);
    c.height = bigEndian32(bytes.data() + 20);
    const int bitDepth = bytes[24];
    const int colorType = bytes[25];
    // Samples per pixel by colour type: 2 (RGB) gives 3, 4 (grey with alpha) gives 2, 6 (RGBA)
    // gives 4, and grey or palette gives 1. An 8-bit RGBA picture therefore has depth 32.
    const int samples = colorType == 2 ? 3 : colorType == 4 ? 2 : colorType == 6 ? 4 : 1;
    c.depth = bitDepth * samples;
  } else {
    // The header read's error text is dropped; an entry that cannot be described is simply left
    // out.
    QString ignored;
    const auto dib = readDibHeader(bytes, true, std::nullopt, ignored);
    if (!dib) return std::nullopt;
    c.width = dib->width;
    c.height = dib->height;
    c.depth = dib->bitsPerPixel;
  }
  // The size check runs for both kinds, so an oversized entry never reaches the sort or a decoder.
  if (!sizeAllowed(c.width, c.height)) return std::nullopt;
  return c;
}

std::optional<PlaneBuffer> decodePng(std::span<const std::uint8_t> bytes, QString& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    error = QStringLiteral("the icon's PNG picture is damaged: %1").arg(image.message);
    return std::nullopt;
  }
  // At least one bit per pixel and a filter byte per row.
  const std::uint64_t rawBytes =
      std::uint64_t(image.height) * (1 + (std::uint64_t(image.width) + 7) / 8);
  // Example: a 256 by 256 entry needs at least 256 * (1 + 32) = 8448 raw bytes, so its data must
  // be at least 9 bytes long (9 * 1032 >= 8448). Fewer bytes are refused. The image is freed here
  // because begin_read has succeeded.
  if (!sizeAllowed(image.width, image.height) || bytes.size() * kDeflateLimit < rawBytes) {
    png_image_free(&image);
    error = QStringLiteral("the icon's PNG picture has a size that is not allowed");
    return std::nullopt;
  }
  // BGRA matches the plane's byte order: in[0..2] are blue, green and red, and in[3] is the alpha
  // used to compose over white.
  image.format = PNG_FORMAT_BGRA;
  std::vector<std::uint8_t> pixels(std::size_t(image.width) * image.height * 4);
  // A row stride of 0 lets the library use the natural width * 4 stride, which matches the buffer
  // sized just above.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    error = QStringLiteral("the icon's PNG picture is damaged: %1").arg(image.message);
    png_image_free(&image);
    return std::nullopt;
  }
  auto picture = newPicture(image.width, image.height, error);
  if (!picture) return std::nullopt;
  const PlaneView view = picture->view();
  for (int y = 0; y < view.height; ++y) {
    const std::uint8_t* in = pixels.data() + std::size_t(y) * view.width * 4;
    for (int x = 0; x < view.width; ++x, in += 4)
      putPixel(view, x, y, overWhite({in[0], in[1], in[2]}, in[3]));
  }
  return picture;
}

// A bitmap picture: the colour bits, then a 1-bit AND mask. Over white, a
// set mask bit shows the colour inverted (white where the colour is black);
// 32-bit pictures with alpha use their alpha instead of the mask.
std::optional<PlaneBuffer> decodeBitmap(std::span<const std::uint8_t> bytes, QString& error) {
  const auto dib = readDibHeader(bytes, true, std::nullopt, error);
  if (!dib) return std::nullopt;
  const auto bits = bytes.subspan(dib->tablesEnd);
  std::vector<std::uint8_t> alpha;
  auto picture = decodeDibBits(*dib, bits, error, &alpha);
  if (!picture) return std::nullopt;
  const PlaneView view = picture->view();

  // A picture counts as having alpha only when some alpha byte is nonzero. An all-zero alpha is
  // read as no alpha, and the AND mask below decides instead.
  if (std::any_of(alpha.begin(), alpha.end(), [](std::uint8_t a) { return a != 0; })) {
    for (int y = 0; y < view.height; ++y)
      for (int x = 0; x < view.width; ++x)
        putPixel(view, x, y,
                 overWhite(getPixel(view, x, y), alpha[std::size_t(y) * view.width + x]));
    return picture;
  }
  // The mask is found by counting uncompressed row bytes, which a compressed picture lacks, so
  // such pictures are returned without a mask.
  if (dib->compression != DibCompression::None) return picture;
  const std::uint64_t colorBytes = dibStride(dib->width, dib->bitsPerPixel) * dib->height;
  const std::uint64_t maskStride = dibStride(dib->width, 1);
  if (bits.size() < colorBytes + maskStride * dib->height) return picture;  // no mask: opaque
  const std::uint8_t* mask = bits.data() + colorBytes;
  for (int r = 0; r < view.height; ++r) {
    // Mask rows follow the colour rows' order: in a bottom-up picture the first stored row is the
    // last image row, so r = 0 lands on y = height - 1.
    const int y = dib->topDown ? r : view.height - 1 - r;
    for (int x = 0; x < view.width; ++x)
      if (packedIndex(mask + maskStride * r, x, 1)) {
        std::uint8_t* p = view.pixel(x, y);
        // Inverting matches white XOR colour: a black pixel (0, 0, 0) with its mask bit set
        // becomes (255, 255, 255).
        p[0] = 255 - p[0], p[1] = 255 - p[1], p[2] = 255 - p[2];
      }
  }
  return picture;
}

}  // namespace

// Reads the header and only the first entry: the 12 skipped bytes are that entry's fields before
// its offset. With count 1, the offset must be at least 6 + 16 = 22 and must lie inside the data.
bool sniffIconFile(std::span<const std::uint8_t> data, IconKind kind) {
  ByteReader in(data);
  const std::uint16_t reserved = in.u16(), type = in.u16(), count = in.u16();
  in.skip(12);
  const std::uint32_t firstOffset = in.u32();
  return in.ok() && reserved == 0 && type == std::uint16_t(kind) && count > 0 &&
         firstOffset >= kDirectoryBytes + kEntryBytes * count && firstOffset < data.size();
}

DecodeResult decodeIconFile(std::span<const std::uint8_t> data, IconKind kind) {
  ByteReader in(data);
  const std::uint16_t reserved = in.u16(), type = in.u16(), count = in.u16();
  if (!in.ok() || reserved != 0 || type != std::uint16_t(kind))
    return decodeFailure(kind == IconKind::Icon ? QStringLiteral("not an icon file")
                                                : QStringLiteral("not a cursor file"));
  std::vector<Candidate> candidates;
  // The reader advances 16 bytes per entry: 8 are skipped, then come size and offset.
  for (std::size_t i = 0; i < count; ++i) {
    in.skip(8);  // sizes, colours, planes or hot spot, depth: taken from the picture
    const std::uint32_t size = in.u32(), offset = in.u32();
    if (!in.ok()) return decodeFailure(QStringLiteral("the icon directory is cut short"));
    // An entry pointing outside the file is skipped, and the rest of the file is still read.
    if (offset >= data.size()) continue;
    // A size running past the end is taken as far as the file goes.
    auto c = describe(data.subspan(offset, std::min<std::size_t>(size, data.size() - offset)));
    if (!c) continue;
    candidates.push_back(*c);
  }
  // The sort is stable, so entries equal in area and depth keep their directory order. Example:
  // 48x48 at 8 bits comes before 32x32 at 32 bits, because area outranks depth.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) {
                     const std::int64_t areaA = a.width * a.height, areaB = b.width * b.height;
                     return areaA != areaB ? areaA > areaB : a.depth > b.depth;
                   });
  // Each failed decode overwrites error, so a file with no usable entry reports the last failure,
  // or this text when no entry could be described.
  QString error = QStringLiteral("the icon file holds no readable picture");
  for (const Candidate& c : candidates) {
    auto picture = c.png ? decodePng(c.bytes, error) : decodeBitmap(c.bytes, error);
    if (!picture) continue;
    FormatParameters params;
    // The reported depth is the chosen entry's own value as measured by describe.
    params.bitsPerPixel = c.depth;
    return decodeSuccess(std::move(*picture), params);
  }
  return decodeFailure(error);
}

}  // namespace q24::imagefiles::own
