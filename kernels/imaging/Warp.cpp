#include "kernels/imaging/Warp.h"

#include <cmath>

#include "kernels/imaging/Internal.h"
#include "kernels/imaging/Sampler.h"

namespace q24::imaging {

namespace detail {

Status checkWarp(const Image& src, const Image& dst, Resampling resampling) {
  PairShape shape;
  if (const Status s = checkPair(src, dst, shape); s != Status::Ok) return s;
  const int code = int(resampling.interpolation);
  if (code < 0 || code > 2) return Status::BadArgument;
  return Status::Ok;
}

}  // namespace detail

namespace {

double cross(Point2 a, Point2 b) {
  return a.x * b.y - a.y * b.x;
}
Point2 minus(Point2 a, Point2 b) {
  return {a.x - b.x, a.y - b.y};
}

// Strictly convex, in either turning sense, with finite corners.
bool convex(const Quadrangle& q) {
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
double unit(int x, int n) {
  return n > 1 ? double(x) / (n - 1) : 0;
}

template <class Map>
Status warpQuad(const Image& src, const Image& dst, const Quadrangle& quad, WarpDirection direction,
                Resampling resampling) {
  if (const Status s = detail::checkWarp(src, dst, resampling); s != Status::Ok) return s;
  if (direction != WarpDirection::RectToQuad && direction != WarpDirection::QuadToRect)
    return Status::BadArgument;
  if (!convex(quad)) return Status::BadQuadrangle;
  const Map map(quad);
  const Area sa = areaOf(src);
  const Area da = areaOf(dst);
  if (direction == WarpDirection::QuadToRect) {
    detail::warpArea(src, dst, da.width, da.height, resampling,
                     [&](int x, int y, double& u, double& v) {
                       const Point2 p = map.forward(unit(x, da.width), unit(y, da.height));
                       u = p.x;
                       v = p.y;
                       return true;
                     });
    return Status::Ok;
  }
  // A one-pixel-wide source maps every s to its column; keep s in the square.
  const double slack = resampling.smoothEdges ? 1 : 1e-9;
  detail::warpArea(src, dst, da.width, da.height, resampling,
                   [&](int x, int y, double& u, double& v) {
                     double s = 0;
                     double t = 0;
                     if (!map.backward(x, y, s, t)) return false;
                     if ((sa.width == 1 && (s < -slack || s > 1 + slack)) ||
                         (sa.height == 1 && (t < -slack || t > 1 + slack)))
                       return false;
                     u = s * (sa.width - 1);
                     v = t * (sa.height - 1);
                     return true;
                   });
  return Status::Ok;
}

}  // namespace

Status remap(const Image& src, const Image& xMap, const Image& yMap, const Image& dst,
             Resampling resampling) {
  if (const Status s = detail::checkWarp(src, dst, resampling); s != Status::Ok) return s;
  for (const Image* map : {&xMap, &yMap}) {
    if (const Status s = checkImage(*map, Depth::F32); s != Status::Ok) return s;
    if (workChannels(*map) != 1) return Status::ChannelMismatch;
  }
  const Area da = areaOf(dst);
  const Area ax = areaOf(xMap);
  const Area ay = areaOf(yMap);
  const int width = std::min({da.width, ax.width, ay.width});
  const int height = std::min({da.height, ax.height, ay.height});
  auto at = [](const Image& map, const Area& a, int x, int y) {
    const int offset = channelOf(map) ? channelOf(map) - 1 : 0;
    return map.floatRow(a.y + y)[std::ptrdiff_t(a.x + x) * map.channels + offset];
  };
  detail::warpArea(src, dst, width, height, resampling, [&](int x, int y, double& u, double& v) {
    u = at(xMap, ax, x, y);
    v = at(yMap, ay, x, y);
    return true;
  });
  return Status::Ok;
}

Status warpPerspectiveQ(const Image& src, const Image& dst, const Quadrangle& quad,
                        WarpDirection direction, Resampling resampling) {
  return warpQuad<Projective>(src, dst, quad, direction, resampling);
}

Status warpBilinearQ(const Image& src, const Image& dst, const Quadrangle& quad,
                     WarpDirection direction, Resampling resampling) {
  return warpQuad<Bilinear>(src, dst, quad, direction, resampling);
}

}  // namespace q24::imaging
