#pragma once

#include <cstdint>
#include <functional>

#include "kernels/actions/NoiseOptions.h"
#include "kernels/numerics/Random.h"
#include "kernels/planes/Plane.h"
#include "kernels/planes/Rect.h"
#include "kernels/surface/DrawingContext.h"

// Random pixel walks: "Pixels", "Lines" and "Crossing over".
//
// Origins: ceil(rows / step) x ceil(columns / step) of the region, taken one
// origin row at a time. Each origin draws, in this order: its stored row
// (first row + rnd(rows)), its column (first column + rnd(columns)) and the
// sign seeds sx, sy (each rnd(2 range + 1) - range); then each step draws dy
// and dx (each rnd(range + 1), negated while the seed in force is negative),
// and "Crossing over" one more draw per step it draws. The colour is the
// origin's pixel in the image plane.
namespace q24 {

struct NoiseWalkSettings {
  NoiseKind kind = NoiseKind::Pixels;
  NoiseWalkMode mode = NoiseWalkMode::Repeat;
  int step = 1;
  int range = 1;
  int iterations = 1;
  bool rangeDecr = false;
  bool leavesOnly = false;
};

class NoiseWalker {
 public:
  // `region`: stored rows and columns of the image the origins come from.
  // `target` holds the region's pixels with its pixel (0, 0) at image
  // (targetLeft, targetTop); drawing is clipped to it, and "Crossing over"
  // reads its targets wrapped into it. `stop` is asked every 65,536 steps.
  NoiseWalker(const NoiseWalkSettings& s, const PlaneView& image, const Rect& region,
              const PlaneView& target, int targetLeft, int targetTop, RandomGenerator& rng,
              std::function<bool()> stop = {});

  int originRows() const { return originRows_; }
  // One row of origins; false when `stop` said so.
  bool walkOriginRow();

 private:
  void walkOrigin();
  void drawStep(int x, int y, int tx, int ty, const std::uint8_t* colour);
  void line(int x0, int y0, int x1, int y1);

  NoiseWalkSettings s_;
  PlaneView image_;
  Rect region_;
  DrawingContext target_;
  int left_;
  int top_;
  RandomGenerator& rng_;
  std::function<bool()> stop_;
  int originRows_ = 0;
  int originColumns_ = 0;
  std::uint32_t stepsToPoll_ = 65536;
  bool stopped_ = false;
};

}  // namespace q24
