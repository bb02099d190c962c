/*
 * Reduces 8-bit samples to evenly spaced levels, dispatching on the dither to one of two row walks
 * that share a quantiser and a noise source built once per call. The three error-diffusion dithers
 * instantiate one template with their tap table, tap count and divisor fixed at compile time; no
 * dither and Bayer share a walk that carries no error. Both walks visit the area's rows in storage
 * order and each sample's channels in turn, calling draw() once per sample, so the noise sequence
 * ties the output to this order.
 */
#include "kernels/imaging/BitReduction.h"

#include <vector>

#include "kernels/imaging/BitReductionSupport.h"
#include "kernels/imaging/Internal.h"

namespace q24::imaging {

namespace {

constexpr DiffusionTap kFloydSteinberg[] = {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}};
constexpr DiffusionTap kJarvisJudiceNinke[] = {{1, 0, 7},  {2, 0, 5}, {-2, 1, 3}, {-1, 1, 5},
                                               {0, 1, 7},  {1, 1, 5}, {2, 1, 3},  {-2, 2, 1},
                                               {-1, 2, 3}, {0, 2, 5}, {1, 2, 3},  {2, 2, 1}};
constexpr DiffusionTap kStucki[] = {{1, 0, 8},  {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4},
                                    {0, 1, 8},  {1, 1, 4}, {2, 1, 2},  {-2, 2, 1},
                                    {-1, 2, 2}, {0, 2, 4}, {1, 2, 2},  {2, 2, 1}};

constexpr int kPad = 2;  // the widest reach of a tap to either side

// Error diffusion with the taps known at compile time. Errors live in three
// rows (the current one and the two below it in processing order), each
// padded by two samples on both sides to take the shares that leave the area.
template <const DiffusionTap* Taps, int Count, int Divisor>
void diffuse(const Image& src, const Image& dst, const detail::PairShape& shape,
             const detail::BitQuantiser& quantiser, detail::BitNoise& noise) {
  const int k = shape.channels;
  const int rowLength = (shape.width + 2 * kPad) * k;
  // Ring of three error rows, each padded by kPad pixels of k samples on both sides, so taps with
  // dx from -2 to 2 always write in bounds.
  std::vector<std::int32_t> errors(std::size_t(3 * rowLength), 0);
  const int sa = detail::sampleStep(src);
  const int sd = detail::sampleStep(dst);
  for (int r = 0; r < shape.height; ++r) {
    std::int32_t* rows[3];
    // Row r uses ring slot r % 3 for its own errors and the next two slots for the rows one and
    // two further; the pointers skip the left padding.
    for (int j = 0; j < 3; ++j) rows[j] = errors.data() + ((r + j) % 3) * rowLength + kPad * k;
    // This slot last held row r - 1's own errors, so it is cleared before taking shares; without
    // this those old errors would be added in again.
    std::fill(rows[2] - kPad * k, rows[2] - kPad * k + rowLength, 0);
    const std::uint8_t* a = detail::sampleRow(src, shape.src, r);
    std::uint8_t* d = detail::sampleRow(dst, shape.dst, r);
    for (int x = 0; x < shape.width; ++x) {
      for (int c = 0; c < k; ++c) {
        const int t = x * k + c;
        const std::int32_t v = quantiser.clampValue(256 * a[t * sa] + rows[0][t] + noise.draw());
        const std::uint8_t level = quantiser.level(v);
        d[t * sd] = level;
        const std::int32_t error = v - 256 * level;
        // Each share is truncated toward zero; a Floyd-Steinberg error of 100 sends 43, 18, 31 and
        // 6, and the 2 left over is lost. Shares landing in padding or in rows past the last are
        // never read.
        for (int n = 0; n < Count; ++n)
          rows[Taps[n].dy][t + Taps[n].dx * k] += error * Taps[n].weight / Divisor;
      }
    }
  }
}

void withoutDiffusion(const Image& src, const Image& dst, const detail::PairShape& shape,
                      const detail::BitQuantiser& quantiser, detail::BitNoise& noise, bool bayer) {
  const int k = shape.channels;
  const int sa = detail::sampleStep(src);
  const int sd = detail::sampleStep(dst);
  for (int r = 0; r < shape.height; ++r) {
    const std::uint8_t* a = detail::sampleRow(src, shape.src, r);
    std::uint8_t* d = detail::sampleRow(dst, shape.dst, r);
    for (int x = 0; x < shape.width; ++x) {
      // The Bayer index follows the stored position in the source image, not in the area, so the
      // pattern keeps its alignment whatever the region.
      const int m = detail::bayerIndex(shape.src.x + x, shape.src.y + r);
      for (int c = 0; c < k; ++c) {
        const int t = x * k + c;
        const std::int32_t v = quantiser.clampValue(256 * a[t * sa] + noise.draw());
        d[t * sd] = bayer ? quantiser.bayerLevel(v, m) : quantiser.level(v);
      }
    }
  }
}

}  // namespace

DiffusionKernel diffusionKernel(Dither dither) {
  switch (dither) {
    case Dither::FloydSteinberg:
      return {kFloydSteinberg, 16};
    case Dither::JarvisJudiceNinke:
      return {kJarvisJudiceNinke, 48};
    case Dither::Stucki:
      return {kStucki, 42};
    case Dither::None:
    case Dither::Bayer:
      break;
  }
  return {};
}

Status reduceBits(const Image& src, const Image& dst, int noise, Dither dither, int levels) {
  detail::PairShape shape;
  if (const Status s = detail::checkPair(src, dst, shape); s != Status::Ok) return s;
  if (levels < 2 || levels > 256 || noise < 0 || noise > 100) return Status::BadArgument;
  // Both are built per call; the noise generator starting afresh each time is what makes equal
  // calls give equal images.
  const detail::BitQuantiser quantiser(levels);
  detail::BitNoise draws(noise, levels);
  switch (dither) {
    case Dither::FloydSteinberg:
      // The template counts 4 and 12 must match the table lengths, and the divisors the ones
      // diffusionKernel() reports.
      diffuse<kFloydSteinberg, 4, 16>(src, dst, shape, quantiser, draws);
      return Status::Ok;
    case Dither::JarvisJudiceNinke:
      diffuse<kJarvisJudiceNinke, 12, 48>(src, dst, shape, quantiser, draws);
      return Status::Ok;
    case Dither::Stucki:
      diffuse<kStucki, 12, 42>(src, dst, shape, quantiser, draws);
      return Status::Ok;
    case Dither::None:
    case Dither::Bayer:
      withoutDiffusion(src, dst, shape, quantiser, draws, dither == Dither::Bayer);
      return Status::Ok;
  }
  return Status::BadArgument;
}

}  // namespace q24::imaging
