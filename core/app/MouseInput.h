#pragma once

namespace q24 {

enum class MouseButton { Left, Right, Middle };

// A mouse event on a page view, already converted to image coordinates.
struct MouseInput {
  int x = 0;  // image column
  int y = 0;  // image row, counted from the top
  int screenX = 0;
  int screenY = 0;
  MouseButton button = MouseButton::Left;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

}  // namespace q24
