#include "kernels/wholeimage/Placement.h"

#include <algorithm>
#include <cstring>

namespace q24::wholeimage {

namespace {

bool compatible(const PlaneView& src, const PlaneView& dst) {
  return src.valid() && dst.valid() && src.channels == dst.channels;
}

}  // namespace

void placeImage(const PlaneView& src, const PlaneView& dst, int x, int y) {
  if (!compatible(src, dst)) return;
  // Columns and rows of dst covered, in 64 bits so extreme offsets cannot wrap.
  const long long left = std::max<long long>(0, x);
  const long long right = std::min<long long>(dst.width, (long long)x + src.width);
  const long long top = std::max<long long>(0, y);
  const long long bottom = std::min<long long>(dst.height, (long long)y + src.height);
  if (left >= right || top >= bottom) return;
  const std::size_t bytes = std::size_t(right - left) * std::size_t(dst.channels);
  const int srcX = int(left - x);
  for (long long row = top; row < bottom; ++row)
    std::memcpy(dst.pixel(int(left), int(row)), src.pixel(srcX, int(row - y)), bytes);
}

void tileImage(const PlaneView& src, const PlaneView& dst) {
  if (!compatible(src, dst)) return;
  const std::size_t tileBytes = std::size_t(src.width) * std::size_t(src.channels);
  const std::size_t rowBytes = std::size_t(dst.width) * std::size_t(dst.channels);
  const int bandRows = std::min(src.height, dst.height);
  // The first band of tiles: each source row once, then doubled along the row.
  for (int y = 0; y < bandRows; ++y) {
    std::uint8_t* out = dst.row(y);
    const std::size_t first = std::min(tileBytes, rowBytes);
    std::memcpy(out, src.row(y), first);
    for (std::size_t filled = first; filled < rowBytes;) {
      const std::size_t chunk = std::min(filled, rowBytes - filled);
      std::memcpy(out + filled, out, chunk);
      filled += chunk;
    }
  }
  // Every later row repeats the row one tile height above it.
  for (int y = bandRows; y < dst.height; ++y)
    std::memcpy(dst.row(y), dst.row(y - bandRows), rowBytes);
}

}  // namespace q24::wholeimage
