#pragma once

// The double-precision sampler of rotation, remap and the quadrangle warps,
// one point at a time, straight from the rules stated in Warp.h. The warps
// settle their edge points with it (WarpRows.h); the reference versions
// sample everything with it.

#include <cmath>
#include <cstdint>

#include "kernels/imaging/Geometry.h"
#include "kernels/imaging/Internal.h"

namespace q24::imaging::detail {

// floor() for values well inside the int range, without a library call on
// processors before SSE4.1.
inline int floorToInt(double x) {
  const int i = int(x);
  return i - (x < double(i));
}

class Sampler {
 public:
  Sampler(const Image& src, Resampling resampling)
      : src_(src),
        area_(areaOf(src)),
        channels_(workChannels(src)),
        pixelBytes_(src.channels),
        offset_(channelOf(src) ? channelOf(src) - 1 : 0),
        interpolation_(resampling.interpolation),
        smooth_(resampling.smoothEdges) {
    if (interpolation_ == Interpolation::Nearest) {
      low_ = -0.5;
      highX_ = area_.width - 0.5;
      highY_ = area_.height - 0.5;
    } else {
      low_ = -kTolerance;
      highX_ = area_.width - 1 + kTolerance;
      highY_ = area_.height - 1 + kTolerance;
    }
  }

  int channels() const { return channels_; }

  // Writes the source at (u, v) into the `channels()` samples at d (step apart),
  // blended by its coverage, or leaves them when it has none.
  void put(double u, double v, std::uint8_t* d, int step) const {
    double mixed[3];
    if (!blend(u, v, d, step, mixed)) return;
    for (int c = 0; c < channels_; ++c) d[c * step] = saturate8(floorToInt(mixed[c] + 0.5));
  }

  // The values put() rounds, or false where it leaves the samples.
  bool blend(double u, double v, const std::uint8_t* d, int step, double* mixed) const {
    if (!(u == u) || !(v == v)) return false;  // NaN
    const double ex = excess(u, low_, highX_);
    const double ey = excess(v, low_, highY_);
    double coverage = 1;
    if (ex > 0 || ey > 0) {
      if (!smooth_ || ex >= 1 || ey >= 1) return false;
      coverage = (1 - ex) * (1 - ey);
      u = std::clamp(u, low_ + kTolerance, highX_ - kTolerance);
      v = std::clamp(v, low_ + kTolerance, highY_ - kTolerance);
    }
    double value[3];
    switch (interpolation_) {
      case Interpolation::Linear:
        linear(u, v, value);
        break;
      case Interpolation::Cubic:
        cubic(u, v, value);
        break;
      default: {
        const std::uint8_t* p = at(floorToInt(u + 0.5), floorToInt(v + 0.5));
        for (int c = 0; c < channels_; ++c) value[c] = p[c];
      }
    }
    for (int c = 0; c < channels_; ++c)
      mixed[c] = coverage == 1 ? value[c] : coverage * value[c] + (1 - coverage) * d[c * step];
    return true;
  }

 private:
  static constexpr double kTolerance = 1e-9;
  // Open at the top for nearest, whose limit w - 0.5 rounds outside.
  double excess(double p, double low, double high) const {
    if (p < low) return low - p;
    if (interpolation_ == Interpolation::Nearest ? p >= high : p > high) return p - high + 1e-12;
    return 0;
  }

  // The first sample worked on of the pixel at (x, y), clamped into the area.
  const std::uint8_t* at(int x, int y) const {
    x = std::clamp(x, 0, area_.width - 1);
    y = std::clamp(y, 0, area_.height - 1);
    return src_.row(area_.y + y) + std::ptrdiff_t(area_.x + x) * pixelBytes_ + offset_;
  }

  static double cubicWeight(double t) {
    constexpr double a = -0.75;
    t = std::abs(t);
    if (t <= 1) return ((a + 2) * t - (a + 3)) * t * t + 1;
    if (t < 2) return ((a * t - 5 * a) * t + 8 * a) * t - 4 * a;
    return 0;
  }

  // Weights and neighbours are worked out once per pixel, for all channels.
  void linear(double u, double v, double* value) const {
    const int x0 = floorToInt(u);
    const int y0 = floorToInt(v);
    const double ax = u - x0;
    const double ay = v - y0;
    const std::uint8_t* p00;
    const std::uint8_t* p10;
    const std::uint8_t* p01;
    const std::uint8_t* p11;
    if (x0 >= 0 && y0 >= 0 && x0 + 1 < area_.width && y0 + 1 < area_.height) {
      p00 = src_.row(area_.y + y0) + std::ptrdiff_t(area_.x + x0) * pixelBytes_ + offset_;
      p10 = p00 + pixelBytes_;
      p01 = p00 + src_.stride;
      p11 = p01 + pixelBytes_;
    } else {
      p00 = at(x0, y0);
      p10 = at(x0 + 1, y0);
      p01 = at(x0, y0 + 1);
      p11 = at(x0 + 1, y0 + 1);
    }
    for (int c = 0; c < channels_; ++c) {
      const double low = (1 - ax) * p00[c] + ax * p10[c];
      const double high = (1 - ax) * p01[c] + ax * p11[c];
      value[c] = (1 - ay) * low + ay * high;
    }
  }

  void cubic(double u, double v, double* value) const {
    const int x0 = floorToInt(u);
    const int y0 = floorToInt(v);
    const double fx = x0;
    const double fy = y0;
    double wx[4];
    double wy[4];
    for (int i = 0; i < 4; ++i) {
      wx[i] = cubicWeight(u - (fx + i - 1));
      wy[i] = cubicWeight(v - (fy + i - 1));
    }
    for (int c = 0; c < channels_; ++c) value[c] = 0;
    for (int j = 0; j < 4; ++j) {
      const std::uint8_t* p[4];
      for (int i = 0; i < 4; ++i) p[i] = at(x0 + i - 1, y0 + j - 1);
      for (int c = 0; c < channels_; ++c) {
        const double rowSum = wx[0] * p[0][c] + wx[1] * p[1][c] + wx[2] * p[2][c] + wx[3] * p[3][c];
        value[c] += wy[j] * rowSum;
      }
    }
  }

  const Image& src_;
  Area area_;
  int channels_;
  int pixelBytes_;
  int offset_;
  Interpolation interpolation_;
  bool smooth_;
  double low_ = 0;
  double highX_ = 0;
  double highY_ = 0;
};

// Checks for a warp: 8-bit images, equal channel counts and an interpolation
// the sampler knows.
Status checkWarp(const Image& src, const Image& dst, Resampling resampling);

}  // namespace q24::imaging::detail
