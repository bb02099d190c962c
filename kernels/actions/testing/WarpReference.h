#pragma once

// The drag warps one pixel at a time in double precision, straight from
// their formulas, for the tests and the fuzz target to hold the fast path to.

#include <algorithm>
#include <cmath>

#include "kernels/actions/Warps.h"

namespace q24::warp::reference {

// The sample of channel c at (u, v) before rounding: u and v clamped into the
// image, then the nearest pixel (ties to even) or bilinear between the four
// neighbours, the missing ones at the last column or row being the pixel itself.
inline double sampleValue(const PlaneView& plane, bool linear, double u, double v, int c) {
  u = std::clamp(u, 0.0, double(plane.width - 1));
  v = std::clamp(v, 0.0, double(plane.height - 1));
  const auto at = [&](int x, int r) { return double(plane.storedRow(r)[3 * x + c]); };
  if (!linear) return at(int(std::nearbyint(u)), int(std::nearbyint(v)));
  const int x0 = int(std::floor(u)), r0 = int(std::floor(v));
  const int x1 = std::min(x0 + 1, plane.width - 1), r1 = std::min(r0 + 1, plane.height - 1);
  const double fx = u - x0, fy = v - r0;
  const double low = (1 - fx) * at(x0, r0) + fx * at(x1, r0);
  const double high = (1 - fx) * at(x0, r1) + fx * at(x1, r1);
  return (1 - fy) * low + fy * high;
}

// Calls fn(x, r, u, v) for every pixel the drag moves, with its source.
template <class Fn>
void forEachSource(const DragSettings& settings, const Drag& drag, Fn&& fn) {
  const Frame frame(drag);
  const Rect region = dragRegion(settings.kind, frame, settings.factor);
  if (region.empty()) return;
  withSource(settings.kind, frame, settings.factor, [&](const auto& source) {
    for (int r = region.top; r < region.bottom; ++r) {
      for (int x = region.left; x < region.right; ++x) {
        double u = x, v = r;
        if constexpr (std::is_same_v<std::decay_t<decltype(source)>, TwirlSource>) {
          if (!source(x, r, u, v)) continue;
        } else {
          source(x, r, u, v);
        }
        fn(x, r, u, v);
      }
    }
  });
}

inline bool dragWarp(const DragSettings& settings, const Drag& drag, const PlaneView& image,
                     const PlaneView& backup) {
  for (const double v : {drag.xs, drag.ys, drag.xe, drag.ye})
    if (!(std::abs(v) <= 1e7)) return false;
  if (!(settings.factor >= 0 && std::isfinite(settings.factor))) return false;
  if (dragRegion(settings.kind, Frame(drag), settings.factor).empty()) return false;
  const Blend& b = settings.blend;
  forEachSource(settings, drag, [&](int x, int r, double u, double v) {
    std::uint8_t* out = image.storedRow(r) + 3 * x;
    for (int c = 0; c < 3; ++c) {
      if (!b.channels[std::size_t(c)]) continue;
      const auto sample =
          std::int64_t(std::nearbyint(sampleValue(backup, settings.antialias, u, v, c)));
      const std::int64_t mixed =
          (sample * ((std::int64_t(1) << 22) - b.transparency) + b.transparency * out[c]) >> 22;
      out[c] = std::uint8_t(
          clampToLimits(int(mixed), b.limits.lo[std::size_t(c)], b.limits.hi[std::size_t(c)]));
    }
  });
  return true;
}

}  // namespace q24::warp::reference
