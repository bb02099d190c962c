#include "core/actions/ApplyPipeline.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/actions/ActionEngine.h"
#include "core/actions/Categories.h"
#include "core/actions/ProgressLine.h"
#include "core/actions/RowBands.h"
#include "core/app/App.h"
#include "core/pages/PageOps.h"
#include "core/pages/undo/Undo.h"
#include "core/paint/ActionPrep.h"
#include "core/paint/DrawCategory.h"
#include "core/paint/strokes/Dabs.h"
#include "core/regions/Contour.h"
#include "core/regions/ViewSelection.h"
#include "kernels/numerics/Random.h"
#include "kernels/paint/ImageMerges.h"

namespace q24 {
namespace {

const CategoryEngine* currentEngine(const App& app) {
  const int c = app.actions.currentCategory;
  if (c < 0 || c >= kActionCategoryCount) return nullptr;
  const CategoryEngine* e = app.actions.engines[std::size_t(c)];
  return e && e->prepare ? e : nullptr;
}

CategoryKind currentKind(const App& app) {
  return actionCategory(app.actions.currentCategory).kind;
}

// Ready to apply: a page, apply enabled and a built category (else the
// status says so).
const CategoryEngine* applicableEngine(App& app) {
  if (!app.shell.applyEnabled || !app.pages.pageOpen()) return nullptr;
  const CategoryEngine* engine = currentEngine(app);
  if (!engine) categoryNotBuilt(app, app.actions.currentCategory);
  return engine;
}

std::unique_ptr<ActionPass> prepare(App& app, const CategoryEngine& engine, ApplyPath path) {
  // A stroke's "keep the planes" choice must not make the Draw setup forget
  // the mask bounds an apply works through.
  app.pages.current()->clearPlanesOnStroke = false;
  prepareActionSettings(app);
  return engine.prepare(app, path);
}

// The filter kinds copy the filtered image back unchanged only when nothing
// of the shared settings could change a channel value.
bool plainCopy(const App& app) {
  const ActionWorking& w = app.paint.work;
  const ChannelWriteSettings c = channelWriteOf(app);
  return w.transparency == 0 && c.allChannels() && w.variation == 0 && w.mutationBits == 0 &&
         w.restrictionMode == 0 && !c.limits.active();
}

}  // namespace

bool runWholeImagePass(App& app, ActionPass& pass) {
  PageRecord& page = *app.pages.current();
  if (currentKind(app) == CategoryKind::Filter) {
    if (!pass.filterImage()) return false;
    if (plainCopy(app)) {
      page.image.copyFrom(page.backup);
      return true;
    }
    const ChannelWriteSettings w = channelWriteOf(app);
    const RestrictionSettings r = restrictionOf(app);
    const std::int64_t t = app.paint.work.transparency;
    runRowsWithProgress(app, page.height, [&](int row) {
      wholeImageMergeRow(page.image.view(), page.backup.view(), row, t, w, r, programRandom());
    });
    return false;
  }
  // Each row is blended with what it was (and, where the pass allows, made
  // the new backup row) while it is still in the cache. Esc ends the rows,
  // not the apply; rows not reached equal their backup rows already.
  const PlaneView image = page.image.view();
  const PlaneView backup = page.backup.view();
  const std::int64_t t = app.paint.work.transparency;
  const bool commitRows = pass.rowLocal();
  const auto rowBytes = std::size_t(image.width) * 3;
  const auto perRow = [&](int row) {
    pass.imageRow(row);
    transparencyCompositeRow(image, backup, row, t);
    if (commitRows) std::memcpy(backup.storedRow(row), image.storedRow(row), rowBytes);
  };
  if (pass.parallelRows())
    runRowsInBands(app, page.height, perRow);
  else
    runRowsWithProgress(app, page.height, perRow);
  return commitRows;
}

namespace {

// The user's mask, kept aside while a pass uses the mask plane.
class SavedMask {
 public:
  explicit SavedMask(PageRecord& page) : page_(page), copy_(page.width, page.height, 1) {
    copy_.copyFrom(page.mask);
  }
  ~SavedMask() { page_.mask.copyFrom(copy_); }
  SavedMask(const SavedMask&) = delete;
  SavedMask& operator=(const SavedMask&) = delete;

 private:
  PageRecord& page_;
  PlaneBuffer copy_;
};

Rect selectionRegion(const PageRecord& page) {
  const ViewSelection& s = page.selection;
  const int h = page.height;
  const Rect r{s.x1 - 1, h - s.y2 - 1, s.x2 + 1, h - s.y1 + 1};
  return r.intersected(page.image.view().bounds());
}

void selectionPath(App& app, ActionPass& pass) {
  PageRecord& page = *app.pages.current();
  const SavedMask saved(page);
  page.mask.fill(0);
  page.weight.fill(0);
  const PlaneView from = page.selection.mask.view();
  const PlaneView weight = page.weight.view();
  for (int row = 0; row < page.height; ++row) {
    const std::uint8_t* m = from.storedRow(row);
    std::uint8_t* w = weight.storedRow(row);
    for (int x = 0; x < page.width; ++x)
      if (m[x] != 0) w[x] = 255;
  }
  runRegionPass(app, pass, selectionRegion(page));
}

void contourPath(App& app, ActionPass& pass) {
  PageRecord& page = *app.pages.current();
  app.setCursor(CursorKind::Busy);
  const SavedMask saved(page);
  page.mask.fill(0);
  prepareContourWeights(app);
  runRegionPass(app, pass, page.image.view().bounds());
}

void maskPath(App& app, ActionPass& pass) {
  PageRecord& page = *app.pages.current();
  app.setCursor(CursorKind::Busy);
  copyPlane(page.mask.view(), page.weight.view());
  // Restored from a copy: pixels the restriction skipped, or whose weight the
  // tile lowered, would otherwise lose their mask level.
  const SavedMask saved(page);
  page.mask.fill(0);
  const MaskBounds& b = page.maskBounds;
  const Rect region = Rect{b.firstColumn, b.firstRow, b.endColumn, b.endRow}.intersected(
      page.image.view().bounds());
  if (region.empty()) return;
  lowerWeightsToTile(app, region);
  runRegionPass(app, pass, region);
}

}  // namespace

void categoryNotBuilt(App& app, int category) {
  app.setStatus(0, QStringLiteral("\"%1\" is not available yet").arg(actionCategoryText(category)));
}

void runRegionPass(App& app, ActionPass& pass, const Rect& region) {
  if (region.empty()) return;
  PageRecord& page = *app.pages.current();
  const int width = region.right - region.left;
  const int height = region.bottom - region.top;
  imaging::OwnedImage regionImage, mapX, mapY;
  if (pass.needsRegionFilter()) {
    RegionImages images;
    images.backup = imaging::withRoi(imaging::imageOf(page.backup.view()),
                                     imaging::Roi{region.left, region.top, width, height, 0});
    regionImage = imaging::allocateImage(width, height, 3);
    if (pass.needsFloatMaps()) {
      mapX = imaging::allocateFloatImage(width, height);
      mapY = imaging::allocateFloatImage(width, height);
    }
    if (regionImage.empty() || (pass.needsFloatMaps() && (mapX.empty() || mapY.empty()))) {
      app.setStatus(0, QStringLiteral("Not enough memory for the action's region"));
      return;
    }
    images.region = regionImage;
    images.mapX = mapX;
    images.mapY = mapY;
    pass.regionFilter(images);
  }
  // The region image is in storage order like the planes: row 0 belongs to
  // the region's first stored row, so each pixel gets the filter's value at
  // its own place.
  runRowsWithProgress(app, height, [&](int i) {
    RegionRow r{region.top + i, region.left, region.right, nullptr};
    if (!regionImage.empty()) r.regionPixels = regionImage.image().row(i);
    pass.mergeRow(r);
  });
}

void appImageClick(App& app) {
  const CategoryEngine* engine = applicableEngine(app);
  if (!engine) return;
  app.setCursor(CursorKind::Busy);
  const bool selection = hasSelection(app);
  std::unique_ptr<ActionPass> pass =
      prepare(app, *engine, selection ? ApplyPath::Selection : ApplyPath::Image);
  if (pass) {
    saveUndo(app);
    bool committed = false;
    try {
      if (selection)
        selectionPath(app, *pass);
      else
        committed = runWholeImagePass(app, *pass);
    } catch (const std::bad_alloc&) {
      app.setStatus(0, QStringLiteral("Not enough memory for the action"));
    }
    if (!committed) commitImage(app);
  }
  app.setCursor(CursorKind::Default);
  app.refreshView();
  if (pass && engine->afterApply) engine->afterApply(app);
}

void appContureClick(App& app, int tag) {
  const CategoryEngine* engine = applicableEngine(app);
  if (!engine) return;
  const bool contour = tag == 16;
  saveUndo(app);
  std::unique_ptr<ActionPass> pass =
      prepare(app, *engine, contour ? ApplyPath::Contour : ApplyPath::Mask);
  if (!pass || (contour && !hasContour(app))) return;
  try {
    if (contour)
      contourPath(app, *pass);
    else
      maskPath(app, *pass);
  } catch (const std::bad_alloc&) {
    app.setStatus(0, QStringLiteral("Not enough memory for the action"));
  }
  app.setCursor(CursorKind::Default);
  runShadowStep(app);
  commitImage(app);
  app.refreshView();
}

}  // namespace q24
