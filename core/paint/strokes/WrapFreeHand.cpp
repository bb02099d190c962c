/*
 * Repeats a free-hand segment that crosses the image edge at the opposite edge. wrappedSegment
 * shifts both ends of each axis by the last pixel index, and drawWrappedSegment swaps the shifted
 * ends into the stroke state around one drawSegment call.
 */
#include "core/paint/strokes/WrapFreeHand.h"

#include "core/app/App.h"
#include "core/paint/strokes/DrawSegment.h"

namespace q24 {
namespace {

// Both ends move by `period` the same way, so the segment keeps its shape.
bool wrapAxis(int& a, int& b, int period) {
  // Only one shift is made per axis, negative first: with period 99, x ends 95 and 105 become -4
  // and 6.
  if (a < 0 || b < 0) {
    a += period;
    b += period;
    return true;
  }
  if (a > period || b > period) {
    a -= period;
    b -= period;
    return true;
  }
  return false;
}

}  // namespace

std::optional<Segment> wrappedSegment(Segment s, int width, int height) {
  const bool x = wrapAxis(s.x0, s.x1, width - 1);
  const bool y = wrapAxis(s.y0, s.y1, height - 1);
  if (!x && !y) return std::nullopt;
  return s;
}

void drawWrappedSegment(App& app, bool jitter) {
  StrokeState& s = app.strokes;
  const PageRecord* page = app.pages.current();
  if (!s.wrap || !page || !page->hasImage()) return;
  const Segment drawn{s.x0, s.y0, s.x1, s.y1};
  const auto wrapped = wrappedSegment(drawn, page->width, page->height);
  if (!wrapped) return;
  s.x0 = wrapped->x0;
  s.y0 = wrapped->y0;
  s.x1 = wrapped->x1;
  s.y1 = wrapped->y1;
  drawSegment(app, jitter ? SegmentMode::JitterHand : SegmentMode::FreeHand);
  s.x0 = drawn.x0;
  s.y0 = drawn.y0;
  s.x1 = drawn.x1;
  s.y1 = drawn.y1;
}

}  // namespace q24
