/*
 * Derives, from one drag frame, the inputs of the drag warps: a warp factor from a strength, the
 * rectangle of pixels a kind rewrites, and the parameters of the move, wave, radial and twirl
 * source functors. Rectangles are clamped by intersecting with the image, and extents go through
 * ceilExtent so the int conversions stay in range.
 */
#include "kernels/actions/WarpGeometry.h"

namespace q24::warp {
namespace {

Rect clampedTo(const Frame& f, Rect r) {
  return r.intersected({0, 0, f.width, f.height});
}

// Columns a..b and rows c..d, both ends inside.
Rect inclusive(const Frame& f, int a, int b, int c, int d) {
  // The inclusive ends become half-open ones; a = 2 and b = 4 cover columns 2, 3 and 4.
  return clampedTo(f, {a, c, b + 1, d + 1});
}

double theta(const Frame& f) {
  // The angle is in degrees, with rows counted upwards. It is 0 for a drag straight to the right,
  // and also for a drag of zero length.
  return std::atan2(f.dr, f.dx) * (180 / std::numbers::pi);
}

// From S to the farthest corner of the image.
double farthestCorner(const Frame& f) {
  // The farther edge is taken along each axis: with W = 100 and xs = 20, across is 79.
  const double across = f.xs <= f.width / 2.0 ? f.width - 1 - f.xs : f.xs;
  const double down = f.ys <= f.height / 2.0 ? f.height - 1 - f.ys : f.ys;
  return std::hypot(across, down);
}

int rowOfCentre(const Frame& f) {
  // The length is capped before halving so the int conversion stays in range. Example: rs 10.7 and
  // length 5 give 10 + 2, since nearbyint rounds 2.5 to 2 under the default mode.
  return int(std::floor(f.rs)) + int(std::nearbyint(std::min(f.length, 1e8) / 2));
}

}  // namespace

// The strength acts as a percent of a per-kind base: Smear at strength 50 gives 2 * 50 * 0.01 = 1.
// Move and Waves ignore the strength, and kinds with no case, including the twirls, get 0.
double warpFactor(int kind, int strength) {
  double base = 0;
  switch (kind) {
    case kMove:
      return 1;
    case kSmear:
      base = 2;
      break;
    case kWaves:
      return 0.25;
    case kDisorder:
    case kMotion:
    case kExpolode:
    case kImplode:
      base = 0.125;
      break;
    default:
      if (kind >= kRipples && kind <= kBlub) base = 1 / std::numbers::pi;
      break;
  }
  return strength * base * 0.01;
}

Rect dragRegion(int kind, const Frame& f, double s) {
  const Rect whole{0, 0, f.width, f.height};
  const int xs = int(std::floor(f.xs)), rs = int(std::floor(f.rs));
  const int xe = int(std::floor(f.xe)), re = int(std::floor(f.re));
  const double l = f.length;
  // The twirls are handled before the short-drag test, so they need only a nonzero length and
  // angle.
  if (kind >= kInsideTwirl && kind <= kFullTwirl) {
    if (l == 0 || theta(f) == 0) return {};
    const int r = ceilExtent(l);
    if (kind == kInsideTwirl) return inclusive(f, xs - r, xs + r, rs - r, rs + r);
    // Outside twirl changes nothing when the drag length reaches the farthest corner.
    if (kind == kOutsideTwirl && ceilExtent(farthestCorner(f) - l) <= 0) return {};
    return whole;
  }
  if (f.shortDrag()) return {};
  switch (kind) {
    case kMove:
    case kRipples:
    case kLongRipple:
    case kSplash:
      return whole;
    case kSmear: {
      const int c = ceilExtent(l * s);
      return inclusive(f, xe - c, xe + c, re - c, re + c);
    }
    case kBalloon:
    case kDoubleBalloon: {
      const int rc = rowOfCentre(f);
      const bool across = std::abs(f.dx) > std::abs(f.dr);
      const int l1 = ceilExtent(l), half = ceilExtent(l / 2), l15 = ceilExtent(1.5 * l);
      // These rectangles are given half-open to clampedTo directly, not through inclusive.
      if (kind == kBalloon)
        return across ? clampedTo(f, {xs - l1, rc - l1, xs + l1, rc})
                      : clampedTo(f, {xs - half, rc - l15, xs + half, rc + half});
      return across ? clampedTo(f, {xs - l1, rc - ceilExtent(2 * l), xs + l1, rc + l1})
                    : clampedTo(f, {xs - l15, rc - l15, xs + l15, rc + half});
    }
    case kBlob:
    case kBlub: {
      const int r = ceilExtent(l);
      return inclusive(f, xs - r, xs + r, rs - r, rs + r);
    }
    default:
      // Kinds with no case here (12, 13, 17 and the remap kinds) get no drag region.
      return {};
  }
}

MoveSource moveSource(int kind, const Frame& f, double s) {
  if (kind == kSmear) {
    const double c = f.length * s;
    return {f.xe, f.re, f.dx, f.dr, c, c, c, c};
  }
  // Each extent reaches from E to an image edge, so the displacement fades to 0 at the borders.
  return {f.xe,
          f.re,
          f.dx,
          f.dr,
          std::abs(f.height - f.re),
          std::abs(f.re),
          std::abs(f.width - f.xe),
          std::abs(f.xe)};
}

WaveSource waveSource(int kind, const Frame& f, double s) {
  // Long ripple takes its wavelength from the larger image side, and the other wave kinds from the
  // drag length.
  const double lambda = kind == kLongRipple ? std::max(f.width, f.height) / (2 * std::numbers::pi)
                                            : f.length / std::numbers::pi;
  return {f.xs,     double(rowOfCentre(f)),         lambda, f.dx * s,
          f.dr * s, std::abs(f.dx) > std::abs(f.dr)};
}

RadialSource radialSource(int kind, const Frame& f, double s) {
  return {kind, f.xs, f.rs, f.length, s};
}

TwirlSource twirlSource(int kind, const Frame& f) {
  const double ceilR = ceilExtent(f.length);
  const double ceilD = ceilExtent(farthestCorner(f));
  // The divisor makes G / divisor equal 1 where the full angle applies: at S for the inside and
  // full twirls, and for every d <= ceilR in the outside twirl.
  const double divisor = kind == kInsideTwirl    ? ceilR
                         : kind == kOutsideTwirl ? ceilExtent(farthestCorner(f) - f.length)
                                                 : ceilD;
  return {kind, f.xs, f.rs, theta(f), ceilR, ceilD, divisor};
}

}  // namespace q24::warp
