// PNG through libpng. Decoding writes straight into the plane rows in
// blue-green-red order; alpha is dropped, 16-bit samples are scaled to 8
// bits with rounding, palettes and grey levels are expanded.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "core/pages/imagefiles/LibraryCodecs.h"
#include "core/pages/imagefiles/PixelRows.h"

namespace q24::imagefiles {
namespace {

// This is shared by libpng's error callback and by the function that called setjmp. jump is the
// return point, and message is the text that decode and encode report. The preset text is what
// gets reported when the info struct cannot be created.
struct PngError {
  std::jmp_buf jump;
  char message[200] = "PNG error";
};

// This never returns: it copies the text, cut to fit 200 bytes, then jumps back to the setjmp in
// decodeInto or encodeInto, which returns false.
void onError(png_structp png, png_const_charp text) {
  auto* err = static_cast<PngError*>(png_get_error_ptr(png));
  std::snprintf(err->message, sizeof err->message, "PNG: %s", text ? text : "error");
  std::longjmp(err->jump, 1);
}

void onWarning(png_structp, png_const_charp) {}

struct MemoryInput {
  std::span<const std::uint8_t> data;
  std::size_t pos = 0;
};

// count is compared against what is left, so pos never passes the end. png_error jumps away, so a
// short input never reaches memcpy.
void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* in = static_cast<MemoryInput*>(png_get_io_ptr(png));
  if (count > in->data.size() - in->pos) png_error(png, "file is truncated");
  std::memcpy(out, in->data.data() + in->pos, count);
  in->pos += count;
}

// Appends to the caller's vector; encode trims it back on failure.
void writeToVector(png_structp png, png_bytep bytes, png_size_t count) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), bytes, bytes + count);
}

void flushNothing(png_structp) {}

bool sniff(std::span<const std::uint8_t> data) {
  return data.size() >= 8 && png_sig_cmp(data.data(), 0, 8) == 0;
}

// Kept out of decode() so that no local with a destructor lives between
// setjmp and longjmp.
bool decodeInto(png_structp png, png_infop info, MemoryInput& input,
                std::optional<PlaneBuffer>& image, std::vector<png_bytep>& rows,
                FormatParameters& params, PngError& err) {
  // Returns false when onError jumps back here; any libpng call below may end that way.
  if (setjmp(err.jump)) return false;
  png_set_read_fn(png, &input, readFromMemory);
  // libpng refuses wider or taller images while reading the header, before any memory is taken for
  // pixels.
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const int colorType = png_get_color_type(png, info);
  const int bitDepth = png_get_bit_depth(png, info);
  // This is read from the file before any transform, so 16-bit RGBA reports 64 and an 8-bit
  // palette reports 8.
  params.bitsPerPixel = bitDepth * png_get_channels(png, info);
  params.pngInterlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;

  // These transforms bring every colour type to 8-bit RGB. For example, 2-bit grey expands to 8
  // bits, then to three channels, and alpha is dropped.
  if (bitDepth == 16) png_set_scale_16(png);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  png_set_strip_alpha(png);
  // Interlaced rows are revisited by each pass, so the library swaps them;
  // plain rows are swapped here while they are still in the cache, which is
  // several times faster than the library's byte loop.
  if (params.pngInterlaced) png_set_bgr(png);
  // Lets png_read_image run every interlace pass over the same rows.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // Once png_read_update_info applies the transforms, each row must be exactly 3 bytes per pixel,
  // the layout of the plane rows it is read into.
  if (png_get_rowbytes(png, info) != png_size_t(width) * 3) png_error(png, "unexpected row layout");

  // image belongs to decode, so it is freed there after a jump too.
  image = allocateImage(int(width), int(height));
  if (!image) png_error(png, "image too large");
  const PlaneView view = image->view();
  if (params.pngInterlaced) {
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = view.row(int(y));
    // Every pass reads straight into the plane rows, which libpng already swaps to blue first.
    png_read_image(png, rows.data());
  } else {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_bytep row = view.row(int(y));
      png_read_row(png, row, nullptr);
      swapRedBlue(row, int(width));
    }
  }
  // Reads the chunks after the image data; an error there fails the whole decode.
  png_read_end(png, nullptr);
  return true;
}

// Runs decodeInto between creating and destroying the libpng structs. The structs are destroyed on
// success and failure alike, and only after that is the image moved out.
DecodeResult decode(std::span<const std::uint8_t> data) {
  if (!sniff(data)) return {std::nullopt, QStringLiteral("not a PNG file")};
  PngError err;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &err, onError, onWarning);
  if (!png) return {std::nullopt, QStringLiteral("PNG: out of memory")};
  png_infop info = png_create_info_struct(png);
  MemoryInput input{data, 0};
  std::optional<PlaneBuffer> image;
  std::vector<png_bytep> rows;
  FormatParameters params;
  // A missing info struct skips decoding and reports err's preset message.
  const bool ok = info && decodeInto(png, info, input, image, rows, params, err);
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  if (!ok) return {std::nullopt, QString::fromLatin1(err.message)};
  return {DecodedImage{std::move(*image), params, 0}, {}};
}

// Values are clamped first: anything below 0 means no filter, and 5 or above hands libpng all
// filters to choose from.
int filterFlags(int filter) {
  switch (std::clamp(filter, 0, 5)) {
    case 0:
      return PNG_FILTER_NONE;
    case 1:
      return PNG_FILTER_SUB;
    case 2:
      return PNG_FILTER_UP;
    case 3:
      return PNG_FILTER_AVG;
    case 4:
      return PNG_FILTER_PAETH;
    default:
      return PNG_ALL_FILTERS;
  }
}

bool encodeInto(png_structp png, png_infop info, const PlaneView& image,
                const FormatParameters& params, std::vector<png_bytep>& rows,
                std::vector<std::uint8_t>& swappedRow, PngError& err) {
  if (setjmp(err.jump)) return false;
  // Output is always 8-bit RGB; params.pngInterlaced picks Adam7 or no interlacing.
  png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8,
               PNG_COLOR_TYPE_RGB, params.pngInterlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Out-of-range levels are clamped, so 12 writes at level 9.
  png_set_compression_level(png, std::clamp(params.pngCompression, 0, 9));
  png_set_filter(png, PNG_FILTER_TYPE_BASE, filterFlags(params.pngFilter));
  png_write_info(png, info);
  if (params.pngInterlaced) {
    // For interlaced output libpng swaps blue and red as it writes, so the plane rows are passed
    // over unchanged.
    png_set_bgr(png);
    rows.resize(std::size_t(image.height));
    for (int y = 0; y < image.height; ++y) rows[std::size_t(y)] = image.row(y);
    png_write_image(png, rows.data());
  } else {
    // One row at a time, swapped into a buffer that stays in the cache.
    swappedRow.resize(std::size_t(image.width) * 3);
    for (int y = 0; y < image.height; ++y) {
      // The same swap used on reading turns the plane's blue-first pixels into the red-first order
      // PNG stores.
      rgbToBgr(image.row(y), swappedRow.data(), image.width);
      png_write_row(png, swappedRow.data());
    }
  }
  png_write_end(png, info);
  return true;
}

bool encode(const PlaneView& image, const FormatParameters& params, std::vector<std::uint8_t>& out,
            QString& error) {
  if (!image.valid() || image.channels != 3) {
    error = QStringLiteral("PNG: nothing to write");
    return false;
  }
  PngError err;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &err, onError, onWarning);
  if (!png) {
    error = QStringLiteral("PNG: out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows;
  std::vector<std::uint8_t> swappedRow;
  // Bytes already in out are kept; on failure everything appended after start is removed.
  const std::size_t start = out.size();
  bool ok = info != nullptr;
  if (ok) {
    png_set_write_fn(png, &out, writeToVector, flushNothing);
    ok = encodeInto(png, info, image, params, rows, swappedRow, err);
  }
  // info is passed only if it was created; png is destroyed on every path.
  png_destroy_write_struct(&png, info ? &info : nullptr);
  if (!ok) {
    out.resize(start);
    error = QString::fromLatin1(err.message);
  }
  return ok;
}

}  // namespace

const Codec& pngCodec() {
  static const Codec codec{ImageFormat::Png, "PNG", sniff, decode, encode};
  return codec;
}

}  // namespace q24::imagefiles
