#pragma once

#include "kernels/planes/Plane.h"

namespace q24 {

class App;

// "Copy image to clipboard": the current page's backup plane, which holds the
// last committed picture, so an unfinished preview is not copied.
void copyImageToClipboard(App& app);
// "Empty clipboard".
void clearClipboard(App& app);

// After message 12, a new untitled page of the picture's size from the paste
// source (ClipboardState::pasteFromClipboard). No picture: nothing, silently.
void pasteAsNew(App& app);
// "Paste as new image" of the menu: always from the clipboard, whatever the
// paste source is; the source is left as it was.
void pasteAsNewFromClipboard(App& app);

enum class PasteKind { Resize, Position };
enum class PasteMode : int {
  Page = 0,   // the target is the current page's backup plane: one undo step
  Frame = 1,  // a picture of its own (a sequence frame): only the target changes
};

// Runs the placing dialog of `kind` for the clipboard picture and draws it
// into `target`. False when the clipboard holds no picture or the dialog was
// cancelled; the target is then unchanged.
bool pasteInto(App& app, const PlaneView& target, PasteKind kind, PasteMode mode);

// "Paste resized" and "Paste positioned" into the current page, repainted
// after a paste.
void pasteResized(App& app);
void pastePositioned(App& app);

}  // namespace q24
