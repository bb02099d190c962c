#pragma once

#include <cstdint>

#include "kernels/numerics/Random.h"
#include "kernels/paint/ColourSources.h"
#include "kernels/paint/CombineModes.h"
#include "kernels/paint/PixelMerge.h"
#include "kernels/paint/Restriction.h"
#include "kernels/planes/Plane.h"
#include "kernels/planes/Rect.h"

namespace q24 {

// The Draw category's merge step for stroke and region passes: the colour
// source gives the colour, the combine mode (unless "Normal") combines it with
// the backup pixel, and one of the pixel merges lays it down.
struct DrawMergeSettings {
  CombineMode mode = CombineMode::Normal;
  CombineSettings combine;
  ColourSource source = ColourSource::Foreground;
  bool simpleBrush = false;  // "Mixed" and "SolidMix" then paint as "Foreground"
  Bgr current{255, 255, 255};
  Bgr background{0, 0, 0};
  const Bgr* palette = nullptr;  // records 0..255
  PlaneView texture;             // invalid when none is loaded
  int strokeX = 0;               // the stroke start, image coordinates from the top
  int strokeY = 0;
  CloneAddress clone;
  int imageHeight = 0;
  MergeSettings merge;
  RestrictionSettings restriction;
};

// One pixel; restriction tested on the backup pixel.
void drawMergePixel(const DrawMergeSettings& s, const MergeSite& site, const BumpPlanes& bump,
                    RandomGenerator& rng);

// Every pixel of `region` (stored rows) with a non-zero weight; the mode is
// chosen once for the region.
void drawMergeRegion(const DrawMergeSettings& s, const PlaneView& image, const PlaneView& backup,
                     const PlaneView& weight, const PlaneView& mask, const PlaneView& tile,
                     const Rect& region, RandomGenerator& rng);

}  // namespace q24
