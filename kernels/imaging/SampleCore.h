#pragma once

// The fixed-point sampler under the geometric warps and the span sampler. It
// reads 8-bit pixels at a span of positions given in 1/65536 pixel, clamped
// into the plane first:
// - nearest: the pixel at the position rounded to a whole pixel;
// - linear: the position taken to 1/16384 pixel; each of the two rows is
//   weighed in 1/16384 and kept to 1/128, the two rows then weighed alike;
// - cubic (a = -0.75): the 4x4 neighbours, neighbours beyond the plane
//   repeating its edge; weights in 1/16384 from the exact position, rows
//   kept to 1/64; saturated.
// Results round to nearest, halves up or to even as asked. Against the exact
// value the result is off by less than 255/1024 before that rounding.

#include <cstddef>
#include <cstdint>

namespace q24::imaging::detail {

inline constexpr int kPositionBits = 16;
inline constexpr std::int32_t kPositionOne = 1 << kPositionBits;

enum class Kernel : std::uint8_t { Nearest, Linear, Cubic };
enum class Rounding : std::uint8_t { HalfUp, HalfEven };

// Linear weights, in 1/16384; each row's weighed sum is kept to 1/128 so that
// it fits 16 bits for the second weighing.
inline constexpr int kWeightBits = 14;
inline constexpr std::int32_t kWeightOne = 1 << kWeightBits;
inline constexpr int kLinearRowBits = 7;
inline constexpr int kLinearBits = 2 * kWeightBits - kLinearRowBits;

// The sampler's builds: the portable one, a pixel at a time, and one for AVX2
// machines that takes packed 3-byte pixels (nearest and linear) eight at a time.
// Both give the same bytes.
enum class SamplerBuild : std::uint8_t { Portable, Avx2 };
bool runsHere(SamplerBuild build);

struct SourcePlane {
  const std::uint8_t* origin = nullptr;  // the first sample worked of pixel (0, 0)
  std::ptrdiff_t stride = 0;             // bytes from one row to the next
  int pixelBytes = 3;
  int width = 0;
  int height = 0;
  int channels = 3;  // samples worked per pixel: 1 or 3
};

struct TargetSpan {
  std::uint8_t* first = nullptr;  // the first sample of the span's first pixel
  int pixelStep = 3;
  int sampleStep = 1;
};

// Limits that sort points given in single precision as a warp sorts them
// (WarpRows.h): inside when lowIn <= p <= highIn on both axes, beyond when
// below lowOut or above highOut on either. The limits are the floats that
// make these comparisons agree with the double-precision ones.
struct FloatLimits {
  float lowIn;
  float highInU;
  float highInV;
  float lowOut;
  float highOutU;
  float highOutV;
};

// Bit i for point i; a point in neither mask (NaN, or near a limit) is unsure.
struct SortedPoints {
  std::uint64_t inside = 0;
  std::uint64_t outside = 0;
};

// Sorts n <= 64 points and gives the inside ones' positions,
// int32(p * 65536 + 0.5) in double precision; the others' are left undefined.
SortedPoints sortPoints(const FloatLimits& limits, const float* u, const float* v, int n,
                        std::int32_t* fu, std::int32_t* fv);
SortedPoints sortPoints(SamplerBuild build, const FloatLimits& limits, const float* u,
                        const float* v, int n, std::int32_t* fu, std::int32_t* fv);

// Writes the samples of n pixels read at (u[i], v[i]).
void sampleSpan(const SourcePlane& plane, Kernel kernel, Rounding rounding, const std::int32_t* u,
                const std::int32_t* v, int n, const TargetSpan& out);
// The same with a given build, which must run here.
void sampleSpan(SamplerBuild build, const SourcePlane& plane, Kernel kernel, Rounding rounding,
                const std::int32_t* u, const std::int32_t* v, int n, const TargetSpan& out);

}  // namespace q24::imaging::detail
