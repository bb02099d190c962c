#pragma once

#include "kernels/planes/Plane.h"

namespace q24 {

class App;

// The view's selection on a page: a rectangle in image coordinates (top-down,
// x1 <= x2, y1 <= y2, both ends inside the selection) and a one-byte mask of
// the page's size in plane order, non-zero where selected. The page drops it
// whenever its planes are rebuilt.
struct ViewSelection {
  bool active = false;
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  PlaneBuffer mask;
};

// A rectangular selection on the current page (corners in any order, clamped
// to the page). False without a page or memory.
bool selectRectangle(App& app, int x1, int y1, int x2, int y2);
// The selection mask as given (1 channel, the page's size) with its bounding
// rectangle.
bool setSelection(App& app, PlaneBuffer mask, int x1, int y1, int x2, int y2);
void clearSelection(App& app);
bool hasSelection(const App& app);

}  // namespace q24
