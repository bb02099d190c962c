/*
 * Holds the numbered message table, each entry with its kind, buttons and Latin-1 text, and hands
 * entries out by number. A compile-time check ties each entry's number to its position, so a
 * lookup is a plain index. messageText turns the text into a QString, and tileSizeMessage fills
 * the two placeholders of message 14 with the width and height.
 */
#include "core/app/Messages.h"

#include <array>
#include <stdexcept>

namespace q24 {
namespace {

using K = MessageKind;
using B = MessageButtons;

// Raising kMessageCount without adding entries leaves the extra slots zeroed, with number 0, which
// fails the order check; more entries than the count do not compile.
constexpr std::array<MessageDecl, kMessageCount> kMessages{{
    {0, K::Error, B::Ok, "Nonexisting directory specified under Preferences->Directories!"},
    {1, K::Warning, B::OkCancel,
     "Press OK to exit Quorvia 24. All changes since your last save will be lost!"},
    {2, K::Warning, B::OkCancel, "Press OK to lose all changes since your last save!"},
    {3, K::Error, B::Ok, "Printer not installed, off-line or corrupted!"},
    {4, K::Warning, B::OkCancel,
     "Press OK to close current image. All changes since your last save will be lost!"},
    {5, K::Warning, B::OkCancel, "Press OK to set all parameters to default!"},
    {6, K::Error, B::Ok, "Image error: Wrong image format!"},
    {7, K::Error, B::Ok, "Scan error: image not acquired!"},
    {8, K::Error, B::Ok, "Save error: Nothing loaded, nothing to save!"},
    {9, K::Confirmation, B::YesNo, "Save all changes made on current image?"},
    {10, K::Error, B::Ok, "This action requires new IPL library version!"},
    {11, K::Error, B::Ok,
     "Qudrangle concave, or degradation to line/point occured.\nWarping not performed!"},
    {12, K::Confirmation, B::YesNo, "Do you want to paste clipboard/buffer content as new image?"},
    {13, K::Error, B::Ok,
     "You must specify a clone source by ctrl+shift+left_click on some image!"},
    {14, K::Warning, B::YesNo,
     "Resulting image size is: %1 X %2! Press OK if you want to proceed!"},
    {15, K::Information, B::Ok,
     "Current printing job terminated by user or because of some printer error!"},
    {16, K::Error, B::Ok,
     "Printer error!\nThere is no printer installed on your system, image printing suspended!"},
    {17, K::Error, B::Ok, "Plug-in error, operation canceled!"},
    {18, K::Error, B::Ok, "No image loaded/created, action disabled!"},
    {19, K::Warning, B::OkCancel,
     "Press OK to close current video/animation sequence.\nAll changes since your last save will "
     "be lost!"},
    {20, K::Error, B::Ok, "There is no V/A sequence loaded/created, action disabled!"},
    {21, K::Confirmation, B::YesNo, "Set equal delay vaule for all frames?"},
    {22, K::Confirmation, B::YesNo, "Reset all cells to foreground color?"},
    {23, K::Confirmation, B::YesNo, "Reset all cells to current brush?"},
    {24, K::Confirmation, B::YesNo,
     "Render/rasterize vectorial objects over current image?\nNote: all objects will be deleted "
     "after rendering!"},
    {25, K::Confirmation, B::YesNo, "Delete selected vectorial objects?"},
    {26, K::Confirmation, B::YesNo, "Delete all vectorial objects?"},
    {27, K::Confirmation, B::YesNo, "Do you want to enter Slide Show mode?"},
    {28, K::Confirmation, B::YesNo, "Do you want to return to normal mode?"},
    {29, K::Warning, B::OkCancel,
     "Press OK to close ALL images. All changes since your last save will be lost!"},
    {30, K::Error, B::Ok, "Invalid or outdated file format. Plese, update user defined files."},
    {31, K::Confirmation, B::YesNo, "Do you want to clone current image?"},
    {32, K::Error, B::Ok, "No mesh created, please create a new mesh."},
    {33, K::Warning, B::YesNo,
     "Do you want to apply action on marked frames?\nNOTE: there is no undo for this action!"},
    {34, K::Confirmation, B::YesNo, "Clear all actions from current macro?"},
    {35, K::Error, B::Ok,
     "Error occured while processing plugin request!\nPossible reasons:\n\n   1) Illegal plugin "
     "operation\n   2) Operation not supported by HalvaneHost suite"},
    {36, K::Error, B::Ok, "There is no selection on image, request aborted."},
    {37, K::Error, B::Ok, "Contour is empty, request aborted."},
    {38, K::Error, B::Ok, "Mask is empty, request aborted."},
    {39, K::Error, B::Ok,
     "Error loading HalvaneHost DLL suite. 8BF plugins disabled.\nReport this error to Halvane "
     "Design!"},
    {40, K::Confirmation, B::YesNo, "Do you want to apply this action to complete VA stream?"},
}};

// Walks the whole table at compile time; a skipped, repeated or misplaced number makes it return
// false.
constexpr bool numberedInOrder() {
  for (int i = 0; i < kMessageCount; ++i)
    if (kMessages[std::size_t(i)].number != i) return false;
  return true;
}
// A misnumbered table becomes a build error instead of wrong text at run time.
static_assert(numberedInOrder());

}  // namespace

const MessageDecl& messageDecl(int number) {
  // Unlike dialogFormName, a bad number throws rather than returning an empty result, so callers
  // must pass 0 to 40.
  if (number < 0 || number >= kMessageCount) throw std::out_of_range("message number");
  return kMessages[std::size_t(number)];
}

// fromLatin1 matches the stored encoding; the text comes back unfilled, so message 14 still shows
// %1 and %2.
QString messageText(int number) {
  return QString::fromLatin1(messageDecl(number).text);
}

// Each arg fills the lowest placeholder still left, so the width goes to %1 and the height to %2:
// 640 and 480 give "Resulting image size is: 640 X 480! ...".
QString tileSizeMessage(int width, int height) {
  return messageText(14).arg(width).arg(height);
}

}  // namespace q24
