#pragma once

#include <QString>
#include <functional>

#include "kernels/planes/Plane.h"

namespace q24 {

class App;
struct PageRecord;
struct Sequence;

// The frame commands (the panel's buttons and popup items).
enum SequenceTag : int {
  kSeqBackward = 0,
  kSeqForward = 1,
  kSeqGetIntoImage = 2,
  kSeqReplaceFromImage = 3,
  kSeqAppendFromImage = 4,
  kSeqDeleteCurrent = 5,
  kSeqInsertBefore = 6,
  kSeqInsertAfter = 7,
  kSeqCopyMarkedBefore = 8,
  kSeqCopyMarkedAfter = 9,
  kSeqCopyInvertedBefore = 10,
  kSeqCopyInvertedAfter = 11,
  kSeqInvertMarked = 12,
  kSeqPasteResized = 13,
  kSeqPastePositioned = 14,
  kSeqAppendBlank = 15,
  kSeqMarkStart = 16,
  kSeqMarkEnd = 17,
  kSeqDeleteMarked = 18,
  kSeqApplyOnMarked = 19,
};

// The current page's sequence, or nullptr.
Sequence* currentSequence(App& app);

// "Create V/A sequence": the page is renamed "VA_untitled<N>.gif" and gets
// one frame of its image, 100 ms, selected. Nothing on a page that has one.
bool createSequence(App& app);
// Frees the current page's sequence (the caller has asked message 19); the
// page keeps its image and name.
void closeSequence(App& app);
// The panel's close button: asks message 19 first.
void closeSequenceAsked(App& app);

// VA_fbClick: one of the frame commands above. Every command but the two
// appends does nothing on an empty sequence.
void sequenceCommand(App& app, int tag);
// A frame chosen in the strip: it becomes current (the image is not
// touched); the page caption reads "frame-<index>".
void selectFrame(App& app, int index);
// The panel's fields: the delay (hundredths; the current frame takes it),
// every frame to that delay (after message 21), the marks (0..9999, kept
// within the frames), the recording buttons (each click restarts the step
// count) and the recording step (10..999).
void setFrameDelay(App& app, int hundredths);
void setAllFrameDelays(App& app);
void setFrameMarks(App& app, int start, int end);
void setRecordingButton(App& app, int button, bool down);
void setRecordSpeed(App& app, int steps);

// Frame `index` into the image plane, then the image plane into the backup
// plane; the page's planes first take the frame's size when it differs.
bool frameIntoImage(App& app, int index);
// The image plane into frame `index`. Refused (status text, nothing
// changed) when the image and the frames differ in size.
bool imageIntoFrame(App& app, int index);
// A frame of the image plane with the panel's delay appended and selected.
// Refused when the image differs from the frames in size, or past the frame
// memory limit.
bool appendImageFrame(App& app);
// A picture of the frames' size (3 channels) inserted at `at` (0..count)
// into the current page's sequence with `delayMs`; the current frame stays.
// False (with a status text) when it does not fit.
bool insertSequenceFrame(App& app, int at, PlaneBuffer picture, int delayMs);

// Every frame through `pass` in turn (frame into both planes, pass, the
// image plane back into the frame, which takes its size); frame 0 is shown
// at the end; with no frames left, `pass` runs once on the page as it is.
// What the whole-image operations and the edge detectors run.
void forEachFrame(App& app, const std::function<void(App&)>& pass);

// Opening a multi-frame file on the current page (its planes are released):
// every frame with its delay, the first in the planes. 0 when it took the
// file, below 0 when the file cannot be used (the reason in status panel 0).
int openAsSequence(App& app, const QString& path);

// "Save sequence" (saveAs false) and "Save sequence as": GIF, AVI or
// multi-page TIFF by the extension. A page not from a file always asks for
// the name. False when nothing was written.
bool saveSequence(App& app, bool saveAs);

// The stroke engines: after each stroke step and at each stroke's end.
void captureStrokeStep(App& app);
void captureStrokeEnd(App& app);

// Fills the App's sequence hooks and the file-open hook.
void registerSequences(App& app);

}  // namespace q24
