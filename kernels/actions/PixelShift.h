#pragma once

#include <array>
#include <cstdint>

#include "kernels/actions/InPlaceRows.h"
#include "kernels/paint/CombineModes.h"
#include "kernels/paint/Restriction.h"
#include "kernels/planes/Plane.h"

namespace q24 {

// "Pixels shifting": every pixel combined with a shifted copy of the image.
struct ShiftOptions {
  int mode = 0;  // a combine mode, 0..22
  bool complement = false;
  int bitShift = 0;
  double bumpScale = 1.0;  // 0..4 in quarter steps; the modes use it rounded
  int ud = 0;              // positive moves the image up
  int lr = 0;              // positive moves it right
  int zeroGradient = 0;    // with both offsets 0: 0 "Highest", 1 "Lowest"
};

// The bump scale the modes use: rounded to the nearest whole number, ties to
// even (0.25 -> 0, 0.75 -> 1, 2.5 -> 2).
int roundedBumpScale(double scale);

// Where each pixel's source lies: the offsets reduced into the page, or with
// both offsets 0 the zero-gradient neighbour. Also the set-up of the two-image
// pass, which takes its sources the same way.
struct ShiftGeometry {
  int width = 0;
  int height = 0;
  int lr = 0;  // 0 <= lr < width
  int ud = 0;  // 0 <= ud < height
  bool zeroGradient = false;
  bool lowest = false;
};

ShiftGeometry shiftGeometry(std::int64_t lr, std::int64_t ud, bool lowest, int width, int height);

// The source pixel of column x, stored row r: the backup pixel at
// ((x - LR) mod W, (r - UD) mod H), or the zero-gradient neighbour (with
// wrap): the one whose channel sum differs least ("Highest") or most
// ("Lowest") from the centre's, the first of positions 0..8 on ties;
// "Lowest" keeps the centre when all differ by 0.
const std::uint8_t* shiftSource(const ShiftGeometry& g, const PlaneView& backup, int x, int r);

struct ShiftWork {
  CombineMode mode = CombineMode::Normal;
  CombineSettings combine;
  ShiftGeometry geometry;
  RestrictionSettings restriction;
};

// `combine` brings the channels, limits, scaling and background colours; the
// options bring mode, complement, bit shift and bump scale.
ShiftWork prepareShift(const ShiftOptions& options, CombineSettings combine,
                       const RestrictionSettings& restriction, int width, int height);

// The whole-image pass over one stored row: each pixel that passes the
// restriction is combined with its source, the result written in place.
void shiftImageRow(const ShiftWork& work, const PlaneView& image, const PlaneView& backup, int row,
                   RandomGenerator& rng);
// The merge step: restriction on the backup pixel; "Normal" takes the
// source colour, the other modes combine it with the backup pixel (nothing
// written), then the pixel merge.
void shiftMergeRow(const ShiftWork& work, const InPlaceMergeRow& row, const MergeSettings& merge,
                   RandomGenerator& rng);

}  // namespace q24
