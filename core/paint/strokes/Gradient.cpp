/*
 * Builds the 8-bit strength ramp of a linear gradient and merges the image through it.
 * fillGradientRamp picks an iso-line direction from the drag and maps each pixel's floored
 * iso-line index onto 0..255. linearGradient writes that ramp into the page's weight plane, sets
 * the mask bounds to the whole page, and runs mergePass with mixAnyBrush set only during the pass.
 */
#include "core/paint/strokes/Gradient.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/app/App.h"
#include "core/paint/strokes/Dabs.h"
#include "kernels/numerics/Rounding.h"

namespace q24 {
namespace {

std::uint8_t rampValue(double isoLine, double isoLines) {
  if (isoLine <= 0) return 0;
  // Example: with 10 iso-lines, index 1 gives 26 and index 5 gives 128 (127.5 rounded).
  return std::uint8_t(std::min<std::int64_t>(255, nearest(isoLine * 255.0 / isoLines)));
}

}  // namespace

bool fillGradientRamp(const PlaneView& plane, QPointF from, QPointF to) {
  const double dx = to.x() - from.x();
  const double dy = to.y() - from.y();
  const double length2 = dx * dx + dy * dy;
  if (!plane.valid() || std::sqrt(length2) < 0.1) return false;
  // The near-axis test uses tan(1 degree).
  const double nearAxis = std::tan(std::numbers::pi / 180.0);
  const double adx = std::abs(dx);
  const double ady = std::abs(dy);
  // Iso-line index of pixel (x, y) = ax x + ay y + a0, floored; `isoLines`
  // of them lie between the press and the release point.
  double ax = 0, ay = 0, isoLines = 0;
  if (ady <= adx * nearAxis) {
    ax = dx > 0 ? 1 : -1;
    isoLines = adx;
  } else if (adx <= ady * nearAxis) {
    ay = dy > 0 ? 1 : -1;
    isoLines = ady;
  } else {
    const double major = std::max(adx, ady);
    ax = dx / major;
    ay = dy / major;
    // Scaled so the major axis steps 1 per pixel. A drag of (20, 10) gives ax 1, ay 0.5 and 500 /
    // 20 = 25 iso-lines, matching the index at the release point.
    isoLines = length2 / major;
  }
  const double a0 = -(ax * from.x() + ay * from.y());
  for (int y = 0; y < plane.height; ++y) {
    std::uint8_t* row = plane.row(y);
    const double rowBase = ay * y + a0;
    for (int x = 0; x < plane.width; ++x)
      row[x] = rampValue(std::floor(ax * x + rowBase), isoLines);
  }
  return true;
}

void linearGradient(App& app) {
  PageRecord* page = app.pages.current();
  if (!page || !page->hasImage()) return;
  const StrokeState& s = app.strokes;
  if (!fillGradientRamp(page->weight.view(), QPointF(s.x0, s.y0), QPointF(s.x1, s.y1))) return;
  page->maskBounds = {0, page->height, 0, page->width};
  DrawWorking& d = app.paint.drawWork;
  d.mixAnyBrush = d.source == ColourSource::Mixed || d.source == ColourSource::SolidMix;
  mergePass(app, DabBox{0, page->height, 0, page->width});
  d.mixAnyBrush = false;
}

}  // namespace q24
