/*
 * Keeps a ring of undo snapshots for each page slot and restores the newest on undo. saveUndo
 * writes the slot after currentIndex, wrapping to 0, while count grows up to the ring size, so a
 * full ring overwrites its oldest snapshot; undoLast and dropLastUndo step currentIndex back,
 * wrapping to the last slot. The ring size is app.undo.maxBuffers clamped to 1..kUndoEntries, and
 * followRingSize runs before indices are used, emptying every store when that size changed.
 * strokeCounter decides when countStroke snapshots, and updateUndoCommands republishes the enabled
 * state after each change.
 */
#include "core/pages/undo/Undo.h"

#include <algorithm>
#include <limits>

#include "core/app/App.h"
#include "core/pages/PageOps.h"
#include "core/pages/undo/UndoSnapshot.h"

namespace q24 {
namespace {

// Above any "MaxStrokes", so the next stroke takes a snapshot even when
// "MaxStrokes" is raised before it.
constexpr int kSnapshotOnNextStroke = std::numeric_limits<int>::max() - 1;

int ringSizeSetting(const App& app) {
  // A setting of 0 gives 1; anything above kUndoEntries gives kUndoEntries.
  return std::clamp(app.undo.maxBuffers, 1, kUndoEntries);
}

void emptyStore(PageUndoStore& store) {
  for (UndoEntry& entry : store.entries) releaseEntry(entry);
  store.currentIndex = -1;
  store.count = 0;
  store.strokeCounter = kSnapshotOnNextStroke;
}

// Indices stay inside the ring they were made for: a ring size that changed
// behind the store's back empties every ring first.
void followRingSize(App& app) {
  const int n = ringSizeSetting(app);
  if (app.undoStores.ringSize == n) return;
  for (PageUndoStore& store : app.undoStores.pages) emptyStore(store);
  app.undoStores.pngScratch = {};
  app.undoStores.ringSize = n;
}

PageUndoStore& currentStore(App& app) {
  return app.undoStores.pages[std::size_t(app.pages.currentSlot())];
}

}  // namespace

void saveUndo(App& app) {
  if (!app.shell.undoSaving || !app.pages.pageOpen()) return;
  followRingSize(app);
  const int n = app.undoStores.ringSize;
  PageUndoStore& store = currentStore(app);
  // With a ring of 5, index 4 wraps to 0, and an empty store (-1) starts at 0.
  const int next = store.currentIndex + 1 >= n ? 0 : store.currentIndex + 1;
  const int bufferType = std::clamp(app.undo.bufferType, 0, 2);
  if (!takeSnapshot(store.entries[std::size_t(next)], app.pages.current()->backup, bufferType,
                    app.undoStores)) {
    app.setStatus(0, QStringLiteral("Not enough memory for the undo snapshot: this change "
                                    "cannot be undone"));
    return;
  }
  // Index and count move only when takeSnapshot succeeded.
  store.currentIndex = next;
  if (store.count < n) ++store.count;
  updateUndoCommands(app);
}

void countStroke(App& app) {
  if (!app.pages.pageOpen()) return;
  PageUndoStore& store = currentStore(app);
  // With MaxStrokes 3 the counter goes 1, 2, 3 and the fourth stroke snapshots and resets it to 1:
  // every third stroke.
  if (++store.strokeCounter <= app.undo.maxStrokes) return;
  saveUndo(app);
  store.strokeCounter = 1;
}

void undoLast(App& app) {
  if (!app.pages.pageOpen()) return;
  followRingSize(app);
  const int slot = app.pages.currentSlot();
  PageUndoStore& store = currentStore(app);
  if (store.count <= 0) return;
  const int n = app.undoStores.ringSize;
  const int i = store.currentIndex;
  // An index outside the ring or an invalid entry empties the store instead of restoring.
  if (i < 0 || i >= n || !store.entries[std::size_t(i)].valid) {
    clearUndo(app, slot);
    return;
  }
  const UndoEntry& entry = store.entries[std::size_t(i)];
  PageRecord* page = app.pages.current();
  // A snapshot of another size needs the planes resized before it can be restored.
  if (entry.width != page->width || entry.height != page->height) {
    if (!resizePlanes(app, entry.width, entry.height)) {
      app.setStatus(0, QStringLiteral("Not enough memory to undo"));
      return;
    }
    page = app.pages.current();
  }
  if (!restoreSnapshot(entry, page->backup)) {
    // The backup may be half written: it takes what the view shows again.
    page->backup.copyFrom(page->image);
    clearUndo(app, slot);
    app.setStatus(0, QStringLiteral("The undo snapshot could not be read: this page's undo "
                                    "steps were dropped"));
    app.refreshView();
    return;
  }

  store.currentIndex = i - 1;
  --store.count;
  // With a ring of 5, undoing index 0 moves to 4 if that slot holds a snapshot, else to -1.
  if (i - 1 < 0 && store.entries[std::size_t(n - 1)].valid) store.currentIndex = n - 1;
  restoreImage(app);
  if (app.hooks.reapplyCategory) app.hooks.reapplyCategory(app);
  // After an undo the next stroke always snapshots.
  store.strokeCounter = kSnapshotOnNextStroke;
  updateUndoCommands(app);
  app.refreshView();
}

void dropLastUndo(App& app, int slot) {
  if (slot < 0 || slot >= kPageSlots) return;
  followRingSize(app);
  PageUndoStore& store = app.undoStores.pages[std::size_t(slot)];
  const int n = app.undoStores.ringSize;
  const int i = store.currentIndex;
  if (store.count <= 0 || i < 0 || i >= n) return;
  releaseEntry(store.entries[std::size_t(i)]);
  --store.count;
  store.currentIndex = i - 1 >= 0 ? i - 1 : n - 1;
  // When the previous slot is empty the store counts as having no newest entry, so the next save
  // starts at 0.
  if (!store.entries[std::size_t(store.currentIndex)].valid) store.currentIndex = -1;
  updateUndoCommands(app);
}

void clearUndo(App& app, int slot) {
  if (slot < 0 || slot >= kPageSlots) return;
  emptyStore(app.undoStores.pages[std::size_t(slot)]);
  app.undoStores.pngScratch = {};
  updateUndoCommands(app);
}

void initUndo(App& app) {
  app.undoStores.ringSize = ringSizeSetting(app);
  for (PageUndoStore& store : app.undoStores.pages) emptyStore(store);
  app.undoStores.pngScratch = {};
  updateUndoCommands(app);
}

void setUndoSaving(App& app, bool on) {
  app.shell.undoSaving = on;
}

bool undoSaving(const App& app) {
  return app.shell.undoSaving;
}

bool undoPossible(const App& app) {
  // False while the ring size differs from the setting, since the next followRingSize would empty
  // the stores.
  return app.pages.pageOpen() && app.undoStores.ringSize == ringSizeSetting(app) &&
         app.undoStores.pages[std::size_t(app.pages.currentSlot())].count > 0;
}

void updateUndoCommands(App& app) {
  const bool possible = undoPossible(app);
  app.commands.setEnabled(QStringLiteral("UndoItem"), possible);
  app.commands.setEnabled(QStringLiteral("undo"), possible);
  // Strokes take snapshots from mouse handlers, which publish nothing.
  app.publishCommandStates();
}

void setUndoRingSize(App& app, int size) {
  app.undo.maxBuffers = std::clamp(size, 1, kUndoEntries);
  followRingSize(app);
  updateUndoCommands(app);
}

}  // namespace q24
