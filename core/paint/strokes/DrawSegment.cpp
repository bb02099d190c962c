/*
 * Draws one stroke segment in one of two ways: as a line from (x0, y0) to (x1, y1), or as one or
 * more round or square dabs around (x0, y0). Each shape goes to the stroke state's plot function,
 * or to plotShape when none is set. drawSegment snapshots the brush's pen size, step and capacity,
 * the current colour and the segment ends. The helpers then overwrite or randomise those in place,
 * and drawSegment restores them afterwards. varyValue and varyColour draw their variations from
 * the program's random generator.
 */
#include "core/paint/strokes/DrawSegment.h"

#include <algorithm>

#include "core/app/App.h"
#include "core/paint/strokes/Dabs.h"
#include "kernels/numerics/FixedPoint.h"
#include "kernels/numerics/Rounding.h"

namespace q24 {
namespace {

// Capacity moves by about `fraction` of itself either way, clamped to 0..kFullScale. The
// `!(fraction > 0)` test also returns the capacity untouched for NaN.
std::int32_t variedCapacity(std::int32_t capacity, float fraction, RandomGenerator& rng) {
  if (!(fraction > 0)) return capacity;
  return std::int32_t(std::clamp<std::int64_t>(varyValue(capacity, fraction, rng), 0, kFullScale));
}

// A caller can install app.strokes.plot to capture or replace plotting, as the tests do; with none
// set, shapes go to plotShape.
bool plot(App& app, const ShapeGeometry& shape) {
  const PlotFunction& f = app.strokes.plot;
  return f ? f(app, shape) : plotShape(app, shape);
}

// A filled circle (round brush) or square of radius r centred on (x, y).
ShapeGeometry dabAt(int x, int y, int r, bool round) {
  // A circle keeps its centre in both corner fields and relies on the radius. A square spans 2r +
  // 1 pixels: r = 4 at (50, 30) gives corners (46, 26) and (54, 34).
  ShapeGeometry g;
  g.code = round ? ShapeCode::FilledCircle : ShapeCode::FilledRect;
  if (round) {
    g.x0 = g.x1 = x;
    g.y0 = g.y1 = y;
  } else {
    g.x0 = x - r;
    g.y0 = y - r;
    g.x1 = x + r;
    g.y1 = y + r;
  }
  g.radius = r;
  g.boxAround(x, y, r);
  return g;
}

// The backup pixel under a jittered dab, or `fallback` off the page.
ColorRecord backupColourAt(const App& app, int x, int y, ColorRecord fallback) {
  const PageRecord* page = app.pages.current();
  if (!page || page->backup.empty() || x < 0 || y < 0 || x >= page->width || y >= page->height)
    return fallback;
  // Backup pixels are read as blue, green, red bytes.
  const std::uint8_t* p = page->backup.view().pixel(x, y);
  return ColorRecord::fromRgb(p[2], p[1], p[0]);
}

void drawFreeHand(App& app, BrushRecord& brush, RandomGenerator& rng) {
  StrokeState& s = app.strokes;
  ColorRecord& current = app.paint.drawWork.current;
  // Colour, size and capacity vary once per segment, and the pen size never drops below 1.
  current = varyColour(current, brush.colorVary, rng);
  if (brush.sizeVary > 0)
    brush.penSize =
        std::int32_t(std::max<std::int64_t>(1, varyValue(brush.penSize, brush.sizeVary, rng)));
  brush.capacity = variedCapacity(brush.capacity, brush.capacityVary, rng);
  ShapeGeometry line;
  line.code = ShapeCode::Line;
  // The box takes the endpoints as given, in drag order, without sorting them.
  line.x0 = line.boxX0 = s.x0;
  line.y0 = line.boxY0 = s.y0;
  line.x1 = line.boxX1 = s.x1;
  line.y1 = line.boxY1 = s.y1;
  plot(app, line);
}

void drawJitterHand(App& app, BrushRecord& brush, RandomGenerator& rng, bool jitterOn) {
  StrokeState& s = app.strokes;
  // Unconnected dabs repaint their overlaps fully.
  if (!brush.connected) clearBox(app, 0);
  brush.step = 1;
  const bool round = brush.roundShape != 0;
  // The dab radius is half the pen, at least 1: a pen of 9 gives 4, a pen of 1 gives 1.
  int r = std::max(1, brush.penSize / 2);
  if (brush.sizeVary > 0) r = int(std::max<std::int64_t>(1, varyValue(r, brush.sizeVary, rng)));
  brush.capacity = variedCapacity(brush.capacity, brush.capacityVary, rng);
  // A pen of 1 makes the filled shape solid, or fully soft for kind 1.
  brush.penSize = 1;
  // SingleDab passes jitterOn false, so it always takes the one-dab branch below.
  const int jitter = jitterOn ? brush.jitter : 0;
  if (jitter <= 0) {
    plot(app, dabAt(s.x0, s.y0, r, round));
    return;
  }
  const ColorRecord base = app.paint.drawWork.current;
  int dx = 0;
  int dy = 0;
  // The loop draws repeat + 1 dabs. Offsets accumulate, so each dab walks up to `jitter` per axis
  // from the previous dab, not from (x0, y0).
  for (int i = 0; i <= brush.repeat; ++i) {
    dx += jitter - rng.random(2 * jitter);
    dy += jitter - rng.random(2 * jitter);
    const int x = s.x0 + dx;
    const int y = s.y0 + dy;
    // `base` is read once before the loop, so the colour variations of successive dabs do not
    // compound.
    const ColorRecord from = s.pickJitterColour ? backupColourAt(app, x, y, base) : base;
    app.paint.drawWork.current = varyColour(from, brush.colorVary, rng);
    plot(app, dabAt(x, y, r, round));
  }
}

}  // namespace

ColorRecord varyColour(ColorRecord colour, int amount, RandomGenerator& rng) {
  if (amount <= 0) return colour;
  // The same d shifts all three channels. For example, amount 10 with d = -7 turns (100, 250, 5)
  // into (93, 243, 0), with blue clamped at 0.
  const int d = amount - rng.random(2 * amount);
  const auto shift = [d](int channel) { return std::clamp(channel + d, 0, 255); };
  ColorRecord out = colour;
  out.set(ColorRecord::fromRgb(shift(colour.red()), shift(colour.green()), shift(colour.blue()))
              .windows);
  return out;
}

std::int64_t varyValue(std::int64_t value, double fraction, RandomGenerator& rng) {
  if (!(fraction > 0)) return value;
  const double v = double(value);
  // Example: value 20 and fraction 0.5 give spread 20, so the result is 30 - random(20). The
  // spread is clamped to the int32 range random accepts.
  const std::int64_t spread = nearest(2 * fraction * v);
  return value + nearest(fraction * v) -
         rng.random(std::int32_t(std::clamp<std::int64_t>(spread, 0, INT32_MAX)));
}

void drawSegment(App& app, SegmentMode mode) {
  StrokeState& s = app.strokes;
  BrushRecord& brush = app.brush.current.record;
  const std::int32_t penSize = brush.penSize;
  const std::int32_t step = brush.step;
  const std::int32_t capacity = brush.capacity;
  const ColorRecord colour = app.paint.drawWork.current;
  const int x0 = s.x0, y0 = s.y0, x1 = s.x1, y1 = s.y1;

  // Both helpers write brush fields and the current colour in place, which is why everything is
  // saved above first.
  RandomGenerator& rng = programRandom();
  if (mode == SegmentMode::FreeHand)
    drawFreeHand(app, brush, rng);
  else
    drawJitterHand(app, brush, rng, mode == SegmentMode::JitterHand);

  brush.penSize = penSize;
  brush.step = step;
  brush.capacity = capacity;
  app.paint.drawWork.current = colour;
  s.x0 = x0;
  s.y0 = y0;
  s.x1 = x1;
  s.y1 = y1;
}

}  // namespace q24
