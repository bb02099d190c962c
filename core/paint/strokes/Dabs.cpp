/*
 * Runs the dab pipeline that `plotShape` chains. `dabBox` turns a shape's corners into a clamped
 * box of stored rows (row = height - 1 - y), records it as `lastBox` and widens the page's mask
 * bounds. `drawShape` stamps the shape into the weight plane with pens built from the current
 * brush, then adds scratches into the mask and filters the weights over the box. `mergePass` runs
 * the region filter hook, lowers the weights to the background tile, calls the merge step hook and
 * releases the filter. The pens, `lastBox` (later read by `clearBox`) and the hooks are shared
 * through `app.dabs`.
 */
#include "core/paint/strokes/Dabs.h"

#include <algorithm>
#include <array>

#include "core/app/App.h"
#include "core/paint/DrawCategory.h"
#include "core/regions/Contour.h"
#include "kernels/numerics/Random.h"
#include "kernels/paint/DrawMerge.h"
#include "kernels/paint/dabs/DabBox.h"
#include "kernels/paint/dabs/Scratches.h"

namespace q24 {
namespace {

Rect rectOf(const DabBox& b) {
  return Rect{b.firstColumn, b.firstRow, b.endColumn, b.endRow};
}

// Clamps the brush record into the ranges the pens accept: size and points at least 0, thickness
// and spray spacing at least 1, vary within 0..255, falloff shape within 0..2. Inverting the base
// applies only while blur is off.
PenBrush penBrushOf(const BrushPair& pair) {
  const BrushRecord& b = pair.record;
  PenBrush p;
  p.kind = b.kind;
  p.size = std::max(b.penSize, 0);
  p.thickness = std::max(b.thickness, 1);
  p.points = std::max(b.pointsNumber, 0);
  p.vary = std::clamp(b.varyIntensity, 0, 255);
  p.spraySpacing = std::max(b.spraySpacing, 1);
  p.combSpacing = std::max(b.spacing, 0);
  p.falloffPercent = b.falloffPercent;
  p.falloffFraction = b.falloffFraction;
  p.falloff.shape = FalloffShape(std::clamp(pair.kinds.k1FalloffShape, 0, 2));
  p.falloff.percent = b.falloffPercent;
  p.falloff.waves = pair.kinds.k1Waves;
  p.invertBase = b.invert != 0 && b.blur == 0;
  return p;
}

// Flips image y into stored rows; on a 40-high page, y0 = 20 becomes row0 = 19. The radius and
// text mask pass through unchanged.
DabShape storedShape(const ShapeGeometry& g, int height) {
  DabShape s;
  s.code = g.code;
  s.x0 = g.x0;
  s.row0 = height - 1 - g.y0;
  s.x1 = g.x1;
  s.row1 = height - 1 - g.y1;
  s.radius = g.radius;
  s.textMask = g.textMask;
  return s;
}

struct ContourContext {
  App* app;
  int height;
};

// The pens report stored rows, so the row is flipped back to image y before the contour is tested.
bool contourStop(void* context, int x, int row) {
  const auto* c = static_cast<ContourContext*>(context);
  return contourHit(*c->app, x, c->height - 1 - row);
}

}  // namespace

// The tile is anchored at stored row 0 and column 0. A running column counter wraps at the tile
// width, so no modulo is needed per pixel. Only non-zero weights are lowered, and only where the
// tile is smaller: with a 2 x 2 tile of grey 50, a weight of 255 becomes 50, 30 stays 30, and 0
// stays 0, so untouched pixels stay unpainted.
void lowerWeightsToTile(App& app, const Rect& r) {
  const BackgroundTile& tile = app.palette.tile;
  PageRecord* page = app.pages.currentImage();
  if (!tile.active() || !page) return;
  const PlaneView& t = tile.image().view();
  const PlaneView weight = page->weight.view();
  for (int row = r.top; row < r.bottom; ++row) {
    std::uint8_t* w = weight.storedRow(row);
    const std::uint8_t* tileRow = t.storedRow(wrapPeriod(row, t.height));
    int column = wrapPeriod(r.left, t.width);
    for (int x = r.left; x < r.right; ++x) {
      if (w[x] != 0 && tileRow[column] < w[x]) w[x] = tileRow[column];
      if (++column == t.width) column = 0;
    }
  }
}

void strokeStartPens(App& app) {
  const BrushRecord& b = app.brush.current.record;
  app.dabs.pens.startStroke(b.step, b.roundShape != 0);
}

void strokeStartPens(App& app, int pressX, int pressY) {
  strokeStartPens(app);
  app.dabs.strokeX = pressX;
  app.dabs.strokeY = pressY;
}

bool dabBox(App& app, const ShapeGeometry& shape, DabBox& box) {
  box = DabBox{};
  PageRecord* page = app.pages.currentImage();
  if (!page) return false;
  const int h = page->height;
  const BrushRecord& b = app.brush.current.record;
  const Rect r = dabBoxOf(shape.boxX0, h - 1 - shape.boxY0, shape.boxX1, h - 1 - shape.boxY1,
                          b.penSize, b.filterMargin, page->width, h);
  box = DabBox{r.top, r.bottom, r.left, r.right};
  app.dabs.lastBox = box;
  if (box.empty()) return false;
  MaskBounds& m = page->maskBounds;
  m.firstRow = std::min(m.firstRow, box.firstRow);
  m.endRow = std::max(m.endRow, box.endRow);
  m.firstColumn = std::min(m.firstColumn, box.firstColumn);
  m.endColumn = std::max(m.endColumn, box.endColumn);
  return true;
}

void drawShape(App& app, const ShapeGeometry& shape, const DabBox& box) {
  PageRecord* page = app.pages.currentImage();
  if (!page) return;
  const BrushPair& pair = app.brush.current;
  const BrushRecord& b = pair.record;
  const PenBrush brush = penBrushOf(pair);
  RandomGenerator& rng = programRandom();

  ContourContext contour{&app, page->height};
  PathStop stop;
  // When the contour clips, the latch is cleared before drawing and the pens get a stop test;
  // otherwise the path runs unstopped.
  if (contourClips(app)) {
    clearContourLatch(app);
    stop = PathStop{&contourStop, &contour};
  }
  DrawingContext weight(page->weight.view());
  PenTarget target{weight, rng, stop};
  const DabShape stored = storedShape(shape, page->height);
  drawDabShape(target, brush, app.dabs.pens, stored);

  // Scratch kinds 1 to 5 write into the mask plane, not the weights, so they block the merge where
  // they land.
  if (b.scratches > 0 && b.scratches <= 5) {
    DrawingContext mask(page->mask.view());
    const ScratchBrush scratches{ScratchKind(b.scratches), b.scratchesPerArea,
                                 std::max(b.scratchThickness, 1), brush.size};
    drawScratches(mask, scratches, rectOf(box), shapeAreaOf(stored), rng);
  }
  const WeightFilters filters{b.median != 0, b.medianSize, b.close != 0,
                              b.closeSize,   b.blur != 0,  b.blurSize};
  if (filters.any()) applyWeightFilters(page->weight.view(), rectOf(box), filters);
}

void mergePass(App& app, const DabBox& box) {
  PageRecord* page = app.pages.currentImage();
  if (!page || box.empty()) return;
  // The box is clipped to the weight plane before any hook sees it.
  const Rect region = rectOf(box).intersected(page->weight.view().bounds());
  if (region.empty()) return;
  const MergeStepHooks& hooks = app.dabs.merge;
  // Without a merge step, nothing else runs either: no region filter and no lowering to the tile.
  if (!hooks.mergeStep) return;
  if (hooks.runRegionFilter) hooks.runRegionFilter(app, region);
  lowerWeightsToTile(app, region);
  hooks.mergeStep(app, region);
  if (hooks.releaseRegionFilter) hooks.releaseRegionFilter(app);
}

// Works on the box of the most recent `dabBox` call, not on a box passed in.
void clearBox(App& app, std::uint8_t value) {
  PageRecord* page = app.pages.currentImage();
  if (!page) return;
  clearDabBox(page->mask.view(), page->weight.view(), rectOf(app.dabs.lastBox), value);
}

bool plotShape(App& app, const ShapeGeometry& shape) {
  DabBox box;
  if (!dabBox(app, shape, box)) return false;
  drawShape(app, shape, box);
  mergePass(app, box);
  return true;
}

bool penHitContour(const App& app) {
  return app.dabs.pens.penHit;
}

void clearPenHit(App& app) {
  app.dabs.pens.penHit = false;
}

}  // namespace q24
