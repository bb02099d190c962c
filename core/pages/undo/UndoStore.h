#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/pages/PageRecord.h"
#include "kernels/planes/Plane.h"

namespace q24 {

// The most entries a ring can have; "MaxBuff" picks how many of them are used.
inline constexpr int kUndoEntries = 10;

// Buffer types ("BufferType"); an entry keeps the one it was taken with.
enum UndoBufferType : int { kUndoRaw = 0, kUndoPngLow = 1, kUndoPngMedium = 2 };

// One snapshot of a page's backup plane, either an own copy of its pixels or
// a PNG stream in memory.
struct UndoEntry {
  bool valid = false;
  int type = kUndoRaw;
  int width = 0;
  int height = 0;
  PlaneBuffer raw;
  std::vector<std::uint8_t> png;
};

// The ring of one page slot.
struct PageUndoStore {
  std::array<UndoEntry, kUndoEntries> entries;
  std::int32_t currentIndex = -1;  // the newest entry, -1 when there is none
  std::int32_t count = 0;          // entries that can still be undone
  int strokeCounter = 0;           // strokes since the last stroke snapshot
};

// Every slot's ring, plus what the rings share.
struct UndoStores {
  std::array<PageUndoStore, kPageSlots> pages;
  // The ring size the rings were filled with; when "MaxBuff" no longer
  // matches, every ring is emptied before it is used again.
  int ringSize = 5;
  // PNG snapshots are written here first and swapped into their entry only
  // when complete, so a failed write never leaves a half entry behind.
  std::vector<std::uint8_t> pngScratch;
  // Test seam: a snapshot that needs to allocate more bytes than this fails
  // as if memory ran out.
  std::size_t snapshotByteLimit = std::numeric_limits<std::size_t>::max();
};

}  // namespace q24
