/*
 * Walks a line's pixels and records where the rhythm says to stamp. When a stop is set it is asked
 * first at each pixel, and a pixel it reports neither stamps nor advances the rhythm.
 */
#include "kernels/paint/dabs/StepRhythm.h"

#include "kernels/surface/LineWalker.h"

namespace q24 {

bool collectStamps(int x0, int row0, int x1, int row1, StepRhythm& rhythm, const PathStop& stop,
                   std::vector<StampPoint>& stamps) {
  bool stopped = false;
  if (!stop.active()) {
    walkLinePixels(x0, row0, x1, row1, [&](int x, int row) {
      if (rhythm.advance()) stamps.push_back({x, row});
    });
    return false;
  }
  walkLinePixels(x0, row0, x1, row1, [&](int x, int row) {
    if (stop.hit(stop.context, x, row)) {
      stopped = true;
      return;
    }
    if (rhythm.advance()) stamps.push_back({x, row});
  });
  return stopped;
}

}  // namespace q24
