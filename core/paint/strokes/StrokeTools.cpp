#include "core/paint/strokes/StrokeTools.h"

#include "core/actions/ActionEngine.h"
#include "core/actions/Categories.h"
#include "core/app/App.h"
#include "core/pages/PageOps.h"
#include "core/pages/undo/Undo.h"
#include "core/paint/ActionPrep.h"
#include "core/paint/CloneSource.h"
#include "core/paint/DrawCategory.h"
#include "core/paint/strokes/Dabs.h"
#include "core/paint/strokes/DrawSegment.h"
#include "core/paint/strokes/Fading.h"
#include "core/paint/strokes/Gradient.h"
#include "core/paint/strokes/Previews.h"
#include "core/paint/strokes/ShapeTools.h"
#include "core/paint/strokes/TextMask.h"
#include "core/paint/strokes/ToolMenus.h"
#include "core/paint/strokes/WrapFreeHand.h"

namespace q24 {
namespace {

constexpr int kDrawCategory = 0;
const QString kStandardTools = QStringLiteral("PMenu12");

// Categories with mouse handlers of their own never paint with the brush.
bool brushMouseMode(const App& app) {
  return !actionCategory(app.actions.currentCategory).ownMouse;
}

// The engine of a category that takes the page's mouse itself.
const CategoryEngine* mouseEngine(const App& app) {
  if (brushMouseMode(app)) return nullptr;
  return app.actions.engines[std::size_t(app.actions.currentCategory)];
}

PageRecord* strokePage(App& app) {
  if (!brushMouseMode(app)) return nullptr;
  PageRecord* page = app.pages.current();
  return page && page->hasImage() ? page : nullptr;
}

// Tools that draw nothing until the release: lines, shapes and the gradient.
bool isDragTool(int tool) {
  return tool != kToolFreeHand && tool != kToolText && tool > 0;
}

bool paintsFromClone(const App& app) {
  return app.actions.currentCategory == kDrawCategory && isCloneSource(app.paint.drawWork.source);
}

void categorySetup(App& app, int x, int y) {
  StrokeState& s = app.strokes;
  s.wrap = false;
  prepareActionSettings(app);
  const CategoryEngine* engine = app.actions.engines[std::size_t(app.actions.currentCategory)];
  if (engine && engine->strokeSetup) engine->strokeSetup(app, x, y);
  s.pickJitterColour = false;
}

void freeHandMove(App& app, const MouseInput& in) {
  StrokeState& s = app.strokes;
  s.x1 = in.x;
  s.y1 = in.y;
  const bool jitter = jitterTicked(app, kStandardTools);
  drawSegment(app, jitter ? SegmentMode::JitterHand : SegmentMode::FreeHand);
  drawWrappedSegment(app, jitter);
  fadingStep(app);
  if (const PageRecord* page = app.pages.current();
      page && page->hasSequence && app.hooks.sequenceCaptureStep)
    app.hooks.sequenceCaptureStep(app);
  if (paintsFromClone(app)) cloneStrokeMove(app, in.x, in.y);
  app.refreshView();
  s.x0 = in.x;
  s.y0 = in.y;
}

void drawReleased(App& app, int tool) {
  StrokeState& s = app.strokes;
  switch (tool) {
    case kToolFreeHand:
      break;  // drawn while the mouse moved
    case kToolLine:
      if (!drawFadedLine(app)) {
        ShapeGeometry line;
        line.x0 = line.boxX0 = s.x0;
        line.y0 = line.boxY0 = s.y0;
        line.x1 = line.boxX1 = s.x1;
        line.y1 = line.boxY1 = s.y1;
        if (s.plot) s.plot(app, line);
      }
      break;
    case kToolGradient:
      linearGradient(app);
      break;
    case kToolText: {
      const ShapeGeometry text = placedTextShape(app);
      s.x0 = text.x0;
      s.y0 = text.y0;
      s.x1 = text.x1;
      s.y1 = text.y1;
      if (s.plot && !app.strokes.textMask.mask.empty()) s.plot(app, text);
      break;
    }
    default:
      drawToolShape(app, tool);
      break;
  }
}

}  // namespace

void strokePress(App& app, const MouseInput& in) {
  if (const CategoryEngine* e = mouseEngine(app)) {
    if (e->press) e->press(app, in);
    return;
  }
  PageRecord* page = strokePage(app);
  if (!page) return;
  StrokeState& s = app.strokes;
  categorySetup(app, in.x, in.y);
  s.x0 = s.x1 = in.x;
  s.y0 = s.y1 = in.y;
  s.strokeStart = QPoint(in.x, in.y);
  s.plot = plotShape;
  strokeStartPens(app, in.x, in.y);

  const int tool = toolCodeOf(app, kStandardTools);
  if (tool == kToolFreeHand)
    beginFading(app);
  else
    s.sizeFade = s.capacityFade = {};
  // A drag counts as a stroke when it is drawn, at the release, so that one
  // cancelled with Esc leaves no undo step behind.
  if (!isDragTool(tool)) countStroke(app);
  if (page->clearPlanesOnStroke) {
    page->mask.fill(0);
    page->weight.fill(0);
  }
  if (tool == kToolText) {
    textToolPress(app, in);
  } else {
    // Another tool takes over from a placed text, whose mask leaves the view.
    if (s.textMask.pending) hidePreview(app);
    s.textMask.pending = false;
    page->dragState = tool;
  }
  s.anchor = QPoint(in.x, in.y);
  s.previewShown = false;
}

void strokeMove(App& app, const MouseInput& in) {
  if (const CategoryEngine* e = mouseEngine(app)) {
    if (e->move) e->move(app, in);
    return;
  }
  PageRecord* page = strokePage(app);
  if (!page) return;
  const QPoint at(in.x, in.y);
  switch (page->dragState) {
    case kToolFreeHand:
      freeHandMove(app, in);
      break;
    case kToolText:
      if (app.strokes.textMask.pending) showTextAt(app, at);
      break;
    case kToolLine:
    case kToolGradient:
    case kToolRectFilled:
    case kToolEllipseFilled:
    case kToolCircleFilled:
    case kToolRectOutlined:
    case kToolEllipseOutlined:
    case kToolCircleOutlined:
    case kToolRectFilledThin:
    case kToolEllipseFilledThin:
    case kToolCircleFilledThin:
      showShapePreview(app, page->dragState, at);
      break;
    default:
      break;
  }
}

void strokeRelease(App& app, const MouseInput& in) {
  if (const CategoryEngine* e = mouseEngine(app)) {
    if (e->release) e->release(app, in);
    return;
  }
  PageRecord* page = strokePage(app);
  // A release that ends no stroke (after a clone-point click) changes nothing.
  if (!page || !page->strokeInProgress) return;
  StrokeState& s = app.strokes;
  // The release of the press that opened the text dialog: the text waits
  // for the press that places it.
  if (page->dragState == kToolText && s.textMask.pending) return;
  // Previews live in the overlay only, so taking the preview away is all
  // that the image needs; a free-hand stroke stays as drawn.
  if (s.previewShown || page->dragState == kToolText) hidePreview(app);

  BrushRecord& brush = app.brush.current.record;
  s.savedBrush = brush;
  const int tool = page->dragState;
  if (isDragTool(tool)) countStroke(app);
  page->dragState = kDragIdle;
  s.x1 = in.x;
  s.y1 = in.y;
  drawReleased(app, tool);

  runShadowStep(app);
  commitImage(app);
  brush = s.savedBrush;
  endFading(app);
  if (page->hasSequence && app.hooks.sequenceCaptureEnd) app.hooks.sequenceCaptureEnd(app);
  if (paintsFromClone(app)) cloneStrokeEnd(app);
  app.refreshView();
}

bool cancelStrokeDrag(App& app) {
  PageRecord* page = app.pages.current();
  if (!page || !page->strokeInProgress || !isDragTool(page->dragState)) return false;
  if (app.strokes.previewShown) hidePreview(app);
  app.strokes.previewShown = false;
  page->dragState = kDragIdle;
  page->strokeInProgress = false;
  app.refreshView();
  return true;
}

void registerStrokeTools(App& app) {
  app.strokes.plot = plotShape;
  app.hooks.toolPress = strokePress;
  app.hooks.toolMove = strokeMove;
  app.hooks.toolRelease = strokeRelease;
}

}  // namespace q24
