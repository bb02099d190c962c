#pragma once

#include "kernels/planes/Rect.h"

namespace q24 {

class ActionPass;
class App;

// "Image" (AppImageClick, Ctrl+Insert): the current category on the whole
// image, or through the view's selection when there is one. One undo step.
void appImageClick(App& app);
// "Contour" (tag 16) and "Mask" (any other tag) (AppContureClick). One undo
// step, also when there is no contour to apply through.
void appContureClick(App& app, int tag);

// The region pass shared by the selection, contour and mask paths: the
// category's region filter over `region` (stored rows and columns, ends
// exclusive), then its merge step over every row, with the progress line.
// A region without rows or columns does nothing.
void runRegionPass(App& app, ActionPass& pass, const Rect& region);

// The whole-image pass of a prepared category on the current page, without
// the undo step: in-place rows (on every core where the pass allows) or the
// filter and its merge back. True when the rows are already committed into
// the backup plane.
bool runWholeImagePass(App& app, ActionPass& pass);

// Status panel 0 for a category whose engine is not built yet.
void categoryNotBuilt(App& app, int category);

}  // namespace q24
