#pragma once

#include <QPoint>
#include <QString>
#include <vector>

#include "core/pages/imagefiles/Codec.h"
#include "core/regions/ViewSelection.h"
#include "core/sequences/SequenceFwd.h"
#include "core/view/Overlay.h"
#include "kernels/planes/Plane.h"
#include "kernels/planes/Rect.h"

namespace q24 {

inline constexpr int kPageSlots = 32;

// Extent of the mask, ends exclusive. Empty is (height, 0, width, 0).
struct MaskBounds {
  int firstRow = 0;
  int endRow = 0;
  int firstColumn = 0;
  int endColumn = 0;

  static MaskBounds emptyFor(int width, int height) { return {height, 0, width, 0}; }
  bool empty() const { return endRow <= firstRow || endColumn <= firstColumn; }
  friend bool operator==(const MaskBounds&, const MaskBounds&) = default;
};

// How a page's view shows its image. Zoom is in percent.
struct PageViewState {
  double zoom = 100.0;
  int originX = 0;
  int originY = 0;
  bool centered = false;
  bool scrollBars = false;
  bool horizontalRuler = false;
  bool verticalRuler = false;
  int rulerWidth = 0;  // horizontal ruler runs 0..rulerWidth
  int rulerHeight = 0;
};

// Besides these, a page drags with a shape tool's code (1..12, 22).
enum DragState : int { kDragIdle = 0, kDragPanning = 20, kDragWarp = 21 };

// One slot of the page table. The planes are owned here; every other part of
// the program reaches them through views, so switching pages copies nothing.
struct PageRecord {
  bool free = true;
  QString fileName;  // full path, or "UntitledN.bmp"
  QString pageName;  // "Duruv" + slot
  bool noFile = true;
  int untitledNumber = 0;

  int width = 0;
  int height = 0;
  int lastColumn = -1;
  int lastRow = -1;
  int padding24 = 0;
  int stride24 = 0;
  int padding8 = 0;
  int stride8 = 0;

  PlaneBuffer image;
  PlaneBuffer backup;
  PlaneBuffer mask;
  PlaneBuffer weight;
  PlaneBuffer contour;           // empty unless the page has a contour
  bool contourHitLatch = false;  // a stroke reached a contour pixel
  ViewSelection selection;

  // The image writer's parameters of this page. The first record is the
  // state right after the image was loaded (what the file showed) and is what
  // a plain save writes with; empty for pages made in memory, which write
  // with the stored "File_Formats" values.
  std::vector<imagefiles::FormatParameters> formatParameters;

  MaskBounds maskBounds;
  int category = 0;
  int shapeMode = 0;  // 0 standard shapes, 1 selections, 2 special shapes

  // Tool state on this page.
  int pendingShape = 0;
  bool firstPointMarker = true;
  int dragState = kDragIdle;
  Rect strokeBox;

  // Page window state.
  bool docked = true;
  PageViewState view;
  Overlay overlay;     // drawn above the image, never into a plane
  QPoint lastPointer;  // image coordinates
  bool strokeInProgress = false;
  bool clearPlanesOnStroke = true;
  // The frames of an animation or video the page carries (see
  // core/sequences); `hasSequence` is true while it exists.
  SequencePtr sequence;
  bool hasSequence = false;
  // What the page's tab or window shows instead of the file name, when set.
  QString caption;

  bool hasImage() const { return !image.empty(); }
};

}  // namespace q24
