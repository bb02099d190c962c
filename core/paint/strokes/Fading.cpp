/*
 * Fades pen size and capacity along a stroke in two ways. For free-hand strokes, beginFading
 * stores one FadeRun per quantity in app.strokes and sets the brush's starting value. fadingStep
 * then moves each value one unit per segment within the run's bounds, and endFading restores the
 * values saved at the start, so the calls must come in that order. For straight lines,
 * drawFadedLine builds a LineRamp per quantity from the line's length and stamps single dabs via
 * drawSegment at every step-th pixel.
 */
#include "core/paint/strokes/Fading.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/app/App.h"
#include "core/paint/strokes/DrawSegment.h"
#include "kernels/numerics/FixedPoint.h"
#include "kernels/numerics/Rounding.h"
#include "kernels/surface/LineWalker.h"

namespace q24 {
namespace {

bool fadesIn(FadeKind kind) {
  return kind == FadeKind::In || kind == FadeKind::InAndBack;
}
bool goesBack(FadeKind kind) {
  return kind == FadeKind::OutAndBack || kind == FadeKind::InAndBack;
}
FadeKind fadeKindOf(std::int32_t item) {
  // Items 1 to 4 map to fade kinds; any other value means no fade.
  return item >= 1 && item <= 4 ? FadeKind(item) : FadeKind::None;
}
int signOf(std::int64_t v) {
  return (v > 0) - (v < 0);
}

int capacitySteps(std::int32_t capacity, std::int32_t target) {
  // The number of capacity fade units between capacity and target: a difference of half of full
  // scale gives 50.
  return int(std::abs(nearest(double(capacity - target) / kFullScale * 100.0)));
}

// A value changing linearly along a faded line, per stamp.
struct LineRamp {
  bool active = false;
  bool andBack = false;
  double value = 0;
  double delta = 0;
  int count = 0;
  int counter = 0;
  double low = 0;
  double high = 0;

  void advance() {
    // A one-way ramp stops after `count` advances and keeps its last value.
    if (!active || counter >= count) return;
    value = std::clamp(value + delta, low, high);
    // An "and back" ramp flips its direction every `count` advances and never stops.
    if (++counter == count && andBack) {
      counter = 0;
      delta = -delta;
    }
  }
};

LineRamp lineRamp(FadeKind kind, double value, double target, double length, int step) {
  LineRamp r;
  if (kind == FadeKind::None) return r;
  r.active = true;
  r.andBack = goesBack(kind);
  // Change per stamp. For value 20, target 4, length 100 and step 5, this gives change 0.8 and
  // count 20. For "and back" it becomes 1.6 over 10 stamps, so the target is reached at mid-line.
  double change = (value - target) * step / length;
  r.count = int(nearest(length / step));
  if (r.andBack) {
    change *= 2;
    r.count /= 2;
  }
  // Fade in starts at the target and moves towards the value; fade out starts at the value and
  // moves towards the target.
  r.value = fadesIn(kind) ? target : value;
  r.delta = fadesIn(kind) ? change : -change;
  r.low = std::min(value, target);
  r.high = std::max(value, target);
  return r;
}

}  // namespace

FadeRun startFadeRun(FadeKind kind, std::int32_t value, std::int32_t target, int steps,
                     std::int32_t unit, std::int32_t floor, std::int32_t& start) {
  FadeRun run;
  run.saved = value;
  start = value;
  if (kind == FadeKind::None) return run;
  run.active = true;
  run.andBack = goesBack(kind);
  run.steps = steps;
  run.unit = unit;
  // Both bounds are kept at or above `floor`, so a size never fades below 1 and a capacity never
  // below 0.
  run.low = std::max(floor, std::min(value, target));
  run.high = std::max(floor, std::max(value, target));
  // Towards the target, or from it back to the value.
  if (fadesIn(kind)) {
    // Fade in starts at the target, raised to the floor, and heads towards the value.
    start = std::max(floor, target);
    run.direction = signOf(std::int64_t(value) - target);
  } else {
    run.direction = signOf(std::int64_t(target) - value);
  }
  return run;
}

void advanceFadeRun(FadeRun& run, std::int32_t& value) {
  if (!run.active) return;
  // After `steps` changes a one-way run stays put. An "and back" run spends one call turning round
  // without changing the value.
  if (run.counter != run.steps) {
    // The arithmetic is done in 64 bits so value plus unit cannot overflow before the clamp.
    const std::int64_t next = std::int64_t(value) + std::int64_t(run.direction) * run.unit;
    value = std::int32_t(std::clamp<std::int64_t>(next, run.low, run.high));
    ++run.counter;
  } else if (run.andBack) {
    run.counter = 0;
    run.direction = -run.direction;
  }
}

void beginFading(App& app) {
  BrushRecord& b = app.brush.current.record;
  StrokeState& s = app.strokes;
  // Size moves one unit per step: pen 20 with target 5 gives 15 steps.
  s.sizeFade = startFadeRun(fadeKindOf(b.sizeFading), b.penSize, b.sizeFadeTarget,
                            std::abs(b.penSize - b.sizeFadeTarget), 1, 1, b.penSize);
  s.capacityFade = startFadeRun(fadeKindOf(b.capacityFading), b.capacity, b.capacityFadeTarget,
                                capacitySteps(b.capacity, b.capacityFadeTarget), kCapacityFadeUnit,
                                0, b.capacity);
}

void fadingStep(App& app) {
  BrushRecord& b = app.brush.current.record;
  advanceFadeRun(app.strokes.sizeFade, b.penSize);
  advanceFadeRun(app.strokes.capacityFade, b.capacity);
}

void endFading(App& app) {
  BrushRecord& b = app.brush.current.record;
  StrokeState& s = app.strokes;
  // Only an active run restores its value; `saved` holds the brush value from before the start.
  if (s.sizeFade.active) b.penSize = s.sizeFade.saved;
  if (s.capacityFade.active) b.capacity = s.capacityFade.saved;
  s.sizeFade = {};
  s.capacityFade = {};
}

bool brushFades(const BrushRecord& b) {
  return fadeKindOf(b.sizeFading) != FadeKind::None ||
         fadeKindOf(b.capacityFading) != FadeKind::None;
}

bool drawFadedLine(App& app) {
  BrushRecord& b = app.brush.current.record;
  StrokeState& s = app.strokes;
  if (!brushFades(b)) return false;
  const double length = std::hypot(double(s.x1 - s.x0), double(s.y1 - s.y0));
  // A zero-length line returns false, so the caller draws it without fading.
  if (!(length > 0)) return false;
  const int step = std::max(1, int(b.step));
  LineRamp size = lineRamp(fadeKindOf(b.sizeFading), b.penSize, b.sizeFadeTarget, length, step);
  LineRamp capacity =
      lineRamp(fadeKindOf(b.capacityFading), b.capacity, b.capacityFadeTarget, length, step);
  const std::int32_t penSize = b.penSize;
  const std::int32_t fullCapacity = b.capacity;
  const int x0 = s.x0, y0 = s.y0, x1 = s.x1, y1 = s.y1;

  // The first pixel stamps, then every step-th one.
  int counter = step + 1;
  walkLinePixels(x0, y0, x1, y1, [&](int x, int y) {
    if (step >= counter) {
      ++counter;
      return;
    }
    counter = 2;
    // Values are read before advance, so the first stamp uses the ramp's starting value.
    if (size.active) b.penSize = std::int32_t(std::max<std::int64_t>(1, nearest(size.value)));
    if (capacity.active)
      b.capacity = std::int32_t(std::clamp<std::int64_t>(nearest(capacity.value), 0, kFullScale));
    size.advance();
    capacity.advance();
    s.x0 = x;
    s.y0 = y;
    // drawSegment restores the brush after every dab, so each stamp sees exactly the size and
    // capacity set here.
    drawSegment(app, SegmentMode::SingleDab);
  });

  b.penSize = penSize;
  b.capacity = fullCapacity;
  s.x0 = x0;
  s.y0 = y0;
  s.x1 = x1;
  s.y1 = y1;
  return true;
}

}  // namespace q24
