#pragma once

#include <cstdint>

#include "kernels/imaging/Image.h"

// Seeded noise added to an 8-bit image's area (or its channel of interest),
// saturated to 0..255. Every call starts a fresh generator (the program's
// linear congruential generator of kernels/numerics/Random.h) from the
// parameters' seed, so the same parameters on the same area give the same
// noise; the program-wide generator is not touched. Samples draw in storage
// order: stored rows upwards from the area's first, columns left to right,
// channels in stored order.
namespace q24::imaging {

struct NoiseParams {
  enum class Kind { Uniform, Gaussian };
  Kind kind = Kind::Uniform;
  std::uint64_t seed = 0;
  int low = 0;  // uniform: whole numbers low..high, each equally likely
  int high = 0;
  // Gaussian: nearest(mean + stdDev * z), ties to even, z a standard normal
  // sample by the ziggurat method: one draw per sample, more for the rare
  // ones that fall outside a layer's rectangle.
  double mean = 0;
  double stdDev = 0;
};

NoiseParams noiseUniformInit(std::uint64_t seed, int low, int high);
NoiseParams noiseGaussianInit(std::uint64_t seed, double mean, double stdDev);

// Adds the noise in place. Status::BadArgument for low > high or stdDev < 0.
Status noiseImage(const Image& image, const NoiseParams& params);

}  // namespace q24::imaging
