/*
 * Clipped fills for DrawingContext. Rectangles are intersected with the bounds. Ellipses are cut
 * into one horizontal span per row using an exact integer half-width, and both kinds of fill end
 * in fillSpan, which writes one row segment of colour bytes. A view without memory leaves width
 * and height at 0, so every fill clips to nothing.
 */
#include "kernels/surface/DrawingContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace q24 {

namespace {

// Each factor below is under 2^32, so their squares stay under 2^64 and the products of two
// squares stay under 2^128.
__extension__ using Wide = unsigned __int128;

// Half the width of the ellipse row at vertical offset dy (|dy| <= ry): the
// largest dx with (2dx)^2 (2ry+1)^2 <= (2rx+1)^2 ((2ry+1)^2 - (2dy)^2), which
// is the inside test of the header scaled to integers. Exact for all int radii.
int ellipseHalfWidth(int rx, int ry, int dy) {
  const std::uint64_t a = 2 * std::uint64_t(rx) + 1;
  const std::uint64_t b = 2 * std::uint64_t(ry) + 1;
  // The magnitude is taken in 64 bits, so dy equal to INT_MIN cannot overflow.
  const std::uint64_t ady = std::uint64_t(dy < 0 ? -std::int64_t(dy) : dy);
  const Wide b2 = Wide(b) * b;
  // Because |dy| <= ry, 2|dy| < b, so this difference never wraps.
  const Wide room = Wide(a) * a * (b2 - Wide(2 * ady) * (2 * ady));
  const auto fits = [&](std::uint64_t dx) { return Wide(2 * dx) * (2 * dx) * b2 <= room; };

  // A floating-point first guess, then exact correction.
  const double t = double(2 * ady) / double(b);
  // Rounding can push 1 - t*t slightly below 0, and the max() guards the sqrt against that.
  const double guess = 0.5 * double(a) * std::sqrt(std::max(0.0, 1.0 - t * t));
  // The guess is clamped to rx, and the loops then settle on the exact largest fitting dx. For
  // example, with rx = ry = 2 and dy = 2, b2 = 25 and room = 225. dx = 1 gives 100, which fits,
  // and dx = 2 gives 400, which does not, so the half-width is 1.
  std::uint64_t dx =
      std::min<std::uint64_t>(std::uint64_t(std::max(0.0, guess)), std::uint64_t(rx));
  while (dx > 0 && !fits(dx)) --dx;
  while (dx < std::uint64_t(rx) && fits(dx + 1)) ++dx;
  return int(dx);
}

}  // namespace

// The channel check comes before the validity check, so a bad channel count throws even for a view
// without memory.
DrawingContext::DrawingContext(const PlaneView& view) : view_(view) {
  if (view.channels != 1 && view.channels != 3)
    throw std::invalid_argument("DrawingContext: planes have 1 or 3 channels");
  if (view.valid()) {
    width_ = view.width;
    height_ = view.height;
  }
}

void DrawingContext::fillSpan(int y, int xBegin, int xEnd) {
  // Callers pass a row and an xBegin < xEnd that are already clipped to the bounds. Nothing is
  // checked here.
  std::uint8_t* p = view_.storedRow(y) + std::ptrdiff_t(xBegin) * view_.channels;
  const std::size_t count = std::size_t(xEnd - xBegin);
  if (view_.channels == 1) {
    std::memset(p, std::uint8_t(color_), count);
    return;
  }
  // Three-channel pixels are written in the order blue, green, red.
  const std::uint8_t b = std::uint8_t(color_);
  const std::uint8_t g = std::uint8_t(color_ >> 8);
  const std::uint8_t r = std::uint8_t(color_ >> 16);
  for (std::size_t i = 0; i < count; ++i, p += 3) {
    p[0] = b;
    p[1] = g;
    p[2] = r;
  }
}

void DrawingContext::fillRect(const Rect& rect) {
  // For a context without memory the bounds are empty, so every rectangle clips away.
  const Rect clipped = rect.intersected(bounds());
  if (clipped.empty()) return;
  for (int y = clipped.top; y < clipped.bottom; ++y) fillSpan(y, clipped.left, clipped.right);
}

void DrawingContext::fillEllipse(int cx, int cy, int rx, int ry) {
  if (rx < 0 || ry < 0) return;
  // The 64-bit row limits keep cy - ry and cy + ry + 1 from overflowing for extreme centres or
  // radii.
  const std::int64_t firstRow = std::max<std::int64_t>(0, std::int64_t(cy) - ry);
  const std::int64_t endRow = std::min<std::int64_t>(height_, std::int64_t(cy) + ry + 1);
  for (std::int64_t y = firstRow; y < endRow; ++y) {
    // Here y lies within ry of cy, so the offset fits in an int.
    const int half = ellipseHalfWidth(rx, ry, int(y - cy));
    const std::int64_t left = std::max<std::int64_t>(0, std::int64_t(cx) - half);
    // The end is exclusive, hence the + 1. It is computed in 64 bits because cx + half + 1 can
    // pass INT_MAX.
    const std::int64_t right = std::min<std::int64_t>(width_, std::int64_t(cx) + half + 1);
    if (left < right) fillSpan(int(y), int(left), int(right));
  }
}

}  // namespace q24
