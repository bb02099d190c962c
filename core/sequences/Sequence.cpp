/*
 * Edits a sequence's frame list while keeping its current index and marks usable. Every insertion
 * or removal ends in clampMarks, which pins both marks to 0..count-1 with the end never before the
 * start; removeFrames also moves current. frameOf makes a 3-channel copy of a picture stamped with
 * a fresh revision, and copyMarkedFrames builds each of its copies that way.
 */
#include "core/sequences/Sequence.h"

#include <algorithm>

namespace q24 {

void SequenceDeleter::operator()(Sequence* sequence) const {
  delete sequence;
}

void clampMarks(Sequence& s) {
  const int last = std::max(0, s.count() - 1);
  s.markStart = std::clamp(s.markStart, 0, last);
  s.markEnd = std::clamp(s.markEnd, 0, last);
  if (s.markEnd < s.markStart) s.markEnd = s.markStart;
}

void insertFrame(Sequence& s, int at, SequenceFrame frame) {
  at = std::clamp(at, 0, s.count());
  s.frames.insert(s.frames.begin() + at, std::move(frame));
  clampMarks(s);
}

void removeFrames(Sequence& s, int first, int end) {
  first = std::clamp(first, 0, s.count());
  end = std::clamp(end, first, s.count());
  s.frames.erase(s.frames.begin() + first, s.frames.begin() + end);
  // A current past the removed range moves back by its length, and one inside it lands on the
  // frame now at first or on the new last frame. Removing 2..4 from 6 frames with current 3 leaves
  // 3 frames and current min(2, 2) = 2.
  if (s.empty())
    s.current = -1;
  else if (s.current >= end)
    s.current -= end - first;
  else if (s.current >= first)
    s.current = std::min(first, s.count() - 1);
  clampMarks(s);
}

SequenceFrame frameOf(Sequence& s, const PlaneBuffer& picture, int delayMs) {
  SequenceFrame frame{PlaneBuffer(picture.width(), picture.height(), 3), delayMs, s.nextRevision()};
  frame.picture.copyFrom(picture);
  return frame;
}

bool copyMarkedFrames(Sequence& s, int at, bool reversed) {
  // The marks are clamped before they are used as indices, and then at least two frames must be
  // marked, so start == end does nothing.
  clampMarks(s);
  if (s.markEnd - s.markStart < 1) return false;
  std::vector<SequenceFrame> copies;
  copies.reserve(std::size_t(s.markEnd - s.markStart + 1));
  for (int i = s.markStart; i <= s.markEnd; ++i) {
    const SequenceFrame& f = s.frames[std::size_t(i)];
    copies.push_back(frameOf(s, f.picture, f.delayMs));
  }
  if (reversed) std::ranges::reverse(copies);
  at = std::clamp(at, 0, s.count());
  s.frames.insert(s.frames.begin() + at, std::make_move_iterator(copies.begin()),
                  std::make_move_iterator(copies.end()));
  return true;
}

bool invertMarkedFrames(Sequence& s) {
  clampMarks(s);
  if (s.markEnd - s.markStart < 1) return false;
  std::reverse(s.frames.begin() + s.markStart, s.frames.begin() + s.markEnd + 1);
  return true;
}

}  // namespace q24
