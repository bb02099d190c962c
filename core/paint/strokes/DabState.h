#pragma once

#include <functional>

#include "core/paint/strokes/Dabs.h"
#include "kernels/paint/dabs/Pens.h"
#include "kernels/planes/Rect.h"

namespace q24 {

class App;

// What the action framework puts in place of the Draw merge step. Empty
// entries leave the Draw category's behaviour.
struct MergeStepHooks {
  // A category's (or retouch's) merge step over a box of stored rows and
  // columns (exclusive ends), for every pixel with a non-zero weight.
  std::function<void(App&, const Rect&)> mergeStep;
  // The category's region filter: run over the box before the pass and
  // released after it.
  std::function<void(App&, const Rect&)> runRegionFilter;
  std::function<void(App&)> releaseRegionFilter;
};

// The dab engine's state (App::dabs): the pens, the box of the last dab, the
// stroke's press point and the merge hooks.
struct DabState {
  PenState pens;
  DabBox lastBox;
  int strokeX = 0;  // image coordinates of the press
  int strokeY = 0;
  MergeStepHooks merge;
};

}  // namespace q24
