// TIFF through libtiff, read from and written to memory. 8-bit RGB pages are
// read row by row straight into the plane, 16-bit grey strips and tiles with
// rounding (the library's RGBA reader drops their low byte); every other kind
// (bilevel and fax, 8-bit grey, palette, CMYK, YCbCr, other tiles, 16-bit
// colour) through the library's RGBA reader.
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>

#include "core/pages/imagefiles/LibraryCodecs.h"
#include "core/pages/imagefiles/LibraryFrames.h"
#include "core/pages/imagefiles/PixelRows.h"

namespace q24::imagefiles {
namespace {

// No single allocation of the library may exceed this.
constexpr tmsize_t kMaxLibraryAlloc = tmsize_t(1) << 30;

// The file as libtiff sees it: a byte vector with a position.
struct MemoryFile {
  // Reading uses input; writing is chosen by a non-null output, which size() and bytes() prefer.
  std::span<const std::uint8_t> input;          // reading
  std::vector<std::uint8_t>* output = nullptr;  // writing
  std::size_t start = 0;                        // where the TIFF begins in output
  // seekProc may leave pos past the end. Reads there return 0, and a later write zero-fills the
  // gap.
  std::uint64_t pos = 0;
  // onError keeps only the first message, which failure() then reports.
  char message[256] = "";
  // The next write of exactly this many bytes is a row of stored pixels: it
  // is swapped to red-green-blue on its way in. 0 when none is expected.
  std::uint64_t swapNextRowOf = 0;

  // Sizes and bytes are taken relative to start, so bytes already in the output before the TIFF
  // stay unseen by the library.
  std::uint64_t size() const { return output ? output->size() - start : input.size(); }
  const std::uint8_t* bytes() const { return output ? output->data() + start : input.data(); }
};

// Copies the smaller of the request and what is left; a negative size, or a position at or past
// the end, gives 0.
tmsize_t readProc(thandle_t h, void* buf, tmsize_t size) {
  auto* f = static_cast<MemoryFile*>(h);
  if (size < 0 || f->pos >= f->size()) return 0;
  const std::uint64_t n = std::min<std::uint64_t>(std::uint64_t(size), f->size() - f->pos);
  std::memcpy(buf, f->bytes() + f->pos, n);
  f->pos += n;
  return tmsize_t(n);
}

// A write of exactly swapNextRowOf bytes is swapped into place. A write at the end is appended.
// Any other write overwrites, growing the vector when it reaches past the end.
tmsize_t writeProc(thandle_t h, void* buf, tmsize_t size) {
  auto* f = static_cast<MemoryFile*>(h);
  if (!f->output || size < 0) return 0;
  const auto* bytes = static_cast<const std::uint8_t*>(buf);
  const bool pixelRow = f->swapNextRowOf != 0 && std::uint64_t(size) == f->swapNextRowOf;
  if (pixelRow) {
    // Clearing this lets writeDirectory see that the row really came through this path.
    f->swapNextRowOf = 0;
    const std::uint64_t end = f->pos + std::uint64_t(size);
    if (end > f->size()) f->output->resize(f->start + end);
    rgbToBgr(bytes, f->output->data() + f->start + f->pos, int(size / 3));
  } else if (f->pos == f->size()) {
    f->output->insert(f->output->end(), bytes, bytes + size);  // the usual case: no zero fill
  } else {
    const std::uint64_t end = f->pos + std::uint64_t(size);
    // resize zero-fills any gap a seek left behind.
    if (end > f->size()) f->output->resize(f->start + end);
    std::memcpy(f->output->data() + f->start + f->pos, bytes, std::size_t(size));
  }
  f->pos += std::uint64_t(size);
  return size;
}

// With SEEK_SET the base is 0. Because toff_t is unsigned, a wrapped sum comes out below the base:
// pos 10 plus 2^64 − 5 gives 5, which is refused, as is any target past 2^40.
toff_t seekProc(thandle_t h, toff_t off, int whence) {
  auto* f = static_cast<MemoryFile*>(h);
  std::uint64_t base = 0;
  if (whence == SEEK_CUR) base = f->pos;
  if (whence == SEEK_END) base = f->size();
  const std::uint64_t target = base + off;
  if (target < base || target > (std::uint64_t(1) << 40)) return toff_t(-1);
  f->pos = target;
  return f->pos;
}

// The caller owns the MemoryFile, so there is nothing to release.
int closeProc(thandle_t) {
  return 0;
}
toff_t sizeProc(thandle_t h) {
  return static_cast<MemoryFile*>(h)->size();
}

// When reading, the input is handed over as a mapped view; when writing, 0 makes the library use
// the read procedure instead.
int mapProc(thandle_t h, void** base, toff_t* size) {
  auto* f = static_cast<MemoryFile*>(h);
  if (f->output) return 0;
  *base = const_cast<std::uint8_t*>(f->input.data());
  *size = f->input.size();
  return 1;
}
void unmapProc(thandle_t, void*, toff_t) {}

// Writes a "TIFF: module: " prefix followed by the formatted text. If the prefix alone does not
// fit, the text starts at offset 0 instead.
int onError(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
  auto* f = static_cast<MemoryFile*>(user);
  if (f->message[0] == '\0') {
    int n = std::snprintf(f->message, sizeof f->message, "TIFF: %s: ", module ? module : "");
    if (n < 0 || n >= int(sizeof f->message)) n = 0;
    std::vsnprintf(f->message + n, sizeof f->message - std::size_t(n), fmt, ap);
  }
  return 1;
}

int onWarning(TIFF*, void*, const char*, const char*, va_list) {
  return 1;
}

// The file's address is passed both as client data and to the handlers, so it must outlive the
// returned handle. The options cap any single allocation by the library at 1 GiB.
TIFF* openMemory(MemoryFile& file, const char* mode) {
  TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetMaxSingleMemAlloc(opts, kMaxLibraryAlloc);
  TIFFOpenOptionsSetErrorHandlerExtR(opts, onError, &file);
  TIFFOpenOptionsSetWarningHandlerExtR(opts, onWarning, &file);
  TIFF* tif = TIFFClientOpenExt("memory", mode, &file, readProc, writeProc, seekProc, closeProc,
                                sizeProc, mapProc, unmapProc, opts);
  TIFFOpenOptionsFree(opts);
  return tif;
}

// Prefers the library's first error message and uses the fallback only when none was recorded.
QString failure(const MemoryFile& file, const char* fallback) {
  return file.message[0] ? QString::fromLatin1(file.message) : QString::fromLatin1(fallback);
}

// Byte order "II" or "MM", then 42 for classic TIFF or 43 for BigTIFF, in that byte order.
bool sniff(std::span<const std::uint8_t> data) {
  if (data.size() < 4) return false;
  const bool little =
      data[0] == 'I' && data[1] == 'I' && (data[2] == 42 || data[2] == 43) && data[3] == 0;
  const bool big =
      data[0] == 'M' && data[1] == 'M' && data[2] == 0 && (data[3] == 42 || data[3] == 43);
  return little || big;
}

// Stored TIFF_Compression numbering to the library's tags, and back.
struct CompressionChoice {
  int tag;
  bool fax;  // written bilevel
  std::uint32_t group3Options;
};
// The array index is the value stored in params.tiffCompression. Index 2 is Group 3
// one-dimensional and 3 is two-dimensional; 6 and 7 both write JPEG.
constexpr CompressionChoice kCompressions[] = {
    {COMPRESSION_NONE, false, 0},     {COMPRESSION_CCITTRLE, true, 0},
    {COMPRESSION_CCITTFAX3, true, 0}, {COMPRESSION_CCITTFAX3, true, GROUP3OPT_2DENCODING},
    {COMPRESSION_CCITTFAX4, true, 0}, {COMPRESSION_LZW, false, 0},
    {COMPRESSION_JPEG, false, 0},     {COMPRESSION_JPEG, false, 0},
    {COMPRESSION_PACKBITS, false, 0}, {COMPRESSION_ADOBE_DEFLATE, false, 0},
};
constexpr int kCompressionCount = int(std::size(kCompressions));

// Old-style JPEG maps to 6, the legacy Deflate tag to 9, and Group 3 splits on its 2D option. An
// unknown tag gives 0.
int storedCompression(TIFF* tif) {
  std::uint16_t tag = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &tag);
  if (tag == COMPRESSION_OJPEG) return 6;
  if (tag == COMPRESSION_DEFLATE) return 9;
  if (tag == COMPRESSION_CCITTFAX3) {
    std::uint32_t options = 0;
    TIFFGetField(tif, TIFFTAG_GROUP3OPTIONS, &options);
    return (options & GROUP3OPT_2DENCODING) ? 3 : 2;
  }
  for (int i = 0; i < kCompressionCount; ++i)
    if (kCompressions[i].tag == tag && i != 6) return i;
  return 0;
}

// The current directory as a plane; nothing (and a message) on failure.
// Uncompressed 8-bit RGB strips are swapped straight from the file's bytes
// into the rows, one pass instead of a copy and a swap. False (nothing
// claimed) when a strip is missing or shorter than its rows; the caller then
// reads through the library, which reports the damage.
bool readUncompressedStrips(TIFF* tif, const MemoryFile& file, const PlaneView& view) {
  std::uint16_t compression = COMPRESSION_NONE, fillOrder = FILLORDER_MSB2LSB;
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
  TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &fillOrder);
  // Memory input only; the byte checks below read file.input.
  if (compression != COMPRESSION_NONE || fillOrder != FILLORDER_MSB2LSB || file.output)
    return false;
  std::uint32_t rowsPerStrip = 0;
  TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
  const std::uint32_t height = std::uint32_t(view.height);
  // A missing or oversized value, such as 2^32 − 1 for a single strip, becomes the image height.
  // For height 100 with 30 rows per strip there are 4 strips, the last holding 10 rows.
  rowsPerStrip = std::clamp<std::uint32_t>(rowsPerStrip, 1, height);
  const std::uint64_t rowBytes = std::uint64_t(view.width) * 3;
  const std::uint32_t strips = (height + rowsPerStrip - 1) / rowsPerStrip;
  if (TIFFNumberOfStrips(tif) < strips) return false;
  // Every strip is checked before any row is written, so a false return leaves the plane
  // untouched.
  for (std::uint32_t s = 0; s < strips; ++s) {
    const std::uint32_t rows = std::min(rowsPerStrip, height - s * rowsPerStrip);
    int failed = 0;
    const std::uint64_t offset = TIFFGetStrileOffsetWithErr(tif, s, &failed);
    const std::uint64_t count = TIFFGetStrileByteCountWithErr(tif, s, &failed);
    // Offset is compared first so that the subtraction after it cannot wrap.
    if (failed || count < rows * rowBytes || offset > file.input.size() ||
        file.input.size() - offset < rows * rowBytes)
      return false;
  }
  for (std::uint32_t s = 0; s < strips; ++s) {
    const std::uint8_t* from = file.input.data() + TIFFGetStrileOffset(tif, s);
    const std::uint32_t first = s * rowsPerStrip;
    const std::uint32_t rows = std::min(rowsPerStrip, height - first);
    for (std::uint32_t r = 0; r < rows; ++r, from += rowBytes)
      rgbToBgr(from, view.row(int(first + r)), view.width);
  }
  return true;
}

// One 16-bit grey sample into a plane pixel.
inline void putGrey16(std::uint8_t* out, std::uint16_t sample, bool minIsWhite) {
  // sample16To8 reduces the sample to 8 bits; for min-is-white the result is inverted.
  const std::uint8_t v = sample16To8(sample);
  out[0] = out[1] = out[2] = minIsWhite ? 255 - v : v;
}

// 16-bit grey strips, with or without alpha (dropped), rows as scanlines.
// `step` is the samples per pixel in a row: 1 when the planes are separate
// (only the grey plane is read).
bool readGrey16Rows(TIFF* tif, std::uint16_t step, bool minIsWhite, const MemoryFile& file,
                    const PlaneView& view, QString& error) {
  std::vector<std::uint16_t> row(std::size_t(view.width) * step);
  // The library's row size must equal the buffer exactly; for 100 pixels of grey plus alpha that
  // is 200 samples, or 400 bytes.
  if (TIFFScanlineSize(tif) != tmsize_t(row.size() * 2)) {
    error = QStringLiteral("TIFF: unexpected row layout");
    return false;
  }
  for (int y = 0; y < view.height; ++y) {
    if (TIFFReadScanline(tif, row.data(), std::uint32_t(y), 0) < 0) {
      error = failure(file, "TIFF: cannot read the image rows");
      return false;
    }
    std::uint8_t* out = view.row(y);
    for (int x = 0; x < view.width; ++x, out += 3)
      putGrey16(out, row[std::size_t(x) * step], minIsWhite);
  }
  return true;
}

// The same from tiles; tiles past the image's right and bottom edges are cut.
bool readGrey16Tiles(TIFF* tif, std::uint16_t step, bool minIsWhite, const MemoryFile& file,
                     const PlaneView& view, QString& error) {
  std::uint32_t tileWidth = 0, tileHeight = 0;
  TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth);
  TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileHeight);
  const tmsize_t tileBytes = TIFFTileSize(tif);
  // A tile must be whole 16-bit samples of `step` per pixel.
  if (tileWidth == 0 || tileHeight == 0 ||
      tileBytes != tmsize_t(tileWidth) * tileHeight * step * 2) {
    error = QStringLiteral("TIFF: unexpected tile layout");
    return false;
  }
  std::vector<std::uint16_t> tile(std::size_t(tileBytes / 2));
  for (std::uint32_t y0 = 0; y0 < std::uint32_t(view.height); y0 += tileHeight)
    for (std::uint32_t x0 = 0; x0 < std::uint32_t(view.width); x0 += tileWidth) {
      if (TIFFReadTile(tif, tile.data(), x0, y0, 0, 0) < 0) {
        error = failure(file, "TIFF: cannot read the image tiles");
        return false;
      }
      const std::uint32_t rows = std::min(tileHeight, std::uint32_t(view.height) - y0);
      const std::uint32_t columns = std::min(tileWidth, std::uint32_t(view.width) - x0);
      for (std::uint32_t j = 0; j < rows; ++j) {
        // Rows inside a tile are a full tileWidth apart, even in edge tiles whose columns are cut.
        const std::uint16_t* in = tile.data() + std::size_t(j) * tileWidth * step;
        std::uint8_t* out = view.row(int(y0 + j)) + std::size_t(x0) * 3;
        for (std::uint32_t i = 0; i < columns; ++i, out += 3)
          putGrey16(out, in[std::size_t(i) * step], minIsWhite);
      }
    }
  return true;
}

// Refuses sizes that sizeAllowed rejects, reads the layout tags, allocates and then picks a path:
// 16-bit grey, plain 8-bit RGB (direct strips, else scanlines), or otherwise the library's RGBA
// reader.
std::optional<DecodedImage> readDirectory(TIFF* tif, MemoryFile& file, QString& error) {
  std::uint32_t width = 0, height = 0;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
  if (!sizeAllowed(width, height)) {
    error = QStringLiteral("TIFF: image size %1 x %2 refused").arg(width).arg(height);
    return std::nullopt;
  }
  std::uint16_t bits = 1, samples = 1, photometric = 0, planar = PLANARCONFIG_CONTIG;
  std::uint16_t sampleFormat = SAMPLEFORMAT_UINT;
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &sampleFormat);
  // Photometric is read without a default; when it is absent, both fast paths are off and the RGBA
  // reader decides.
  const bool hasPhotometric = TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric) != 0;

  DecodedImage out;
  out.params.tiffCompression = storedCompression(tif);
  // For example, 8 bits x 3 samples gives 24.
  out.params.bitsPerPixel = bits * samples;
  out.delayMs = kDefaultFrameDelayMs;
  std::optional<PlaneBuffer> image = allocateImage(int(width), int(height));
  if (!image) {
    error = QStringLiteral("TIFF: out of memory");
    return std::nullopt;
  }
  const PlaneView view = image->view();

  const bool plainRgb = hasPhotometric && photometric == PHOTOMETRIC_RGB && bits == 8 &&
                        samples == 3 && planar == PLANARCONFIG_CONTIG &&
                        sampleFormat == SAMPLEFORMAT_UINT && !TIFFIsTiled(tif) &&
                        TIFFScanlineSize(tif) == tmsize_t(width) * 3;
  const bool grey16 =
      hasPhotometric &&
      (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE) &&
      bits == 16 && (samples == 1 || samples == 2) && sampleFormat == SAMPLEFORMAT_UINT;
  if (grey16) {
    // With separate planes only the grey plane is scanned, so consecutive samples are consecutive
    // pixels.
    const std::uint16_t step = planar == PLANARCONFIG_CONTIG ? samples : 1;
    const bool minIsWhite = photometric == PHOTOMETRIC_MINISWHITE;
    if (!(TIFFIsTiled(tif) ? readGrey16Tiles(tif, step, minIsWhite, file, view, error)
                           : readGrey16Rows(tif, step, minIsWhite, file, view, error)))
      return std::nullopt;
  } else if (plainRgb) {
    if (readUncompressedStrips(tif, file, view)) {
      out.image = std::move(*image);
      return out;
    }
    for (std::uint32_t y = 0; y < height; ++y) {
      std::uint8_t* row = view.row(int(y));
      if (TIFFReadScanline(tif, row, y, 0) < 0) {
        error = failure(file, "TIFF: cannot read the image rows");
        return std::nullopt;
      }
      // Scanlines arrive red first and are swapped in place to the plane's order.
      swapRedBlue(row, int(width));
    }
  } else {
    char why[1024] = "";
    if (!TIFFRGBAImageOK(tif, why)) {
      error = QStringLiteral("TIFF: %1").arg(QString::fromLatin1(why));
      return std::nullopt;
    }
    // Read in bands of rows so that the library's buffer stays small.
    TIFFRGBAImage reader;
    if (!TIFFRGBAImageBegin(&reader, tif, 0, why)) {
      error = QStringLiteral("TIFF: %1").arg(QString::fromLatin1(why));
      return std::nullopt;
    }
    // Top-left orientation makes the library deliver rows top first, matching view.row.
    reader.req_orientation = ORIENTATION_TOPLEFT;
    // Bands cover about 4M pixels. Width 1000 gives 4194304 / 1000 + 1 = 4195 rows, so a raster of
    // about 16.8 MB.
    const std::uint32_t band =
        std::max<std::uint32_t>(1, std::min<std::uint32_t>(height, (1u << 22) / width + 1));
    std::vector<std::uint32_t> raster;
    bool ok = true;
    try {
      // A failed allocation is turned into the ordinary failure below.
      raster.resize(std::size_t(width) * band);
    } catch (const std::bad_alloc&) {
      ok = false;
    }
    for (std::uint32_t y0 = 0; ok && y0 < height; y0 += band) {
      const std::uint32_t rows = std::min(band, height - y0);
      // row_offset moves the reader to the band's first row.
      reader.row_offset = int(y0);
      reader.col_offset = 0;
      if (!TIFFRGBAImageGet(&reader, raster.data(), width, rows)) {
        ok = false;
        break;
      }
      for (std::uint32_t r = 0; r < rows; ++r)
        rgbaToBgr(reinterpret_cast<const std::uint8_t*>(raster.data() + std::size_t(r) * width),
                  view.row(int(y0 + r)), int(width));
    }
    // End is called on every path after Begin succeeded, before any return.
    TIFFRGBAImageEnd(&reader);
    if (!ok) {
      error = failure(file, "TIFF: cannot read the image");
      return std::nullopt;
    }
  }
  out.image = std::move(*image);
  return out;
}

// Raw fax files (.fax .g3n .g3f) are bare Group 3 code without a TIFF
// header: rows of 1728 pixels, each starting with an EOL code (eleven or
// more zero bits, then a one).
constexpr std::uint32_t kFaxWidth = 1728;

// A one bit preceded by at least 11 zeros counts as one EOL. Zero runs carry across byte
// boundaries, and lsbFirst picks the bit order within each byte.
int countEols(std::span<const std::uint8_t> data, bool lsbFirst) {
  int zeros = 0;
  int eols = 0;
  for (const std::uint8_t byte : data) {
    for (int i = 0; i < 8; ++i) {
      const int bit = lsbFirst ? (byte >> i) & 1 : (byte >> (7 - i)) & 1;
      if (!bit) {
        ++zeros;
        continue;
      }
      if (zeros >= 11) ++eols;
      zeros = 0;
    }
  }
  return eols;
}

// At least 8 bytes are required, and an EOL must appear within them in either bit order.
bool looksLikeRawFax(std::span<const std::uint8_t> data) {
  if (data.size() < 8) return false;
  // An EOL within the first bytes (fill bits may come first).
  const std::span<const std::uint8_t> head = data.first(std::min<std::size_t>(data.size(), 8));
  return countEols(head, false) > 0 || countEols(head, true) > 0;
}

// These write little-endian values, matching the "II" header that wrapRawFax writes.
void put16(std::vector<std::uint8_t>& v, std::uint16_t x) {
  v.push_back(std::uint8_t(x));
  v.push_back(std::uint8_t(x >> 8));
}
void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  put16(v, std::uint16_t(x));
  put16(v, std::uint16_t(x >> 16));
}

// A little-endian TIFF around the fax code: one strip of `rows` rows.
std::vector<std::uint8_t> wrapRawFax(std::span<const std::uint8_t> code, std::uint32_t rows,
                                     bool lsbFirst) {
  struct Entry {
    std::uint16_t tag, type;
    std::uint32_t value;
  };
  // The code starts right after the 8-byte header.
  const std::uint32_t dataOffset = 8;
  // Tags are in ascending order as TIFF directories require; type 3 is SHORT and 4 is LONG.
  const Entry entries[] = {
      {TIFFTAG_IMAGEWIDTH, 4, kFaxWidth},
      {TIFFTAG_IMAGELENGTH, 4, rows},
      {TIFFTAG_BITSPERSAMPLE, 3, 1},
      {TIFFTAG_COMPRESSION, 3, COMPRESSION_CCITTFAX3},
      {TIFFTAG_PHOTOMETRIC, 3, PHOTOMETRIC_MINISWHITE},
      {TIFFTAG_FILLORDER, 3, std::uint32_t(lsbFirst ? FILLORDER_LSB2MSB : FILLORDER_MSB2LSB)},
      {TIFFTAG_STRIPOFFSETS, 4, dataOffset},
      {TIFFTAG_SAMPLESPERPIXEL, 3, 1},
      {TIFFTAG_ROWSPERSTRIP, 4, rows},
      {TIFFTAG_STRIPBYTECOUNTS, 4, std::uint32_t(code.size())},
      {TIFFTAG_GROUP3OPTIONS, 4, 0},
  };
  std::vector<std::uint8_t> out = {'I', 'I', 42, 0};
  // The directory begins on an even offset: 101 bytes of code give 8 + 102 = 110.
  const std::uint32_t ifd = dataOffset + std::uint32_t(code.size() + (code.size() & 1));
  put32(out, ifd);
  out.insert(out.end(), code.begin(), code.end());
  if (code.size() & 1) out.push_back(0);
  put16(out, std::uint16_t(std::size(entries)));
  for (const Entry& e : entries) {
    put16(out, e.tag);
    put16(out, e.type);
    // Each entry holds a single value.
    put32(out, 1);
    if (e.type == 3) {
      // A SHORT sits in the first two bytes of the four-byte value field, padded with zeros.
      put16(out, std::uint16_t(e.value));
      put16(out, 0);
    } else {
      put32(out, e.value);
    }
  }
  // A next-directory offset of 0 ends the chain.
  put32(out, 0);
  return out;
}

// Decodes the rows that decode; a fax page ends where its code does.
std::optional<DecodedImage> decodeRawFax(std::span<const std::uint8_t> data, bool lsbFirst) {
  // The EOL count stands in for the row count. Rows are read until one fails, the error handler
  // records a message, or the count is reached; rows decoded up to that point are kept.
  const int eols = countEols(data, lsbFirst);
  if (eols <= 0 || data.size() > (std::size_t(1) << 30) || !sizeAllowed(kFaxWidth, eols))
    return std::nullopt;
  const std::vector<std::uint8_t> wrapped = wrapRawFax(data, std::uint32_t(eols), lsbFirst);
  MemoryFile file{wrapped};
  TIFF* tif = openMemory(file, "r");
  if (!tif) return std::nullopt;
  std::vector<std::uint8_t> bits;
  std::vector<std::uint8_t> row(kFaxWidth / 8);
  int rows = 0;
  while (rows < eols && TIFFReadScanline(tif, row.data(), std::uint32_t(rows), 0) >= 0 &&
         file.message[0] == '\0') {
    bits.insert(bits.end(), row.begin(), row.end());
    ++rows;
  }
  TIFFClose(tif);
  std::optional<PlaneBuffer> image = rows > 0 ? allocateImage(kFaxWidth, rows) : std::nullopt;
  if (!image) return std::nullopt;
  for (int y = 0; y < rows; ++y) {
    std::uint8_t* px = image->view().row(y);
    const std::uint8_t* b = &bits[std::size_t(y) * row.size()];
    for (std::uint32_t x = 0; x < kFaxWidth; ++x, px += 3)
      px[0] = px[1] = px[2] = (b[x >> 3] & (0x80 >> (x & 7))) ? 0 : 255;  // 1 is black
  }
  DecodedImage out;
  out.image = std::move(*image);
  // Stored as index 2 in kCompressions, Group 3 one-dimensional.
  out.params.tiffCompression = 2;
  out.params.bitsPerPixel = 1;
  return out;
}

DecodeResult decode(std::span<const std::uint8_t> data) {
  // Input without a TIFF header but with an early EOL is tried as raw fax in both bit orders.
  if (!sniff(data) && looksLikeRawFax(data)) {
    std::optional<DecodedImage> msb = decodeRawFax(data, false);
    std::optional<DecodedImage> lsb = decodeRawFax(data, true);
    // The order with more rows wins; on a tie, most-significant-bit first is kept.
    if (lsb && (!msb || lsb->image.height() > msb->image.height())) msb = std::move(lsb);
    if (msb) return {std::move(msb), {}};
    return {std::nullopt, QStringLiteral("fax: no readable rows")};
  }
  if (!sniff(data)) return {std::nullopt, QStringLiteral("not a TIFF file")};
  MemoryFile file{data};
  TIFF* tif = openMemory(file, "r");
  if (!tif) return {std::nullopt, failure(file, "TIFF: cannot open")};
  QString error;
  // Only the first directory is decoded, but frameCount reports every directory.
  std::optional<DecodedImage> picture = readDirectory(tif, file, error);
  if (picture) picture->params.frameCount = std::max<int>(1, TIFFNumberOfDirectories(tif));
  TIFFClose(tif);
  return {std::move(picture), error};
}

// Bilevel rows for the fax coders: 0 white, 1 black, luminance threshold 128.
void packBilevel(const std::uint8_t* bgr, std::uint8_t* bits, int width) {
  // Clears the row and then sets bits for dark pixels, using luma weights of 299, 587 and 114 per
  // thousand. Pure red gives 255 x 299 / 1000 = 76, which becomes black; pure green gives 149,
  // which stays white.
  std::memset(bits, 0, std::size_t(width + 7) / 8);
  for (int x = 0; x < width; ++x, bgr += 3) {
    const int luma = (bgr[2] * 299 + bgr[1] * 587 + bgr[0] * 114) / 1000;
    if (luma < 128) bits[x >> 3] |= std::uint8_t(0x80 >> (x & 7));
  }
}

// Sets the page tags for the chosen compression, then writes the rows and finishes the directory.
// Uncompressed single-row strips go straight from the plane; otherwise each strip is packed to
// bits or swapped into a buffer, then written raw when uncompressed and encoded otherwise.
bool writeDirectory(TIFF* tif, const FrameRef& frame, const FormatParameters& params, int page,
                    int pages) {
  const PlaneView& image = frame.image;
  const CompressionChoice& choice =
      kCompressions[std::clamp(params.tiffCompression, 0, kCompressionCount - 1)];
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, std::uint32_t(image.width));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, std::uint32_t(image.height));
  TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, choice.tag);
  if (pages > 1) {
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    // Pages are numbered from 0 alongside the total count.
    TIFFSetField(tif, TIFFTAG_PAGENUMBER, std::uint16_t(page), std::uint16_t(pages));
  }
  if (choice.fax) {
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    if (choice.tag == COMPRESSION_CCITTFAX3)
      TIFFSetField(tif, TIFFTAG_GROUP3OPTIONS, choice.group3Options);
  } else {
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    if (choice.tag == COMPRESSION_JPEG)
      TIFFSetField(tif, TIFFTAG_JPEGQUALITY, std::clamp(params.jpegQuality, 1, 100));
  }
  const std::uint32_t stripRows =
      TIFFDefaultStripSize(tif, choice.tag == COMPRESSION_JPEG ? 16 : 0);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, stripRows);
  const std::size_t rowBytes =
      choice.fax ? std::size_t(image.width + 7) / 8 : std::size_t(image.width) * 3;
  if (choice.tag == COMPRESSION_NONE && stripRows == 1) {
    // A strip per row, uncompressed: each stored row goes to the file as it
    // is and is swapped while it is copied in, one pass over the pixels.
    auto* file = static_cast<MemoryFile*>(TIFFClientdata(tif));
    for (int y = 0; y < image.height; ++y) {
      // The flag is armed before each row. If writeProc does not clear it, the row did not go
      // through the swapping path and the page fails.
      file->swapNextRowOf = rowBytes;
      const tmsize_t written =
          TIFFWriteRawStrip(tif, std::uint32_t(y), image.row(y), tmsize_t(rowBytes));
      const bool swapped = file->swapNextRowOf == 0;
      file->swapNextRowOf = 0;
      if (written < 0 || !swapped) return false;
    }
    return TIFFWriteDirectory(tif) != 0;
  }
  // One buffer is reused for every strip; the last strip may use fewer rows.
  std::vector<std::uint8_t> strip(rowBytes * stripRows);
  for (std::uint32_t y0 = 0, index = 0; y0 < std::uint32_t(image.height);
       y0 += stripRows, ++index) {
    const std::uint32_t rows = std::min<std::uint32_t>(stripRows, std::uint32_t(image.height) - y0);
    for (std::uint32_t r = 0; r < rows; ++r) {
      std::uint8_t* out = &strip[r * rowBytes];
      if (choice.fax)
        packBilevel(image.row(int(y0 + r)), out, image.width);
      else
        rgbToBgr(image.row(int(y0 + r)), out, image.width);  // the same swap
    }
    // Without compression the swapped strip is the file's strip: written as
    // it is, it skips the library's copy into its own buffer.
    const tmsize_t bytes = tmsize_t(rows * rowBytes);
    const tmsize_t written = choice.tag == COMPRESSION_NONE
                                 ? TIFFWriteRawStrip(tif, index, strip.data(), bytes)
                                 : TIFFWriteEncodedStrip(tif, index, strip.data(), bytes);
    if (written < 0) return false;
  }
  return TIFFWriteDirectory(tif) != 0;
}

bool writePages(std::span<const FrameRef> frames, const FormatParameters& params,
                std::vector<std::uint8_t>& out, QString& error) {
  for (const FrameRef& f : frames) {
    // Only valid three-channel planes are accepted, and an empty list is refused below.
    if (!f.image.valid() || f.image.channels != 3) {
      error = QStringLiteral("TIFF: nothing to write");
      return false;
    }
  }
  if (frames.empty()) {
    error = QStringLiteral("TIFF: nothing to write");
    return false;
  }
  MemoryFile file;
  file.output = &out;
  // The TIFF is appended after any bytes already in out, and start records where it begins.
  file.start = out.size();
  TIFF* tif = openMemory(file, "w");
  if (!tif) {
    error = failure(file, "TIFF: cannot start the file");
    return false;
  }
  bool ok = true;
  for (std::size_t i = 0; ok && i < frames.size(); ++i)
    ok = writeDirectory(tif, frames[i], params, int(i), int(frames.size()));
  // The handle is closed whether or not the pages succeeded.
  TIFFClose(tif);
  if (!ok) {
    // Failure cuts out back to its length before the TIFF, removing partial output.
    out.resize(file.start);
    error = failure(file, "TIFF: write failed");
  }
  return ok;
}

bool encode(const PlaneView& image, const FormatParameters& params, std::vector<std::uint8_t>& out,
            QString& error) {
  // A single frame is written as page 0 of 1, so no page tags are set.
  const FrameRef frame{image, 0};
  return writePages({&frame, 1}, params, out, error);
}

}  // namespace

const Codec& tiffCodec() {
  static const Codec codec{ImageFormat::Tiff, "TIFF", sniff, decode, encode};
  return codec;
}

// Directory after directory as readTiffPages goes, reading tags only.
std::optional<std::vector<FrameInfo>> tiffPageInfos(std::span<const std::uint8_t> data) {
  // Reads only each directory's width and height, clamped to int, without reading pixels. The walk
  // stops when TIFFReadDirectory reports no further directory.
  if (!sniff(data)) return std::nullopt;
  MemoryFile file{data};
  TIFF* tif = openMemory(file, "r");
  if (!tif) return std::nullopt;
  constexpr std::uint32_t kIntMax = std::numeric_limits<int>::max();
  std::vector<FrameInfo> pages;
  do {
    std::uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    pages.push_back(
        {int(std::min(width, kIntMax)), int(std::min(height, kIntMax)), kDefaultFrameDelayMs});
  } while (TIFFReadDirectory(tif));
  TIFFClose(tif);
  return pages;
}

std::optional<int> tiffPageCount(std::span<const std::uint8_t> data) {
  const std::optional<std::vector<FrameInfo>> pages = tiffPageInfos(data);
  // Nothing is returned when the data is not a TIFF or cannot be opened.
  return pages ? std::optional<int>(int(pages->size())) : std::nullopt;
}

FramesResult readTiffPages(std::span<const std::uint8_t> data) {
  FramesResult result;
  if (!sniff(data)) {
    result.error = QStringLiteral("not a TIFF file");
    return result;
  }
  MemoryFile file{data};
  TIFF* tif = openMemory(file, "r");
  if (!tif) {
    result.error = failure(file, "TIFF: cannot open");
    return result;
  }
  std::int64_t bytes = 0;
  do {
    std::uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    // The running total of plane bytes across pages is kept in 64 bits and checked against
    // kMaxFrameBytes before each page is decoded.
    bytes += std::int64_t(width) * height * 3;
    if (bytes > kMaxFrameBytes) {
      result.error = QStringLiteral("TIFF: the pages exceed the frame budget");
      break;
    }
    std::optional<DecodedImage> page = readDirectory(tif, file, result.error);
    if (!page) break;
    result.frames.push_back(std::move(*page));
  } while (TIFFReadDirectory(tif));
  TIFFClose(tif);
  // Any error, whether from the budget or a page, discards every frame, so the result is all pages
  // or none.
  if (!result.error.isEmpty()) result.frames.clear();
  // Each frame reports the total number of pages read.
  for (DecodedImage& f : result.frames) f.params.frameCount = int(result.frames.size());
  return result;
}

bool writeTiffPages(std::span<const FrameRef> frames, const FormatParameters& params,
                    std::vector<std::uint8_t>& out, QString& error) {
  return writePages(frames, params, out, error);
}

}  // namespace q24::imagefiles
