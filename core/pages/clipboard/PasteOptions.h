#pragma once

#include <QPoint>

#include "kernels/imaging/Geometry.h"

namespace q24 {

// What the two placing dialogs show: the clipboard picture's size and the
// size of the picture it goes into.
struct PasteSizes {
  int clipboardWidth = 0;
  int clipboardHeight = 0;
  int targetWidth = 0;
  int targetHeight = 0;

  bool equal() const { return clipboardWidth == targetWidth && clipboardHeight == targetHeight; }
  // Super-sampling only serves to shrink.
  bool superSamplingOffered() const {
    return clipboardWidth >= targetWidth && clipboardHeight >= targetHeight;
  }
  friend bool operator==(const PasteSizes&, const PasteSizes&) = default;
};

// "Paste Resized": the interpolation is used only when the sizes differ.
struct PasteResizedChoice {
  imaging::Interpolation interpolation = imaging::Interpolation::Nearest;
};

enum class PasteTransparency : int {
  None = 0,
  Background = 1,  // the current background colour shows the target through
  Auto = 2,        // the colour of the picture's bottom-left pixel does
};

enum class PastePosition : int {
  TopLeft = 0,
  TopRight = 1,
  BottomLeft = 2,
  BottomRight = 3,
  Centered = 4,
};

// "Paste positioned".
struct PastePositionedChoice {
  PasteTransparency transparency = PasteTransparency::None;
  PastePosition position = PastePosition::TopLeft;
};

// Where the picture's top-left pixel lands on the target, in image
// coordinates (y counted from the top). Negative when the picture is larger;
// "Centered" halves truncate toward zero, so a picture 3 pixels wider sits at
// x = -1.
QPoint pastePosition(PastePosition position, const PasteSizes& sizes);

}  // namespace q24
