#pragma once

#include <functional>
#include <optional>

#include "kernels/planes/Plane.h"

namespace q24 {

class App;

// The region buffer of the category that keeps one: an RGB picture and its
// one-channel alpha of the same size.
struct RegionBufferView {
  PlaneView rgb;
  PlaneView alpha;
};

// Where "Paste as new" takes its picture from. Nothing of the clipboard
// itself is kept: every command reads or writes it through the port.
struct ClipboardState {
  // true: the system clipboard; false: the region buffer.
  bool pasteFromClipboard = true;
  // Supplied by the category that owns the region buffer; until then there
  // is no buffer to paste.
  std::function<std::optional<RegionBufferView>(App&)> regionBuffer;
};

}  // namespace q24
