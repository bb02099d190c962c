#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "kernels/actions/NoiseOptions.h"
#include "kernels/numerics/Random.h"
#include "kernels/paint/Limits.h"
#include "kernels/planes/Plane.h"

// Procedural textures from a tileable random kernel.
namespace q24 {

inline constexpr int kNoiseKernelMin = 3;
inline constexpr int kNoiseKernelMax = 200;
inline constexpr int kNoiseKernelDefault = 40;

// A single-channel float image whose last column repeats the first and whose
// last row repeats the first, so that it tiles without a seam with period
// width - 1 by height - 1.
struct NoiseKernel {
  int width = 0;
  int height = 0;
  std::vector<float> values;  // row by row

  bool empty() const { return values.empty(); }
  float at(int column, int row) const {
    return values[std::size_t(row) * std::size_t(width) + std::size_t(column)];
  }
};

// Sizes clamped to 3..200. Each value of the first width - 1 columns and
// height - 1 rows, row by row, is rnd(2147483647) / 2147483646; then the last
// column and the last row copy the first ones.
NoiseKernel buildNoiseKernel(int width, int height, RandomGenerator& rng);

// What one texture pass reads, prepared once.
struct NoiseTextureSettings {
  NoiseKind kind = NoiseKind::Linear2D;
  NoiseScheme scheme = NoiseScheme::MixedBF;
  int octaves = 1;
  int scale = 1;
  bool normalize = true;
  bool invert = false;
  int imageWidth = 0;  // Woodrings' centre
  int imageHeight = 0;
  std::array<std::uint8_t, 3> foreground{};  // blue, green, red
  std::array<std::uint8_t, 3> background{};
  const std::array<std::uint8_t, 3>* palette = nullptr;  // 256 entries, blue, green, red
  // The one channel's limits every channel of the result is held to.
  int lo = 0;
  int hi = 255;
};

// The limits a kind's results are held to: green's for Marble, else blue's.
void useTextureLimits(NoiseTextureSettings& s, const ChannelLimits& limits);

// The noise value N at stored row i and column j.
double noiseValue(const NoiseTextureSettings& s, const NoiseKernel& kernel, int i, int j);

// The texture over columns [first, end) of stored row i: `pixels` (blue,
// green, red; pixel 0 at column `first`) are coloured in place by the scheme.
// SaveAsMask writes nothing here (see noiseMaskRow).
void noiseTextureRow(const NoiseTextureSettings& s, const NoiseKernel& kernel, int i, int first,
                     int end, std::uint8_t* pixels);

// "Save as mask": mask byte = round(255 N'), N' = 1 - N with invert, clamped.
void noiseMaskRow(const NoiseTextureSettings& s, const NoiseKernel& kernel, int i, int width,
                  std::uint8_t* mask);

}  // namespace q24
