#include "core/pages/undo/UndoSnapshot.h"

#include <new>
#include <utility>

#include "core/pages/undo/UndoPng.h"

namespace q24 {
namespace {

bool takeRaw(UndoEntry& entry, const PlaneBuffer& backup, std::size_t byteLimit) {
  const bool reusable = !entry.raw.empty() && entry.raw.width() == backup.width() &&
                        entry.raw.height() == backup.height();
  if (reusable) {
    entry.raw.copyFrom(backup);
  } else {
    if (backup.view().byteSize() > byteLimit) return false;
    try {
      PlaneBuffer copy(backup.width(), backup.height(), 3);
      copy.copyFrom(backup);
      entry.raw = std::move(copy);
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  entry.png = {};
  return true;
}

bool takePng(UndoEntry& entry, const PlaneBuffer& backup, int bufferType, UndoStores& shared) {
  std::vector<std::uint8_t>& scratch = shared.pngScratch;
  if (!writeUndoPng(backup.view(), undoPngLevel(bufferType), scratch, shared.snapshotByteLimit)) {
    scratch = {};
    return false;
  }
  // The entry's old stream becomes the next scratch, so its memory is reused.
  std::swap(entry.png, scratch);
  entry.raw = PlaneBuffer{};
  return true;
}

}  // namespace

bool takeSnapshot(UndoEntry& entry, const PlaneBuffer& backup, int bufferType, UndoStores& shared) {
  if (backup.empty() || backup.channels() != 3) return false;
  const bool taken = bufferType == kUndoRaw ? takeRaw(entry, backup, shared.snapshotByteLimit)
                                            : takePng(entry, backup, bufferType, shared);
  if (!taken) return false;
  entry.type = bufferType;
  entry.width = backup.width();
  entry.height = backup.height();
  entry.valid = true;
  return true;
}

bool restoreSnapshot(const UndoEntry& entry, PlaneBuffer& backup) {
  if (!entry.valid || backup.width() != entry.width || backup.height() != entry.height)
    return false;
  if (entry.type != kUndoRaw) return readUndoPng(entry.png, backup.view());
  if (entry.raw.width() != entry.width || entry.raw.height() != entry.height) return false;
  backup.copyFrom(entry.raw);
  return true;
}

void releaseEntry(UndoEntry& entry) {
  entry = UndoEntry{};
}

}  // namespace q24
