#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include "core/view/Overlay.h"

namespace q24 {

class App;

// The rubber band of the shape tool `dragState` dragged from `anchor` to
// `to`: a line (line, gradient), a rectangle, an ellipse spanning both points
// or a circle around the anchor of radius max(|dx|, |dy|). Tools that draw
// with the brush's border show it `penSize` image pixels wide, the others 1.
// A white pen combined by XOR.
OverlayItem shapePreviewItem(int dragState, QPoint anchor, QPoint to, int penSize);

// The current page's preview: shown (replacing the last one), hidden. Both
// repaint the view; nothing here touches a plane.
void showShapePreview(App& app, int dragState, QPoint to);
void showMaskPreview(App& app, const QImage& mask, const QRect& box);
void hidePreview(App& app);

}  // namespace q24
