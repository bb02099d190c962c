#pragma once

class QPainter;

namespace q24 {

class Overlay;
struct ViewGeometry;

// Paints a page's overlay items over its view at the view's zoom and scroll
// position. Only the painter's device is drawn on, never a plane.
void paintOverlay(QPainter& painter, const Overlay& overlay, const ViewGeometry& geometry);

}  // namespace q24
