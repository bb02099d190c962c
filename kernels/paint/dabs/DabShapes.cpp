/*
 * Draws one dab shape into the weight plane through a DrawingContext, choosing the path by shape
 * code and brush kind. Lines go to the pen segment code and text is ORed in. Circles, rectangles
 * and ellipses are drawn plainly with an optional hole, as nested rings for kind 1, or as one pen
 * stamp. The ring paths paint the largest ring first and smaller ones over it, so the innermost
 * ring covering a pixel decides its value.
 */
#include "kernels/paint/dabs/DabShapes.h"

#include <algorithm>
#include <cstdlib>

namespace q24 {
namespace {

Corners normalised(int x0, int row0, int x1, int row1) {
  return {std::min(x0, x1), std::min(row0, row1), std::max(x0, x1), std::max(row0, row1)};
}

// A negative amount grows the rectangle, as the pen's half width does below.
Corners inset(const Corners& c, int by) {
  return {c.x0 + by, c.row0 + by, c.x1 - by, c.row1 - by};
}

// Corners are inclusive: equal corners are one pixel, and an inset past the middle leaves none.
bool hasArea(const Corners& c) {
  return c.x0 <= c.x1 && c.row0 <= c.row1;
}

void fillCorners(DrawingContext& w, const Corners& c) {
  // The +1 turns inclusive corners into Rect's exclusive ends.
  if (hasArea(c)) w.fillRect(Rect{c.x0, c.row0, c.x1 + 1, c.row1 + 1});
}

void fillEllipseIn(DrawingContext& w, const Corners& c) {
  if (!hasArea(c)) return;
  // Summed in 64 bits against overflow; the shift and the halved spans both round down.
  const int cx = int((std::int64_t(c.x0) + c.x1) >> 1);
  const int cy = int((std::int64_t(c.row0) + c.row1) >> 1);
  w.fillEllipse(cx, cy, (c.x1 - c.x0) / 2, (c.row1 - c.row0) / 2);
}

void disc(DrawingContext& w, int x, int row, int radius) {
  w.fillEllipse(x, row, radius, radius);
}

// The round flag as a shape needs it, given back afterwards.
class RoundFlagScope {
 public:
  // Restoring in the destructor gives the flag back on every return from a case.
  RoundFlagScope(PenState& pens, bool round) : pens_(pens), saved_(pens.round) {
    pens.round = round;
  }
  ~RoundFlagScope() { pens_.round = saved_; }
  RoundFlagScope(const RoundFlagScope&) = delete;
  RoundFlagScope& operator=(const RoundFlagScope&) = delete;

 private:
  PenState& pens_;
  bool saved_;
};

bool drawsOneStamp(int kind) {
  return kind == 3 || kind == 4 || kind == 5 || kind == 7;
}

// Kind 1, filled: rings from the outer edge inwards, strength by the distance
// from the inner edge with a ramp over the pen size, then a full-strength core.
// A pen of one pixel ramps over the whole radius: a fully soft shape.
void softFilledCircle(DrawingContext& w, const Falloff& falloff, int cx, int row, int e, int c) {
  // Radius 15, pen 6: half 3, inner 12, ramp 6, so discs of radius 18 down to 12 get distances 6
  // down to 0, followed by a full core of radius 12. With pen 1, inner is 0 and the ramp is the
  // radius, so the rings reach the centre and no core is drawn.
  const int half = c / 2;
  const int inner = c == 1 ? 0 : e - half;
  const int ramp = c == 1 ? e : c;
  for (int r = e + half; r >= std::max(inner, 0); --r) {
    w.setColorIndex(ringStrength(falloff, ramp, r - inner));
    disc(w, cx, row, r);
  }
  // No core is drawn when a pen wider than twice the radius makes inner negative.
  if (c > 1 && inner >= 0) {
    w.setColorIndex(255);
    disc(w, cx, row, inner);
  }
}

template <class Fill>
void softFilledBox(DrawingContext& w, const Falloff& falloff, const Corners& outer, int e, int c,
                   Fill&& fill) {
  // As in the circle, the outermost ring gets distance width and the innermost gets 0; with a
  // one-pixel pen the insets run up to e and reach the middle.
  const int width = c == 1 ? e : 2 * (c / 2);
  const int ramp = c == 1 ? e : c;
  for (int k = 0; k <= width; ++k) {
    const Corners ring = inset(outer, k);
    if (!hasArea(ring)) return;
    w.setColorIndex(ringStrength(falloff, ramp, width - k));
    fill(ring);
  }
  if (c > 1) {
    w.setColorIndex(255);
    fill(inset(outer, width));
  }
}

// Kind 1, outlined: a band of the pen's width whose strength peaks in its
// middle, then the inside cleared.
void softOutlinedCircle(DrawingContext& w, const Falloff& falloff, int cx, int row, int e, int c) {
  // Radius 15, pen 6: discs of radius 19 down to 14 get distances 3, 2, 1, 0, 1, 2, so the band
  // peaks at radius 16, and radius 13 inwards is cleared.
  const int half = c / 2;
  const int ramp = std::max(half, 1);
  for (int j = c; j >= 1; --j) {
    w.setColorIndex(ringStrength(falloff, ramp, std::abs(j - half)));
    disc(w, cx, row, e - half + 1 + j);
  }
  w.setColorIndex(0);
  disc(w, cx, row, e - half + 1);
}

template <class Fill>
void softOutlinedBox(DrawingContext& w, const Falloff& falloff, const Corners& outer, int c,
                     Fill&& fill) {
  const int half = c / 2;
  const int ramp = std::max(half, 1);
  for (int j = c; j >= 1; --j) {
    w.setColorIndex(ringStrength(falloff, ramp, std::abs(j - half)));
    fill(inset(outer, c - j));
  }
  w.setColorIndex(0);
  fill(inset(outer, c));
}

void orText(DrawingContext& w, const DabShape& s) {
  const PlaneView& mask = s.textMask;
  if (!mask.valid() || mask.channels != 1) return;
  const PlaneView& plane = w.view();
  for (int j = 0; j < mask.height; ++j) {
    // Mask row j lands on stored row row0 - j, so text runs downwards on screen. Rows outside the
    // plane are skipped and columns are clipped to the plane, all in 64 bits against overflow.
    const std::int64_t row = std::int64_t(s.row0) - j;
    if (row < 0 || row >= plane.height) continue;
    const std::uint8_t* from = mask.row(j);
    std::uint8_t* to = plane.storedRow(int(row));
    const int first = int(std::max<std::int64_t>(0, -std::int64_t(s.x0)));
    const int end = int(std::min<std::int64_t>(mask.width, std::int64_t(plane.width) - s.x0));
    for (int i = first; i < end; ++i) to[s.x0 + i] |= from[i];
  }
}

// Kinds 3, 4, 5, 7 put one stamp of their pen on a circle, scaled to it.
void circleStamp(PenTarget& t, const PenBrush& brush, PenState& pens, int cx, int row, int e,
                 int c) {
  // Radius 12, pen 4, 4 points: kind 3 gets 12 * 4 / 3 = 16 points on a 28-pixel dab, and kinds 4
  // and 7 get 8 points on 28. Kind 5 gets 8 points on 24, because its dab spans only the diameter.
  const int dab = brush.kind == 5 ? 2 * e : c + 2 * e;
  const std::int64_t points = brush.kind == 3 ? std::int64_t(e) * brush.points / (c / 2 + 1)
                                              : 2 * std::int64_t(brush.points);
  stampKindPen(t, brush, pens, cx, row, dab, int(std::min<std::int64_t>(points, 1 << 30)));
}

}  // namespace

Corners shapeAreaOf(const DabShape& s) {
  switch (s.code) {
    case ShapeCode::FilledCircle:
    case ShapeCode::OutlinedCircle:
      return {s.x0 - s.radius, s.row0 - s.radius, s.x0 + s.radius, s.row0 + s.radius};
    case ShapeCode::Text:
      // The max with 1 gives an empty mask a one-pixel area; the mask extends right of x0 and down
      // to lower stored rows from row0.
      return {s.x0, s.row0 - std::max(s.textMask.height, 1) + 1,
              s.x0 + std::max(s.textMask.width, 1) - 1, s.row0};
    default:
      return normalised(s.x0, s.row0, s.x1, s.row1);
  }
}

void drawDabShape(PenTarget& target, const PenBrush& brush, PenState& pens, const DabShape& shape) {
  DrawingContext& w = target.weight;
  const int c = std::max(brush.size, 0);
  const int half = c / 2;
  const int e = shape.radius;
  const std::uint8_t colour = pens.colour;
  // Cuts a hole with index 0, then returns to the pen colour.
  const auto hole = [&](auto&& fill) {
    w.setColorIndex(0);
    fill();
    w.setColorIndex(colour);
  };
  w.setColorIndex(colour);

  switch (shape.code) {
    case ShapeCode::Line:
      drawPenSegment(target, brush, pens, shape.x0, shape.row0, shape.x1, shape.row1);
      return;
    case ShapeCode::Text:
      orText(w, shape);
      return;
    case ShapeCode::FilledCircle:
    case ShapeCode::OutlinedCircle: {
      const RoundFlagScope round(pens, true);
      const bool outlined = shape.code == ShapeCode::OutlinedCircle;
      const int x = shape.x0;
      const int row = shape.row0;
      if (brush.kind == 1) {
        if (outlined)
          softOutlinedCircle(w, brush.falloff, x, row, e, c);
        else
          softFilledCircle(w, brush.falloff, x, row, e, c);
      } else {
        // The plain disc reaches e + half and the hole starts at e - half, leaving a ring as wide
        // as the pen and centred on the radius; stamped kinds get the same hole.
        if (drawsOneStamp(brush.kind))
          circleStamp(target, brush, pens, x, row, e, c);
        else
          disc(w, x, row, e + half);
        if (outlined) hole([&] { disc(w, x, row, e - half); });
      }
      // The soft paths leave their last ring's index current, so the pen colour is set again.
      w.setColorIndex(pens.colour);
      return;
    }
    case ShapeCode::FilledRect:
    case ShapeCode::OutlinedRect: {
      const RoundFlagScope square(pens, false);
      const bool outlined = shape.code == ShapeCode::OutlinedRect;
      // Grown by half the pen; with the hole inset by the full pen, the band straddles the given
      // outline.
      const Corners outer = inset(normalised(shape.x0, shape.row0, shape.x1, shape.row1), -half);
      const auto fill = [&](const Corners& r) { fillCorners(w, r); };
      if (brush.kind == 1) {
        if (outlined)
          softOutlinedBox(w, brush.falloff, outer, c, fill);
        else
          softFilledBox(w, brush.falloff, outer, e, c, fill);
      } else if (!outlined && brush.kind == 3) {
        // Moved from the press point by e + 2 along both image axes.
        const std::int64_t points = std::int64_t(e) * brush.points / (half + 1);
        // Offset from the first corner as passed, before normalising.
        stampKindPen(target, brush, pens, shape.x0 + e + 2, shape.row0 - (e + 2), c + 2 * e,
                     int(std::min<std::int64_t>(points, 1 << 30)));
      } else {
        fill(outer);
        if (outlined) hole([&] { fill(inset(outer, c)); });
      }
      w.setColorIndex(pens.colour);
      return;
    }
    case ShapeCode::FilledEllipse:
    case ShapeCode::OutlinedEllipse: {
      // Ellipses keep the round flag as it is and have no stamp path.
      const bool outlined = shape.code == ShapeCode::OutlinedEllipse;
      const Corners outer = inset(normalised(shape.x0, shape.row0, shape.x1, shape.row1), -half);
      const auto fill = [&](const Corners& r) { fillEllipseIn(w, r); };
      if (brush.kind == 1) {
        if (outlined)
          softOutlinedBox(w, brush.falloff, outer, c, fill);
        else
          softFilledBox(w, brush.falloff, outer, e, c, fill);
      } else {
        fill(outer);
        if (outlined) hole([&] { fill(inset(outer, c)); });
      }
      w.setColorIndex(pens.colour);
      return;
    }
  }
}

}  // namespace q24
