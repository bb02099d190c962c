/*
 * Allocates and fills bottom-up pixel planes whose rows are padded to four bytes, and copies
 * pixels between planes or views of equal width, height and channel count. Buffers are copied as
 * one block, padding included. Views are copied row by row, so a window into a wider plane leaves
 * its surroundings alone.
 */
#include "kernels/planes/Plane.h"

#include <climits>
#include <cstring>
#include <new>
#include <stdexcept>

namespace q24 {

namespace {

// Writes `count` copies of the `unit`-byte pattern at `dst`, doubling the
// filled prefix with memcpy so a 3-byte pattern costs a handful of calls.
void repeatPattern(std::uint8_t* dst, const std::uint8_t* unit, std::size_t unitBytes,
                   std::size_t count) {
  const std::size_t total = unitBytes * count;
  if (total == 0) return;
  std::memcpy(dst, unit, unitBytes);
  std::size_t filled = unitBytes;
  // Each copy duplicates bytes already written and never overlaps its source. Example: 5 pixels of
  // 3 bytes fill 3, 6, 12, then 15 bytes.
  while (filled < total) {
    const std::size_t chunk = std::min(filled, total - filled);
    std::memcpy(dst + filled, dst, chunk);
    filled += chunk;
  }
}

bool sameShape(const PlaneView& a, const PlaneView& b) {
  return a.width == b.width && a.height == b.height && a.channels == b.channels;
}

}  // namespace

PlaneBuffer::PlaneBuffer(int width, int height, int channels) {
  if (width < 0 || height < 0 || (channels != 1 && channels != 3))
    throw std::invalid_argument("PlaneBuffer: bad size or channel count");
  // Keeps width * channels plus up to 3 padding bytes within int.
  if (width > (INT_MAX - 3) / channels) throw std::bad_alloc();
  const int rowBytes = width * channels;
  view_.width = width;
  view_.height = height;
  view_.channels = channels;
  view_.stride = rowBytes + rowPadding(rowBytes);
  // Zero sizes keep the shape and stride but get no memory, so empty() is true and the view is not
  // valid.
  if (width == 0 || height == 0) return;
  bytes_ = std::make_unique<std::uint8_t[]>(view_.byteSize());  // value-initialised: zeros
  view_.data = bytes_.get();
}

void PlaneBuffer::fill(std::uint8_t b, std::uint8_t g, std::uint8_t r) {
  if (empty()) return;
  if (view_.channels == 1) {
    fill(b);
    return;
  }
  const std::uint8_t pixel[3] = {b, g, r};
  std::uint8_t* first = view_.storedRow(0);
  // Only the first row is built from the pattern; the other rows copy it, and padding bytes are
  // left as they were.
  repeatPattern(first, pixel, 3, std::size_t(view_.width));
  const std::size_t rowBytes = std::size_t(view_.width) * 3;
  for (int y = 1; y < view_.height; ++y) std::memcpy(view_.storedRow(y), first, rowBytes);
}

void PlaneBuffer::fill(std::uint8_t value) {
  if (empty()) return;
  const std::size_t rowBytes = std::size_t(view_.width) * std::size_t(view_.channels);
  for (int y = 0; y < view_.height; ++y) std::memset(view_.storedRow(y), value, rowBytes);
}

void PlaneBuffer::copyFrom(const PlaneBuffer& other) {
  if (!sameShape(view_, other.view_))
    throw std::invalid_argument("PlaneBuffer::copyFrom: planes differ in size or kind");
  // The shape check comes first, so a mismatch throws even for empty planes. Equal shapes give
  // equal strides, so one memcpy of byteSize covers both planes.
  if (this == &other || empty()) return;
  std::memcpy(view_.data, other.view_.data, view_.byteSize());
}

void copyPlane(const PlaneView& from, const PlaneView& to) {
  if (!sameShape(from, to)) throw std::invalid_argument("copyPlane: planes differ in size or kind");
  if (from.width == 0 || from.height == 0) return;
  if (!from.data || !to.data) throw std::invalid_argument("copyPlane: view without memory");
  // Same memory at the same stride means nothing to move. The memmove below also allows other
  // overlaps.
  if (from.data == to.data && from.stride == to.stride) return;
  // Row by row: a view may be a window into a wider plane, so the bytes past
  // its width are not necessarily its own.
  const std::size_t rowBytes = std::size_t(from.width) * std::size_t(from.channels);
  for (int y = 0; y < from.height; ++y) std::memmove(to.storedRow(y), from.storedRow(y), rowBytes);
}

}  // namespace q24
