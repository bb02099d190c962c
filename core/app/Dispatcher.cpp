// The command table of the main window: what each command number does, and
// under which condition.
#include "core/app/Dispatcher.h"

#include <array>

#include "core/app/App.h"
#include "core/app/PendingCommands.h"
#include "core/macros/MacroTable.h"
#include "core/pages/FileCommands.h"
#include "core/pages/NewImage.h"
#include "core/pages/PageOps.h"
#include "core/pages/clipboard/Clipboard.h"
#include "core/pages/undo/Undo.h"
#include "core/paint/brush/BrushCommands.h"
#include "core/paint/palette/PatternPicker.h"
#include "core/regions/Contour.h"
#include "core/sequences/SequenceCommands.h"
#include "core/view/FloatZoom.h"
#include "core/view/ViewCommands.h"
#include "core/wholeimage/WholeImageCommands.h"

namespace q24 {
namespace {

// Bit flags for a row's precondition; settingsClick only tests kPage, so kAlways rows run with or
// without an open page.
enum Need : unsigned {
  kAlways = 0,
  kPage = 1u << 0,
};

// One command: settingsClick asks the message, then shows the dialog, then calls run, and stops at
// the first refusal.
struct CommandRow {
  // Found by a linear scan that returns the first match, so a second row with the same tag would
  // never be reached.
  int tag;
  unsigned need;
  int message;  // asked first; the row runs only on OK / Yes (-1: none)
  int dialog;   // run after the message; the row's work runs only on OK (-1: none)
  // Gets the tag so that one handler can serve several rows, as runWholeImageCommand does for 71
  // to 79, 701 and 702.
  void (*run)(App&, int tag);
};

// For rows whose whole effect is their dialog, e.g. tag 7 only shows dialog 4, the preferences.
void none(App&, int) {}

// The rows are not sorted (701 follows 79), which works because findRow scans them all; e.g. tag 5
// needs a page, asks message 2 and only then reverts.
const CommandRow kRows[] = {
    {1, kAlways, -1, -1, [](App& a, int) { createNewImage(a); }},
    {2, kAlways, -1, -1, [](App& a, int) { openImage(a); }},
    {3, kPage, -1, -1, [](App& a, int) { saveImage(a, false); }},
    {4, kPage, -1, -1, [](App& a, int) { saveImage(a, true); }},
    {5, kPage, 2, -1, [](App& a, int) { revertImage(a); }},
    {6, kPage, -1, -1, [](App& a, int) { pending::printImage(a); }},
    {7, kAlways, -1, 4, none},
    {8, kPage, 4, -1,
     [](App& a, int) {
       // The slot is read once, before the planes are released, so both calls act on the same
       // page.
       const int slot = a.pages.currentSlot();
       releasePlanes(a, slot);
       closePage(a, slot, true);
     }},
    {9, kAlways, -1, -1, [](App& a, int) { acquireImage(a); }},
    {10, kAlways, -1, -1, [](App& a, int) { selectSource(a); }},
    {11, kAlways, -1, -1, [](App& a, int) { undoLast(a); }},
    {12, kPage, -1, -1, [](App& a, int) { copyImageToClipboard(a); }},
    {13, kAlways, -1, -1, [](App& a, int) { clearClipboard(a); }},
    {14, kPage, -1, -1, [](App& a, int) { clearImage(a); }},
    {18, kPage, -1, -1, [](App& a, int) { pending::invertMask(a); }},
    {19, kPage, -1, -1, [](App& a, int) { invertContour(a); }},
    {21, kAlways, -1, -1, [](App& a, int) { showBrushWindow(a); }},
    {22, kAlways, -1, 0, none},
    {23, kAlways, -1, 6, none},
    {24, kPage, -1, 20, none},
    {25, kAlways, -1, 19, none},
    {26, kAlways, -1, 12, none},
    {28, kAlways, 5, -1, [](App& a, int) { a.panicReset(); }},
    {29, kAlways, -1, -1, [](App& a, int) { chooseBackgroundTile(a); }},
    {31, kAlways, -1, -1, [](App& a, int) { toggleScrollBars(a); }},
    {32, kAlways, -1, -1, [](App& a, int) { toggleHorizontalRuler(a); }},
    {33, kAlways, -1, -1, [](App& a, int) { toggleVerticalRuler(a); }},
    {34, kAlways, -1, -1, [](App& a, int) { toggleToolbar(a); }},
    // The dialog's close rule runs however the dialog ends, so it is run here.
    {38, kPage, -1, -1, [](App& a, int) { runFloatZoom(a); }},
    {41, kAlways, -1, 1, none},
    {42, kAlways, -1, 14, none},
    {43, kAlways, -1, -1, [](App& a, int) { pending::helpTopics(a); }},
    {51, kAlways, -1, -1, [](App& a, int) { nextImage(a); }},
    {52, kAlways, -1, -1, [](App& a, int) { previousImage(a); }},
    {53, kAlways, -1, 3, [](App& a, int t) { pending::twoImageOperation(a, t); }},
    {54, kAlways, -1, 3, [](App& a, int t) { pending::twoImageOperation(a, t); }},
    {55, kAlways, -1, 3, [](App& a, int t) { pending::twoImageOperation(a, t); }},
    {61, kPage, -1, 5, none},
    {62, kPage, -1, 27, none},
    {63, kAlways, -1, -1, [](App& a, int) { pending::plugins8bf(a); }},
    {71, kPage, -1, 22, [](App& a, int t) { runWholeImageCommand(a, t); }},
    {72, kPage, -1, 23, [](App& a, int t) { runWholeImageCommand(a, t); }},
    {73, kPage, -1, -1, [](App& a, int t) { runWholeImageCommand(a, t); }},
    {74, kPage, -1, -1, [](App& a, int t) { runWholeImageCommand(a, t); }},
    {75, kPage, -1, 8, [](App& a, int t) { runWholeImageCommand(a, t); }},
    {76, kPage, -1, 7, [](App& a, int t) { runWholeImageCommand(a, t); }},
    {77, kPage, -1, 9, [](App& a, int t) { runWholeImageCommand(a, t); }},
    {78, kPage, -1, 16, [](App& a, int t) { runWholeImageCommand(a, t); }},
    {79, kPage, -1, -1, [](App& a, int t) { runWholeImageCommand(a, t); }},
    {701, kPage, -1, 10, [](App& a, int t) { runWholeImageCommand(a, t); }},
    {702, kPage, -1, 29, [](App& a, int t) { runWholeImageCommand(a, t); }},
    {91, kPage, -1, -1,
     [](App& a, int) {
       // Does nothing when the page already has a sequence, so repeating the command creates no
       // second one.
       if (!a.pages.current()->hasSequence) createSequence(a);
     }},
    {92, kPage, -1, -1,
     [](App& a, int) {
       // The close question (message 19) is asked here, not in the message column, so it is only
       // asked when there is a sequence to close.
       if (a.pages.current()->hasSequence && a.showMsg(19)) closeSequence(a);
     }},
    {93, kAlways, -1, -1, [](App& a, int) { pending::browse(a); }},
    {94, kAlways, 27, -1, [](App& a, int) { pending::slideShow(a); }},
    {95, kPage, -1, -1, [](App& a, int) { dockOrUndock(a); }},
    {96, kPage, 29, -1, [](App& a, int) { closeAllPages(a); }},
    {97, kPage, 31, -1, [](App& a, int) { cloneImage(a); }},
    {98, kAlways, -1, -1, none},
    {101, kPage, -1, -1,
     [](App& a, int t) {
       // Without applyEnabled the command does nothing; settingsClick still resets the cursor and
       // republishes the command states.
       if (a.shell.applyEnabled) pending::maskCommand(a, t);
     }},
    {102, kPage, -1, -1,
     [](App& a, int t) {
       // Dialog 10 is shown here rather than in the dialog column so that it only appears when
       // applying is enabled.
       if (a.shell.applyEnabled && a.showDialog(10)) pending::maskCommand(a, t);
     }},
    {103, kPage, -1, -1, [](App& a, int t) { pending::maskCommand(a, t); }},
    {104, kPage, -1, 3, [](App& a, int t) { pending::maskCommand(a, t); }},
    {1051, kPage, -1, 3, [](App& a, int t) { pending::maskCommand(a, t); }},
    {1052, kPage, -1, 3, [](App& a, int t) { pending::maskCommand(a, t); }},
    {1053, kPage, -1, 3, [](App& a, int t) { pending::maskCommand(a, t); }},
    {121, kAlways, -1, -1, [](App& a, int) { pasteAsNewFromClipboard(a); }},
    {122, kPage, -1, -1, [](App& a, int) { pasteResized(a); }},
    {123, kPage, -1, -1, [](App& a, int) { pastePositioned(a); }},
    {201, kAlways, -1, 21, none},
    {202, kAlways, -1, -1, [](App& a, int) { chooseTexture(a); }},
    {203, kAlways, -1, -1,
     [](App& a, int) {
       // Flips the flag, then sets the SyncItem check mark to the new value so the menu shows the
       // current state.
       a.actions.synchronize = !a.actions.synchronize;
       a.commands.setChecked(QStringLiteral("SyncItem"), a.actions.synchronize);
     }},
    {204, kAlways, -1, -1, [](App& a, int) { openMacroWindow(a); }},
    {310, kAlways, -1, -1, [](App& a, int) { toggleToolbarSide(a); }},
    {311, kAlways, -1, -1, [](App& a, int) { togglePageTabs(a); }},
};

// Returns a pointer into the static kRows, valid for the program's lifetime, or nullptr when no
// row has the tag.
const CommandRow* findRow(int tag) {
  for (const auto& row : kRows)
    if (row.tag == tag) return &row;
  return nullptr;
}

}  // namespace

void App::settingsClick(int tag) {
  // A tag with no row is reported as not available, just like a pending command or a dialog the
  // port cannot run.
  const CommandRow* row = findRow(tag);
  // Commands of subsystems not built yet, and dialogs without a form, say so
  // before anything is asked.
  if (!row || commandPending({}, tag) || (row->dialog >= 0 && !port_->canRunDialog(row->dialog))) {
    sayNotAvailable(*this, {}, tag);
    // Republished even on this path, so the enable states stay current after the refusal.
    publishCommandStates();
    return;
  }
  // A page command with no page open returns silently, without a message, a cursor reset or a
  // state publish.
  if ((row->need & kPage) && !pages.pageOpen()) return;
  // A refused message or a cancelled dialog returns before run, so the command does nothing; the
  // states are not republished.
  if (row->message >= 0 && !showMsg(row->message)) return;
  if (row->dialog >= 0 && !showDialog(row->dialog)) return;
  row->run(*this, tag);
  // Reset after the work so the cursor does not keep whatever shape the command set.
  setCursor(CursorKind::Default);
  // Republishes because the command may have opened or closed a page, which changes which items
  // are enabled.
  publishCommandStates();
}

// For example, tag 22 gives 0, tag 2 gives -1 and tag 15, which has no row, gives nullopt.
std::optional<int> commandRowDialog(int tag) {
  const CommandRow* row = findRow(tag);
  if (!row) return std::nullopt;
  return row->dialog;
}

}  // namespace q24
