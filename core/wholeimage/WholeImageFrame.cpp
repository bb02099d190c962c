/*
 * Wraps whole-image commands around their pixel passes. A `BusyScope` shows the busy cursor and
 * "Working ..." for the length of a command, and `guarded` turns a thrown exception into a status
 * reason and a false result. The two runners decide whether to visit every frame of an open
 * sequence, then save the undo step, commit and refresh. The same-size runner saves undo only
 * after a single-image pass has worked. The resizing runner refuses oversized results before doing
 * anything, then allocates and builds new planes separately for each image.
 */
#include "core/wholeimage/WholeImageFrame.h"

#include <exception>

#include "core/app/App.h"
#include "core/pages/undo/Undo.h"
#include "core/wholeimage/WholeImageCommands.h"

namespace q24 {
namespace {

const QString kWorking = QStringLiteral("Working ...");

// The busy cursor and "Working ..." for the lifetime of a command; the text
// that stood before comes back unless the command left a reason there.
class BusyScope {
 public:
  // The panel 0 text is saved before "Working ..." replaces it.
  explicit BusyScope(App& app) : app_(app), saved_(app.shell.statusTexts[0]) {
    app_.setCursor(CursorKind::Busy);
    app_.setStatus(0, kWorking);
  }
  ~BusyScope() {
    // The text is compared by content: if a command wrote its own reason, that reason stays;
    // otherwise the saved text comes back.
    if (app_.shell.statusTexts[0] == kWorking) app_.setStatus(0, saved_);
    app_.setCursor(CursorKind::Default);
  }

 private:
  App& app_;
  QString saved_;
};

bool onAllFrames(App& app, FrameRule rule) {
  const PageRecord* page = app.pages.current();
  // Without a sequence, or without a `forEachFrame` hook, only the current image is processed;
  // `Always` skips message 40.
  if (!page->hasSequence || !app.hooks.forEachFrame) return false;
  return rule == FrameRule::Always || app.showMsg(40);
}

void finish(App& app) {
  commitImage(app);
  app.refreshView();
}

}  // namespace

// `bad_alloc` is caught before `std::exception`, since it derives from it; exceptions not derived
// from `std::exception` are not caught here.
bool guarded(App& app, const std::function<bool(App&)>& pass) {
  try {
    return pass(app);
  } catch (const std::bad_alloc&) {
    app.setStatus(0, QStringLiteral("Not enough memory for this command"));
  } catch (const std::exception& e) {
    app.setStatus(0,
                  QStringLiteral("The command failed: %1").arg(QString::fromLocal8Bit(e.what())));
  }
  return false;
}

void reportNoMemory(App& app, long long width, long long height) {
  app.setStatus(
      0, QStringLiteral("Not enough memory for a %1 \u00d7 %2 image").arg(width).arg(height));
}

bool checkResultSize(App& app, long long width, long long height) {
  // Exactly 20000 × 12500 (250,000,000 pixels) passes, while 20000 × 12501 is refused; sizes below
  // 1 are refused as well.
  if (width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide &&
      width * height <= kMaxImagePixels)
    return true;
  app.setStatus(0, QStringLiteral("Resulting image size %1 X %2 is too large (at most 20000 a "
                                  "side, 250 megapixels).")
                       .arg(width)
                       .arg(height));
  return false;
}

bool runSameSizeCommand(App& app, FrameRule rule, const std::function<bool(App&)>& pass) {
  // The runner returns false before any busy cursor when no page is open or the page has no image.
  if (!app.pages.pageOpen() || !app.pages.current()->hasImage()) return false;
  BusyScope busy(app);
  if (onAllFrames(app, rule)) {
    // With frames, undo is saved before the frames are visited, and the runner returns true even
    // when some frames failed.
    saveUndo(app);
    // A frame whose pass fails keeps its pixels.
    app.hooks.forEachFrame(app, [&pass](App& a) {
      // Restoring a failed frame puts its pixels back, so that frame stays unchanged.
      if (!guarded(a, pass)) restoreImage(a);
    });
    finish(app);
    return true;
  }
  // A single image whose pass failed is restored and redrawn, and no undo step is recorded.
  if (!guarded(app, pass)) {
    restoreImage(app);
    app.refreshView();
    return false;
  }
  saveUndo(app);
  finish(app);
  return true;
}

bool runResizingCommand(App& app, long long width, long long height,
                        const std::function<bool(App&, PagePlanes&)>& build) {
  if (!app.pages.pageOpen() || !app.pages.current()->hasImage()) return false;
  BusyScope busy(app);
  // Refused sizes are refused before anything changes, frames or not.
  if (!checkResultSize(app, width, height)) return false;
  // `once` allocates fresh planes at the new size for each image it is called for; on a failed
  // allocation or a failed build it reports why and returns nothing, so the page keeps its current
  // planes.
  const auto once = [&](App& a) -> std::optional<PagePlanes> {
    // The `int` casts cannot overflow, because `checkResultSize` has already limited each side to
    // 20000.
    std::optional<PagePlanes> planes = allocatePagePlanes(int(width), int(height));
    if (!planes) {
      reportNoMemory(a, width, height);
      return std::nullopt;
    }
    PagePlanes& built = *planes;
    if (!guarded(a, [&](App& b) { return build(b, built); })) return std::nullopt;
    return planes;
  };
  if (onAllFrames(app, FrameRule::Always)) {
    saveUndo(app);
    app.hooks.forEachFrame(app, [&once](App& a) {
      // Only frames whose build succeeded receive the new planes.
      if (std::optional<PagePlanes> planes = once(a)) installPagePlanes(a, std::move(*planes));
    });
    finish(app);
    return true;
  }
  std::optional<PagePlanes> planes = once(app);
  if (!planes) return false;
  saveUndo(app);
  installPagePlanes(app, std::move(*planes));
  finish(app);
  return true;
}

}  // namespace q24
