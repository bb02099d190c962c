#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "kernels/planes/Plane.h"

namespace q24::imagefiles {

enum class ImageFormat {
  Unknown,
  Bmp,  // .bmp .dib .rle, Windows and OS/2 headers
  Pcx,
  Tga,  // .tga .targa .vda .icb .vst .pix
  Pnm,  // P1..P6; written as .pxm .ppm .pgm .pbm
  Ico,
  Cur,
  Wmf,
  Emf,
  Png,
  Jpeg,
  Tiff,  // incl. fax G3/G4 (.fax .g3n .g3f)
  Gif,
  Jp2,  // JPEG 2000 file format
  J2k,  // JPEG 2000 code stream (.j2k .jpc)
  Avi,
};

// The image writer's format parameters: the "File_Formats" keys in their
// stored numbering, plus what a read tells about the file. Kept per page as
// the page's parameter record; save takes them back.
struct FormatParameters {
  int bmpCompression = 0;  // 0 none, 1 RLE
  int bmpVersion = 1;      // 0 "Win OLD", 1 "Win NEW", 2 "OS/2 v.1.x", 3 "OS/2 v.2.x"
  QString gifVersion = QStringLiteral("GIF89a");
  bool gifInterlaced = false;
  bool gifTransparent = false;
  int jpegColorSpace = 0;  // stored numbering: 0 YCbCr, 1 grey, 2 RGB, 3 CMYK, 4 YCbCrK
  int jpegDctMethod = 0;
  bool jpegOptimalHuffman = false;
  bool jpegProgressive = false;
  int jpegQuality = 50;
  int jpegSmooth = 0;
  int pcxCompression = 0;
  int pcxVersion = 5;
  int tiffCompression = 0;
  bool pngInterlaced = false;
  int pngCompression = 0;
  int pngFilter = 0;

  // Set by save from the chosen file name's extension, lower case without
  // the dot ("ppm", "pgm", ...), so a writer can pick its variant.
  QString targetExtension;

  // AVI frames are written as MJPEG (quality from jpegQuality) unless this
  // asks for uncompressed 24-bit frames. No stored key: sequences choose it.
  bool aviUncompressed = false;

  // Filled by a read: the file's own depth and pixel type, for the record.
  int bitsPerPixel = 24;
  int frameCount = 1;

  friend bool operator==(const FormatParameters&, const FormatParameters&) = default;
};

// Limits on untrusted files: larger images are refused with message 6.
inline constexpr int kMaxSide = 20000;
inline constexpr std::int64_t kMaxPixels = 250'000'000;
// The pixel limit in force: kMaxPixels, lowered by the fuzz targets so that a
// claimed huge size is refused before memory is asked for.
inline std::int64_t& pixelLimit() {
  static std::int64_t limit = kMaxPixels;
  return limit;
}
inline bool sizeAllowed(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
         width * height <= pixelLimit();
}

// One decoded picture: always 3 bytes per pixel, blue, green, red, rows
// bottom-up as the page planes are. `delayMs` is a frame's display time.
struct DecodedImage {
  PlaneBuffer image;
  FormatParameters params;
  int delayMs = 0;
};

struct DecodeResult {
  std::optional<DecodedImage> picture;  // empty on failure
  QString error;                        // why, for the status text and stderr
};

// A format's reader and writer. Decoders take the whole file as bytes and
// must survive any input: they check every size and offset, never abort and
// never read outside `data`. Encoders append the file's bytes to `out`.
struct Codec {
  ImageFormat format;
  const char* name;
  bool (*sniff)(std::span<const std::uint8_t> data);  // by content (magic bytes)
  DecodeResult (*decode)(std::span<const std::uint8_t> data);
  // nullptr for read-only formats.
  bool (*encode)(const PlaneView& image, const FormatParameters& params,
                 std::vector<std::uint8_t>& out, QString& error);
};

}  // namespace q24::imagefiles
