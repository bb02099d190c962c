/*
 * Takes and restores undo snapshots of a page's 3-channel backup plane, either as a raw pixel copy
 * or as a PNG stream. takeSnapshot picks takeRaw or takePng by buffer type and stamps type, size
 * and validity only after the helper succeeds, so a failed snapshot leaves the entry as it was.
 * PNG writes go through the shared scratch buffer in UndoStores. restoreSnapshot checks validity
 * and size against the target before copying or decoding.
 */
#include "core/pages/undo/UndoSnapshot.h"

#include <cstring>
#include <new>
#include <utility>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "core/pages/undo/UndoPng.h"

namespace q24 {
namespace {

// A snapshot is not read again until an undo, so its bytes go straight to
// memory without pushing the pages being worked on out of the cache.
void copyPastCache(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
#if defined(__x86_64__)
  // Bytes until `to` is 16-byte aligned, which _mm_stream_si128 needs: an address ending in 9
  // gives (16 - 9) % 16 = 7, and an aligned one gives 0 rather than 16.
  std::size_t head = (16 - reinterpret_cast<std::uintptr_t>(to) % 16) % 16;
  if (head > count) head = count;
  std::memcpy(to, from, head);
  to += head;
  from += head;
  count -= head;
  // 64 bytes per step: unaligned loads, then aligned non-temporal stores that bypass the cache.
  for (; count >= 64; count -= 64, to += 64, from += 64) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 32));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 48));
    _mm_stream_si128(reinterpret_cast<__m128i*>(to), a);
    _mm_stream_si128(reinterpret_cast<__m128i*>(to + 16), b);
    _mm_stream_si128(reinterpret_cast<__m128i*>(to + 32), c);
    _mm_stream_si128(reinterpret_cast<__m128i*>(to + 48), d);
  }
  // Orders the streaming stores before any store that follows the copy.
  _mm_sfence();
#endif
  // The tail under 64 bytes, or the whole copy off x86-64, goes through plain memcpy.
  std::memcpy(to, from, count);
}

bool takeRaw(UndoEntry& entry, const PlaneBuffer& backup, std::size_t byteLimit) {
  // Reusing the entry's own plane when the size matches avoids an allocation, so this path cannot
  // fail and ignores byteLimit.
  const bool reusable = !entry.raw.empty() && entry.raw.width() == backup.width() &&
                        entry.raw.height() == backup.height();
  if (reusable) {
    copyPastCache(entry.raw.data(), backup.data(), backup.view().byteSize());
  } else {
    // Checked before allocating, so the test seam fails like bad_alloc while the entry is still
    // untouched.
    if (backup.view().byteSize() > byteLimit) return false;
    try {
      // Built aside and moved in only once filled, so a bad_alloc leaves entry.raw as it was.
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
  // Writing into scratch rather than the entry keeps the old stream intact if the write fails or
  // passes the limit.
  if (!writeUndoPng(backup.view(), undoPngLevel(bufferType), scratch, shared.snapshotByteLimit)) {
    // The failed write left garbage in scratch; dropping it also frees its memory.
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
  // Only non-empty 3-channel planes can be snapshotted.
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
  // Decoding goes by the type stored in the entry, not the current setting; readUndoPng also
  // checks the stream's own size against `backup`.
  if (entry.type != kUndoRaw) return readUndoPng(entry.png, backup.view());
  // A raw entry's plane must still match its recorded size before it is copied back.
  if (entry.raw.width() != entry.width || entry.raw.height() != entry.height) return false;
  backup.copyFrom(entry.raw);
  return true;
}

void releaseEntry(UndoEntry& entry) {
  entry = UndoEntry{};
}

}  // namespace q24
