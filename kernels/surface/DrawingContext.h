#pragma once

#include <cstdint>

#include "kernels/planes/Plane.h"
#include "kernels/planes/Rect.h"
#include "kernels/surface/LineWalker.h"

namespace q24 {

// Draws single pixels, lines, filled ellipses and rectangles in one colour
// into a 1- or 3-channel plane. Rows are addressed in storage order: context
// row y is the plane's stored row y, so image row y is context row
// height - 1 - y. Every operation clips to the plane; nothing allocates.
class DrawingContext {
 public:
  DrawingContext() = default;
  // Throws std::invalid_argument for a view of other than 1 or 3 channels. A
  // view without memory gives a context that draws nothing.
  explicit DrawingContext(const PlaneView& view);

  const PlaneView& view() const { return view_; }
  int width() const { return width_; }
  int height() const { return height_; }
  Rect bounds() const { return {0, 0, width_, height_}; }

  // 8-bit planes write the index byte.
  void setColorIndex(std::uint8_t index) { color_ = index; }
  // 0x00RRGGBB (red at bit 16, green at 8, blue at 0); 24-bit planes write the
  // bytes blue, green, red. An 8-bit plane writes the low (blue) byte.
  void setColorRgb(std::uint32_t rgb) { color_ = rgb & 0xFFFFFFu; }
  std::uint32_t color() const { return color_; }

  bool contains(int x, int y) const {
    return unsigned(x) < unsigned(width_) && unsigned(y) < unsigned(height_);
  }
  void putPixel(int x, int y) {
    if (contains(x, y)) putPixelUnclipped(x, y);
  }
  // For callers that have clipped already.
  void putPixelUnclipped(int x, int y) {
    std::uint8_t* p = view_.storedRow(y) + std::ptrdiff_t(x) * view_.channels;
    p[0] = std::uint8_t(color_);
    if (view_.channels == 3) {
      p[1] = std::uint8_t(color_ >> 8);
      p[2] = std::uint8_t(color_ >> 16);
    }
  }

  // The line of walkLine() (16.16 endpoints) in the current colour, clipped.
  void drawLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    walkLine(x0, y0, x1, y1, [this](int x, int y) { putPixel(x, y); });
  }

  // The pixels (x, y) with ((x - cx) / (rx + 1/2))^2 + ((y - cy) / (ry + 1/2))^2 <= 1:
  // symmetric about the centre row and column, one pixel for radii 0, a
  // column or row of pixels when one radius is 0. Negative radii draw nothing.
  void fillEllipse(int cx, int cy, int rx, int ry);
  // Rect ends are exclusive; its y values are context (stored) rows.
  void fillRect(const Rect& rect);

 private:
  void fillSpan(int y, int xBegin, int xEnd);

  PlaneView view_;
  int width_ = 0;
  int height_ = 0;
  std::uint32_t color_ = 0;
};

}  // namespace q24
