#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "core/sequences/SequenceFwd.h"
#include "kernels/planes/Plane.h"

namespace q24 {

inline constexpr int kFirstFrameDelayMs = 100;  // a new sequence's one frame
inline constexpr int kMaxFrameMark = 9999;
inline constexpr int kMinRecordSpeed = 10;
inline constexpr int kMaxRecordSpeed = 999;
inline constexpr int kMaxDelayField = 999;  // hundredths of a second

// One picture of a sequence, in the page planes' layout (3 channels, rows
// bottom-up, padded), and how long it is shown. `revision` changes whenever
// the picture does, so that views can keep thumbnails.
struct SequenceFrame {
  PlaneBuffer picture;
  int delayMs = kFirstFrameDelayMs;
  std::uint64_t revision = 0;
};

// The frames a page carries and the panel's state that goes with them.
struct Sequence {
  std::vector<SequenceFrame> frames;
  int current = -1;  // -1 while there are no frames
  int markStart = 0;
  int markEnd = 0;
  // The recording buttons; any of them may be down.
  bool stepRecording = false;     // "Step strokes recording/append"
  bool appendRecording = false;   // "Record strokes/append"
  bool overlayRecording = false;  // "Record strokes/overlay"
  int recordSpeed = 50;           // stroke steps between two recorded frames
  int stepCounter = 0;
  int delayField = 100;  // the panel's delay, in hundredths of a second
  QString saveFolder;    // where the sequence save dialog starts

  int count() const { return int(frames.size()); }
  bool empty() const { return frames.empty(); }
  // The delay new frames get from the panel's field.
  int fieldDelayMs() const { return delayField * 10; }
  // A stamp for a changed picture.
  std::uint64_t nextRevision() { return ++revisions_; }

 private:
  std::uint64_t revisions_ = 0;
};

// The marks put in range: each at most count - 1 (and not below 0), the end
// raised to the start when lower.
void clampMarks(Sequence& s);

// Frame list edits on the model alone; each keeps `current` on a frame (or -1
// when none is left) and the marks in range.
void insertFrame(Sequence& s, int at, SequenceFrame frame);
void removeFrames(Sequence& s, int first, int end);
// Copies of frames markStart..markEnd (pictures and delays), in order or
// reversed, inserted at `at`. Nothing unless at least two frames are marked.
bool copyMarkedFrames(Sequence& s, int at, bool reversed);
// Frames markStart..markEnd reversed in place. Nothing unless at least two
// frames are marked.
bool invertMarkedFrames(Sequence& s);

// A copy of a picture as a new frame.
SequenceFrame frameOf(Sequence& s, const PlaneBuffer& picture, int delayMs);

}  // namespace q24
