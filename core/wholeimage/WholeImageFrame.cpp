#include "core/wholeimage/WholeImageFrame.h"

#include "core/app/App.h"
#include "core/pages/undo/Undo.h"
#include "core/wholeimage/WholeImageCommands.h"

namespace q24 {
namespace {

// The busy cursor for the lifetime of a command.
struct BusyCursor {
  explicit BusyCursor(App& app) : app_(app) { app_.setCursor(CursorKind::Busy); }
  ~BusyCursor() { app_.setCursor(CursorKind::Default); }
  App& app_;
};

bool onAllFrames(App& app, FrameRule rule) {
  const PageRecord* page = app.pages.current();
  if (!page->hasSequence || !app.hooks.forEachFrame) return false;
  return rule == FrameRule::Always || app.showMsg(40);
}

void finish(App& app) {
  commitImage(app);
  app.refreshView();
}

}  // namespace

void reportNoMemory(App& app, long long width, long long height) {
  app.setStatus(
      0, QStringLiteral("Not enough memory for a %1 \u00d7 %2 image").arg(width).arg(height));
}

bool checkResultSize(App& app, long long width, long long height) {
  if (width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide &&
      width * height <= kMaxImagePixels)
    return true;
  app.setStatus(0, QStringLiteral("Resulting image size %1 X %2 is too large (at most 20000 a "
                                  "side, 250 megapixels).")
                       .arg(width)
                       .arg(height));
  return false;
}

std::optional<PagePlanes> newPagePlanes(App& app, long long width, long long height,
                                        std::uint32_t background) {
  if (!checkResultSize(app, width, height)) return std::nullopt;
  std::optional<PagePlanes> planes = allocatePagePlanes(int(width), int(height));
  if (!planes) {
    reportNoMemory(app, width, height);
    return std::nullopt;
  }
  // The planes come zero-filled.
  if (background != 0)
    planes->image.fill(std::uint8_t(background), std::uint8_t(background >> 8),
                       std::uint8_t(background >> 16));
  return planes;
}

bool runSameSizeCommand(App& app, FrameRule rule, const std::function<bool(App&)>& pass) {
  if (!app.pages.pageOpen() || !app.pages.current()->hasImage()) return false;
  BusyCursor busy(app);
  if (onAllFrames(app, rule)) {
    saveUndo(app);
    app.hooks.forEachFrame(app, [&pass](App& a) { pass(a); });
    finish(app);
    return true;
  }
  if (!pass(app)) {
    restoreImage(app);
    app.refreshView();
    return false;
  }
  saveUndo(app);
  finish(app);
  return true;
}

bool runResizingCommand(App& app, const std::function<std::optional<PagePlanes>(App&)>& build) {
  if (!app.pages.pageOpen() || !app.pages.current()->hasImage()) return false;
  BusyCursor busy(app);
  const auto once = [&build](App& a) {
    std::optional<PagePlanes> planes = build(a);
    if (!planes) return false;
    installPagePlanes(a, std::move(*planes));
    return true;
  };
  if (onAllFrames(app, FrameRule::Always)) {
    saveUndo(app);
    app.hooks.forEachFrame(app, [&once](App& a) { once(a); });
    finish(app);
    return true;
  }
  std::optional<PagePlanes> planes = build(app);
  if (!planes) return false;
  saveUndo(app);
  installPagePlanes(app, std::move(*planes));
  finish(app);
  return true;
}

}  // namespace q24
