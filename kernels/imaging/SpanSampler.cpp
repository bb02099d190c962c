/*
 * Describes each 3-byte plane to the shared sampling core and hands the position arrays straight
 * to sampleSpan; the two entry points differ only in kernel and in how halves round.
 */
#include "kernels/imaging/SpanSampler.h"

#include "kernels/imaging/SampleCore.h"

namespace q24::imaging::span {

// Positions pass to the core unscaled, so the two fixed-point scales must agree.
static_assert(kPositionBits == detail::kPositionBits);

void sampleClamped(const Plane& plane, bool linear, const std::int32_t* u, const std::int32_t* v,
                   int n, std::uint8_t* out) {
  // An empty span or empty plane writes nothing to out.
  if (n <= 0 || plane.width <= 0 || plane.height <= 0) return;
  const detail::SourcePlane source{plane.pixels, plane.stride, 3, plane.width, plane.height, 3};
  detail::sampleSpan(source, linear ? detail::Kernel::Linear : detail::Kernel::Nearest,
                     detail::Rounding::HalfEven, u, v, n, {out, 3, 1});
}

void sampleInside(const Plane& plane, const std::int32_t* u, const std::int32_t* v, int n,
                  std::uint8_t* out) {
  if (n <= 0 || plane.width <= 0 || plane.height <= 0) return;
  const detail::SourcePlane source{plane.pixels, plane.stride, 3, plane.width, plane.height, 3};
  detail::sampleSpan(source, detail::Kernel::Linear, detail::Rounding::HalfUp, u, v, n,
                     {out, 3, 1});
}

}  // namespace q24::imaging::span
