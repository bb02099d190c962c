/*
 * Carries out the frame panel's commands on the current page's sequence. Entry points start from
 * currentSequence, which yields nothing without an open page or sequence. sequenceCommand sends
 * the two append tags on directly and any other tag to runOnFrames only when frames exist, then
 * refreshes the panel and view when something changed. Frames move between the sequence and the
 * image plane through frameIntoImage and imageIntoFrame. fitsFrames and canGrow guard additions by
 * size and frame memory, setting a status text when they refuse.
 */
#include "core/sequences/SequenceCommands.h"

#include <algorithm>

#include "core/app/App.h"
#include "core/pages/NewImage.h"
#include "core/pages/PageOps.h"
#include "core/pages/clipboard/Clipboard.h"
#include "core/pages/imagefiles/MultiFrame.h"
#include "core/sequences/Sequence.h"
#include "core/sequences/SequenceInternal.h"

namespace q24 {
namespace {

constexpr int kCloseMessage = 19;
constexpr int kEqualDelaysMessage = 21;

// An empty sequence accepts any size; otherwise the first frame sets the size, and a mismatch puts
// both sizes in status panel 0.
bool fitsFrames(App& app, const Sequence& s, const PlaneBuffer& image) {
  if (s.empty()) return true;
  const PlaneBuffer& first = s.frames.front().picture;
  if (image.width() == first.width() && image.height() == first.height()) return true;
  app.setStatus(0, QStringLiteral("Image %1 x %2, frames %3 x %4")
                       .arg(image.width())
                       .arg(image.height())
                       .arg(first.width())
                       .arg(first.height()));
  return false;
}

// Inserts copies of the image plane or of a blank picture at `at`.
bool insertPicture(App& app, Sequence& s, int at, const PlaneBuffer& picture) {
  // The new frame takes the panel's delay and becomes current, even when it went in before the old
  // current frame.
  if (!fitsFrames(app, s, picture) || !canGrow(app, s, 1)) return false;
  insertFrame(s, at, frameOf(s, picture, s.fieldDelayMs()));
  selectFrame(app, at);
  return true;
}

bool copyMarked(App& app, Sequence& s, bool after, bool reversed) {
  clampMarks(s);
  const int n = s.markEnd - s.markStart + 1;
  if (n < 2 || !canGrow(app, s, n)) return false;
  // Copies placed before current push the current frame down by n, so current is raised by n to
  // stay on it: marks 1..3 with current 4 put copies at 4..6, and current becomes 7.
  const int at = after ? s.current + 1 : s.current;
  if (!copyMarkedFrames(s, at, reversed)) return false;
  if (!after) s.current += n;
  return true;
}

bool pasteIntoCurrent(App& app, Sequence& s, PasteKind kind) {
  // This is reached only through runOnFrames, so current names an existing frame; a new revision
  // is stamped only after a successful paste.
  SequenceFrame& frame = s.frames[std::size_t(s.current)];
  if (!pasteInto(app, frame.picture.view(), kind, PasteMode::Frame)) return false;
  frame.revision = s.nextRevision();
  return true;
}

bool appendBlank(App& app, Sequence& s) {
  // currentSequence has already checked that a page is open. The blank takes the background
  // colour, blue first, and is appended at the end.
  const PageRecord& page = *app.pages.current();
  PlaneBuffer blank(page.width, page.height, 3);
  const ColorRecord& b = app.colors.background;
  blank.fill(b.blue(), b.green(), b.red());
  return insertPicture(app, s, s.count(), blank);
}

// The commands that need frames; true when something changed.
bool runOnFrames(App& app, Sequence& s, int tag) {
  // Backward and forward wrap around: with 5 frames, backward from 0 selects 4 and forward from 4
  // selects 0. Each then loads the selected frame into the image.
  const int last = s.count() - 1;
  switch (tag) {
    case kSeqBackward:
      selectFrame(app, s.current <= 0 ? last : s.current - 1);
      return frameIntoImage(app, s.current);
    case kSeqForward:
      selectFrame(app, s.current >= last ? 0 : s.current + 1);
      return frameIntoImage(app, s.current);
    case kSeqGetIntoImage:
      return frameIntoImage(app, s.current);
    case kSeqReplaceFromImage:
      return imageIntoFrame(app, s.current);
    case kSeqDeleteCurrent:
      // removeFrames leaves current on a surviving frame or at -1; selectFrame then refreshes the
      // delay field and caption only when a frame remains.
      removeFrames(s, s.current, s.current + 1);
      if (!s.empty()) selectFrame(app, s.current);
      return true;
    case kSeqInsertBefore:
      return insertPicture(app, s, s.current, app.pages.current()->image);
    case kSeqInsertAfter:
      return insertPicture(app, s, s.current + 1, app.pages.current()->image);
    case kSeqCopyMarkedBefore:
    case kSeqCopyMarkedAfter:
    case kSeqCopyInvertedBefore:
    case kSeqCopyInvertedAfter:
      // Tags 9 and 11 insert after current; tags 10 and 11 reverse the copies.
      return copyMarked(app, s, tag == kSeqCopyMarkedAfter || tag == kSeqCopyInvertedAfter,
                        tag >= kSeqCopyInvertedBefore);
    case kSeqInvertMarked:
      return invertMarkedFrames(s);
    case kSeqPasteResized:
      return pasteIntoCurrent(app, s, PasteKind::Resize);
    case kSeqPastePositioned:
      return pasteIntoCurrent(app, s, PasteKind::Position);
    case kSeqMarkStart:
      // Setting one mark drags the other along so that start never exceeds end.
      s.markStart = s.current;
      s.markEnd = std::max(s.markEnd, s.markStart);
      return true;
    case kSeqMarkEnd:
      s.markEnd = s.current;
      s.markStart = std::min(s.markStart, s.markEnd);
      return true;
    case kSeqDeleteMarked:
      clampMarks(s);
      removeFrames(s, s.markStart, s.markEnd + 1);
      s.markStart = s.markEnd = 0;
      if (!s.empty()) selectFrame(app, s.current);
      return true;
    case kSeqApplyOnMarked:
      return applyOnMarkedFrames(app);
    default:
      return false;
  }
}

}  // namespace

Sequence* currentSequence(App& app) {
  if (!app.pages.pageOpen()) return nullptr;
  return app.pages.current()->sequence.get();
}

// The size counted is the first frame's, or the page's while there are no frames; the count is
// widened to 64 bits before `more` is added.
bool canGrow(App& app, const Sequence& s, int more) {
  const PageRecord& page = *app.pages.current();
  const int width = s.empty() ? page.width : s.frames.front().picture.width();
  const int height = s.empty() ? page.height : s.frames.front().picture.height();
  if (imagefiles::framesAllowed(std::int64_t(s.count()) + more, width, height)) return true;
  app.setStatus(0, QStringLiteral("The sequence cannot grow: frame memory limit"));
  return false;
}

void sequenceChanged(App& app) {
  app.ui().sequenceChanged();
  app.refreshView();
}

bool createSequence(App& app) {
  if (!app.pages.pageOpen()) return false;
  PageRecord& page = *app.pages.current();
  if (page.sequence || !page.hasImage()) return false;
  // A page made in memory keeps its untitled number; any other takes the
  // next one and from now on counts as not from a file.
  int number = page.untitledNumber;
  // A page made in memory with a non-zero number keeps that number. A page from a file, or one
  // numbered 0, draws the next counter value.
  if (!page.noFile || number == 0) {
    number = app.newImage.untitledCounter++;
    page.noFile = true;
  }
  page.fileName = QStringLiteral("VA_untitled%1.gif").arg(number);
  app.setTitle(app.shell.titlePrefix + QStringLiteral(" - ") + page.fileName);
  page.sequence.reset(new Sequence);
  page.hasSequence = true;
  Sequence& s = *page.sequence;
  s.saveFolder = app.directories.imageSave;
  // The first frame gets a fixed 100 ms, not the panel's field.
  s.frames.push_back(frameOf(s, page.image, kFirstFrameDelayMs));
  // The frame is selected without showing its delay: the field keeps its
  // own value for the frames appended next.
  s.current = 0;
  page.caption = QStringLiteral("frame-0");
  app.ui().pagesChanged();
  sequenceChanged(app);
  return true;
}

void closeSequence(App& app) {
  if (!app.pages.pageOpen()) return;
  PageRecord& page = *app.pages.current();
  if (!page.sequence) return;
  page.sequence.reset();
  page.hasSequence = false;
  page.caption.clear();
  app.ui().pagesChanged();
  sequenceChanged(app);
}

void closeSequenceAsked(App& app) {
  if (currentSequence(app) && app.showMsg(kCloseMessage)) closeSequence(app);
}

void sequenceCommand(App& app, int tag) {
  Sequence* s = currentSequence(app);
  if (!s) return;
  bool changed = false;
  // The two appends run even on an empty sequence; every other tag needs at least one frame.
  if (tag == kSeqAppendFromImage)
    changed = appendImageFrame(app);
  else if (tag == kSeqAppendBlank)
    changed = appendBlank(app, *s);
  else if (!s->empty())
    changed = runOnFrames(app, *s, tag);
  if (changed) sequenceChanged(app);
}

void selectFrame(App& app, int index) {
  Sequence* s = currentSequence(app);
  if (!s || s->empty()) return;
  // An index out of range goes to the first or last frame. The field shows the delay in
  // hundredths, truncated and capped at 999, so 125 ms reads as 12.
  s->current = std::clamp(index, 0, s->count() - 1);
  const SequenceFrame& frame = s->frames[std::size_t(s->current)];
  s->delayField = std::clamp(frame.delayMs / 10, 0, kMaxDelayField);
  app.pages.current()->caption = QStringLiteral("frame-%1").arg(s->current);
  app.ui().pagesChanged();
  app.ui().sequenceChanged();
}

void setFrameDelay(App& app, int hundredths) {
  Sequence* s = currentSequence(app);
  if (!s) return;
  s->delayField = std::clamp(hundredths, 0, kMaxDelayField);
  // The field goes back to milliseconds for the current frame: 37 hundredths are stored as 370 ms.
  if (!s->empty()) s->frames[std::size_t(s->current)].delayMs = s->fieldDelayMs();
  app.ui().sequenceChanged();
}

void setAllFrameDelays(App& app) {
  Sequence* s = currentSequence(app);
  if (!s || !app.showMsg(kEqualDelaysMessage)) return;
  for (SequenceFrame& f : s->frames) f.delayMs = s->fieldDelayMs();
  app.ui().sequenceChanged();
}

void setFrameMarks(App& app, int start, int end) {
  Sequence* s = currentSequence(app);
  if (!s) return;
  // The fields' 0..9999 range is applied first, then clampMarks fits both marks to the frames
  // present.
  s->markStart = std::clamp(start, 0, kMaxFrameMark);
  s->markEnd = std::clamp(end, 0, kMaxFrameMark);
  clampMarks(*s);
  app.ui().sequenceChanged();
}

void setRecordingButton(App& app, int button, bool down) {
  Sequence* s = currentSequence(app);
  if (!s) return;
  if (button == 0) s->stepRecording = down;
  if (button == 1) s->appendRecording = down;
  if (button == 2) s->overlayRecording = down;
  // Any button change restarts the step count toward the next recorded frame.
  s->stepCounter = 0;
  app.ui().sequenceChanged();
}

void setRecordSpeed(App& app, int steps) {
  if (Sequence* s = currentSequence(app))
    s->recordSpeed = std::clamp(steps, kMinRecordSpeed, kMaxRecordSpeed);
}

bool frameIntoImage(App& app, int index) {
  Sequence* s = currentSequence(app);
  if (!s || index < 0 || index >= s->count()) return false;
  const PlaneBuffer& picture = s->frames[std::size_t(index)].picture;
  PageRecord& page = *app.pages.current();
  // Only a frame of another size needs new planes; if they cannot be allocated, the page stays as
  // it was.
  if (picture.width() != page.width || picture.height() != page.height) {
    std::optional<PagePlanes> planes = allocatePagePlanes(picture.width(), picture.height());
    if (!planes) {
      app.setStatus(0, QStringLiteral("Not enough memory for a %1 x %2 image")
                           .arg(picture.width())
                           .arg(picture.height()));
      return false;
    }
    installPagePlanes(app, std::move(*planes));
  }
  page.image.copyFrom(picture);
  // The backup plane takes the same picture, so both planes agree after loading.
  page.backup.copyFrom(page.image);
  app.refreshView();
  return true;
}

bool imageIntoFrame(App& app, int index) {
  Sequence* s = currentSequence(app);
  if (!s || index < 0 || index >= s->count()) return false;
  const PlaneBuffer& image = app.pages.current()->image;
  if (!fitsFrames(app, *s, image)) return false;
  SequenceFrame& frame = s->frames[std::size_t(index)];
  // The image is copied into the existing buffer, then a fresh revision is stamped so views can
  // drop cached thumbnails.
  frame.picture.copyFrom(image);
  frame.revision = s->nextRevision();
  return true;
}

bool appendImageFrame(App& app) {
  Sequence* s = currentSequence(app);
  if (!s) return false;
  return insertPicture(app, *s, s->count(), app.pages.current()->image);
}

bool insertSequenceFrame(App& app, int at, PlaneBuffer picture, int delayMs) {
  Sequence* s = currentSequence(app);
  // `at` may equal count to append. The picture is moved in without being selected, and current is
  // not changed.
  if (!s || at < 0 || at > s->count() || picture.empty() || picture.channels() != 3 ||
      !fitsFrames(app, *s, picture) || !canGrow(app, *s, 1))
    return false;
  insertFrame(*s, at, SequenceFrame{std::move(picture), delayMs, s->nextRevision()});
  sequenceChanged(app);
  return true;
}

}  // namespace q24
