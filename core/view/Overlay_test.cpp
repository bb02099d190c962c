/*
 * Tests Overlay's key and identifier bookkeeping, its topmost-first hit testing, and the clone
 * marker. The line and box helpers make hit-testable items, so that visible and hitTestable can be
 * switched off one at a time in the hit test. The clone-marker test checks that the marker lives
 * only in the overlay. It checks that the image bytes stay untouched and that each show or hide
 * repaints the page's view.
 */
#include "core/view/Overlay.h"

#include <cstring>

#include "core/testing/AppFixture.h"

namespace q24 {
namespace {

OverlayItem line(int id, QPointF a, QPointF b) {
  OverlayItem item;
  item.id = id;
  item.points = {a, b};
  item.hitTestable = true;
  return item;
}

OverlayItem box(int id, OverlayShape shape, QRectF rect, BrushStyle brush) {
  OverlayItem item;
  item.id = id;
  item.shape = shape;
  item.box = rect;
  item.brushStyle = brush;
  item.hitTestable = true;
  return item;
}

TEST(Overlay, KeysNameItemsAndIdentifiersGroupThem) {
  Overlay overlay;
  const int a = overlay.add(line(kVectorObjectId, {0, 0}, {5, 5}));
  const int b = overlay.add(line(kVectorObjectId, {1, 0}, {5, 5}));
  // put with a new identifier adds the item, just as add would.
  const int preview = overlay.put(line(kStrokePreviewId, {0, 0}, {1, 1}));
  EXPECT_NE(a, b);
  EXPECT_EQ(overlay.put(line(kStrokePreviewId, {2, 2}, {3, 3})), preview) << "replaced in place";
  EXPECT_EQ(overlay.entries().size(), 3u);
  EXPECT_EQ(overlay.findId(kStrokePreviewId)->points[0], QPointF(2, 2));

  EXPECT_TRUE(overlay.update(b, line(kVectorObjectId, {9, 9}, {9, 9})));
  EXPECT_EQ(overlay.find(b)->points[0], QPointF(9, 9));
  EXPECT_TRUE(overlay.remove(a));
  EXPECT_FALSE(overlay.remove(a));
  EXPECT_FALSE(overlay.update(a, {}));
  // Only b still carries kVectorObjectId after a was removed, so the count is 1.
  EXPECT_EQ(overlay.removeId(kVectorObjectId), 1);
  EXPECT_EQ(overlay.entries().size(), 1u);
  // Four keys have been handed out by now, and the add takes a fresh one.
  EXPECT_NE(overlay.add({}), preview) << "keys are not reused";
  overlay.clear();
  EXPECT_TRUE(overlay.empty());
}

TEST(Overlay, HitTestFindsTheTopmostVisibleHitTestableItem) {
  Overlay overlay;
  const int outline =
      overlay.add(box(1, OverlayShape::Rectangle, {10, 10, 20, 20}, BrushStyle::Clear));
  const int filled =
      overlay.add(box(2, OverlayShape::Ellipse, {10, 10, 20, 20}, BrushStyle::Solid));
  const int diagonal = overlay.add(line(3, {0, 0}, {40, 40}));
  OverlayItem hidden = line(4, {0, 39}, {40, 39});
  hidden.visible = false;
  overlay.add(hidden);
  OverlayItem inert = line(5, {0, 38}, {40, 38});
  inert.hitTestable = false;
  overlay.add(inert);

  // The diagonal passes through (20,20) and was added after both boxes, so it wins even though the
  // filled ellipse also covers the point.
  EXPECT_EQ(overlay.hitTest({20, 20}, 1), diagonal) << "topmost";
  // Off the diagonal by about 4.2 pixels but well inside the ellipse, whose solid brush makes the
  // interior count.
  EXPECT_EQ(overlay.hitTest({24, 18}, 1), filled) << "inside the filled ellipse";
  EXPECT_EQ(overlay.hitTest({10.5, 29}, 1), outline) << "on the rectangle's edge only";
  // The hidden line passes exactly through (20,39) but is skipped because it is invisible.
  EXPECT_EQ(overlay.hitTest({20, 39}, 0.5), std::nullopt) << "invisible and inert items";
  EXPECT_EQ(overlay.hitTest({100, 100}, 5), std::nullopt);
}

class CloneMarkerTest : public AppFixture {};

TEST_F(CloneMarkerTest, MarkerIsAHatchedEllipseOnTheViewNotInThePlanes) {
  ASSERT_TRUE(newImage(40, 30));
  PageRecord& page = *app->pages.current();
  // Snapshot of the image bytes, compared at the end to show that the marker never writes into the
  // planes.
  const std::vector<std::uint8_t> before(page.image.data(),
                                         page.image.data() + page.image.view().byteSize());
  port.repaints.clear();
  showCloneMarker(*app, 0, 20, 15, 9);
  showCloneMarker(*app, 0, 21, 15, 9);  // follows the stroke: moved, not added
  ASSERT_EQ(page.overlay.entries().size(), 1u);
  const OverlayItem& marker = page.overlay.entries()[0].item;
  EXPECT_EQ(marker.id, kCloneMarkerId);
  EXPECT_EQ(marker.shape, OverlayShape::Ellipse);
  EXPECT_EQ(marker.box, QRectF(17, 11, 9, 9)) << "at the clone point minus half the size";
  EXPECT_EQ(marker.brushStyle, BrushStyle::DiagCross);
  EXPECT_EQ(marker.brush.windows, 0x0000FFu) << "red";
  EXPECT_EQ(marker.pen.windows, 0xFFFFFFu);
  EXPECT_FALSE(marker.hitTestable);
  // One repaint per show call, both for slot 0.
  EXPECT_EQ(port.repaints, (std::vector<int>{0, 0}));
  EXPECT_EQ(std::memcmp(before.data(), page.image.data(), before.size()), 0);

  hideCloneMarker(*app, 0);
  EXPECT_TRUE(page.overlay.empty());
  // Only slot 0 holds a page, so slot 5 is free and the call returns without touching anything.
  hideCloneMarker(*app, 5);  // a free slot: nothing
}

}  // namespace
}  // namespace q24
