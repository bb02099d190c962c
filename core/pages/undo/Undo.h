#pragma once

namespace q24 {

class App;

// A snapshot of the current page's backup plane into its undo ring, before a
// command changes the image. Does nothing while undo saving is off or no page
// is open.
void saveUndo(App& app);

// At the start of every stroke or shape: every "MaxStrokes"-th stroke takes a
// snapshot (the first after start-up, an undo or a cleared store always does).
void countStroke(App& app);

// "&Undo": restores the newest snapshot of the current page.
void undoLast(App& app);

// The newest snapshot of a page slot dropped without restoring it (a step
// taken for a change that was then taken back).
void dropLastUndo(App& app, int slot);

// Empties the store of a page slot.
void clearUndo(App& app, int slot);

// At start-up, after the settings were read: every store empty.
void initUndo(App& app);

// The undo-saving switch (on at start-up); macro runs and sequences turn it
// off so that a run makes one undo step.
void setUndoSaving(App& app, bool on);
bool undoSaving(const App& app);

// Whether "&Undo" can run for the current page.
bool undoPossible(const App& app);

// "&Undo" and the undo button follow undoPossible(); called whenever the
// current page or its store changes.
void updateUndoCommands(App& app);

// A new "MaxBuff" (clamped to 1..10). Rings filled with another size are
// emptied, on every page.
void setUndoRingSize(App& app, int size);

}  // namespace q24
