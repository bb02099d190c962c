#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

namespace q24 {

// The pixel of a 16.16 fixed-point coordinate: the one whose centre is
// nearest, halves going up (so the answer does not depend on the direction
// the line is walked).
constexpr int fixed16ToPixel(std::int32_t v) {
  return int((std::int64_t(v) + 0x8000) >> 16);
}
// Pixel -> 16.16; only |p| < 32768 is representable.
constexpr std::int32_t pixelToFixed16(int p) {
  return std::int32_t(std::uint32_t(p) << 16);
}

// Calls pen(x, y) once for every pixel of the line from (x0, y0) to (x1, y1),
// in order from start to end, both ends included; a line of one point visits
// one pixel. Consecutive pixels are 8-connected and each step moves one pixel
// along the longer axis. Where the ideal line passes exactly between two
// pixels the choice is made as if walking from the lexicographically smaller
// end, so a reversed line visits the same pixels in reverse order.
//
// No clipping: the pen sees every coordinate, in or out of any plane, and must
// clip (or test a contour) itself.
template <class Pen>
void walkLinePixels(int x0, int y0, int x1, int y1, Pen&& pen) {
  const std::int64_t dx = std::int64_t(x1) - x0;
  const std::int64_t dy = std::int64_t(y1) - y0;
  const std::int64_t adx = dx < 0 ? -dx : dx;
  const std::int64_t ady = dy < 0 ? -dy : dy;
  const int stepX = dx < 0 ? -1 : 1;
  const int stepY = dy < 0 ? -1 : 1;
  const bool xMajor = adx >= ady;
  const std::int64_t major = xMajor ? adx : ady;
  const std::int64_t minor = xMajor ? ady : adx;
  const bool tiesAdvance = x0 < x1 || (x0 == x1 && y0 < y1);

  int x = x0;
  int y = y0;
  // Twice (ideal minor offset - taken minor offset) times major.
  std::int64_t residual = 0;
  for (std::int64_t i = 0;; ++i) {
    pen(x, y);
    if (i == major) break;
    residual += 2 * minor;
    if (residual > major || (tiesAdvance && residual == major)) {
      residual -= 2 * major;
      if (xMajor)
        y += stepY;
      else
        x += stepX;
    }
    if (xMajor)
      x += stepX;
    else
      y += stepY;
  }
}

// The same for endpoints in 16.16 fixed point, each taken to its pixel.
template <class Pen>
void walkLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, Pen&& pen) {
  walkLinePixels(fixed16ToPixel(x0), fixed16ToPixel(y0), fixed16ToPixel(x1), fixed16ToPixel(y1),
                 pen);
}

class PenRef;

// A callable pen other than a PenRef itself.
template <class F>
concept ForeignPen =
    !std::is_same_v<std::remove_cvref_t<F>, PenRef> && std::is_invocable_v<F&, int, int>;

// A non-owning reference to any pen, for passing pens across non-template
// functions without allocating. The referenced callable must outlive it. Costs
// one indirect call per pixel; pass the callable itself to walkLine where the
// pen is known at compile time.
class PenRef {
 public:
  // Implicit, so that a pen can be passed where a PenRef is taken.
  template <ForeignPen F>
  PenRef(F&& pen) noexcept
      : object_(const_cast<void*>(static_cast<const void*>(std::addressof(pen)))),
        call_([](void* object, int x, int y) {
          (*static_cast<std::remove_reference_t<F>*>(object))(x, y);
        }) {}

  void operator()(int x, int y) const { call_(object_, x, y); }

 private:
  void* object_;
  void (*call_)(void*, int, int);
};

}  // namespace q24
