#include "kernels/paint/dabs/Pens.h"

#include <algorithm>
#include <cstdlib>

#include "kernels/numerics/Rounding.h"
#include "kernels/surface/LineWalker.h"

namespace q24 {

void PenState::startStroke(int step, bool roundShape) {
  rhythm = StepRhythm::primed(step);
  colour = 255;
  round = roundShape;
  bristles.clear();
  bristlesBuilt = false;
  combFactor = 1.0;
}

StampPoint randomPointInDab(int size, bool round, RandomGenerator& rng) {
  const std::int64_t h = size / 2;
  for (;;) {
    const int e = rng.random(size);
    const int f = rng.random(size);
    if (!round) return {e, f};
    const std::int64_t de = e - h;
    const std::int64_t df = f - h;
    if (de * de + df * df <= h * h) return {e, f};
  }
}

void buildFixedBristles(PenState& pens, int size, int points, int vary, RandomGenerator& rng) {
  pens.bristles.clear();
  for (int i = 0; i < points; ++i) {
    Bristle b;
    b.dx = size / 2 - rng.random(size);
    b.dy = size / 2 - rng.random(size);
    if (vary > 0) b.intensity = std::uint8_t(255 - rng.random(vary));
    pens.bristles.push_back(b);
  }
  pens.bristlesBuilt = true;
}

bool buildCombBristles(PenState& pens, const PenBrush& brush, int x0, int row0, int x1, int row1,
                       RandomGenerator& rng) {
  if (x0 == x1 && row0 == row1) return false;
  // Across the stroke, in image coordinates (y down): (y0 - y1, x1 - x0).
  std::int64_t a = std::int64_t(row1) - row0;
  std::int64_t b = std::int64_t(x1) - x0;
  if (a < 0) {
    a = -a;
    b = -b;
  }
  const int size = std::max(brush.size, 1);
  if (a < size && std::abs(b) < size) {
    a *= size;
    b *= size;
  }
  const int reach = std::max(size / 2, 1);  // a comb of one pixel still has its middle bristle
  const int period = std::max(brush.combSpacing + brush.thickness, 1);
  pens.bristles.clear();
  double& q = pens.combFactor;
  q = 1.0;
  const auto intensity = [&]() {
    return brush.vary > 0 ? std::uint8_t(255 - rng.random(brush.vary)) : pens.colour;
  };
  int index = 0;
  walkLinePixels(0, 0, int(a), int(b), [&](int px, int py) {
    const int i = index++;
    if (i >= reach || i % period != 0) return;
    Bristle first{px, -py, intensity()};
    Bristle mirror{-px, py, intensity()};
    if (brush.falloffPercent > 0) {
      first.intensity = mirror.intensity = clipStrength(nearest(q * 255.0));
    }
    q -= q * brush.falloffFraction;
    pens.bristles.push_back(first);
    pens.bristles.push_back(mirror);
  });
  pens.bristlesBuilt = true;
  return true;
}

namespace {

void takeIntensity(const PenBrush& brush, PenState& pens, RandomGenerator& rng) {
  if (brush.vary > 0) pens.colour = std::uint8_t(255 - rng.random(brush.vary));
}

void disc(DrawingContext& c, int x, int row, int radius) {
  c.fillEllipse(x, row, radius, radius);
}

// A line drawn with a disc at every pixel (no rhythm).
void discLine(DrawingContext& c, int x0, int row0, int x1, int row1, int radius) {
  walkLinePixels(x0, row0, x1, row1, [&](int x, int row) { disc(c, x, row, radius); });
}

void sprayStamp(PenTarget& t, const PenBrush& brush, PenState& pens, int x, int row, int dabSize,
                int points) {
  const int h = dabSize / 2;
  const double h2 = double(h) * h;
  for (int i = 0; i < points; ++i) {
    const StampPoint p = randomPointInDab(dabSize, pens.round, t.rng);
    const double de = h - p.x;
    const double df = h - p.row;
    const double s = h2 < 1 ? 0.0 : (de * de + df * df) / h2;
    takeIntensity(brush, pens, t.rng);
    t.weight.setColorIndex(pens.colour);
    disc(t.weight, int(x + nearest(de * s)), int(row + nearest(df * s)), brush.thickness / 2);
  }
}

void strokesStamp(PenTarget& t, const PenBrush& brush, PenState& pens, int x, int row, int dabSize,
                  int points) {
  const int g = dabSize / 2;
  for (int i = 0; i < points; ++i) {
    const StampPoint p = randomPointInDab(dabSize, pens.round, t.rng);
    takeIntensity(brush, pens, t.rng);
    t.weight.setColorIndex(pens.colour);
    discLine(t.weight, x + p.x - g, row + p.row - g, x - (p.x - g), row - (p.row - g),
             brush.thickness / 2);
  }
}

void chordsStamp(PenTarget& t, const PenBrush& brush, PenState& pens, int x, int row, int dabSize,
                 int points) {
  const int h = dabSize / 2;
  for (int i = 0; i < points; ++i) {
    const StampPoint a = randomPointInDab(dabSize, pens.round, t.rng);
    const StampPoint b = randomPointInDab(dabSize, pens.round, t.rng);
    takeIntensity(brush, pens, t.rng);
    t.weight.setColorIndex(pens.colour);
    discLine(t.weight, x + a.x - h, row + a.row - h, x + b.x - h, row + b.row - h,
             brush.thickness / 2);
  }
}

// Kinds 5 and 6: every bristle at every stamp, in its own intensity when the
// brush asks for one.
void bristlesStamp(PenTarget& t, const PenBrush& brush, const PenState& pens, int x, int row,
                   bool ownIntensity) {
  const int r = brush.thickness / 2;
  t.weight.setColorIndex(pens.colour);
  for (const Bristle& b : pens.bristles) {
    if (ownIntensity) t.weight.setColorIndex(b.intensity);
    disc(t.weight, x + b.dx, row + b.dy, r);
  }
  t.weight.setColorIndex(pens.colour);
}

// Above this outer radius the swept soft line's key table would grow too
// large; the rings are drawn one by one instead.
constexpr int kSweptMaxRadius = 1024;

}  // namespace

void stampKindPen(PenTarget& target, const PenBrush& brush, PenState& pens, int x, int row,
                  int dabSize, int points) {
  switch (brush.kind) {
    case 3:
      sprayStamp(target, brush, pens, x, row, dabSize, points);
      break;
    case 4:
      strokesStamp(target, brush, pens, x, row, dabSize, points);
      break;
    case 5:
      if (!pens.bristlesBuilt) buildFixedBristles(pens, dabSize, points, brush.vary, target.rng);
      bristlesStamp(target, brush, pens, x, row, brush.vary > 0);
      break;
    case 7:
      chordsStamp(target, brush, pens, x, row, dabSize, points);
      break;
    default:
      break;
  }
}

void drawPenSegment(PenTarget& target, const PenBrush& brush, PenState& pens, int x0, int row0,
                    int x1, int row1) {
  if (brush.kind < 1 || brush.kind > 7) return;
  if (brush.kind == 6 && !pens.bristlesBuilt &&
      !buildCombBristles(pens, brush, x0, row0, x1, row1, target.rng))
    return;
  if (brush.kind == 5 && !pens.bristlesBuilt)
    buildFixedBristles(pens, brush.size, brush.points, brush.vary, target.rng);

  DrawingContext& weight = target.weight;
  const int size = std::max(brush.size, 0);
  // Every pass over the segment (the soft pen's rings, the spray's passes)
  // walks the same path from the same counter, and the contour stops each
  // of them at the same pixel, so the stamps are collected once. (Asking the
  // contour again per pass would find its latch set by the first pass and
  // leave every inner ring of a soft segment empty.)
  bool collected = false;
  const auto stampsOfPass = [&]() -> std::span<const StampPoint> {
    if (collected) return pens.stamps;
    pens.stamps.clear();
    if (collectStamps(x0, row0, x1, row1, pens.rhythm, target.stop, pens.stamps))
      pens.penHit = true;
    collected = true;
    return pens.stamps;
  };

  if (brush.kind == 1) {
    softLineRings(brush.falloff, size, pens.rings);
    if (pens.rings.outer <= kSweptMaxRadius) {
      softLineSwept(weight.view(), pens.rings, pens.round, stampsOfPass(), pens.swept);
      return;
    }
    for (int n = pens.rings.outer; n >= pens.rings.innermost; --n) {
      const std::span<const StampPoint> stamps = stampsOfPass();
      weight.setColorIndex(pens.rings.strength[std::size_t(n)]);
      for (const StampPoint& s : stamps) hardStamp(weight, s.x, s.row, n, pens.round);
    }
    weight.setColorIndex(pens.colour);
    return;
  }

  if (brush.kind == 2) {
    weight.setColorIndex(pens.colour);
    for (const StampPoint& s : stampsOfPass()) hardStamp(weight, s.x, s.row, size / 2, pens.round);
    return;
  }

  if (brush.invertBase) {
    // Inverting needs a base: the whole segment first with the hard pen at 1.
    weight.setColorIndex(1);
    for (const StampPoint& s : stampsOfPass()) hardStamp(weight, s.x, s.row, size / 2, pens.round);
    pens.colour = 255;
    weight.setColorIndex(pens.colour);
  }

  switch (brush.kind) {
    case 3:
      // Passes of shrinking dabs crowd the spray towards the middle.
      for (int remaining = size; remaining > 0; remaining -= std::max(brush.spraySpacing, 1))
        for (const StampPoint& s : stampsOfPass())
          sprayStamp(target, brush, pens, s.x, s.row, remaining, brush.points);
      break;
    case 4:
    case 5:
    case 7:
      for (const StampPoint& s : stampsOfPass())
        stampKindPen(target, brush, pens, s.x, s.row, size, brush.points);
      break;
    case 6: {
      const bool own = brush.vary > 0 || brush.falloffPercent > 0;
      for (const StampPoint& s : stampsOfPass())
        bristlesStamp(target, brush, pens, s.x, s.row, own);
      break;
    }
    default:
      break;
  }
}

}  // namespace q24
