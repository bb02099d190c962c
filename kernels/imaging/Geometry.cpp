/*
 * Resizes images through OpenCV, mirrors them row by row, and rotates them through the shared warp
 * rows. Resize and mirror validate the source and destination pair first and return early on empty
 * areas. Their source is first copied to a staged image when it shares memory with the
 * destination, so no output reads pixels already written; resize also stages a source with a
 * channel of interest. Mirroring takes a plain copy or a byte reversal for packed rows, with an
 * AVX2 path for 3-byte pixels chosen at run time, and a strided loop otherwise.
 */
#include "kernels/imaging/Geometry.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <opencv2/imgproc.hpp>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "kernels/imaging/Internal.h"
#include "kernels/imaging/Sampler.h"
#include "kernels/imaging/WarpMaps.h"
#include "kernels/imaging/WarpRows.h"

namespace q24::imaging {

namespace {

// The final return only catches values outside the four enumerators; resizeTo refuses those first
// through knownInterpolation.
int cvInterpolation(Interpolation interpolation) {
  switch (interpolation) {
    case Interpolation::Nearest:
      return cv::INTER_NEAREST;
    case Interpolation::Linear:
      return cv::INTER_LINEAR;
    case Interpolation::Cubic:
      return cv::INTER_CUBIC;
    case Interpolation::SuperSampling:
      return cv::INTER_AREA;
  }
  return cv::INTER_NEAREST;
}

bool knownInterpolation(Interpolation interpolation) {
  const int code = int(interpolation);
  // The accepted range 0..3 is the same one Resampling::fromCode decodes.
  return code >= 0 && code <= 3;
}

// Copies the first rows x columns of `from` into dst's area, through its
// channel of interest if it has one.
void storeMat(const cv::Mat& from, const Image& dst, const Area& da, int columns, int rows) {
  for (int y = 0; y < rows; ++y) detail::storeRow(dst, da.y + y, da.x, columns, from.ptr(y));
}

// Without factors the output fills the destination area exactly. With factors its size is the
// source area scaled and rounded, and it is cropped to the destination area when stored.
Status resizeTo(const Image& src, const Image& dst, Resampling resampling,
                const std::optional<std::pair<Ratio, Ratio>>& factors) {
  detail::PairShape shape;
  if (const Status s = detail::checkPair(src, dst, shape); s != Status::Ok) return s;
  if (!knownInterpolation(resampling.interpolation)) return Status::BadArgument;
  if (shape.src.empty() || shape.dst.empty()) return Status::Ok;
  detail::StagedSource staged;
  const Image* in = &src;
  if (channelOf(src) != 0 || detail::overlaps(src, dst)) {
    staged = detail::stageSource(src, {}, Border{}, true);
    in = &staged.image;
  }
  const cv::Mat from = detail::areaMat(*in);
  const int interpolation = cvInterpolation(resampling.interpolation);
  cv::Size size(shape.dst.width, shape.dst.height);
  double fx = 0;
  double fy = 0;
  if (factors) {
    const auto [x, y] = *factors;
    if (x.numerator <= 0 || x.denominator <= 0 || y.numerator <= 0 || y.denominator <= 0)
      return Status::BadArgument;
    fx = double(x.numerator) / x.denominator;
    fy = double(y.numerator) / y.denominator;
    size =
        cv::Size(int(std::lround(shape.src.width * fx)), int(std::lround(shape.src.height * fy)));
    // Small ratios can round a side to 0, for example 1 pixel times 1/3; nothing is written and
    // the call still succeeds.
    if (size.width <= 0 || size.height <= 0) return Status::Ok;
  }
  // Writing straight into the destination needs packed samples and an output size equal to the
  // area, so cv::resize can reuse the area's matrix header.
  const bool direct = channelOf(dst) == 0 && size == cv::Size(shape.dst.width, shape.dst.height);
  if (direct) {
    cv::Mat to = detail::areaMat(dst);
    const std::uint8_t* before = to.data;
    cv::resize(from, to, size, fx, fy, interpolation);
    // cv::resize reallocates when the header's size or type does not match; the assert catches a
    // result going to a new buffer instead of the destination.
    CV_Assert(to.data == before);
    return Status::Ok;
  }
  cv::Mat to;
  // With factors an empty size lets cv::resize derive the size from fx and fy itself, and only the
  // overlap with the area is stored.
  cv::resize(from, to, factors ? cv::Size() : size, fx, fy, interpolation);
  storeMat(to, dst, shape.dst, std::min(to.cols, shape.dst.width),
           std::min(to.rows, shape.dst.height));
  return Status::Ok;
}

#if defined(__x86_64__)

bool haveAvx2() {
  // The function-local static queries the CPU once, on first use.
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
}

// Sixteen 3-byte pixels (three vectors) in reverse order: output vector j
// takes from input vector k the bytes masks[j][k] picks.
struct ReverseMasks {
  std::uint8_t masks[3][3][16];
};
// Output byte 16j + b is channel out % 3 of output pixel out / 3, taken from input pixel 15 - out
// / 3. The mask 0x80 makes the shuffle write zero, so ORing the three shuffles assembles each
// vector. For example out 0 maps to input byte 45, which is byte 13 of vector 2.
constexpr ReverseMasks makeReverseMasks() {
  ReverseMasks r{};
  for (int j = 0; j < 3; ++j)
    for (int k = 0; k < 3; ++k)
      for (int b = 0; b < 16; ++b) {
        const int out = 16 * j + b;
        const int in = 3 * (15 - out / 3) + out % 3;
        r.masks[j][k][b] = in / 16 == k ? std::uint8_t(in % 16) : 0x80;
      }
  return r;
}
// The aligned _mm_load_si128 needs 16-byte alignment; each mask row is 16 bytes, so every row
// keeps it.
alignas(16) constexpr ReverseMasks kReverse = makeReverseMasks();

// The first width / 16 * 16 pixels of d from the last ones of a, reversed;
// the memory of a and d apart. Gives the pixels done.
[[gnu::target("avx2")]] int reverseRow3Avx2(const std::uint8_t* a, std::uint8_t* d, int width) {
  int x = 0;
  for (; x + 16 <= width; x += 16) {
    // These input pixels, width - x - 16 up to width - x - 1, become output pixels x to x + 15
    // once reversed.
    const std::uint8_t* p = a + std::ptrdiff_t(width - x - 16) * 3;
    __m128i in[3];
    for (int k = 0; k < 3; ++k)
      in[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    for (int j = 0; j < 3; ++j) {
      __m128i out = _mm_setzero_si128();
      for (int k = 0; k < 3; ++k)
        out = _mm_or_si128(
            out,
            _mm_shuffle_epi8(
                in[k], _mm_load_si128(reinterpret_cast<const __m128i*>(kReverse.masks[j][k]))));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + std::ptrdiff_t(x) * 3 + 16 * j), out);
    }
  }
  return x;
}

#endif

// Packed pixels of `channels` bytes in reverse order; a and d apart.
void reverseRow(const std::uint8_t* a, std::uint8_t* d, int width, int channels) {
  if (channels == 3) {
#if defined(__x86_64__)
    if (haveAvx2()) {
      // The vector path consumed the last `done` input pixels, so the scalar loop reverses the
      // first width - done ones. For width 20 the vectors fill output 0..15 from input 4..19, and
      // the loop then starts at input pixel 3.
      const int done = reverseRow3Avx2(a, d, width);
      d += std::ptrdiff_t(done) * 3;
      width -= done;
    }
#endif
    const std::uint8_t* p = a + std::ptrdiff_t(width - 1) * 3;
    for (int x = 0; x < width; ++x, p -= 3, d += 3) {
      d[0] = p[0];
      d[1] = p[1];
      d[2] = p[2];
    }
    return;
  }
  for (int x = 0; x < width; ++x) d[x] = a[width - 1 - x];
}

}  // namespace

std::optional<Resampling> Resampling::fromCode(int code) {
  // Bit 16 is a separate flag that becomes the second field; the other bits must be 0..3, so 17 is
  // Linear with the flag set. A negative code keeps its sign and is refused.
  const int kind = code & ~16;
  if (kind < 0 || kind > 3) return std::nullopt;
  return Resampling{Interpolation(kind), (code & 16) != 0};
}

Status resize(const Image& src, const Image& dst, Resampling resampling) {
  return resizeTo(src, dst, resampling, std::nullopt);
}

Status resize(const Image& src, const Image& dst, Ratio x, Ratio y, Resampling resampling) {
  return resizeTo(src, dst, resampling, std::make_pair(x, y));
}

Status mirror(const Image& src, const Image& dst, MirrorAxis axis) {
  detail::PairShape shape;
  if (const Status s = detail::checkPair(src, dst, shape); s != Status::Ok) return s;
  if (axis != MirrorAxis::Horizontal && axis != MirrorAxis::Vertical && axis != MirrorAxis::Both)
    return Status::BadArgument;
  detail::StagedSource staged;
  const Image* in = &src;
  Area sa = shape.src;
  // Only overlapping memory forces a staged copy, so an in-place mirror reads the source as it
  // was.
  if (detail::overlaps(src, dst)) {
    staged = detail::stageSource(src, {}, Border{}, false);
    in = &staged.image;
    sa = areaOf(*in);
  }
  // Horizontal reverses the row order, Vertical reverses each row, and Both does both.
  const bool flipRows = axis != MirrorAxis::Vertical;
  const bool flipColumns = axis != MirrorAxis::Horizontal;
  const int k = shape.channels;
  const int ss = detail::sampleStep(*in);
  const int sd = detail::sampleStep(dst);
  // At sample step 1 a pixel spans k adjacent bytes; otherwise the pixel step is taken to be the
  // sample step itself.
  const int ps = ss == 1 ? k : ss;
  const int pd = sd == 1 ? k : sd;
  // Each output row reads exactly one source row, so bands of rows can run independently; width
  // times k is the work per row passed to the splitter.
  detail::forRowBands(shape.height, std::int64_t(shape.width) * k, [&](int r0, int r1) {
    for (int r = r0; r < r1; ++r) {
      const std::uint8_t* a = detail::sampleRow(*in, sa, flipRows ? shape.height - 1 - r : r);
      std::uint8_t* d = detail::sampleRow(dst, shape.dst, r);
      // Packed rows without a column flip are a contiguous copy; packed rows with a flip go to
      // reverseRow.
      if (!flipColumns && ss == 1 && sd == 1) {
        std::copy(a, a + std::ptrdiff_t(shape.width) * k, d);
        continue;
      }
      if (ss == 1 && sd == 1) {
        reverseRow(a, d, shape.width, k);
        continue;
      }
      for (int x = 0; x < shape.width; ++x) {
        const std::uint8_t* p = a + std::ptrdiff_t(flipColumns ? shape.width - 1 - x : x) * ps;
        for (int c = 0; c < k; ++c) d[x * pd + c * sd] = p[c * ss];
      }
    }
  });
  return Status::Ok;
}

// Gives the shift that returns the centre to itself after rotation: the centre minus its rotated
// image. For centre (10, 0) at 90 degrees, c = 0 and s = 1 give (10, -10); the rotated centre (0,
// 10) plus that shift is (10, 0) again.
Shift rotateShift(double centreX, double centreY, double angleDegrees) {
  const double a = angleDegrees * std::numbers::pi / 180;
  const double c = std::cos(a);
  const double s = std::sin(a);
  return {centreX - (c * centreX - s * centreY), centreY - (s * centreX + c * centreY)};
}

Status rotate(const Image& src, const Image& dst, double angleDegrees, Shift shift,
              Resampling resampling) {
  if (const Status s = detail::checkRotate(src, dst, angleDegrees, shift, resampling);
      s != Status::Ok)
    return s;
  const detail::RotationSource source(angleDegrees, shift);
  const Area da = areaOf(dst);
  detail::warpRows(src, dst, da.width, da.height, resampling, source.kSlack, true, source,
                   detail::RotationEstimates{source});
  return Status::Ok;
}

namespace detail {

Status checkRotate(const Image& src, const Image& dst, double angleDegrees, Shift shift,
                   Resampling resampling) {
  if (const Status s = checkWarp(src, dst, resampling); s != Status::Ok) return s;
  // Beyond the general warp checks, a NaN or infinite angle or shift is refused before any output
  // is written.
  if (!std::isfinite(angleDegrees) || !std::isfinite(shift.x) || !std::isfinite(shift.y))
    return Status::BadArgument;
  return Status::Ok;
}

}  // namespace detail

}  // namespace q24::imaging
