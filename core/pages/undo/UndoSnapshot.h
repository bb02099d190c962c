#pragma once

#include "core/pages/undo/UndoStore.h"

namespace q24 {

// Takes a snapshot of `backup` into `entry` with the given buffer type. On
// failure (memory) the entry is left exactly as it was and false is returned;
// on success it is valid and holds only the new snapshot.
bool takeSnapshot(UndoEntry& entry, const PlaneBuffer& backup, int bufferType, UndoStores& shared);

// Writes a valid entry back into `backup`, which has the entry's size. False
// when the entry cannot be read; `backup` may then be partly overwritten.
bool restoreSnapshot(const UndoEntry& entry, PlaneBuffer& backup);

// Frees what the entry holds and marks it invalid.
void releaseEntry(UndoEntry& entry);

}  // namespace q24
