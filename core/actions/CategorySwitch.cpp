/*
 * Moves the program from one action category to another and keeps commands, status text, stroke
 * merge hooks and mouse routing in step with it. switchCategory is the main path: it records the
 * new index, ends the previous category's preview, copies the row's apply and two-image switches
 * into state and commands, asks the UI for the panel, and only when the panel shows marks it made
 * and runs reapplyCategoryOnPage. The list click, the action button, the page switch and the
 * start-up selection all lead into it. registerActions fills the engine array every function here
 * reads and wraps the tool mouse hooks so each event goes to the current category's engine or to
 * the brush.
 */
#include "core/actions/CategorySwitch.h"

#include "core/actions/ActionEngine.h"
#include "core/actions/ApplyPipeline.h"
#include "core/actions/Categories.h"
#include "core/actions/filter3x3/FilterAction.h"
#include "core/app/App.h"
#include "core/paint/strokes/ToolMenus.h"

namespace q24 {
namespace {

// Indices into the category table; they must follow its row order (Retouch is row 8, index 7).
constexpr int kRetouch = 7;
constexpr int kMasquerade = 3;
constexpr int kWarp = 4;
constexpr int kHistogram = 11;
constexpr int kVectors = 15;

// All six are switched together, on only when a page exists and the current category allows
// applying.
const char* const kApplyCommands[] = {"AppImage",       "AppImageItem", "AppConture",
                                      "AppContureItem", "AppMask",      "AppMaskItem"};
// These follow the category's row alone, whatever the page count.
const char* const kDiadicCommands[] = {"App2ImageItem", "App2ContureItem", "App2MaskItem"};

// Null for a category whose row gives no engine or whose engine factory returns none.
const CategoryEngine* engineOf(const App& app, int index) {
  return app.actions.engines[std::size_t(index)];
}

// A pending interactive preview of the current page ends with the category:
// the warp finishes its own, any other is dropped.
void endPendingPreview(App& app, int previous) {
  PageRecord* page = app.pages.current();
  if (!page || !page->hasImage()) return;
  // Without an engine end hook, copying the backup over the image throws away whatever preview had
  // been drawn into it.
  const CategoryEngine* engine = engineOf(app, previous);
  if (engine && engine->endPreview)
    engine->endPreview(app);
  else
    page->image.copyFrom(page->backup);
  // Runs after either branch, so vector objects are shown plain again once the preview is gone.
  if (app.hooks.plainVectorObjects) app.hooks.plainVectorObjects(app);
}

void setStrokeMergeHooks(App& app, const CategoryEngine* engine) {
  MergeStepHooks& m = app.dabs.merge;
  // Cleared first so no hook of the previous engine survives where the new engine leaves its
  // pointer null.
  m = MergeStepHooks{};
  if (!engine) return;
  if (engine->strokeMerge) m.mergeStep = engine->strokeMerge;
  if (engine->strokeRegionFilter) m.runRegionFilter = engine->strokeRegionFilter;
  if (engine->strokeRegionRelease) m.releaseRegionFilter = engine->strokeRegionRelease;
}

void setShapeModeButtons(App& app, int category) {
  // Example: Warp (4) and Vectors (15) disable both groups; Masquerade (3) enables the shape and
  // marquee commands but not the special shapes; every other category enables all of them.
  const bool shapes = category != kWarp && category != kVectors;
  const bool special = shapes && category != kMasquerade;
  for (const char* name : {"stshapes", "marquee", "StShapesItem", "MarqueeItem"})
    app.commands.setEnabled(QString::fromLatin1(name), shapes);
  for (const char* name : {"spshapes", "SpShapesItem"})
    app.commands.setEnabled(QString::fromLatin1(name), special);
}

}  // namespace

void syncApplyCommands(App& app) {
  // Example: with no page open the apply commands are off even for Draw, whose row allows
  // applying.
  const bool page = app.pages.count() > 0;
  for (const char* name : kApplyCommands)
    app.commands.setEnabled(QString::fromLatin1(name), page && app.shell.applyEnabled);
  for (const char* name : kDiadicCommands)
    app.commands.setEnabled(QString::fromLatin1(name), app.actions.diadicEnabled);
}

void commonLBClick(App& app, int index) {
  // An out-of-range index is ignored; a valid one always shows the book page, and switches only
  // when the category differs or its panel was not made last time.
  if (index < 0 || index >= kActionCategoryCount) return;
  ActionState& a = app.actions;
  a.selectedIndex = index;
  a.showingPanel = true;
  app.ui().showActionBook(true, actionCategoryText(index));
  if (index != a.currentCategory || !a.panelMade) switchCategory(app, index);
}

void actionBtnClick(App& app) {
  ActionState& a = app.actions;
  // Flipping back to the list changes nothing else; flipping to the panel switches only when the
  // list selection differs from the current category.
  a.showingPanel = !a.showingPanel;
  app.ui().showActionBook(a.showingPanel, actionCategoryText(a.currentCategory));
  if (a.showingPanel && a.selectedIndex != a.currentCategory) switchCategory(app, a.selectedIndex);
}

void switchCategory(App& app, int index, bool force) {
  if (index < 0 || index >= kActionCategoryCount) return;
  ActionState& a = app.actions;
  if (index == a.currentCategory && a.panelMade && !force) return;
  // The previous index is kept before it is overwritten so the preview ended below belongs to the
  // category being left.
  const int previous = a.currentCategory;
  a.currentCategory = index;
  a.selectedIndex = index;
  // Cleared before the panel is tried, so when it cannot be shown the flag stays false and the
  // next list click tries again.
  a.panelMade = false;
  endPendingPreview(app, previous);

  const ActionCategoryDecl& row = actionCategory(index);
  app.shell.applyEnabled = row.applyEnabled;
  a.diadicEnabled = row.diadicEnabled;
  syncApplyCommands(app);
  app.setStatus(0, QString::fromLatin1(row.statusText));
  if (index == kRetouch) chooseToolItem(app, QStringLiteral("PMenu11"), 0);

  // When the panel cannot be shown, message 0 appears and the page is not reapplied, so the stroke
  // merge hooks stay those set before this switch while currentCategory already names the new
  // category.
  if (!app.ui().showActionPanel(index)) {
    app.showMsg(0);
    app.publishCommandStates();
    return;
  }
  a.panelMade = true;
  reapplyCategoryOnPage(app);
  app.publishCommandStates();
}

void reapplyCategoryOnPage(App& app) {
  const int index = app.actions.currentCategory;
  // The merge hooks are set even without a page; the page's category and shape buttons need a page
  // with an image.
  setStrokeMergeHooks(app, engineOf(app, index));
  PageRecord* page = app.pages.current();
  if (!page || !page->hasImage()) return;
  page->category = index;
  setShapeModeButtons(app, index);
  showToolCaption(app);
}

void actionsOnPageSwitch(App& app) {
  const PageRecord* page = app.pages.current();
  if (!page) return;
  // With Synchronize off, the page's stored category comes back: the book caption is set first,
  // then the switch runs, which does nothing when the page's category is already current.
  if (!app.actions.synchronize) {
    if (page->category != app.actions.currentCategory) {
      app.ui().showActionBook(app.actions.showingPanel, actionCategoryText(page->category));
      switchCategory(app, page->category);
    }
    return;
  }
  // With Synchronize on, the current category stays and only the Histogram category refreshes for
  // the new page.
  if (app.actions.currentCategory == kHistogram && app.hooks.refreshHistogram)
    app.hooks.refreshHistogram(app);
}

void resetCategoryBlocks(App& app) {
  for (const ActionCategoryDecl& c : actionCategories())
    if (c.block) resetParams(c.block(app), c.params());
}

void selectFirstCategory(App& app) {
  app.actions.showingPanel = true;
  app.ui().showActionBook(true, actionCategoryText(0));
  // force makes the panel and page state anew even when category 0 is already current with its
  // panel made.
  switchCategory(app, 0, true);
}

void registerActions(App& app) {
  for (int i = 0; i < kActionCategoryCount; ++i) {
    const ActionCategoryDecl& c = actionCategory(i);
    // Rows without an engine factory get null, which the rest of this file reads as a category
    // that is not built.
    app.actions.engines[std::size_t(i)] = c.engine ? c.engine() : nullptr;
  }
  // Category 0 (Draw) gets its stroke merge hooks before any switch has run.
  setStrokeMergeHooks(app, app.actions.engines[0]);
  registerFilter3x3Files(app);
  // Lets code outside this file, such as undo, run the page half of a switch again.
  app.hooks.reapplyCategory = [](App& a) { reapplyCategoryOnPage(a); };
  // Interactive categories take the page's mouse; the others leave it to
  // the brush.
  using Entry = void (*)(App&, const MouseInput&);
  // Each wrapper captures the brush hook as it stands when registerActions runs, so the brush
  // hooks must be in place before it, and it looks the engine up at every event, so a category
  // switch redirects the mouse with no new registration.
  const auto route = [](std::function<void(App&, const MouseInput&)> brush,
                        Entry CategoryEngine::*own) {
    return [brush, own](App& a, const MouseInput& in) {
      const CategoryEngine* e = a.actions.engines[std::size_t(a.actions.currentCategory)];
      if (e && e->*own)
        (e->*own)(a, in);
      else if (brush)
        brush(a, in);
    };
  };
  app.hooks.toolPress = route(app.hooks.toolPress, &CategoryEngine::press);
  app.hooks.toolMove = route(app.hooks.toolMove, &CategoryEngine::move);
  app.hooks.toolRelease = route(app.hooks.toolRelease, &CategoryEngine::release);
}

}  // namespace q24
