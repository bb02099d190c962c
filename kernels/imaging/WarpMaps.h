#pragma once

// The maps of the quadrangle warps, shared by the fast warps and their
// reference versions.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "kernels/imaging/Geometry.h"
#include "kernels/imaging/Warp.h"

namespace q24::imaging::detail {

inline double cross(Point2 a, Point2 b) {
  return a.x * b.y - a.y * b.x;
}
inline Point2 minus(Point2 a, Point2 b) {
  return {a.x - b.x, a.y - b.y};
}

// Strictly convex, in either turning sense, with finite corners.
inline bool convex(const Quadrangle& q) {
  double extent = 0;
  for (const Point2& p : q) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    extent = std::max({extent, std::abs(p.x - q[0].x), std::abs(p.y - q[0].y)});
  }
  const double tiny = 1e-9 * std::max(extent * extent, 1e-300);
  int positive = 0;
  int negative = 0;
  for (int k = 0; k < 4; ++k) {
    const double turn = cross(minus(q[(k + 1) % 4], q[k]), minus(q[(k + 2) % 4], q[(k + 1) % 4]));
    if (turn > tiny) ++positive;
    if (turn < -tiny) ++negative;
  }
  return positive == 4 || negative == 4;
}

// The projective map of the unit square onto a quadrangle (corner k of the
// square (0,0), (1,0), (1,1), (0,1) to q[k]) and its inverse.
class Projective {
 public:
  explicit Projective(const Quadrangle& q) {
    const double sx = q[0].x - q[1].x + q[2].x - q[3].x;
    const double sy = q[0].y - q[1].y + q[2].y - q[3].y;
    double g = 0;
    double h = 0;
    if (sx != 0 || sy != 0) {
      const double dx1 = q[1].x - q[2].x;
      const double dx2 = q[3].x - q[2].x;
      const double dy1 = q[1].y - q[2].y;
      const double dy2 = q[3].y - q[2].y;
      const double det = dx1 * dy2 - dx2 * dy1;
      g = (sx * dy2 - dx2 * sy) / det;
      h = (dx1 * sy - sx * dy1) / det;
    }
    m_[0] = q[1].x - q[0].x + g * q[1].x;
    m_[1] = q[3].x - q[0].x + h * q[3].x;
    m_[2] = q[0].x;
    m_[3] = q[1].y - q[0].y + g * q[1].y;
    m_[4] = q[3].y - q[0].y + h * q[3].y;
    m_[5] = q[0].y;
    m_[6] = g;
    m_[7] = h;
    m_[8] = 1;
    // The adjugate, which inverts up to a factor.
    const double* m = m_;
    inverse_[0] = m[4] * m[8] - m[5] * m[7];
    inverse_[1] = m[2] * m[7] - m[1] * m[8];
    inverse_[2] = m[1] * m[5] - m[2] * m[4];
    inverse_[3] = m[5] * m[6] - m[3] * m[8];
    inverse_[4] = m[0] * m[8] - m[2] * m[6];
    inverse_[5] = m[2] * m[3] - m[0] * m[5];
    inverse_[6] = m[3] * m[7] - m[4] * m[6];
    inverse_[7] = m[1] * m[6] - m[0] * m[7];
    inverse_[8] = m[0] * m[4] - m[1] * m[3];
    // Points of the quadrangle share the sign of w at its centre.
    const double cx = (q[0].x + q[1].x + q[2].x + q[3].x) / 4;
    const double cy = (q[0].y + q[1].y + q[2].y + q[3].y) / 4;
    sign_ = inverse_[6] * cx + inverse_[7] * cy + inverse_[8] < 0 ? -1 : 1;
  }

  Point2 forward(double s, double t) const {
    const double w = m_[6] * s + m_[7] * t + m_[8];
    return {(m_[0] * s + m_[1] * t + m_[2]) / w, (m_[3] * s + m_[4] * t + m_[5]) / w};
  }
  // False beyond the horizon, where no point of the square maps.
  bool backward(double x, double y, double& s, double& t) const {
    const double w = inverse_[6] * x + inverse_[7] * y + inverse_[8];
    if (w * sign_ <= 0) return false;
    s = (inverse_[0] * x + inverse_[1] * y + inverse_[2]) / w;
    t = (inverse_[3] * x + inverse_[4] * y + inverse_[5]) / w;
    return true;
  }

 private:
  double m_[9];
  double inverse_[9];
  double sign_ = 1;
};

class Bilinear {
 public:
  explicit Bilinear(const Quadrangle& q)
      : q0_(q[0]),
        e_(minus(q[1], q[0])),
        f_(minus(q[3], q[0])),
        g_{q[0].x - q[1].x + q[2].x - q[3].x, q[0].y - q[1].y + q[2].y - q[3].y} {}

  Point2 forward(double s, double t) const {
    return {q0_.x + s * e_.x + t * f_.x + s * t * g_.x, q0_.y + s * e_.y + t * f_.y + s * t * g_.y};
  }
  // Solves q0 + s e + t f + s t g = p; of two solutions the one nearer the
  // unit square.
  bool backward(double x, double y, double& s, double& t) const {
    const Point2 h = minus({x, y}, q0_);
    const double k2 = cross(g_, f_);
    const double k1 = cross(e_, f_) + cross(h, g_);
    const double k0 = cross(h, e_);
    double roots[2];
    int count = 0;
    if (std::abs(k2) < 1e-12 * std::max(1.0, std::abs(k1))) {
      if (k1 == 0) return false;
      roots[count++] = -k0 / k1;
    } else {
      const double disc = k1 * k1 - 4 * k0 * k2;
      if (disc < 0) return false;
      const double root = std::sqrt(disc);
      // The form without cancellation for each root.
      const double qq = -0.5 * (k1 + std::copysign(root, k1));
      roots[count++] = qq / k2;
      if (qq != 0) roots[count++] = k0 / qq;
    }
    double best = INFINITY;
    for (int i = 0; i < count; ++i) {
      const double tt = roots[i];
      const double dx = e_.x + tt * g_.x;
      const double dy = e_.y + tt * g_.y;
      const double ss =
          std::abs(dx) >= std::abs(dy) ? (h.x - tt * f_.x) / dx : (h.y - tt * f_.y) / dy;
      if (!std::isfinite(ss)) continue;
      const double away = std::max({0.0, -ss, ss - 1, -tt, tt - 1});
      if (away < best) {
        best = away;
        s = ss;
        t = tt;
      }
    }
    return best != INFINITY;
  }

 private:
  Point2 q0_;
  Point2 e_;
  Point2 f_;
  Point2 g_;
};

// Unit coordinate s of position x across n pixels (0 at the first pixel's
// centre, 1 at the last one's); a single pixel is all at 0.
inline double unit(int x, int n) {
  return n > 1 ? double(x) / (n - 1) : 0;
}

// Checks a quadrangle warp's arguments (Warp.h).
Status checkQuadWarp(const Image& src, const Image& dst, const Quadrangle& quad,
                     WarpDirection direction, Resampling resampling);

// The source point of each destination pixel of a quadrangle warp through Map.
template <class Map>
class QuadSource {
 public:
  QuadSource(const Image& src, const Image& dst, const Quadrangle& quad, WarpDirection direction,
             Resampling resampling)
      : map_(quad),
        source_(areaOf(src)),
        target_(areaOf(dst)),
        toRect_(direction == WarpDirection::QuadToRect),
        // A one-pixel-wide source maps every s to its column; keep s in the square.
        slack_(resampling.smoothEdges ? 1 : 1e-9) {}

  bool operator()(int x, int y, double& u, double& v) const {
    if (toRect_) {
      const Point2 p = map_.forward(unit(x, target_.width), unit(y, target_.height));
      u = p.x;
      v = p.y;
      return true;
    }
    double s = 0;
    double t = 0;
    if (!map_.backward(x, y, s, t)) return false;
    if ((source_.width == 1 && (s < -slack_ || s > 1 + slack_)) ||
        (source_.height == 1 && (t < -slack_ || t > 1 + slack_)))
      return false;
    u = s * (source_.width - 1);
    v = t * (source_.height - 1);
    return true;
  }

 private:
  Map map_;
  Area source_;
  Area target_;
  bool toRect_;
  double slack_;
};

// Checks rotate()'s arguments (Geometry.h).
Status checkRotate(const Image& src, const Image& dst, double angleDegrees, Shift shift,
                   Resampling resampling);

// The source point of destination pixel p of rotate(): R(-angle) (p - shift).
class RotationSource {
 public:
  RotationSource(double angleDegrees, Shift shift)
      : c_(std::cos(angleDegrees * std::numbers::pi / 180)),
        s_(std::sin(angleDegrees * std::numbers::pi / 180)),
        shift_(shift),
        stepU_(std::llround(std::ldexp(c_, 32))),
        stepV_(std::llround(std::ldexp(-s_, 32))) {}

  bool operator()(int x, int y, double& u, double& v) const {
    const double px = x - shift_.x;
    const double py = y - shift_.y;
    u = c_ * px + s_ * py;
    v = -s_ * px + c_ * py;
    return true;
  }

  // How far estimate() and fixedSteps() may stray from the exact points.
  static constexpr double kSlack = 1e-7;
  // Points x..x+n-1 of row y, stepped along the row from the exact first one.
  // Far from the origin the steps' rounding could pass the slack: NaN there.
  void estimate(int x, int y, int n, double* u, double* v) const {
    double pu = 0;
    double pv = 0;
    (*this)(x, y, pu, pv);
    const bool near = nearOrigin(x, y, n);
    if (!near) pu = pv = std::numeric_limits<double>::quiet_NaN();
    for (int i = 0; i < n; ++i) {
      u[i] = pu;
      v[i] = pv;
      pu += c_;
      pv -= s_;
    }
  }

  // estimate() for rows y and y + 1 at once: the same values, the two rows'
  // additions interleaved so that neither waits on its own.
  void estimateTwoRows(int x, int y, int n, double* u0, double* v0, double* u1, double* v1) const {
    double pu0 = 0;
    double pv0 = 0;
    double pu1 = 0;
    double pv1 = 0;
    (*this)(x, y, pu0, pv0);
    (*this)(x, y + 1, pu1, pv1);
    if (!nearOrigin(x, y, n)) pu0 = pv0 = std::numeric_limits<double>::quiet_NaN();
    if (!nearOrigin(x, y + 1, n)) pu1 = pv1 = std::numeric_limits<double>::quiet_NaN();
    for (int i = 0; i < n; ++i) {
      u0[i] = pu0;
      v0[i] = pv0;
      u1[i] = pu1;
      v1[i] = pv1;
      pu0 += c_;
      pv0 -= s_;
      pu1 += c_;
      pv1 -= s_;
    }
  }

  // The same points in 1/2^32 pixel: point x + i of row y is (u + i du,
  // v + i dv). The first is the exact one to within 2^-32, each step off by
  // at most 2^-33, and an exact point within 2^20 pixels of the origin is off
  // the true product by less than 2^-30, so up to 64 points stay inside
  // kSlack; false for more, or farther out.
  bool fixedSteps(int x, int y, int n, std::int64_t& u, std::int64_t& v, std::int64_t& du,
                  std::int64_t& dv) const {
    if (n > 64 || !nearOrigin(x, y, n)) return false;
    double pu = 0;
    double pv = 0;
    (*this)(x, y, pu, pv);
    // |p| < 2^20: p * 2^32 is exact, and adding the half is off by one unit at most.
    constexpr double one = 4294967296.0;
    u = std::int64_t(pu * one + (pu < 0 ? -0.5 : 0.5));
    v = std::int64_t(pv * one + (pv < 0 ? -0.5 : 0.5));
    du = stepU_;
    dv = stepV_;
    return true;
  }

 private:
  bool nearOrigin(int x, int y, int n) const {
    return std::abs(x - shift_.x) + std::abs(y - shift_.y) + n < (1 << 20);
  }

  double c_;
  double s_;
  Shift shift_;
  std::int64_t stepU_;  // c_ and -s_ in 1/2^32
  std::int64_t stepV_;
};

// rotate()'s estimates, a row or two rows at a time (WarpRows.h).
struct RotationEstimates {
  const RotationSource& source;
  void operator()(int x, int y, int n, double* u, double* v) const {
    source.estimate(x, y, n, u, v);
  }
  void twoRows(int x, int y, int n, double* u0, double* v0, double* u1, double* v1) const {
    source.estimateTwoRows(x, y, n, u0, v0, u1, v1);
  }
};

// Checks remap()'s arguments (Warp.h) and gives the size worked.
Status checkRemap(const Image& src, const Image& xMap, const Image& yMap, const Image& dst,
                  Resampling resampling, int& width, int& height);

// The source point of destination pixel (x, y) of remap(): the maps' values.
class RemapSource {
 public:
  RemapSource(const Image& xMap, const Image& yMap) : x_(xMap), y_(yMap) {}

  bool operator()(int x, int y, double& u, double& v) const {
    u = x_.at(x, y);
    v = y_.at(x, y);
    return true;
  }
  // Row y of both maps, where each holds one sample per pixel (WarpRows.h).
  bool floatRow(int y, const float*& u, const float*& v) const {
    if (x_.image_.channels != 1 || y_.image_.channels != 1) return false;
    u = x_.row(y);
    v = y_.row(y);
    return true;
  }

 private:
  struct Map {
    explicit Map(const Image& image)
        : image_(image),
          area_(areaOf(image)),
          offset_(channelOf(image) ? channelOf(image) - 1 : 0) {}
    float at(int x, int y) const {
      return image_.floatRow(area_.y + y)[std::ptrdiff_t(area_.x + x) * image_.channels + offset_];
    }
    // One sample per pixel only.
    const float* row(int y) const { return image_.floatRow(area_.y + y) + area_.x; }
    const Image& image_;
    Area area_;
    int offset_;
  };
  Map x_;
  Map y_;
};

}  // namespace q24::imaging::detail
