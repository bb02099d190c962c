#include "core/pages/undo/UndoPng.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>

namespace q24 {
namespace {

// Large IDAT chunks: fewer chunk headers and CRC restarts per snapshot.
constexpr std::size_t kChunkBytes = std::size_t(1) << 20;

struct JumpBuffer {
  std::jmp_buf jump;
};

void onError(png_structp png, png_const_charp) {
  std::longjmp(static_cast<JumpBuffer*>(png_get_error_ptr(png))->jump, 1);
}

void onWarning(png_structp, png_const_charp) {}

struct Sink {
  std::vector<std::uint8_t>* out;
  std::size_t limit;
};

void appendToSink(png_structp png, png_bytep bytes, png_size_t count) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  bool failed = count > sink->limit - std::min(sink->limit, sink->out->size());
  if (!failed) {
    try {
      sink->out->insert(sink->out->end(), bytes, bytes + count);
    } catch (const std::bad_alloc&) {
      failed = true;
    }
  }
  // Outside the handler: the jump must not leave a live exception behind.
  if (failed) png_error(png, "out of memory");
}

void flushNothing(png_structp) {}

struct Source {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos;
};

void readFromSource(png_structp png, png_bytep out, png_size_t count) {
  auto* in = static_cast<Source*>(png_get_io_ptr(png));
  if (count > in->size - in->pos) png_error(png, "truncated");
  std::memcpy(out, in->data + in->pos, count);
  in->pos += count;
}

// The setjmp frames hold no object with a destructor.
bool encodeRows(png_structp png, png_infop info, const PlaneView& plane, int level,
                JumpBuffer& err) {
  if (setjmp(err.jump)) return false;
  png_set_IHDR(png, info, png_uint_32(plane.width), png_uint_32(plane.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, level);
  png_set_compression_strategy(png, undoPngStrategy(level));
  png_set_filter(png, PNG_FILTER_TYPE_BASE, undoPngFilters(level));
  png_set_compression_buffer_size(png, kChunkBytes);
  png_write_info(png, info);
  for (int y = 0; y < plane.height; ++y) png_write_row(png, plane.row(y));
  png_write_end(png, info);
  return true;
}

bool decodeRows(png_structp png, png_infop info, const PlaneView& plane, JumpBuffer& err) {
  if (setjmp(err.jump)) return false;
  png_read_info(png, info);
  if (png_get_image_width(png, info) != png_uint_32(plane.width) ||
      png_get_image_height(png, info) != png_uint_32(plane.height) ||
      png_get_bit_depth(png, info) != 8 || png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB ||
      png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
    return false;
  for (int y = 0; y < plane.height; ++y) png_read_row(png, plane.row(y), nullptr);
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

int undoPngLevel(int bufferType) {
  return bufferType == 2 ? 4 : 1;
}

// Measured on 4000 x 3000 pictures: the "up" filter alone compresses photos at
// least as well as trying every filter, at a fraction of the cost, and decodes
// fastest. At level 1 run-length matching is faster still and keeps flat
// areas four times smaller; level 4 keeps zlib's full matching for the
// smaller streams it is chosen for.
int undoPngFilters(int) {
  return PNG_FILTER_UP;
}

int undoPngStrategy(int level) {
  return level <= 1 ? Z_RLE : Z_DEFAULT_STRATEGY;
}

bool writeUndoPng(const PlaneView& plane, int level, std::vector<std::uint8_t>& out,
                  std::size_t byteLimit) {
  if (!plane.valid() || plane.channels != 3) return false;
  out.clear();
  JumpBuffer err;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &err, onError, onWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  Sink sink{&out, byteLimit};
  bool ok = false;
  if (info) {
    png_set_write_fn(png, &sink, appendToSink, flushNothing);
    ok = encodeRows(png, info, plane, level, err);
  }
  png_destroy_write_struct(&png, info ? &info : nullptr);
  return ok;
}

bool readUndoPng(std::span<const std::uint8_t> stream, const PlaneView& plane) {
  if (!plane.valid() || plane.channels != 3 || stream.size() < 8 ||
      png_sig_cmp(stream.data(), 0, 8) != 0)
    return false;
  JumpBuffer err;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &err, onError, onWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  Source source{stream.data(), stream.size(), 0};
  bool ok = false;
  if (info) {
    png_set_read_fn(png, &source, readFromSource);
    ok = decodeRows(png, info, plane, err);
  }
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  return ok;
}

}  // namespace q24
