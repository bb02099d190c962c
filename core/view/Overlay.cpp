/*
 * Keeps the items drawn above each page's image. Items sit in drawing order, and each is reached
 * by a key that is never reused or by an identifier shared by a group. put and removeId let single
 * items such as the clone marker be moved or dropped without tracking keys. hitTest walks the
 * items from the top down and uses shape-specific distance rules from the helpers at the top of
 * the file. The clone-marker functions check the page slot first, then edit that page's overlay
 * and repaint it.
 */
#include "core/view/Overlay.h"

#include <algorithm>
#include <cmath>

#include "core/app/App.h"

namespace q24 {
namespace {

// Projects p onto the segment and clamps t to 0..1, so points past either end measure to that end.
// A zero-length segment uses t = 0 and measures to a. For example, p (20,20) on (0,0)-(40,40)
// gives t = 0.5 and distance 0.
double distanceToSegment(QPointF p, QPointF a, QPointF b) {
  const QPointF ab = b - a;
  const double length2 = QPointF::dotProduct(ab, ab);
  const double t =
      length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0.0;
  const QPointF nearest = a + t * ab;
  return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

double distanceToPolyline(QPointF p, const std::vector<QPointF>& points) {
  // With no points the distance is infinite, so an empty line or polyline is never hit.
  if (points.empty()) return INFINITY;
  if (points.size() == 1) return std::hypot(p.x() - points[0].x(), p.y() - points[0].y());
  double best = INFINITY;
  for (std::size_t i = 1; i < points.size(); ++i)
    best = std::min(best, distanceToSegment(p, points[i - 1], points[i]));
  return best;
}

bool hitsBox(const OverlayItem& item, QPointF p, double tolerance) {
  const QRectF box = item.box.normalized();
  const bool filled = item.brushStyle != BrushStyle::Clear;
  if (item.shape == OverlayShape::Rectangle) {
    const bool nearOrInside =
        box.adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(p);
    // A filled rectangle, or any point outside the grown box, is decided by the grown box alone.
    // An outline rectangle also needs the point not to lie deep inside: with box 10..30 and
    // tolerance 1, (10.5, 29) lies outside the shrunk box 11..29 and so hits.
    if (filled || !nearOrInside) return nearOrInside;
    return !box.adjusted(tolerance, tolerance, -tolerance, -tolerance).contains(p);
  }
  // Ellipse: distance along the normalised radius, scaled back by the smaller radius.
  const double rx = box.width() / 2;
  const double ry = box.height() / 2;
  // A box with zero width or height has no ellipse to measure, so its diagonal is treated as a
  // segment.
  if (rx <= 0 || ry <= 0)
    return distanceToSegment(p, box.topLeft(), box.bottomRight()) <= tolerance;
  const QPointF c = box.center();
  const double r = std::hypot((p.x() - c.x()) / rx, (p.y() - c.y()) / ry);
  const double off = (r - 1) * std::min(rx, ry);
  // Off is negative inside the ellipse, so a filled ellipse accepts every inside point and a clear
  // one only a band of plus or minus tolerance around the outline.
  return filled ? off <= tolerance : std::abs(off) <= tolerance;
}

bool hits(const OverlayItem& item, QPointF p, double tolerance) {
  // Only a pen that scales with zoom widens the hit band, by half its width. Handles and masks
  // ignore this reach.
  const double reach = tolerance + (item.penScales ? item.penWidth / 2.0 : 0.0);
  switch (item.shape) {
    case OverlayShape::Line:
    case OverlayShape::Polyline:
      return distanceToPolyline(p, item.points) <= reach;
    case OverlayShape::Rectangle:
    case OverlayShape::Ellipse:
      return hitsBox(item, p, reach);
    case OverlayShape::Mask:
      // A mask hits anywhere inside its box, with no tolerance.
      return item.box.normalized().contains(p);
    case OverlayShape::Handles:
      return std::any_of(item.points.begin(), item.points.end(), [&](QPointF h) {
        return std::abs(p.x() - h.x()) <= tolerance && std::abs(p.y() - h.y()) <= tolerance;
      });
  }
  return false;
}

}  // namespace

int Overlay::add(OverlayItem item) {
  entries_.push_back({nextKey_, std::move(item)});
  // Keys start at 1 and only grow; remove and clear do not rewind nextKey_, so a removed key never
  // names a later item.
  return nextKey_++;
}

bool Overlay::update(int key, OverlayItem item) {
  for (Entry& e : entries_)
    if (e.key == key) {
      e.item = std::move(item);
      return true;
    }
  return false;
}

bool Overlay::remove(int key) {
  const auto it = std::find_if(entries_.begin(), entries_.end(),
                               [key](const Entry& e) { return e.key == key; });
  if (it == entries_.end()) return false;
  entries_.erase(it);
  return true;
}

// The replaced item keeps its key and its place in drawing order; only a new identifier goes on
// top.
int Overlay::put(OverlayItem item) {
  for (Entry& e : entries_)
    if (e.item.id == item.id) {
      e.item = std::move(item);
      return e.key;
    }
  return add(std::move(item));
}

int Overlay::removeId(int id) {
  return int(std::erase_if(entries_, [id](const Entry& e) { return e.item.id == id; }));
}

// The pointer points into entries_ and is valid only until the vector next changes.
const OverlayItem* Overlay::find(int key) const {
  for (const Entry& e : entries_)
    if (e.key == key) return &e.item;
  return nullptr;
}

const OverlayItem* Overlay::findId(int id) const {
  for (const Entry& e : entries_)
    if (e.item.id == id) return &e.item;
  return nullptr;
}

std::optional<int> Overlay::hitTest(QPointF at, double tolerance) const {
  // Walking from the back visits the last-added, topmost item first.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (it->item.visible && it->item.hitTestable && hits(it->item, at, tolerance)) return it->key;
  return std::nullopt;
}

OverlayItem cloneMarkerItem(int x, int y, int size) {
  OverlayItem item;
  item.id = kCloneMarkerId;
  item.shape = OverlayShape::Ellipse;
  // Integer halving: x = 21 and size 9 put the left edge at 17. hitTestable keeps its default of
  // false, so the marker never takes clicks.
  item.box = QRectF(x - size / 2, y - size / 2, size, size);
  item.pen = ColorRecord::fromWindows(0xFFFFFF);
  item.penWidth = 1;
  item.brush = ColorRecord::fromWindows(0x0000FF);
  item.brushStyle = BrushStyle::DiagCross;
  return item;
}

void showCloneMarker(App& app, int slot, int x, int y, int size) {
  if (slot < 0 || slot >= kPageSlots || app.pages.record(slot).free) return;
  // put replaces an existing marker in place, so repeated calls move the one marker rather than
  // stack new ones.
  app.pages.record(slot).overlay.put(cloneMarkerItem(x, y, size));
  app.ui().repaint(slot);
}

void hideCloneMarker(App& app, int slot) {
  if (slot < 0 || slot >= kPageSlots || app.pages.record(slot).free) return;
  // A repaint happens only when a marker was actually removed.
  if (app.pages.record(slot).overlay.removeId(kCloneMarkerId) > 0) app.ui().repaint(slot);
}

}  // namespace q24
