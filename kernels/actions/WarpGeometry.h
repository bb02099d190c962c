#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kernels/planes/Rect.h"

// Where each pixel of a drag warp reads its source. Positions are (x, r): the
// column and the row counted upwards from the bottom row, which is the stored
// row of the bottom-up planes. The mouse gives screen rows y = H - 1 - r.
namespace q24::warp {

enum Kind : int {
  kMove = 0,
  kSmear,
  kRipples,
  kLongRipple,
  kBalloon,
  kDoubleBalloon,
  kSplash,
  kBlob,
  kBlub,
  kInsideTwirl,
  kOutsideTwirl,
  kFullTwirl,
  kFieldWarping,
  kQuadrangle,
  kDisorder,
  kMotion,
  kWaves,
  kMesh,
  kExpolode,
  kImplode,
};
inline constexpr int kKinds = 20;

constexpr bool isDragKind(int kind) {
  return kind >= kMove && kind <= kFullTwirl;
}
constexpr bool isRemapKind(int kind) {
  return kind == kDisorder || kind == kMotion || kind == kWaves || kind == kExpolode ||
         kind == kImplode;
}
// Kinds 12, 13 and 17 work on control structures, not on a drag.
constexpr bool isDragDriven(int kind) {
  return isDragKind(kind) || isRemapKind(kind);
}
constexpr bool usesStrength(int kind) {
  return (kind >= kSmear && kind <= kBlub) || kind == kDisorder || kind == kMotion ||
         kind == kExpolode || kind == kImplode;
}
// Splash, Blob and Blub preview a circle around the press point.
constexpr bool previewsCircle(int kind) {
  return kind >= kSplash && kind <= kBlub;
}

// The warp factor s of a kind at a strength (the twirls do not use it).
double warpFactor(int kind, int strength);

// A drag on a W x H image, from the press S to the release E, in screen
// coordinates (column, row from the top) as the mouse gives them.
struct Drag {
  int width = 0;
  int height = 0;
  double xs = 0, ys = 0;
  double xe = 0, ye = 0;
};

// The drag's derived quantities.
struct Frame {
  int width, height;
  double xs, rs, xe, re;  // S and E with rows counted upwards
  double ys, ye;          // screen rows
  double dx, dr, length;

  explicit Frame(const Drag& d)
      : width(d.width),
        height(d.height),
        xs(d.xs),
        rs(d.height - 1 - d.ys),
        xe(d.xe),
        re(d.height - 1 - d.ye),
        ys(d.ys),
        ye(d.ye),
        dx(d.xe - d.xs),
        dr(re - rs),
        length(std::hypot(dx, dr)) {}

  // Less than a pixel in both directions.
  bool shortDrag() const { return std::abs(dx) < 1 && std::abs(dr) < 1; }
};

// ceil for the extents, kept to a range where int conversions are safe.
inline int ceilExtent(double v) {
  return int(std::ceil(std::clamp(v, -1e8, 1e8)));
}

// Move and Smear: the drag's displacement, fading linearly to 0 at the
// extents around E.
struct MoveSource {
  double xe, re, dx, dr;
  double up, down, right, left;

  void operator()(int x, int r, double& u, double& v) const {
    const double er = r >= re ? up : down;
    const double ec = x >= xe ? right : left;
    const double p = er > 0 ? std::max((er - std::abs(r - re)) / er, 0.0) : 0.0;
    const double q = ec > 0 ? std::max((ec - std::abs(x - xe)) / ec, 0.0) : 0.0;
    u = x - dx * q * p;
    v = r - dr * q * p;
  }
};

// Ripples, Long ripple, Balloon, Double balloon: a product of two waves, one
// along the columns and one along the rows.
struct WaveSource {
  double xs, rc, lambda, dxs, drs;  // dxs = dx * s, drs = dr * s
  bool sine;                        // |dx| > |dr|

  double columnWave(int x) const {
    const double a = (x - xs) / lambda;
    return sine ? std::sin(a) : std::cos(a);
  }
  double rowWave(int r) const {
    const double b = (r - rc) / lambda;
    return sine ? std::sin(b) : std::cos(b);
  }
  void operator()(int x, int r, double& u, double& v) const {
    const double f = columnWave(x) * rowWave(r);
    u = x - dxs * f;
    v = r - drs * f;
  }
};

// Splash, Blob, Blub: a radial factor of the distance d from S.
struct RadialSource {
  int kind;
  double xs, rs, radius, s;

  double factor(double d) const {
    if (kind == kSplash) {
      const double k = d / radius + 1;
      return std::cos(std::numbers::pi * d * k / radius) / k;
    }
    if (d > radius) return 0;
    const double f = std::cos(std::numbers::pi * d / (2 * radius));
    return kind == kBlob ? f : -f;
  }
  void operator()(int x, int r, double& u, double& v) const {
    const double a = x - xs, b = r - rs;
    const double f = factor(std::sqrt(a * a + b * b));
    u = x - f * a * s;
    v = r - f * b * s;
  }
};

// The twirls: the offset from S turned clockwise by an angle that falls with
// the distance. Pixels with G <= 0 keep their place (`keep` true).
struct TwirlSource {
  int kind;
  double xs, rs;
  double thetaDegrees;
  double ceilR, ceilD, divisor;  // the angle is G * theta / divisor

  double gain(double d) const {
    switch (kind) {
      case kInsideTwirl:
        return ceilR - d;
      case kOutsideTwirl:
        return d <= ceilR ? divisor : ceilD - d;
      default:
        return ceilD - d;
    }
  }
  // False when the pixel is left alone.
  bool operator()(int x, int r, double& u, double& v) const {
    const double a = x - xs, b = r - rs;
    const double g = gain(std::sqrt(a * a + b * b));
    if (g <= 0) return false;
    const double phi = g * thetaDegrees / divisor * (std::numbers::pi / 180);
    const double c = std::cos(phi), sn = std::sin(phi);
    u = xs + a * c + b * sn;
    v = rs - a * sn + b * c;
    return true;
  }
};

// The region a drag kind rewrites, in (x, r), clamped to the image; empty when
// the drag changes nothing for the kind.
Rect dragRegion(int kind, const Frame& f, double s);

MoveSource moveSource(int kind, const Frame& f, double s);
WaveSource waveSource(int kind, const Frame& f, double s);
RadialSource radialSource(int kind, const Frame& f, double s);
TwirlSource twirlSource(int kind, const Frame& f);

// Calls fn(x, r, source) with the kind's source functor over the region,
// where the functor answers (u, v) for a pixel (twirls: and whether it moves).
template <class Fn>
void withSource(int kind, const Frame& f, double s, Fn&& fn) {
  switch (kind) {
    case kMove:
    case kSmear:
      fn(moveSource(kind, f, s));
      break;
    case kRipples:
    case kLongRipple:
    case kBalloon:
    case kDoubleBalloon:
      fn(waveSource(kind, f, s));
      break;
    case kSplash:
    case kBlob:
    case kBlub:
      fn(radialSource(kind, f, s));
      break;
    default:
      fn(twirlSource(kind, f));
      break;
  }
}

}  // namespace q24::warp
