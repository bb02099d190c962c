/*
 * Prepares the Draw category. drawSetup runs the shared preparation and copies the panel's options
 * into the Draw working fields. drawPassSettingsOf and drawMergeSettingsOf then build the kernel
 * settings for the whole-image pass and for stroke or region merges, from those fields plus
 * colours, palette, texture and clone source. runShadowStep runs the shadow kernel over the
 * current page's mask bounds. drawSetup must come first; it runs after prepareActionSettings,
 * which turns outlineInBackground off, so drawSetup's own value is the one that stands.
 */
#include "core/paint/DrawCategory.h"

#include <algorithm>

#include "core/app/App.h"
#include "core/paint/ActionPrep.h"
#include "core/paint/CloneSource.h"
#include "core/paint/brush/BrushModel.h"
#include "kernels/paint/Shadow.h"

namespace q24 {
namespace {

bool isMixed(ColourSource s) {
  return s == ColourSource::Mixed || s == ColourSource::SolidMix;
}

}  // namespace

void drawSetup(App& app) {
  prepareActionSettings(app);
  const DrawOptions& o = app.paint.draw;
  DrawWorking& d = app.paint.drawWork;
  // Stored values out of range are clamped into the enums; for example, a combine mode of -1
  // becomes mode 0.
  d.mode = CombineMode(std::clamp(o.combineMode, 0, kDrawCombineModes - 1));
  d.source = ColourSource(std::clamp(o.colourSource, 0, kColourSources - 1));
  d.complement = o.complement;
  d.bitShift = o.bitShift;
  d.wrapFreeHand = o.wrapFreeHand;
  // Only the Background source starts from the background colour; every other source uses the
  // foreground.
  d.current = d.source == ColourSource::Background ? app.colors.background : app.colors.foreground;
  d.outlineInBackground = isMixed(d.source) && brushIsSimple(app.brush.current.record);
  // Bounds are emptied for the page's full size only when the page asks for it, so the region from
  // a Shift press is kept.
  if (PageRecord* page = app.pages.current(); page && page->hasImage() && page->clearPlanesOnStroke)
    page->maskBounds = MaskBounds::emptyFor(page->width, page->height);
}

DrawPassSettings drawPassSettingsOf(App& app) {
  const DrawWorking& d = app.paint.drawWork;
  DrawPassSettings s;
  s.mode = d.mode;
  s.combine = combineSettingsOf(app);
  s.restriction = restrictionOf(app);
  s.colour = bgrOf(d.current);
  // A texture source gets the texture only when one is loaded, and a clone source gets the address
  // only while it is still valid; cloneAddress may clear a stale source here.
  if (isTextureSource(d.source) && app.palette.texture.loaded())
    s.texture = app.palette.texture.view();
  else if (isCloneSource(d.source))
    if (auto clone = cloneAddress(app)) s.clone = *clone;
  return s;
}

DrawMergeSettings drawMergeSettingsOf(App& app, std::array<Bgr, 256>& palette, int strokeX,
                                      int strokeY) {
  const DrawWorking& d = app.paint.drawWork;
  DrawMergeSettings s;
  s.mode = d.mode;
  s.combine = combineSettingsOf(app);
  s.source = d.source;
  s.simpleBrush = brushIsSimple(app.brush.current.record) && !d.mixAnyBrush;
  s.current = bgrOf(d.current);
  s.background = bgrOf(app.colors.background);
  // The palette is converted into the caller's array at each call, and only its pointer is stored
  // in the settings.
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = bgrOf(app.palette.records[i]);
  s.palette = palette.data();
  // Unlike the pass, the merge gets the texture and the clone address whenever they exist,
  // whatever d.source is.
  if (app.palette.texture.loaded()) s.texture = app.palette.texture.view();
  if (auto clone = cloneAddress(app)) s.clone = *clone;
  s.strokeX = strokeX;
  s.strokeY = strokeY;
  // With no current page, imageHeight keeps its default.
  if (const PageRecord* page = app.pages.current()) s.imageHeight = page->height;
  s.merge = mergeSettingsOf(app);
  s.restriction = restrictionOf(app);
  return s;
}

void runShadowStep(App& app) {
  PageRecord* page = app.pages.current();
  if (!page || !page->hasImage()) return;
  const ShadowOptions& o = app.paint.shadow;
  ShadowSettings s;
  s.kind = ShadowKind(o.kind);
  s.offsetX = o.offsetX;
  s.offsetY = o.offsetY;
  s.blur = o.blur;
  s.blurSize = o.blurSize;
  s.colour = o.colourBytes;
  s.capacity = o.capacity;
  const MaskBounds& b = page->maskBounds;
  // The mask bounds go to the kernel in column-first Rect order.
  shadowStep(page->image.view(), page->mask.view(),
             Rect{b.firstColumn, b.firstRow, b.endColumn, b.endRow}, s);
}

}  // namespace q24
