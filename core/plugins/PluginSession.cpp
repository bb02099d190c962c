/*
 * Carries the program's side of one plug-in run. begin records the undo step and copies the page's
 * planes, then the palette tile and texture, into one shared segment described by layout_. handle
 * answers each runner request, which may change the segment, make a new page and segment, or pass
 * frames through separate descriptors; finish or abandon ends the run. Segment contents reach a
 * page only through syncBack, which first copies the starting page so abandon can restore it.
 * slot_ follows the page in the segment, while originalSlot_ stays on the page the run began with.
 */
#include "core/plugins/PluginSession.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <limits>
#include <new>

#include "core/app/App.h"
#include "core/pages/NewImage.h"
#include "core/pages/undo/Undo.h"
#include "core/sequences/Sequence.h"
#include "core/sequences/SequenceCommands.h"
#include "sdk/include/quorvia24_plugin.h"

namespace q24 {
namespace {

using runner::PlaneSlot;
// Planes start on 4096-byte boundaries, and the segment's size is a multiple of it.
constexpr std::uint64_t kPageBytes = 4096;
constexpr int kMinSide = 2;
constexpr int kMaxSide = 9999;
constexpr int kMaxDelayCs = 999;
constexpr int kWritablePlanes = runner::kTile;  // image .. contour

// Rounds up to a multiple: alignUp(30000, 4096) is 32768, and a value that is already a multiple
// stays as it is.
std::uint64_t alignUp(std::uint64_t n, std::uint64_t to) {
  return (n + to - 1) / to * to;
}

const PlaneBuffer* pagePlane(const PageRecord& page, int index) {
  switch (index) {
    case runner::kImage:
      return &page.image;
    case runner::kBackup:
      return &page.backup;
    case runner::kMask:
      return &page.mask;
    case runner::kWeight:
      return &page.weight;
    case runner::kContour:
      return &page.contour;
    default:
      return nullptr;
  }
}

// A frame a request brings: a 3-channel picture of `width` x `height` whose
// rows all lie inside a segment of `size` bytes.
bool frameFits(const PlaneSlot& f, std::uint64_t size, int width, int height) {
  if (f.channels != 3 || f.width != width || f.height != height || f.width <= 0 || f.height <= 0 ||
      std::int64_t(f.stride) < std::int64_t(f.width) * 3)
    return false;
  // The check is written as a subtraction after testing offset so that offset plus bytes cannot
  // overflow. For example, stride 300 and height 50 need 15000 bytes, which fit a 16384-byte
  // segment up to offset 1384.
  const std::uint64_t bytes = std::uint64_t(f.stride) * std::uint64_t(f.height);
  return f.offset <= size && bytes <= size - f.offset;
}

// Maps a descriptor for the object's lifetime and unmaps it in the destructor; check valid()
// before using data.
struct MappedFile {
  void* data = MAP_FAILED;
  std::size_t size = 0;
  MappedFile(int fd, std::size_t bytes, int protection = PROT_READ) : size(bytes) {
    data = ::mmap(nullptr, bytes, protection, MAP_SHARED, fd, 0);
  }
  ~MappedFile() {
    if (data != MAP_FAILED) ::munmap(data, size);
  }
  bool valid() const { return data != MAP_FAILED; }
};

}  // namespace

PluginSession::PluginSession(App& app) : app_(app) {}

PluginSession::~PluginSession() {
  dropSegment();
}

bool PluginSession::begin() {
  // This is -1 without a page; then no undo step is taken and abandon has nothing to restore.
  originalSlot_ = app_.pages.pageOpen() ? app_.pages.currentSlot() : -1;
  if (originalSlot_ >= 0) {
    const PageUndoStore& store = app_.undoStores.pages[std::size_t(originalSlot_)];
    const auto before = std::pair(store.currentIndex, store.count);
    saveUndo(app_);
    // saveUndo may add no step, so a change in the store's position or count is what shows one was
    // taken; abandon drops it only then.
    undoTaken_ = before != std::pair(store.currentIndex, store.count);
  }
  return makeSegment();
}

std::size_t PluginSession::planeSize(int index) const {
  const PlaneSlot& p = layout_.planes[index];
  return std::size_t(p.stride) * std::size_t(p.height);
}

bool PluginSession::makeSegment() {
  dropSegment();
  // Resetting the layout leaves width 0 for every plane this page lacks, which is how later code
  // tells an absent plane.
  layout_ = runner::RecordLayout{};
  slot_ = app_.pages.pageOpen() ? app_.pages.currentSlot() : -1;
  if (slot_ < 0) {
    refreshFields();
    return true;
  }
  const PageRecord& page = app_.pages.record(slot_);
  const PaletteState& palette = app_.palette;
  const PlaneBuffer* sources[runner::kPlaneCount] = {&page.image,
                                                     &page.backup,
                                                     &page.mask,
                                                     &page.weight,
                                                     &page.contour,
                                                     &palette.tile.image(),
                                                     &palette.texture.image()};
  std::uint64_t offset = 0;
  for (int i = 0; i < runner::kPlaneCount; ++i) {
    // The read-only part starts on its own page boundary at the tile plane, even when tile and
    // texture are empty.
    if (i == runner::kTile) offset = layout_.readOnlyOffset = alignUp(offset, kPageBytes);
    const PlaneBuffer& b = *sources[i];
    if (b.empty()) continue;
    offset = alignUp(offset, kPageBytes);
    layout_.planes[i] =
        PlaneSlot{offset,     b.width(),    b.height(),
                  b.stride(), b.channels(), i >= runner::kTile ? Q24_PLANE_READ_ONLY : 0u,
                  0};
    // For example, a 100 x 100 image of stride 300 fills 30000 bytes from 0; with no other planes,
    // the read-only part and the corners start at 32768 and the segment is 36864 bytes.
    offset += std::uint64_t(b.stride()) * std::uint64_t(b.height());
  }
  layout_.selectionOffset = alignUp(offset, 8);
  // Leaves room for eight int32 values: the four selection corners as x, y pairs.
  layout_.segmentSize = alignUp(layout_.selectionOffset + 8 * sizeof(std::int32_t), kPageBytes);

  // Filled with pwrite and read back with pread rather than through a
  // mapping: shared pages cost more to fault in than to fill this way.
  segment_ = runner::makeSegment("q24-page", layout_.segmentSize);
  if (!segment_.valid()) return false;
  for (int i = 0; i < runner::kPlaneCount; ++i)
    if (layout_.planes[i].width > 0 &&
        !runner::writeFully(segment_.get(), sources[i]->data(), planeSize(i),
                            layout_.planes[i].offset)) {
      segment_.reset();
      return false;
    }
  refreshFields();
  return true;
}

void PluginSession::dropSegment() {
  segment_.reset();
}

// The record's fields that follow the page: selection, mask bounds, sizes
// for a new page, sequence.
void PluginSession::refreshFields() {
  // The fields are cleared first so that a page without selection or sequence, or no page at all,
  // reports zeros rather than the previous page's values.
  runner::RecordLayout& l = layout_;
  l.newWidth = app_.newImage.width;
  l.newHeight = app_.newImage.height;
  l.pageOpen = slot_ >= 0;
  l.selectionActive = l.selectionPoints = 0;
  std::memset(l.selectionRect, 0, sizeof l.selectionRect);
  std::memset(l.maskBounds, 0, sizeof l.maskBounds);
  l.hasSequence = l.sequenceFrames = 0;
  if (slot_ < 0) return;
  const PageRecord& page = app_.pages.record(slot_);
  const int h = page.height;
  const MaskBounds& m = page.maskBounds;
  // Rows are flipped against the page height: with height 100, firstRow 10 is reported as 89.
  const std::int32_t bounds[4] = {m.firstColumn, h - 1 - m.firstRow, m.endColumn, h - 1 - m.endRow};
  std::memcpy(l.maskBounds, bounds, sizeof bounds);
  if (page.selection.active && segment_.valid()) {
    const ViewSelection& s = page.selection;
    const std::int32_t rect[4] = {s.x1, s.y1, s.x2, s.y2};
    const std::int32_t corners[8] = {s.x1, s.y1, s.x2, s.y1, s.x2, s.y2, s.x1, s.y2};
    // The corners sit in the read-only part, where only the program writes.
    if (runner::writeFully(segment_.get(), corners, sizeof corners, l.selectionOffset)) {
      std::memcpy(l.selectionRect, rect, sizeof rect);
      l.selectionActive = 1;
      l.selectionPoints = 4;
    }
  }
  if (page.sequence) {
    l.hasSequence = 1;
    l.sequenceFrames = page.sequence->count();
  }
}

void PluginSession::syncBack(bool finalCopy) {
  if (slot_ < 0 || !segment_.valid()) return;
  PageRecord& page = app_.pages.record(slot_);
  // A page freed or resized since the segment was made no longer matches the layout, so nothing is
  // copied back.
  if (page.free || page.image.width() != layout_.planes[runner::kImage].width ||
      page.image.height() != layout_.planes[runner::kImage].height)
    return;
  // The snapshot is taken once, only for the starting page, and is skipped on the final copy.
  if (slot_ == originalSlot_ && !original_ && !finalCopy) {
    SavedPlanes saved;
    PlaneBuffer* copies[kWritablePlanes] = {&saved.image, &saved.backup, &saved.mask, &saved.weight,
                                            &saved.contour};
    try {
      for (int i = 0; i < kWritablePlanes; ++i) {
        const PlaneBuffer& from = *pagePlane(page, i);
        if (from.empty()) continue;
        *copies[i] = PlaneBuffer(from.width(), from.height(), from.channels());
        copies[i]->copyFrom(from);
      }
    } catch (const std::bad_alloc&) {
      // Without a copy a fault cannot put the page back: the run's writes
      // stay out of the page until its end.
      return;
    }
    original_ = std::move(saved);
  }
  // A plane is read back only when its byte size still equals the layout's; otherwise the page
  // keeps its contents.
  for (int i = 0; i < kWritablePlanes; ++i) {
    const PlaneBuffer& to = *pagePlane(page, i);
    if (layout_.planes[i].width <= 0 || to.empty()) continue;
    if (planeSize(i) == to.view().byteSize())
      runner::readFully(segment_.get(), to.data(), planeSize(i), layout_.planes[i].offset);
  }
}

void PluginSession::finish() {
  syncBack(true);
}

void PluginSession::abandon() {
  if (originalSlot_ < 0) return;
  PageRecord& page = app_.pages.record(originalSlot_);
  if (original_ && !page.free) {
    PlaneBuffer* saved[kWritablePlanes] = {&original_->image, &original_->backup, &original_->mask,
                                           &original_->weight, &original_->contour};
    for (int i = 0; i < kWritablePlanes; ++i) {
      const PlaneBuffer& to = *pagePlane(page, i);
      // Each saved plane is restored only when its dimensions still match, copying stride times
      // height bytes over the page plane.
      if (!saved[i]->empty() && !to.empty() && saved[i]->width() == to.width() &&
          saved[i]->height() == to.height())
        std::memcpy(to.data(), saved[i]->data(),
                    std::size_t(to.stride()) * std::size_t(to.height()));
    }
  }
  if (undoTaken_) dropLastUndo(app_, originalSlot_);
  undoTaken_ = false;
}

std::optional<PluginSession::Answer> PluginSession::handle(runner::Received& message) {
  runner::Request q;
  // A message that is not a Request, or an allocation failure while performing it, gives nothing
  // and ends the run.
  if (!runner::readAs(message, q)) return std::nullopt;
  Answer a;
  try {
    a.reply.result = perform(q, message, a);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  // Descriptors the request did not take are dropped here. The reply always carries the current
  // layout, so the runner sees a new segment's layout.
  message.fds.clear();
  a.reply.layout = layout_;
  return a;
}

bool PluginSession::copyPlanes(int from, int to) {
  if (slot_ < 0 || layout_.planes[from].width <= 0 || layout_.planes[to].width <= 0) return false;
  // The segment is mapped only for this copy; memmove moves planeSize(from) bytes from one plane's
  // offset to the other's.
  MappedFile segment(segment_.get(), std::size_t(layout_.segmentSize), PROT_READ | PROT_WRITE);
  if (!segment.valid()) return false;
  auto* base = static_cast<std::uint8_t*>(segment.data);
  std::memmove(base + layout_.planes[to].offset, base + layout_.planes[from].offset,
               planeSize(from));
  return true;
}

std::int32_t PluginSession::perform(const runner::Request& q, runner::Received& message,
                                    Answer& a) {
  const bool framed = q.code == Q24_REQUEST_INSERT_FRAME || q.code == Q24_REQUEST_APPEND_FRAME;
  // Descriptors come only with the frame of 6 and 7, exactly one.
  if (framed ? (q.hasFrame != 1 || message.fds.size() != 1) : !message.fds.empty()) return 0;
  switch (q.code) {
    case Q24_REQUEST_SAVE_UNDO:
      if (slot_ < 0) return 0;
      // The run's own step covers the page it began on.
      if (slot_ != originalSlot_) {
        // A page the run made gets a step of its own, after its segment contents are copied in.
        syncBack();
        saveUndo(app_);
      }
      return 1;
    case Q24_REQUEST_COMMIT:
      return copyPlanes(runner::kImage, runner::kBackup);
    case Q24_REQUEST_DISCARD:
      return copyPlanes(runner::kBackup, runner::kImage);
    case Q24_REQUEST_NEW_PAGE:
    case Q24_REQUEST_NEW_SEQUENCE_PAGE: {
      const std::int32_t done = newPage(q, q.code == Q24_REQUEST_NEW_SEQUENCE_PAGE);
      a.reply.newSegment = done >= 0;
      // A made page sends a duplicate of the new segment's descriptor with the reply, while
      // segment_ keeps its own. The result is 1 only when the sequence was made too.
      if (done >= 0) a.fd = runner::Fd(::dup(segment_.get()));
      return done > 0;
    }
    case Q24_REQUEST_NEW_SEQUENCE:
      return newSequence();
    case Q24_REQUEST_INSERT_FRAME:
      return insertFrame(q, std::move(message.fds.front()), q.frameIndex);
    case Q24_REQUEST_APPEND_FRAME: {
      const Sequence* s = slot_ >= 0 ? app_.pages.record(slot_).sequence.get() : nullptr;
      return insertFrame(q, std::move(message.fds.front()), s ? s->count() : -1);
    }
    case Q24_REQUEST_GET_FRAME:
      return getFrame(q, a);
    case Q24_REQUEST_RELEASE_FRAME: {
      const Sequence* s = slot_ >= 0 ? app_.pages.record(slot_).sequence.get() : nullptr;
      if (!s || q.frameIndex < 0 || q.frameIndex >= s->count()) return 0;
      a.reply.clearFrame = 1;
      return 1;
    }
    case Q24_REQUEST_REPAINT:
      if (slot_ < 0) return 0;
      syncBack();
      app_.ui().repaint(slot_);
      return 1;
    default:
      return 1;
  }
}

// 1 made; 0 made without its sequence; -1 refused, nothing changed. A page
// that was made always gets its segment, or the run cannot go on.
std::int32_t PluginSession::newPage(const runner::Request& q, bool withSequence) {
  if (q.newWidth < kMinSide || q.newWidth > kMaxSide || q.newHeight < kMinSide ||
      q.newHeight > kMaxSide)
    return -1;
  syncBack();
  NewImageSettings& settings = app_.newImage;
  const int width = settings.width;
  const int height = settings.height;
  // The requested size is lent to the new-image settings only for the newPage call, and then put
  // back.
  settings.width = q.newWidth;
  settings.height = q.newHeight;
  const int number = settings.untitledCounter;
  const bool made = q24::newPage(app_, untitledName(number));
  settings.width = width;
  settings.height = height;
  if (!made) return -1;
  app_.pages.current()->untitledNumber = number;
  ++settings.untitledCounter;
  const bool sequenced = !withSequence || createSequence(app_);
  // Failing here ends the run through handle's bad_alloc path, since a made page must get its
  // segment.
  if (!makeSegment()) throw std::bad_alloc();
  return sequenced ? 1 : 0;
}

std::int32_t PluginSession::newSequence() {
  if (slot_ < 0) return 0;
  syncBack();
  if (app_.pages.record(slot_).sequence) closeSequence(app_);
  const bool made = createSequence(app_);
  refreshFields();
  return made;
}

std::int32_t PluginSession::insertFrame(const runner::Request& q, runner::Fd frame, int at) {
  const Sequence* s = slot_ >= 0 ? app_.pages.record(slot_).sequence.get() : nullptr;
  std::uint64_t size = 0;
  // at may equal the frame count, which appends. The delay must lie in 0..999, and the segment's
  // size must fit size_t before mapping.
  if (!s || at < 0 || at > s->count() || q.frameDelayCs < 0 || q.frameDelayCs > kMaxDelayCs ||
      !runner::segmentSize(frame.get(), size) ||
      size > std::uint64_t(std::numeric_limits<std::size_t>::max()))
    return 0;
  const PageRecord& page = app_.pages.record(slot_);
  if (!frameFits(q.frame, size, page.width, page.height)) return 0;
  MappedFile mapped(frame.get(), std::size_t(size));
  if (!mapped.valid()) return 0;
  PlaneBuffer picture;
  try {
    picture = PlaneBuffer(page.width, page.height, 3);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  const auto* from = static_cast<const std::uint8_t*>(mapped.data) + q.frame.offset;
  for (int r = 0; r < page.height; ++r)
    std::memcpy(picture.view().storedRow(r), from + std::ptrdiff_t(r) * q.frame.stride,
                std::size_t(page.width) * 3);
  // The delay is passed on multiplied by 10, so 50 becomes 500.
  const bool done = insertSequenceFrame(app_, at, std::move(picture), q.frameDelayCs * 10);
  refreshFields();
  return done;
}

std::int32_t PluginSession::getFrame(const runner::Request& q, Answer& a) {
  const Sequence* s = slot_ >= 0 ? app_.pages.record(slot_).sequence.get() : nullptr;
  if (!s || q.frameIndex < 0 || q.frameIndex >= s->count()) return 0;
  const PlaneBuffer& picture = s->frames[std::size_t(q.frameIndex)].picture;
  const std::uint64_t bytes = std::uint64_t(picture.stride()) * std::uint64_t(picture.height());
  // Each frame goes out in a new segment sized stride times height, written in full and sealed
  // against writes before its descriptor is sent; its slot is marked read-only at offset 0.
  runner::Fd fd = runner::makeSegment("q24-frame", bytes);
  if (!fd.valid() || ::pwrite(fd.get(), picture.data(), bytes, 0) != ssize_t(bytes) ||
      !runner::sealWrites(fd.get()))
    return 0;
  a.fd = std::move(fd);
  a.reply.hasFrame = 1;
  a.reply.frame =
      PlaneSlot{0, picture.width(), picture.height(), picture.stride(), 3, Q24_PLANE_READ_ONLY, 0};
  return 1;
}

}  // namespace q24
