#include "kernels/imaging/Convolution.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "kernels/imaging/Arithmetic.h"
#include "kernels/imaging/FilterSupport.h"
#include "kernels/imaging/Internal.h"

namespace q24::imaging {

namespace {

using detail::Reach;
using detail::RowWindow;

// A kernel ready to run: its taps, and how its sum becomes a result.
struct Tap {
  int row;     // kernel row, offset into the shared window
  int column;  // kernel column, offset into the shared window
  std::int32_t value;
};

struct PreparedKernel {
  std::vector<Tap> taps;
  int shift = 0;             // results: sum >> shift ...
  std::int32_t divisor = 0;  // ... or, when not 0, sum / divisor to nearest, halves up
};

struct Plan {
  std::vector<PreparedKernel> kernels;
  KernelCombine combine = KernelCombine::Sum;
  Reach reach;
  bool wide = false;  // sums may leave 32 bits
};

bool validKernel(const ConvKernel& k) {
  return k.width > 0 && k.height > 0 && k.anchorX >= 0 && k.anchorX < k.width && k.anchorY >= 0 &&
         k.anchorY < k.height && k.shift >= 0 && k.shift <= 31 &&
         k.values.size() == std::size_t(k.width) * std::size_t(k.height);
}

// Taps of every kernel, placed in a window wide enough for all of them.
void placeTaps(Plan& plan, std::span<const ConvKernel> kernels) {
  for (const ConvKernel& k : kernels) {
    plan.reach.left = std::max(plan.reach.left, k.anchorX);
    plan.reach.right = std::max(plan.reach.right, k.width - 1 - k.anchorX);
    plan.reach.below = std::max(plan.reach.below, k.anchorY);
    plan.reach.above = std::max(plan.reach.above, k.height - 1 - k.anchorY);
  }
  for (std::size_t n = 0; n < kernels.size(); ++n) {
    const ConvKernel& k = kernels[n];
    std::int64_t magnitude = 0;
    for (int j = 0; j < k.height; ++j) {
      for (int i = 0; i < k.width; ++i) {
        const std::int32_t v = k.values[std::size_t(j * k.width + i)];
        magnitude += std::abs(std::int64_t(v));
        if (v != 0)
          plan.kernels[n].taps.push_back(
              {j - k.anchorY + plan.reach.below, i - k.anchorX + plan.reach.left, v});
      }
    }
    if (magnitude * 255 > std::numeric_limits<std::int32_t>::max()) plan.wide = true;
  }
}

// acc += v * s over n samples: the inner loop of every convolution, also
// built for AVX2 (whose 32-bit multiply plain x86-64 lacks).
[[gnu::target_clones("avx2", "default")]] void addTap(std::int32_t* acc, const std::uint8_t* s,
                                                      std::int32_t v, int n) {
  for (int t = 0; t < n; ++t) acc[t] += v * std::int32_t(s[t]);
}

void addTap(std::int64_t* acc, const std::uint8_t* s, std::int64_t v, int n) {
  for (int t = 0; t < n; ++t) acc[t] += v * std::int64_t(s[t]);
}

template <class Acc>
void sumTaps(const RowWindow& window, const PreparedKernel& kernel, int k, int samples, Acc* acc) {
  std::fill(acc, acc + samples, Acc(0));
  for (const Tap& tap : kernel.taps)
    addTap(acc, window.row(tap.row) + tap.column * k, Acc(tap.value), samples);
}

template <class Acc>
void finish(const PreparedKernel& kernel, int samples, Acc* acc) {
  if (kernel.divisor > 1) {
    const std::int32_t d = kernel.divisor;
    if ((d & (d - 1)) == 0) {
      const int bits = std::countr_zero(std::uint32_t(d)) + 1;
      for (int t = 0; t < samples; ++t) acc[t] = (2 * acc[t] + d) >> bits;
    } else {
      for (int t = 0; t < samples; ++t) acc[t] = Acc(detail::roundDiv(acc[t], d));
    }
  } else if (kernel.shift > 0) {
    for (int t = 0; t < samples; ++t) acc[t] >>= kernel.shift;
  }
}

template <class Acc>
void convolveBand(const Plan& plan, const Image& src, const Area& sa, const Image& dst,
                  const Area& da, int r0, int r1, int width, const Border& border) {
  const int k = workChannels(src);
  const int samples = width * k;
  RowWindow window(src, sa.x, width, plan.reach, border);
  std::vector<Acc> acc(static_cast<std::size_t>(samples));
  std::vector<std::int64_t> combined(plan.kernels.size() > 1 ? std::size_t(samples) : 0);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(samples));
  for (int r = r0; r < r1; ++r) {
    window.moveTo(sa.y + r);
    if (plan.kernels.size() == 1) {
      sumTaps(window, plan.kernels[0], k, samples, acc.data());
      finish(plan.kernels[0], samples, acc.data());
      for (int t = 0; t < samples; ++t) out[t] = detail::saturate8(acc[t]);
    } else {
      for (std::size_t n = 0; n < plan.kernels.size(); ++n) {
        sumTaps(window, plan.kernels[n], k, samples, acc.data());
        finish(plan.kernels[n], samples, acc.data());
        for (int t = 0; t < samples; ++t) {
          const std::int64_t v = acc[t];
          std::int64_t& c = combined[t];
          switch (plan.combine) {
            case KernelCombine::Sum:
              c = n == 0 ? v : c + v;
              break;
            case KernelCombine::SumSquares:
            case KernelCombine::SqrtSumSquares:
              c = n == 0 ? v * v : c + v * v;
              break;
            case KernelCombine::Max:
              c = n == 0 ? v : std::max(c, v);
              break;
            case KernelCombine::Min:
              c = n == 0 ? v : std::min(c, v);
              break;
          }
        }
      }
      for (int t = 0; t < samples; ++t) {
        std::int64_t v = combined[t];
        if (plan.combine == KernelCombine::SqrtSumSquares) {
          // The integer square root, then up by one when v lies past the midpoint.
          std::int64_t root = std::int64_t(std::sqrt(double(v)));
          while (root * root > v) --root;
          while ((root + 1) * (root + 1) <= v) ++root;
          if (v - root * root > root) ++root;
          v = root;
        }
        out[t] = detail::saturate8(v);
      }
    }
    detail::storeRow(dst, da.y + r, da.x, width, out.data());
  }
}

Status run(const Plan& plan, const Image& src, const Image& dst, const Border& border) {
  detail::PairShape shape;
  if (const Status s = detail::checkPair(src, dst, shape); s != Status::Ok) return s;
  if (shape.width == 0 || shape.height == 0) return Status::Ok;
  detail::StagedSource staged;
  const Image* in = &src;
  if (detail::overlaps(src, dst)) {
    staged = detail::stageSource(src, plan.reach, border, false);
    in = &staged.image;
  }
  const Area sa = areaOf(*in);
  std::int64_t taps = 0;
  for (const PreparedKernel& kernel : plan.kernels) taps += std::int64_t(kernel.taps.size());
  detail::forRowBands(shape.height, std::int64_t(shape.width) * (taps + 4), [&](int r0, int r1) {
    if (plan.wide) {
      convolveBand<std::int64_t>(plan, *in, sa, dst, shape.dst, r0, r1, shape.width, border);
    } else {
      convolveBand<std::int32_t>(plan, *in, sa, dst, shape.dst, r0, r1, shape.width, border);
    }
  });
  return Status::Ok;
}

}  // namespace

ConvKernel createConvKernel(int width, int height, int anchorX, int anchorY,
                            std::span<const std::int32_t> values, int shift) {
  ConvKernel kernel{width, height, anchorX, anchorY, shift, {values.begin(), values.end()}};
  return kernel;
}

Status convolve2D(const Image& src, const Image& dst, std::span<const ConvKernel> kernels,
                  KernelCombine combine, const Border& border) {
  if (kernels.empty()) return Status::BadArgument;
  for (const ConvKernel& k : kernels) {
    if (k.width == 0 || k.height == 0) return copy(src, dst);
    if (!validKernel(k)) return Status::BadArgument;
  }
  Plan plan;
  plan.combine = combine;
  plan.kernels.resize(kernels.size());
  for (std::size_t n = 0; n < kernels.size(); ++n) plan.kernels[n].shift = kernels[n].shift;
  placeTaps(plan, kernels);
  if (kernels.size() > 1 &&
      (combine == KernelCombine::SumSquares || combine == KernelCombine::SqrtSumSquares))
    plan.wide = true;
  return run(plan, src, dst, border);
}

Status convolve2D(const Image& src, const Image& dst, const ConvKernel& kernel,
                  const Border& border) {
  return convolve2D(src, dst, std::span<const ConvKernel>(&kernel, 1), KernelCombine::Sum, border);
}

FixedKernel fixedKernel(FixedFilter filter) {
  switch (filter) {
    case FixedFilter::PrewittVertical:
      return {3, {-1, 0, 1, -1, 0, 1, -1, 0, 1}, 1};
    case FixedFilter::PrewittHorizontal:
      return {3, {1, 1, 1, 0, 0, 0, -1, -1, -1}, 1};
    case FixedFilter::SobelVertical:
      return {3, {-1, 0, 1, -2, 0, 2, -1, 0, 1}, 1};
    case FixedFilter::SobelHorizontal:
      return {3, {1, 2, 1, 0, 0, 0, -1, -2, -1}, 1};
    case FixedFilter::Laplace3x3:
    case FixedFilter::HighPass3x3:
      return {3, {-1, -1, -1, -1, 8, -1, -1, -1, -1}, 1};
    case FixedFilter::Laplace5x5:
      return {5,
              {-1, -3, -4, -3, -1, -3, 0,  6,  0,  -3, -4, 6, 20,
               6,  -4, -3, 0,  6,  0,  -3, -1, -3, -4, -3, -1},
              1};
    case FixedFilter::Gauss3x3:
      return {3, {1, 2, 1, 2, 4, 2, 1, 2, 1}, 16};
    case FixedFilter::Gauss5x5:
      return {
          5,
          {2, 7, 12, 7, 2, 7, 31, 52, 31, 7, 12, 52, 127, 52, 12, 7, 31, 52, 31, 7, 2, 7, 12, 7, 2},
          571};
    case FixedFilter::HighPass5x5:
      return {5,
              {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 24,
               -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
              1};
    case FixedFilter::Sharpen3x3:
      return {3, {-1, -1, -1, -1, 16, -1, -1, -1, -1}, 8};
  }
  return {};
}

Status fixedFilter(const Image& src, const Image& dst, FixedFilter filter, const Border& border) {
  const int code = int(filter);
  if (code < 0 || code > int(FixedFilter::Sharpen3x3)) return Status::BadArgument;
  const FixedKernel fixed = fixedKernel(filter);
  const int n = fixed.size * fixed.size;
  const ConvKernel kernel =
      createConvKernel(fixed.size, fixed.size, fixed.size / 2, fixed.size / 2,
                       std::span<const std::int32_t>(fixed.values.data(), std::size_t(n)), 0);
  Plan plan;
  plan.kernels.resize(1);
  plan.kernels[0].divisor = fixed.divisor;
  placeTaps(plan, std::span<const ConvKernel>(&kernel, 1));
  return run(plan, src, dst, border);
}

}  // namespace q24::imaging
