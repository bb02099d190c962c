#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <optional>
#include <vector>

#include "kernels/color/ColorRecord.h"

namespace q24 {

class App;

// Identifiers of overlay items. Several items may share one.
inline constexpr int kCloneMarkerId = 888;
inline constexpr int kVectorObjectId = 999;
inline constexpr int kStrokePreviewId = 1;  // the rubber band of a stroke being drawn

enum class OverlayShape { Line, Rectangle, Ellipse, Polyline, Handles, Mask };

// Pen and brush styles in the window system's numbering, so stored style
// numbers map one to one.
enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear, InsideFrame };
enum class BrushStyle {
  Solid,
  Clear,
  Horizontal,
  Vertical,
  FDiagonal,
  BDiagonal,
  Cross,
  DiagCross
};

// One item drawn above a page's image. Positions are image coordinates: pixel
// (x, y) spans x..x+1 and y..y+1, rows counted from the top. Lines and
// polylines join `points`; rectangles and ellipses fill `box`; handles are
// squares of a fixed screen size centred on each point; a mask is the grey
// `image` stretched over `box`.
struct OverlayItem {
  int id = 0;
  OverlayShape shape = OverlayShape::Line;
  std::vector<QPointF> points;
  QRectF box;
  ColorRecord pen = ColorRecord::fromWindows(0);
  int penWidth = 1;        // in view pixels: previews keep their width at any zoom
  bool penScales = false;  // the width is in image pixels and grows with zoom
  PenStyle penStyle = PenStyle::Solid;
  ColorRecord brush = ColorRecord::fromWindows(0xFFFFFF);
  BrushStyle brushStyle = BrushStyle::Clear;
  bool visible = true;
  bool hitTestable = false;
  QImage image;         // Mask only, 8-bit grey
  bool invert = false;  // combined with what lies below by XOR, so it shows on any colour
};

inline constexpr int kHandleSize = 7;  // view pixels

// The items a page's view draws above its image, in drawing order. Nothing
// here touches a plane; the view paints the items at its zoom on every repaint.
// Each added item gets a key of its own; identifiers group items.
class Overlay {
 public:
  struct Entry {
    int key;
    OverlayItem item;
  };

  const std::vector<Entry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }

  // Adds on top; returns the new item's key.
  int add(OverlayItem item);
  // Replaces the item under `key`; false when there is none.
  bool update(int key, OverlayItem item);
  bool remove(int key);
  // The first item with this identifier, replaced in place, or added on top.
  // Returns its key. For single items such as the clone marker or a preview.
  int put(OverlayItem item);
  // Removes every item with this identifier; returns how many.
  int removeId(int id);
  void clear() { entries_.clear(); }

  const OverlayItem* find(int key) const;
  const OverlayItem* findId(int id) const;
  // Key of the topmost visible, hit-testable item within `tolerance` image
  // pixels of `at` (its outline, or anywhere inside when it is filled).
  std::optional<int> hitTest(QPointF at, double tolerance) const;

 private:
  std::vector<Entry> entries_;
  int nextKey_ = 1;
};

// The hatched clone-source marker: a red ellipse with a diagonal-cross
// hatch and a white outline, `size` wide and high, centred on (x, y).
OverlayItem cloneMarkerItem(int x, int y, int size);

// Shows (or moves) the clone marker on page `slot` and repaints that view.
void showCloneMarker(App& app, int slot, int x, int y, int size);
void hideCloneMarker(App& app, int slot);

}  // namespace q24
