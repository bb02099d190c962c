#include "kernels/imaging/Noise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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

namespace {

// Standard normal samples by the ziggurat method (128 layers): one draw from
// the generator per sample, except for the few that fall into a layer's
// wedge or the tail.
class Ziggurat {
 public:
  Ziggurat() {
    const double m = 2147483648.0;
    const double v = 9.91256303526217e-3;
    double d = kTailStart, t = d;
    const double q = v / std::exp(-0.5 * d * d);
    k_[0] = std::uint32_t((d / q) * m);
    k_[1] = 0;
    w_[0] = q / m;
    w_[127] = d / m;
    f_[0] = 1;
    f_[127] = std::exp(-0.5 * d * d);
    for (int i = 126; i >= 1; --i) {
      d = std::sqrt(-2 * std::log(v / d + std::exp(-0.5 * d * d)));
      k_[std::size_t(i + 1)] = std::uint32_t((d / t) * m);
      t = d;
      f_[std::size_t(i)] = std::exp(-0.5 * d * d);
      w_[std::size_t(i)] = d / m;
    }
  }

  double sample(RandomGenerator& g) const {
    for (;;) {
      const std::uint32_t r = std::uint32_t(g.next());
      const std::size_t layer = r & 127;
      // A signed 32-bit value from the draw's 31 bits.
      const auto h = std::int32_t(r << 1);
      const double x = double(h) * w_[layer];
      if (std::uint32_t(h < 0 ? -std::int64_t(h) : h) < k_[layer]) return x;
      if (layer == 0) return tail(g, h < 0);
      const double y = f_[layer] + unit(g) * (f_[layer - 1] - f_[layer]);
      if (y < std::exp(-0.5 * x * x)) return x;
    }
  }

 private:
  static constexpr double kTailStart = 3.442619855899;

  static double unit(RandomGenerator& g) { return (double(g.next()) + 0.5) / 2147483648.0; }

  static double tail(RandomGenerator& g, bool negative) {
    double x, y;
    do {
      x = -std::log(unit(g)) / kTailStart;
      y = -std::log(unit(g));
    } while (y + y < x * x);
    return negative ? -(kTailStart + x) : kTailStart + x;
  }

  std::array<std::uint32_t, 128> k_{};
  std::array<double, 128> w_{};
  std::array<double, 128> f_{};
};

const Ziggurat& ziggurat() {
  static const Ziggurat z;
  return z;
}

// nearest(v) for the noise sample, ties to even, without branches the
// samples would mispredict half the time. Samples beyond +-300 saturate the
// byte whatever their exact value, so they are clamped first.
inline std::int16_t nearestSample(double v) {
  v = v < -300 ? -300 : v > 300 ? 300 : v;
  const int floor = int(v + 1024.0) - 1024;
  const double fraction = v - floor;
  return std::int16_t(floor + int(fraction > 0.5) + int((fraction == 0.5) & ((floor & 1) != 0)));
}

// Any sample beyond +-300 saturates the byte as the clamped one does.
inline std::int16_t clampSample(std::int64_t v) {
  return std::int16_t(v < -300 ? -300 : v > 300 ? 300 : v);
}

// Each row's samples are drawn first, then added in a loop the compiler can
// vectorise.
template <class Draw>
void addNoise(const Image& image, Draw&& draw) {
  const Area a = areaOf(image);
  const int n = a.width * workChannels(image);
  const int step = detail::sampleStep(image);
  std::vector<std::int16_t> samples(std::size_t(std::max(n, 0)));
  std::int16_t* q = samples.data();
  for (int r = 0; r < a.height; ++r) {
    for (int i = 0; i < n; ++i) q[i] = draw();
    std::uint8_t* p = detail::sampleRow(image, a, r);
    if (step == 1) {
      for (int i = 0; i < n; ++i) {
        const int v = p[i] + q[i];
        p[i] = std::uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
      }
    } else {
      for (int i = 0; i < n; ++i) p[i * step] = detail::saturate8(p[i * step] + q[i]);
    }
  }
}

}  // namespace

Status noiseImage(const Image& image, const NoiseParams& params) {
  if (const Status s = checkImage(image); s != Status::Ok) return s;
  const bool uniform = params.kind == NoiseParams::Kind::Uniform;
  if (uniform ? params.low > params.high : !(params.stdDev >= 0) || !std::isfinite(params.mean))
    return Status::BadArgument;
  RandomGenerator generator(params.seed);
  if (uniform) {
    const std::int64_t span = std::int64_t(params.high) - params.low + 1;
    addNoise(image,
             [&] { return clampSample(params.low + std::int64_t(generator.next()) % span); });
  } else {
    const Ziggurat& z = ziggurat();
    addNoise(image,
             [&] { return nearestSample(params.mean + params.stdDev * z.sample(generator)); });
  }
  return Status::Ok;
}

}  // namespace q24::imaging
