#pragma once

#include <cstdint>

#include "kernels/imaging/Image.h"

namespace q24::imaging {

// How a neighbourhood read outside the image is answered. Reads outside a
// region of interest but inside the image always see the real pixels; the
// border only answers for positions beyond the image's own edges.
enum class BorderKind : std::uint8_t {
  Constant,   // every channel reads `value`
  Replicate,  // the nearest edge pixel
  Wrap        // the image repeats: column x reads x mod width, row y reads y mod height
};

struct Border {
  BorderKind kind = BorderKind::Constant;
  std::uint8_t value = 0;

  static constexpr Border constant(std::uint8_t v = 0) { return {BorderKind::Constant, v}; }
  static constexpr Border replicate() { return {BorderKind::Replicate, 0}; }
  static constexpr Border wrap() { return {BorderKind::Wrap, 0}; }
  friend constexpr bool operator==(const Border&, const Border&) = default;
};

// The border rule for one coordinate: the index inside 0..size-1 that answers
// for `i`, or -1 when the constant answers.
constexpr int borderIndex(int i, int size, BorderKind kind) {
  if (i >= 0 && i < size) return i;
  switch (kind) {
    case BorderKind::Constant:
      return -1;
    case BorderKind::Replicate:
      return i < 0 ? 0 : size - 1;
    case BorderKind::Wrap: {
      const int m = i % size;
      return m < 0 ? m + size : m;
    }
  }
  return -1;
}
static_assert(borderIndex(-1, 5, BorderKind::Wrap) == 4);
static_assert(borderIndex(7, 5, BorderKind::Replicate) == 4);
static_assert(borderIndex(-1, 5, BorderKind::Constant) == -1);

// One channel (0-based, of the stored channels) of the 8-bit pixel at stored
// column x and row y, anywhere in the plane of positions, by the border rule.
inline std::uint8_t readWithBorder(const Image& image, int x, int y, int channel,
                                   const Border& border) {
  const int bx = borderIndex(x, image.width, border.kind);
  const int by = borderIndex(y, image.height, border.kind);
  if (bx < 0 || by < 0) return border.value;
  return image.row(by)[bx * image.channels + channel];
}

}  // namespace q24::imaging
