#pragma once

// Small planes for the whole-image tests: random and single-colour content,
// pixel access by image position, a count of distinct colours and a byte
// comparison that names the first difference.

#include <cstdint>
#include <cstring>
#include <unordered_set>

#include <gtest/gtest.h>

#include "kernels/numerics/Random.h"
#include "kernels/planes/Plane.h"

namespace q24::wholeimage::testing {

struct Bgr {
  std::uint8_t b = 0, g = 0, r = 0;
  bool operator==(const Bgr&) const = default;
};

inline PlaneBuffer randomPlane(int width, int height, std::uint64_t seed, int channels = 3) {
  PlaneBuffer plane(width, height, channels);
  RandomGenerator generator(seed);
  for (int y = 0; y < height; ++y)
    for (int i = 0; i < width * channels; ++i)
      plane.view().row(y)[i] = std::uint8_t(generator.random(256));
  return plane;
}

inline Bgr pixelAt(const PlaneView& view, int x, int y) {
  const std::uint8_t* p = view.pixel(x, y);
  return {p[0], p[1], p[2]};
}

inline void setPixel(const PlaneView& view, int x, int y, Bgr c) {
  std::uint8_t* p = view.pixel(x, y);
  p[0] = c.b;
  p[1] = c.g;
  p[2] = c.r;
}

inline std::size_t countColours(const PlaneView& view) {
  std::unordered_set<std::uint32_t> seen;
  for (int y = 0; y < view.height; ++y)
    for (int x = 0; x < view.width; ++x) {
      const Bgr c = pixelAt(view, x, y);
      seen.insert(c.b | (std::uint32_t(c.g) << 8) | (std::uint32_t(c.r) << 16));
    }
  return seen.size();
}

// Every pixel byte of two views of one shape (padding not compared).
inline ::testing::AssertionResult samePixels(const PlaneView& a, const PlaneView& b) {
  if (a.width != b.width || a.height != b.height || a.channels != b.channels)
    return ::testing::AssertionFailure() << "shapes differ";
  const int bytes = a.width * a.channels;
  for (int y = 0; y < a.height; ++y)
    for (int i = 0; i < bytes; ++i)
      if (a.row(y)[i] != b.row(y)[i])
        return ::testing::AssertionFailure() << "row " << y << " byte " << i << ": "
                                             << int(a.row(y)[i]) << " vs " << int(b.row(y)[i]);
  return ::testing::AssertionSuccess();
}

inline PlaneBuffer clonePlane(const PlaneView& view) {
  PlaneBuffer copy(view.width, view.height, view.channels);
  std::memcpy(copy.data(), view.data, view.byteSize());
  return copy;
}

}  // namespace q24::wholeimage::testing
