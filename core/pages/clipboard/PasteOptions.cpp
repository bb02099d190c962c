/*
 * Works out where a pasted picture's top-left pixel goes. Each corner or the centre is taken from
 * the gap between the target and clipboard sizes. TopLeft, and any value not listed, give the
 * origin.
 */
#include "core/pages/clipboard/PasteOptions.h"

namespace q24 {

QPoint pastePosition(PastePosition position, const PasteSizes& sizes) {
  const int right = sizes.targetWidth - sizes.clipboardWidth;
  const int bottom = sizes.targetHeight - sizes.clipboardHeight;
  switch (position) {
    case PastePosition::TopLeft:
      break;
    case PastePosition::TopRight:
      return {right, 0};
    case PastePosition::BottomLeft:
      return {0, bottom};
    case PastePosition::BottomRight:
      return {right, bottom};
    case PastePosition::Centered:
      return {right / 2, bottom / 2};  // C++ division truncates toward zero
  }
  return {0, 0};
}

}  // namespace q24
