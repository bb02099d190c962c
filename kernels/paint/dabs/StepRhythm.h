#pragma once

#include <vector>

namespace q24 {

// Which path pixels the pens stamp: with step s every s-th pixel, the first
// pixel of a stroke included. The counter carries over from segment to
// segment of a stroke.
struct StepRhythm {
  int step = 1;
  int counter = 2;

  // The state at a press, so that the first path pixel stamps.
  static constexpr StepRhythm primed(int step) { return {step, step + 1}; }

  // One path pixel: true when the pen stamps there.
  constexpr bool advance() {
    if (step >= counter) {
      ++counter;
      return false;
    }
    counter = 2;
    return true;
  }
  friend constexpr bool operator==(const StepRhythm&, const StepRhythm&) = default;
};

// A pixel in stored coordinates (row 0 is the bottom image row).
struct StampPoint {
  int x = 0;
  int row = 0;
  friend constexpr bool operator==(const StampPoint&, const StampPoint&) = default;
};

// What can stop a path: the page's contour. While `hit` is set it is asked at
// every path pixel (stored coordinates); a pixel it reports draws nothing and
// leaves the rhythm as it was.
struct PathStop {
  bool (*hit)(void* context, int x, int row) = nullptr;
  void* context = nullptr;

  bool active() const { return hit != nullptr; }
};

// Walks the path pixels from (x0, row0) to (x1, row1), both ends included, and
// appends those where the pen stamps. Returns true when the stop reported a
// pixel.
bool collectStamps(int x0, int row0, int x1, int row1, StepRhythm& rhythm, const PathStop& stop,
                   std::vector<StampPoint>& stamps);

}  // namespace q24
