#include "kernels/imaging/Noise.h"

#include <cmath>
#include <numbers>

#include "kernels/imaging/Internal.h"
#include "kernels/numerics/Random.h"
#include "kernels/numerics/Rounding.h"

namespace q24::imaging {

NoiseParams noiseUniformInit(std::uint64_t seed, int low, int high) {
  NoiseParams params;
  params.kind = NoiseParams::Kind::Uniform;
  params.seed = seed;
  params.low = low;
  params.high = high;
  return params;
}

NoiseParams noiseGaussianInit(std::uint64_t seed, double mean, double stdDev) {
  NoiseParams params;
  params.kind = NoiseParams::Kind::Gaussian;
  params.seed = seed;
  params.mean = mean;
  params.stdDev = stdDev;
  return params;
}

Status noiseImage(const Image& image, const NoiseParams& params) {
  if (const Status s = checkImage(image); s != Status::Ok) return s;
  const bool uniform = params.kind == NoiseParams::Kind::Uniform;
  if (uniform ? params.low > params.high : !(params.stdDev >= 0) || !std::isfinite(params.mean))
    return Status::BadArgument;
  RandomGenerator generator(params.seed);
  // 1..2^31 over 2^31: never 0, so the logarithm stays finite.
  auto unit = [&] { return (double(generator.next()) + 1) / 2147483648.0; };
  const std::int64_t span = std::int64_t(params.high) - params.low + 1;
  auto draw = [&]() -> std::int64_t {
    if (uniform) return params.low + std::int64_t(generator.next()) % span;
    const double radius = std::sqrt(-2 * std::log(unit()));
    const double z = radius * std::cos(2 * std::numbers::pi * unit());
    return nearest(params.mean + params.stdDev * z);
  };
  const Area a = areaOf(image);
  const int n = a.width * workChannels(image);
  const int step = detail::sampleStep(image);
  for (int r = 0; r < a.height; ++r) {
    std::uint8_t* p = detail::sampleRow(image, a, r);
    for (int i = 0; i < n; ++i) p[i * step] = detail::saturate8(p[i * step] + draw());
  }
  return Status::Ok;
}

}  // namespace q24::imaging
