#include <algorithm>

#include "core/actions/ApplyPipeline.h"
#include "core/app/App.h"
#include "core/pages/undo/Undo.h"
#include "core/sequences/Sequence.h"
#include "core/sequences/SequenceCommands.h"
#include "core/sequences/SequenceInternal.h"

namespace q24 {
namespace {

constexpr int kApplyMarkedMessage = 33;
// The mask apply: any sender tag but the contour's.
constexpr int kThroughMask = 2;

// Undo saving off for a scope, as it was afterwards.
class UndoSavingOff {
 public:
  explicit UndoSavingOff(App& app) : app_(app), was_(undoSaving(app)) { setUndoSaving(app, false); }
  ~UndoSavingOff() { setUndoSaving(app_, was_); }
  UndoSavingOff(const UndoSavingOff&) = delete;
  UndoSavingOff& operator=(const UndoSavingOff&) = delete;

 private:
  App& app_;
  bool was_;
};

}  // namespace

bool applyOnMarkedFrames(App& app) {
  Sequence* s = currentSequence(app);
  if (!s || s->empty() || !app.showMsg(kApplyMarkedMessage)) return false;
  clampMarks(*s);
  app.setCursor(CursorKind::Busy);
  // One undo step gives the image plane back; the frames stay changed.
  saveUndo(app);
  {
    const UndoSavingOff off(app);
    for (int i = s->markStart; i <= s->markEnd; ++i) {
      if (!frameIntoImage(app, i)) break;
      const std::uint64_t stoppedBefore = app.actions.passesStopped;
      appImageClick(app);
      imageIntoFrame(app, i);
      if (app.actions.passesStopped != stoppedBefore) {
        app.setStatus(
            0,
            QStringLiteral("Stopped at frame %1; the marked frames after it are unchanged").arg(i));
        break;
      }
    }
  }
  app.setCursor(CursorKind::Default);
  return true;
}

void captureStrokeStep(App& app) {
  Sequence* s = currentSequence(app);
  if (!s || !s->stepRecording) return;
  if (++s->stepCounter < s->recordSpeed) return;
  s->stepCounter = 0;
  if (appendImageFrame(app)) sequenceChanged(app);
}

void captureStrokeEnd(App& app) {
  Sequence* s = currentSequence(app);
  if (!s) return;
  if (s->appendRecording) {
    if (appendImageFrame(app)) sequenceChanged(app);
    return;
  }
  if (!s->overlayRecording || s->empty()) return;
  const int b = s->current;
  if (!imageIntoFrame(app, b)) return;
  if (b == s->count() - 1) {
    // Nothing follows: the button lets go.
    s->overlayRecording = false;
    sequenceChanged(app);
    return;
  }
  {
    // The stroke keeps its own undo step; the frames after it change without.
    const UndoSavingOff off(app);
    for (int i = b + 1; i < s->count(); ++i) {
      if (!frameIntoImage(app, i)) break;
      appContureClick(app, kThroughMask);
      imageIntoFrame(app, i);
    }
  }
  frameIntoImage(app, b);
  selectFrame(app, b);
  sequenceChanged(app);
}

void forEachFrame(App& app, const std::function<void(App&)>& pass) {
  Sequence* s = currentSequence(app);
  // With every frame deleted the page's own image is what there is.
  if (!s || s->empty()) {
    pass(app);
    return;
  }
  for (int i = 0; i < s->count(); ++i) {
    if (!frameIntoImage(app, i)) continue;
    pass(app);
    // The frame takes the image's size: a pass may have changed it.
    const PlaneBuffer& image = app.pages.current()->image;
    SequenceFrame& frame = s->frames[std::size_t(i)];
    if (frame.picture.width() != image.width() || frame.picture.height() != image.height())
      frame.picture = PlaneBuffer(image.width(), image.height(), 3);
    frame.picture.copyFrom(image);
    frame.revision = s->nextRevision();
  }
  frameIntoImage(app, 0);
  selectFrame(app, 0);
  sequenceChanged(app);
}

void registerSequences(App& app) {
  app.hooks.sequenceCaptureStep = captureStrokeStep;
  app.hooks.sequenceCaptureEnd = captureStrokeEnd;
  app.hooks.forEachFrame = forEachFrame;
  app.imageFiles.openAsSequence = openAsSequence;
}

}  // namespace q24
