#pragma once

#include <optional>

namespace q24 {

class App;

struct Segment {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  friend bool operator==(const Segment&, const Segment&) = default;
};

// "Wrap FH": a segment that leaves a width x height image, moved by width - 1
// and/or height - 1 towards the inside so that it continues at the opposite
// edge; nothing when it stays inside.
std::optional<Segment> wrappedSegment(Segment segment, int width, int height);

// After a free-hand or retouch segment: with wrap on, the stroke state's
// segment is drawn once more where it wraps to, then put back.
void drawWrappedSegment(App& app, bool jitter);

}  // namespace q24
