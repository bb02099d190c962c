#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "kernels/numerics/Random.h"
#include "kernels/paint/dabs/Falloff.h"
#include "kernels/paint/dabs/SoftLine.h"
#include "kernels/paint/dabs/StepRhythm.h"
#include "kernels/surface/DrawingContext.h"

namespace q24 {

// What the pens read from the brush. Sizes are in pixels; kinds outside 1..7
// draw nothing.
struct PenBrush {
  int kind = 2;
  int size = 1;
  int thickness = 1;  // kinds 3..7: bristle and dot discs of radius thickness / 2
  int points = 1;     // kinds 3, 4, 5, 7
  int vary = 0;       // vary intensity, 0..255
  int spraySpacing = 1;
  int combSpacing = 1;
  int falloffPercent = 0;  // the comb's falloff (kind 6)
  float falloffFraction = 0;
  Falloff falloff;          // kind 1
  bool invertBase = false;  // "Invert " on and "Blur kernel" off
};

// A bristle of kinds 5 and 6: an offset from the stamp (stored rows) and its
// own intensity.
struct Bristle {
  int dx = 0;
  int dy = 0;
  std::uint8_t intensity = 255;
  friend bool operator==(const Bristle&, const Bristle&) = default;
};

// The pens' state: one set for the program, carried from segment to segment
// of a stroke.
struct PenState {
  StepRhythm rhythm;
  std::uint8_t colour = 255;  // the strength the pens draw with
  bool round = true;          // the brush's round shape; forced by circles and rectangles
  bool penHit = false;        // a pen met the contour; cleared by the traced strokes only
  std::vector<Bristle> bristles;
  bool bristlesBuilt = false;  // kinds 5 and 6 build their set once per stroke
  double combFactor = 1.0;     // the comb's running falloff factor

  // Working memory reused from dab to dab.
  std::vector<StampPoint> stamps;
  SoftRings rings;
  SweptScratch swept;

  // At every press: the first path pixel stamps, no bristles, strength 255.
  void startStroke(int step, bool roundShape);
};

// Where the pens draw and what they draw with.
struct PenTarget {
  DrawingContext& weight;
  RandomGenerator& rng;
  PathStop stop;
};

// The segment from (x0, row0) to (x1, row1) (stored coordinates) with the pen
// of the brush's kind, stamping at the pixels the step rhythm chooses.
void drawPenSegment(PenTarget& target, const PenBrush& brush, PenState& pens, int x0, int row0,
                    int x1, int row1);

// One stamp of the pen of kind 3, 4, 5 or 7 at (x, row) with a dab of
// `dabSize` pixels and `points` points (the shapes scale both). Kind 5 builds
// its bristle set from these when the stroke has none yet.
void stampKindPen(PenTarget& target, const PenBrush& brush, PenState& pens, int x, int row,
                  int dabSize, int points);

// A point (e, f) with e, f in 0..size-1, redrawn until it lies within h of
// (h, h), h = size div 2 (not redrawn when `round` is off). Integer halves,
// so a dab of 1 or 2 pixels always has a point to give.
StampPoint randomPointInDab(int size, bool round, RandomGenerator& rng);

// Kind 5's set: `points` offsets (size/2 - random(size), size/2 - random(size)),
// each with intensity 255 - random(vary) when vary > 0.
void buildFixedBristles(PenState& pens, int size, int points, int vary, RandomGenerator& rng);

// The comb's set from the first segment of a stroke: pairs of bristles
// (offset and mirror) along the perpendicular of the segment, one pair every
// spacing + thickness pixels within half the pen size of the stroke. False
// (nothing built) for a segment of one point.
bool buildCombBristles(PenState& pens, const PenBrush& brush, int x0, int row0, int x1, int row1,
                       RandomGenerator& rng);

}  // namespace q24
