#pragma once

#include <cstdint>
#include <memory>

#include "kernels/imaging/Image.h"
#include "kernels/planes/Rect.h"

namespace q24 {

class App;
struct MouseInput;

// How an apply reaches the image.
enum class ApplyPath { Image, Selection, Contour, Mask, Brush };

// The region image of an area category: the category's filter of the backup
// plane over the region, rows top-down (row 0 is the region's top row on
// screen), and for "Dislocate" two float maps of the region's size.
struct RegionImages {
  imaging::Image backup;  // the backup plane with the region as region of interest
  imaging::Image region;  // 3 channels, region width x height
  imaging::Image mapX;    // float, when asked for
  imaging::Image mapY;
};

// One stored row of a region pass: columns [firstColumn, endColumn). The
// region image's row for it (null without a region filter) is already the
// mirrored one; its pixel 0 belongs to firstColumn.
struct RegionRow {
  int row = 0;
  int firstColumn = 0;
  int endColumn = 0;
  const std::uint8_t* regionPixels = nullptr;
};

// One apply of one category: made by the category's prepare step with the
// working fields it needs, called by the pipeline per row or once per pass,
// never per pixel.
class ActionPass {
 public:
  virtual ~ActionPass() = default;

  // The whole-image pass. In-place and Draw kinds: one stored row of the
  // image plane, from the backup plane. Filter kind: filterImage() once, the
  // whole image plane filtered into the backup plane.
  virtual void imageRow(int /*row*/) {}
  // True when imageRow(row) reads nothing of the backup plane but that row,
  // so each row can be committed as soon as it is done.
  virtual bool rowLocal() const { return false; }
  // True when rows can run at once on several threads: they touch nothing
  // but their own row of the image (and read the backup) and draw no random
  // numbers.
  virtual bool parallelRows() const { return false; }
  virtual bool filterImage() { return true; }

  // Area categories compute a filter of the backup plane over the region.
  virtual bool needsRegionFilter() const { return false; }
  virtual bool needsFloatMaps() const { return false; }
  virtual void regionFilter(const RegionImages& /*images*/) {}

  // The merge step over one row of a region pass: every pixel whose weight
  // is above its mask level gets the new colour through the pixel merge.
  virtual void mergeRow(const RegionRow& row) = 0;
};

// What a category plugs into the framework. A category without an engine is
// listed but not built yet.
struct CategoryEngine {
  // The category's prepare step for an apply; nullptr stops the apply (the
  // step has said why).
  std::unique_ptr<ActionPass> (*prepare)(App& app, ApplyPath path) = nullptr;
  // After every apply on the image (the histogram recomputes its panel).
  void (*afterApply)(App& app) = nullptr;

  // Strokes with a brush category: the setup at each press, and the merge
  // step (and region filter) over each dab box.
  void (*strokeSetup)(App& app, int x, int y) = nullptr;
  void (*strokeMerge)(App& app, const Rect& box) = nullptr;
  void (*strokeRegionFilter)(App& app, const Rect& box) = nullptr;
  void (*strokeRegionRelease)(App& app) = nullptr;

  // Interactive categories: the page's mouse, routed here.
  void (*press)(App& app, const MouseInput& in) = nullptr;
  void (*move)(App& app, const MouseInput& in) = nullptr;
  void (*release)(App& app, const MouseInput& in) = nullptr;
  // The end of a pending interactive preview at a category switch (nullptr:
  // the backup plane is copied back into the image plane), and of a drag
  // under way when another page becomes current.
  void (*endPreview)(App& app) = nullptr;
  // An interactive category's one run without a person, from its block (the
  // batch command's drag); false when it failed and said why.
  bool (*runHeadless)(App& app) = nullptr;
};

}  // namespace q24
