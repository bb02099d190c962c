/*
 * Draws random walks from origins picked inside a region onto a target drawing context, one origin
 * row per walkOriginRow call. Each origin takes its colour from the image plane and steps in
 * random directions whose signs follow the previous step. Repeat takes one step, Propagate starts
 * every step from the origin, and Tree continues from each step's end. A single countdown polls
 * the stop callback across origins.
 */
#include "kernels/actions/NoiseWalk.h"

#include <utility>

#include "kernels/paint/ChannelWrite.h"
#include "kernels/surface/LineWalker.h"

namespace q24 {
namespace {

// Gives zero for an empty span; 21 rows at step 20 give 2 origin rows.
int ceilDiv(int a, int b) {
  return a <= 0 ? 0 : (a + b - 1) / b;
}

std::uint32_t rgbOf(const std::uint8_t* bgr) {
  return std::uint32_t(bgr[0]) | std::uint32_t(bgr[1]) << 8 | std::uint32_t(bgr[2]) << 16;
}

// C++ % keeps the dividend's sign, so −1 in a period of 20 becomes 19.
int wrap(int v, int period) {
  const int r = v % period;
  return r < 0 ? r + period : r;
}

}  // namespace

NoiseWalker::NoiseWalker(const NoiseWalkSettings& s, const PlaneView& image, const Rect& region,
                         const PlaneView& target, int targetLeft, int targetTop,
                         RandomGenerator& rng, std::function<bool()> stop)
    : s_(s),
      image_(image),
      region_(region),
      target_(target),
      left_(targetLeft),
      top_(targetTop),
      rng_(rng),
      stop_(std::move(stop)) {
  // A step of at least 1 keeps ceilDiv from dividing by zero, and at least one iteration gives
  // every non-Repeat origin a step.
  s_.step = std::max(1, s_.step);
  s_.range = std::max(0, s_.range);
  s_.iterations = std::max(1, s_.iterations);
  // With an empty region both counts stay 0, so walkOriginRow never asks rnd for an empty span.
  if (!region_.empty()) {
    originRows_ = ceilDiv(region_.bottom - region_.top, s_.step);
    originColumns_ = ceilDiv(region_.right - region_.left, s_.step);
  }
}

bool NoiseWalker::walkOriginRow() {
  for (int i = 0; i < originColumns_ && !stopped_; ++i) walkOrigin();
  return !stopped_;
}

void NoiseWalker::walkOrigin() {
  const int row = region_.top + rng_.random(region_.bottom - region_.top);
  const int column = region_.left + rng_.random(region_.right - region_.left);
  int range = s_.range;
  int sx = rng_.random(2 * range + 1) - range;
  int sy = rng_.random(2 * range + 1) - range;
  std::uint8_t colour[3];
  const std::uint8_t* origin = image_.storedRow(row) + 3 * std::ptrdiff_t(column);
  colour[0] = origin[0];
  colour[1] = origin[1];
  colour[2] = origin[2];
  target_.setColorRgb(rgbOf(colour));
  const int steps = s_.mode == NoiseWalkMode::Repeat ? 1 : s_.iterations;
  int x = column, y = row;
  for (int k = 0; k < steps; ++k) {
    // Each step's sign follows the previous step's offset. An offset of 0 counts as non-negative,
    // so the next step goes the positive way.
    int dy = rng_.random(range + 1);
    if (sy < 0) dy = -dy;
    int dx = rng_.random(range + 1);
    if (sx < 0) dx = -dx;
    const int tx = x + dx, ty = y + dy;
    // With leavesOnly only the last step draws, but every step still spends its draws.
    if (k == steps - 1 || !s_.leavesOnly) drawStep(x, y, tx, ty, colour);
    if (s_.rangeDecr && range > 1) --range;
    sx = dx;
    sy = dy;
    if (s_.mode == NoiseWalkMode::Tree) {
      x = tx;
      y = ty;
    }
    // The countdown is kept in the walker, so polling every 65,536 steps carries on across origins
    // and rows.
    if (--stepsToPoll_ == 0) {
      stepsToPoll_ = 65536;
      if (stop_ && stop_()) {
        stopped_ = true;
        return;
      }
    }
  }
}

void NoiseWalker::drawStep(int x, int y, int tx, int ty, const std::uint8_t* colour) {
  switch (s_.kind) {
    case NoiseKind::Pixels:
      target_.putPixel(tx - left_, ty - top_);
      break;
    case NoiseKind::Lines:
      line(x - left_, y - top_, tx - left_, ty - top_);
      break;
    case NoiseKind::CrossingOver: {
      const PlaneView& v = target_.view();
      const std::uint8_t* read =
          v.storedRow(wrap(ty - top_, v.height)) + 3 * std::ptrdiff_t(wrap(tx - left_, v.width));
      std::uint8_t crossed[3] = {read[0], read[1], read[2]};
      colourCrossover(colour, crossed, rng_);
      target_.setColorRgb(rgbOf(colour));
      target_.putPixel(x - left_, y - top_);
      target_.setColorRgb(rgbOf(crossed));
      target_.putPixel(tx - left_, ty - top_);
      break;
    }
    default:
      break;
  }
}

void NoiseWalker::line(int x0, int y0, int x1, int y1) {
  const int w = target_.width(), h = target_.height();
  // A line wholly beyond one edge draws nothing; walking it would only cost.
  if ((x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 >= w && x1 >= w) || (y0 >= h && y1 >= h))
    return;
  walkLinePixels(x0, y0, x1, y1, [this](int x, int y) { target_.putPixel(x, y); });
}

}  // namespace q24
