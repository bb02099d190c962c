#pragma once

#include <QPoint>

namespace q24 {

class App;
struct MouseInput;

// The drag of the warp category: the press remembers S and shows the
// preview, moves follow the pointer, the release warps from S to E as one
// undo step. Kinds driven by control points take no drag here.
void warpPress(App& app, const MouseInput& in);
void warpMove(App& app, const MouseInput& in);
void warpRelease(App& app, const MouseInput& in);
// A category switch in the middle of a drag: the preview goes, nothing warps.
void endWarpPreview(App& app);

// The current kind's warp of the current page from `start` to `end` (column,
// row from the top); false when no page could take it.
bool runWarp(App& app, QPoint start, QPoint end);
// The batch command's drag, from the block's start and end.
bool runWarpHeadless(App& app);

}  // namespace q24
