#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "kernels/planes/Plane.h"

namespace q24::testimages {

// A smooth picture with mild detail: gradients, soft rings and fine noise,
// the kind of content photographs have. Deterministic for a size and seed.
inline PlaneBuffer photo(int width, int height, std::uint32_t seed = 1) {
  PlaneBuffer image(width, height, 3);
  std::uint32_t state = seed * 2654435761u + 1;
  const int w = width > 1 ? width - 1 : 1;
  const int h = height > 1 ? height - 1 : 1;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* px = image.view().row(y);
    for (int x = 0; x < width; ++x, px += 3) {
      state = state * 1664525u + 1013904223u;
      const int noise = int(state >> 29);  // 0..7
      const int dx = x - width / 2, dy = y - height / 2;
      const int wave = ((dx * dx + dy * dy) / (1 + width / 8)) & 0x7F;
      const int ring = (wave < 64 ? wave : 127 - wave) / 2;  // 0..31, no jumps
      px[0] = std::uint8_t(x * 200 / w + noise);
      px[1] = std::uint8_t(y * 180 / h + ring);
      px[2] = std::uint8_t((x + y) * 150 / (w + h) + 40 + ring + noise);
    }
  }
  return image;
}

// At most `colors` distinct colours (for GIF and bilevel checks).
inline PlaneBuffer posterized(int width, int height, int colors) {
  PlaneBuffer image(width, height, 3);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* px = image.view().row(y);
    for (int x = 0; x < width; ++x, px += 3) {
      const int c = (x / 3 + y / 2 * 5) % colors;
      px[0] = std::uint8_t(c * 37);
      px[1] = std::uint8_t(255 - c * 11);
      px[2] = std::uint8_t(c * 73);
    }
  }
  return image;
}

// The largest difference of any byte between two pictures of one size, or
// 256 when the sizes differ.
inline int maxDifference(const PlaneView& a, const PlaneView& b) {
  if (a.width != b.width || a.height != b.height || a.channels != b.channels) return 256;
  int worst = 0;
  for (int y = 0; y < a.height; ++y)
    for (int i = 0; i < a.width * a.channels; ++i)
      worst = std::max(worst, std::abs(int(a.row(y)[i]) - int(b.row(y)[i])));
  return worst;
}

// The mean absolute difference per byte, times 100.
inline int meanDifference100(const PlaneView& a, const PlaneView& b) {
  std::int64_t sum = 0;
  for (int y = 0; y < a.height; ++y)
    for (int i = 0; i < a.width * a.channels; ++i)
      sum += std::abs(int(a.row(y)[i]) - int(b.row(y)[i]));
  return int(sum * 100 / (std::int64_t(a.width) * a.height * a.channels));
}

}  // namespace q24::testimages
