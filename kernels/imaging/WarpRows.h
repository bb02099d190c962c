#pragma once

// The loop that drives the fixed-point sampler (SampleCore.h) over a warp's
// destination area. A warp gives two things: its exact source point of a
// destination pixel, as the rules of Warp.h define it, and a quick estimate
// of those points along a row. Points the estimate places surely inside the
// source go to the fixed-point sampler a run at a time; points surely without
// a source are skipped; the few in between (and all of the smoothed edges)
// are settled with the exact point and the double-precision Sampler, so that
// which pixels are written, and how an edge is covered, is exactly the rule.

#include <algorithm>
#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

#include "kernels/imaging/Internal.h"
#include "kernels/imaging/SampleCore.h"
#include "kernels/imaging/Sampler.h"

namespace q24::imaging::detail {

enum class PointClass : std::uint8_t { Inside, Outside, Unsure };

// Sorts estimated points (off their exact ones by at most `slack`) by the
// sampler's limits, with a margin that keeps the fixed-point rounding clear
// of them.
class PointClassifier {
 public:
  PointClassifier(const SourcePlane& plane, Resampling resampling, double slack)
      : nearest_(resampling.interpolation == Interpolation::Nearest),
        margin_(slack + 1.0 / (1 << 20)) {
    // The sampler's limits (Sampler.h): half a pixel beyond the centres for
    // nearest, the centres within 1e-9 for the others.
    const double low = nearest_ ? -0.5 : -1e-9;
    const double highX = nearest_ ? plane.width - 0.5 : plane.width - 1 + 1e-9;
    const double highY = nearest_ ? plane.height - 0.5 : plane.height - 1 + 1e-9;
    const double reach = resampling.smoothEdges ? 1 : 0;
    lowIn_ = low + margin_;
    highInX_ = highX - margin_;
    highInY_ = highY - margin_;
    lowOut_ = low - reach - margin_;
    highOutX_ = highX + reach + margin_;
    highOutY_ = highY + reach + margin_;
    // Fixed-point positions reach 32767 pixels; beyond, every point is settled exactly.
    if (plane.width >= (1 << 15) || plane.height >= (1 << 15)) highInX_ = lowIn_ - 1;
  }

  // True when every point on the segment between two estimates is surely
  // inside; their fixed-point positions are then plain roundings.
  bool segmentInside(double u0, double v0, double u1, double v1) const {
    std::int32_t unused = 0;
    return !nearest_ && classify(u0, v0, unused, unused) == PointClass::Inside &&
           classify(u1, v1, unused, unused) == PointClass::Inside;
  }
  static std::int32_t fixed(double p) { return std::int32_t(p * kPositionOne + 0.5); }

  // True when both ends lie beyond the same outer limit: no point between
  // them has a source, smoothed edges included.
  bool segmentOutside(double u0, double v0, double u1, double v1) const {
    return (u0 < lowOut_ && u1 < lowOut_) || (u0 > highOutX_ && u1 > highOutX_) ||
           (v0 < lowOut_ && v1 < lowOut_) || (v0 > highOutY_ && v1 > highOutY_);
  }
  // Inside the area's limits with the margin, whatever the kernel.
  bool surelyInArea(double u, double v) const {
    return u >= lowIn_ && u <= highInX_ && v >= lowIn_ && v <= highInY_;
  }
  // The same sorting for points given as floats, where the kernel is not
  // nearest (nearest also sorts by the distance from a pixel's edge).
  bool sortsFloats() const { return !nearest_; }
  FloatLimits floatLimits() const {
    return {floatAtLeast(lowIn_),  floatAtMost(highInX_),  floatAtMost(highInY_),
            floatAtLeast(lowOut_), floatAtMost(highOutX_), floatAtMost(highOutY_)};
  }
  // The margin in 1/2^32 pixel, rounded up.
  std::uint32_t fixedMargin() const { return std::uint32_t(std::ceil(std::ldexp(margin_, 32))); }

  // For an inside point, its fixed-point position.
  PointClass classify(double u, double v, std::int32_t& fu, std::int32_t& fv) const {
    if (u >= lowIn_ && u <= highInX_ && v >= lowIn_ && v <= highInY_) {
      if (!nearest_) {
        fu = fixed(u);
        fv = fixed(v);
        return PointClass::Inside;
      }
      // Nearest takes floor(p + 0.5), which must not depend on the estimate.
      const double ru = u + 0.5;
      const double rv = v + 0.5;
      const int iu = floorToInt(ru);
      const int iv = floorToInt(rv);
      if (std::min({ru - iu, iu + 1 - ru, rv - iv, iv + 1 - rv}) <= margin_)
        return PointClass::Unsure;
      fu = iu * kPositionOne;
      fv = iv * kPositionOne;
      return PointClass::Inside;
    }
    if (u < lowOut_ || u > highOutX_ || v < lowOut_ || v > highOutY_) return PointClass::Outside;
    return PointClass::Unsure;  // near a limit, or NaN
  }

 private:
  // The least float not below x and the greatest not above it: a float
  // compares with them as it compares with x.
  static float floatAtLeast(double x) {
    const float f = float(x);
    return double(f) < x ? std::nextafter(f, INFINITY) : f;
  }
  static float floatAtMost(double x) {
    const float f = float(x);
    return double(f) > x ? std::nextafter(f, -INFINITY) : f;
  }

  bool nearest_;
  double margin_;
  double lowIn_ = 0;
  double highInX_ = 0;
  double highInY_ = 0;
  double lowOut_ = 0;
  double highOutX_ = 0;
  double highOutY_ = 0;
};

// Warps whose rows step evenly (rotation) also give the points of up to 64
// pixels of a row in 1/2^32 pixel, each within the slack of the exact one:
// fixedSteps(x, y, n, u, v, du, dv), or false where they cannot.
template <class Exact>
concept SteppedRows = requires(const Exact& e, int i, std::int64_t& p) {
  { e.fixedSteps(i, i, i, p, p, p, p) } -> std::same_as<bool>;
};

// Estimates that also come two rows at a time, the same values as row by
// row: twoRows(x, y, n, u0, v0, u1, v1) for rows y and y + 1.
template <class Estimate>
concept TwoRowEstimates = requires(const Estimate& e, int i, double* p) {
  e.twoRows(i, i, i, p, p, p, p);
};

// Warps whose points are float maps (remap) give a row's points as they lie
// in memory: floatRow(y, u, v) points u and v at row y's first points, or is
// false, for every row, where a map's samples are not next to each other.
template <class Exact>
concept FloatMapRows = requires(const Exact& e, int i, const float*& p) {
  { e.floatRow(i, p, p) } -> std::same_as<bool>;
};

// The worked samples of an image's area as the fixed-point sampler reads them.
SourcePlane sourcePlaneOf(const Image& image);

inline Kernel kernelOf(Interpolation interpolation) {
  return interpolation == Interpolation::Linear  ? Kernel::Linear
         : interpolation == Interpolation::Cubic ? Kernel::Cubic
                                                 : Kernel::Nearest;
}

// Estimates for a row from the exact points themselves, NaN where there is none.
template <class Exact>
auto estimatesFrom(const Exact& exact) {
  return [&exact](int x, int y, int n, double* u, double* v) {
    for (int i = 0; i < n; ++i) {
      if (!exact(x + i, y, u[i], v[i])) u[i] = v[i] = std::numeric_limits<double>::quiet_NaN();
    }
  };
}

// For every pixel (x, y) of the first width x height pixels of the destination
// area: exact(x, y, u, v) gives its source point or false; estimate(x, y, n,
// u, v) fills estimates for pixels x..x+n-1 of row y, each within `slack` of
// the exact point (NaN where unsure). With straightRows the points of a row
// lie on a line, so a tile row whose ends are inside is inside. Row bands run on all threads;
// inside a band the rows are walked in 64-pixel-wide tiles, so that a turned or warped read stays
// within a small patch of the source.
template <class Exact, class Estimate>
void warpRows(const Image& src, const Image& dst, int width, int height, Resampling resampling,
              double slack, bool straightRows, const Exact& exact, const Estimate& estimate) {
  constexpr int kTile = 64;
  // A source that shares memory with the destination is read from a copy of its area.
  StagedSource staged;
  const bool overlap = overlaps(src, dst);
  if (overlap) staged = stageSource(src, {}, Border{}, false);
  const Image& from = overlap ? staged.image : src;
  const Sampler sampler(from, resampling);
  const SourcePlane plane = sourcePlaneOf(from);
  const PointClassifier classifier(plane, resampling, slack);
  const Kernel kernel = kernelOf(resampling.interpolation);
  const Area da = areaOf(dst);
  const int step = sampleStep(dst);
  const int pixelStep = step == 1 ? sampler.channels() : step;
  const std::uint32_t margin = classifier.fixedMargin();
  bool floatMaps = false;
  if constexpr (FloatMapRows<Exact>) {
    const float* mu = nullptr;
    const float* mv = nullptr;
    floatMaps = classifier.sortsFloats() && height > 0 && exact.floatRow(0, mu, mv);
  }
  forRowBands(height, std::int64_t(width) * 16, [&](int y0, int y1) {
    double estimates[4][kTile];  // u and v of an even and an odd row
    std::int32_t fu[kTile];
    std::int32_t fv[kTile];
    std::uint32_t unsure[kTile];
    // Nearest on stepped rows: the whole pixel and how near the point lies
    // to a pixel's edge, from the fixed-point steps alone; points within the
    // margin of an edge are settled exactly. False when the row needs sorting.
    auto nearestSteps = [&](int x0, int y, int n, std::uint8_t* row) {
      std::int64_t pu = 0;
      std::int64_t pv = 0;
      std::int64_t du = 0;
      std::int64_t dv = 0;
      double u0 = 0;
      double v0 = 0;
      double u1 = 0;
      double v1 = 0;
      if constexpr (SteppedRows<Exact>) {
        if (!exact.fixedSteps(x0, y, n, pu, pv, du, dv) || !exact(x0, y, u0, v0) ||
            !exact(x0 + n - 1, y, u1, v1))
          return false;
      } else {
        return false;
      }
      if (classifier.segmentOutside(u0, v0, u1, v1)) return true;
      if (!classifier.surelyInArea(u0, v0) || !classifier.surelyInArea(u1, v1)) return false;
      // Rounding to nearest: floor(p + 1/2), the half added here.
      pu += std::int64_t(1) << 31;
      pv += std::int64_t(1) << 31;
      // Local copies: the stores below could otherwise alias the captures.
      const std::uint32_t m = margin;
      std::int32_t* const toU = fu;
      std::int32_t* const toV = fv;
      std::uint32_t* const edge = unsure;
      std::uint32_t anyUnsure = 0;
      for (int i = 0; i < n; ++i) {
        const std::uint32_t nearEdge = (std::uint32_t(std::uint32_t(pu) + m) <= 2 * m) |
                                       (std::uint32_t(std::uint32_t(pv) + m) <= 2 * m);
        edge[i] = nearEdge;
        anyUnsure |= nearEdge;
        toU[i] = std::int32_t(pu >> 32) * kPositionOne;
        toV[i] = std::int32_t(pv >> 32) * kPositionOne;
        pu += du;
        pv += dv;
      }
      int first = 0;
      for (int i = anyUnsure ? 0 : n; i <= n; ++i) {
        if (i < n && !unsure[i]) continue;
        if (i > first) {
          sampleSpan(plane, kernel, Rounding::HalfUp, fu + first, fv + first, i - first,
                     {row + std::ptrdiff_t(first) * pixelStep, pixelStep, step});
        }
        double eu = 0;
        double ev = 0;
        if (i < n && exact(x0 + i, y, eu, ev))
          sampler.put(eu, ev, row + std::ptrdiff_t(i) * pixelStep, step);
        first = i + 1;
      }
      return true;
    };
    // Points given as floats: n points of a row sorted at once, the inside
    // runs sampled whole, the unsure points settled exactly.
    const FloatLimits floatLimits = classifier.floatLimits();
    auto sortedPoints = [&](const float* mu, const float* mv, int x0, int y, int n,
                            std::uint8_t* row) {
      const SortedPoints sorted = sortPoints(floatLimits, mu + x0, mv + x0, n, fu, fv);
      const std::uint64_t all = n == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << n) - 1;
      if (sorted.inside == all) {
        sampleSpan(plane, kernel, Rounding::HalfUp, fu, fv, n, {row, pixelStep, step});
        return;
      }
      for (std::uint64_t rest = all & ~sorted.outside; rest != 0;) {
        const int i = std::countr_zero(rest);
        if (sorted.inside >> i & 1) {
          const int length = std::countr_one(sorted.inside >> i);
          sampleSpan(plane, kernel, Rounding::HalfUp, fu + i, fv + i, length,
                     {row + std::ptrdiff_t(i) * pixelStep, pixelStep, step});
          rest = i + length < 64 ? rest & (~std::uint64_t(0) << (i + length)) : 0;
          continue;
        }
        double eu = 0;
        double ev = 0;
        if (exact(x0 + i, y, eu, ev))
          sampler.put(eu, ev, row + std::ptrdiff_t(i) * pixelStep, step);
        rest &= rest - 1;
      }
    };
    static_assert(kTile <= 64, "points are sorted into 64-bit masks");
    if (floatMaps) {
      // Row by row: the maps are the longest stream read, and read in order.
      for (int y = y0; y < y1; ++y) {
        const float* mu = nullptr;
        const float* mv = nullptr;
        if constexpr (FloatMapRows<Exact>) exact.floatRow(y, mu, mv);
        std::uint8_t* row = sampleRow(dst, da, y);
        for (int x0 = 0; x0 < width; x0 += kTile)
          sortedPoints(mu, mv, x0, y, std::min(kTile, width - x0),
                       row + std::ptrdiff_t(x0) * pixelStep);
      }
      return;
    }
    for (int x0 = 0; x0 < width; x0 += kTile) {
      const int n = std::min(kTile, width - x0);
      int estimated = -1;  // the row the estimates of its parity hold, made with the row before
      for (int y = y0; y < y1; ++y) {
        std::uint8_t* row = sampleRow(dst, da, y) + std::ptrdiff_t(x0) * pixelStep;
        if (kernel == Kernel::Nearest && straightRows && nearestSteps(x0, y, n, row)) continue;
        double* const u = estimates[2 * (y & 1)];
        double* const v = estimates[2 * (y & 1) + 1];
        if (estimated != y) {
          if constexpr (TwoRowEstimates<Estimate>) {
            if (y + 1 < y1) {
              estimate.twoRows(x0, y, n, u, v, estimates[2 * (~y & 1)],
                               estimates[2 * (~y & 1) + 1]);
              estimated = y + 1;
            } else {
              estimate(x0, y, n, u, v);
            }
          } else {
            estimate(x0, y, n, u, v);
          }
        }
        if (straightRows && classifier.segmentOutside(u[0], v[0], u[n - 1], v[n - 1])) continue;
        if (straightRows && classifier.segmentInside(u[0], v[0], u[n - 1], v[n - 1])) {
          for (int i = 0; i < n; ++i) {
            fu[i] = PointClassifier::fixed(u[i]);
            fv[i] = PointClassifier::fixed(v[i]);
          }
          sampleSpan(plane, kernel, Rounding::HalfUp, fu, fv, n, {row, pixelStep, step});
          continue;
        }
        int runStart = 0;
        int runLength = 0;
        auto flush = [&] {
          if (runLength > 0) {
            sampleSpan(plane, kernel, Rounding::HalfUp, fu, fv, runLength,
                       {row + std::ptrdiff_t(runStart) * pixelStep, pixelStep, step});
          }
          runLength = 0;
        };
        for (int i = 0; i < n; ++i) {
          const PointClass c = classifier.classify(u[i], v[i], fu[runLength], fv[runLength]);
          if (c == PointClass::Inside) {
            if (runLength == 0) runStart = i;
            ++runLength;
            continue;
          }
          flush();
          double eu = 0;
          double ev = 0;
          if (c == PointClass::Unsure && exact(x0 + i, y, eu, ev))
            sampler.put(eu, ev, row + std::ptrdiff_t(i) * pixelStep, step);
        }
        flush();
      }
    }
  });
}

}  // namespace q24::imaging::detail
