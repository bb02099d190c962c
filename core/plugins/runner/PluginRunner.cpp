// q24_plugin_runner: loads one plug-in library at a time for the program and
// calls it, so that a plug-in that crashes, hangs or exits takes only this
// process down. See core/plugins/RunnerProtocol.h for the conversation.
#include <dlfcn.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/plugins/RunnerChannel.h"
#include "core/plugins/RunnerProtocol.h"
#include "quorvia24_plugin.h"

namespace q24::runner {
namespace {

// Every message goes to kSocketFd. A negative `fd` means no descriptor; otherwise exactly one
// descriptor travels with the datagram.
template <typename T>
bool send(const T& message, int fd = -1) {
  return sendMessage(kSocketFd, &message, sizeof message, fd >= 0 ? &fd : nullptr, fd >= 0 ? 1 : 0);
}

template <typename Fn>
Fn symbol(void* library, const char* name) {
  // A missing symbol gives a null function pointer, which callers test before calling.
  return reinterpret_cast<Fn>(::dlsym(library, name));
}

void* openLibrary(const char* path) {
  // RTLD_NOW resolves every symbol at load, so an unresolved reference fails dlopen here rather
  // than later inside a call. RTLD_LOCAL keeps the library's symbols out of the lookup for
  // libraries loaded afterwards.
  return ::dlopen(path, RTLD_NOW | RTLD_LOCAL);
}

// The first `max` bytes of a zero-terminated text, zero-terminated.
void copyText(char* to, const char* from, std::size_t max) {
  // `to` must hold `max + 1` bytes. For example, with the 256-byte identification and `max` 255, a
  // 300-byte caption keeps its first 255 bytes plus the terminator.
  const std::size_t n = ::strnlen(from, max);
  std::memcpy(to, from, n);
  to[n] = '\0';
}

// The checks run in this order: load, then QPI_AbiVersion, then a non-null caption. A missing ABI
// version therefore wins over a missing caption, and the extension is reported only for an entry
// that is Listed. The caption is copied before dlclose because its text may lie inside the
// library.
ListEntry listOne(const char* path) {
  ListEntry entry;
  void* library = openLibrary(path);
  if (!library) {
    entry.status = ListStatus::NotLoaded;
    return entry;
  }
  auto abi = symbol<Q24AbiVersionFn>(library, "QPI_AbiVersion");
  auto identification = symbol<Q24IdentificationFn>(library, "QPI_Identification");
  auto extension = symbol<Q24GetExtensionFn>(library, "QPI_GetExtension");
  const char* caption = identification ? identification() : nullptr;
  if (!abi) {
    entry.status = ListStatus::NoAbiVersion;
  } else if (!caption) {
    entry.status = ListStatus::NoIdentification;
  } else {
    entry.abiVersion = abi();
    copyText(entry.identification, caption, sizeof entry.identification - 1);
    if (extension) {
      entry.hasExtension = 1;
      entry.extension = extension();
    }
  }
  ::dlclose(library);
  return entry;
}

int list(int count, char** paths) {
  for (int i = 0; i < count; ++i) {
    ListBegin begin;
    begin.index = std::uint32_t(i);
    // ListBegin i is sent before path i is opened. If loading a library takes the process down,
    // ListBegin i is the last message the program received. Any send failure stops the listing
    // with status 1.
    if (!send(begin)) return 1;
    ListEntry entry = listOne(paths[i]);
    entry.index = std::uint32_t(i);
    if (!send(entry)) return 1;
  }
  return 0;
}

int describe(const char* path) {
  Description d;
  // A Description is always sent; `found` stays 0 when the library does not load or lacks
  // QPI_Description.
  if (void* library = openLibrary(path)) {
    if (auto fn = symbol<Q24DescriptionFn>(library, "QPI_Description")) {
      fn(d.buffer);
      // Both terminators are written whatever the plug-in left in the buffer, so the text part and
      // the whole buffer each end in a zero byte.
      d.buffer[Q24_DESCRIPTION_TEXT_MAX] = '\0';
      d.buffer[Q24_DESCRIPTION_SIZE - 1] = '\0';
      d.found = 1;
    }
    ::dlclose(library);
  }
  return send(d) ? 0 : 1;
}

// A run's state: the segment mapped, the record the plug-in sees and the
// program's fields of it as they must be.
struct Run {
  // `segment` and `segmentBytes` are kept together so the mapping can be unmapped when the next
  // segment replaces it.
  std::uint8_t* segment = nullptr;
  std::size_t segmentBytes = 0;
  void* frame = nullptr;  // request 8's frame, mapped
  std::size_t frameBytes = 0;
  Q24HostRecord record{};
  Q24HostRecord master{};
};
// One global run: the request callback receives only the record pointer and a code, and it reaches
// the mapping and the master record through this.
Run run;

void unmapFrame() {
  if (run.frame) ::munmap(run.frame, run.frameBytes);
  run.frame = nullptr;
}

bool mapSegment(int fd, const RecordLayout& layout) {
  // The previous mapping is dropped before anything can fail, so after a failure no segment is
  // mapped. A layout of size 0 succeeds with no mapping; a missing descriptor with a non-zero size
  // fails.
  if (run.segment) ::munmap(run.segment, run.segmentBytes);
  run.segment = nullptr;
  if (fd < 0 || layout.segmentSize == 0) return layout.segmentSize == 0;
  void* p = ::mmap(nullptr, layout.segmentSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) return false;
  run.segment = static_cast<std::uint8_t*>(p);
  run.segmentBytes = layout.segmentSize;
  // For example, with segmentSize 12288 and readOnlyOffset 8192, the last 4096 bytes are mapped
  // read-only and the first 8192 stay writable.
  if (layout.readOnlyOffset < layout.segmentSize)
    ::mprotect(run.segment + layout.readOnlyOffset, layout.segmentSize - layout.readOnlyOffset,
               PROT_READ);
  return true;
}

Q24Plane planeOf(const PlaneSlot& slot) {
  Q24Plane p{};
  // Without a width or a mapping, the plane stays zeroed, which the plug-in sees as absent.
  if (slot.width <= 0 || !run.segment) return p;
  p.pixels = run.segment + slot.offset;
  p.width = slot.width;
  p.height = slot.height;
  p.stride = slot.stride;
  p.channels = slot.channels;
  p.flags = slot.flags;
  return p;
}

// The program's fields of the record from a layout.
void takeLayout(const RecordLayout& l) {
  // The master is rebuilt from zero each time, so no field from an earlier layout survives. The
  // selection pointer is set only when a selection is active and a segment is mapped.
  Q24HostRecord& m = run.master;
  m = Q24HostRecord{};
  m.struct_size = sizeof(Q24HostRecord);
  m.abi_version = Q24_PLUGIN_ABI_VERSION;
  m.page_open = l.pageOpen ? 1 : 0;
  // This order must match PlaneIndex, from kImage to kTexture, because l.planes is indexed by it.
  Q24Plane* planes[kPlaneCount] = {&m.image,   &m.backup, &m.mask,   &m.weight,
                                   &m.contour, &m.tile,   &m.texture};
  for (int i = 0; i < kPlaneCount; ++i) *planes[i] = planeOf(l.planes[i]);
  m.selection_active = l.selectionActive ? 1 : 0;
  if (m.selection_active && run.segment) {
    m.selection_points = l.selectionPoints;
    m.selection_xy = reinterpret_cast<const std::int32_t*>(run.segment + l.selectionOffset);
    std::memcpy(m.selection_rect, l.selectionRect, sizeof m.selection_rect);
  }
  std::memcpy(m.mask_bounds, l.maskBounds, sizeof m.mask_bounds);
  m.has_sequence = l.hasSequence ? 1 : 0;
  m.sequence_frames = l.sequenceFrames;
}

// Puts the program's fields back, keeping those the plug-in sets.
void restoreProgramFields() {
  Q24HostRecord& r = run.record;
  // Whatever else the plug-in wrote into the record is overwritten by the master. Only the two new
  // sizes, the frame index, the frame delay and the frame plane survive.
  const Q24HostRecord keep = r;
  r = run.master;
  r.new_width = keep.new_width;
  r.new_height = keep.new_height;
  r.frame_index = keep.frame_index;
  r.frame_delay_cs = keep.frame_delay_cs;
  r.frame = keep.frame;
}

// The plug-in's frame for requests 6 and 7, copied into a sealed segment; an
// invalid Fd when it is not a picture of the page's size.
Fd copyFrame(const Q24Plane& frame, PlaneSlot& slot) {
  const Q24Plane& image = run.master.image;
  // For example, a 640-wide frame needs a stride of at least 1920, that is three bytes a pixel,
  // and must have the page image's exact width and height.
  if (!frame.pixels || frame.channels != 3 || frame.width != image.width ||
      frame.height != image.height || frame.width <= 0 || frame.height <= 0 ||
      std::int64_t(frame.stride) < std::int64_t(frame.width) * 3)
    return Fd();
  const std::uint64_t bytes = std::uint64_t(frame.stride) * std::uint64_t(frame.height);
  Fd fd = makeSegment("q24-frame", bytes);
  if (!fd.valid()) return Fd();
  // The copy is sealed against writes before it is sent, so the frame cannot change after the
  // program has checked it.
  if (::pwrite(fd.get(), frame.pixels, bytes, 0) != ssize_t(bytes) || !sealWrites(fd.get()))
    return Fd();
  slot = PlaneSlot{0, frame.width, frame.height, frame.stride, 3, 0, 0};
  return fd;
}

std::int32_t request(Q24HostRecord*, std::uint32_t code) {
  // The first parameter is ignored; each request works on run.record. A frame mapped for an
  // earlier request 8 is unmapped first.
  unmapFrame();
  Q24HostRecord& r = run.record;
  Request q;
  q.code = code;
  q.newWidth = r.new_width;
  q.newHeight = r.new_height;
  q.frameIndex = r.frame_index;
  q.frameDelayCs = r.frame_delay_cs;
  Fd frame;
  if (code == Q24_REQUEST_INSERT_FRAME || code == Q24_REQUEST_APPEND_FRAME) {
    frame = copyFrame(r.frame, q.frame);
    // An insert or append with an unusable frame answers 0 to the plug-in without contacting the
    // program.
    if (!frame.valid()) return 0;
    q.hasFrame = 1;
  }
  restoreProgramFields();
  // Any channel failure during a request ends the process at once with status 2. _Exit runs no
  // atexit handlers or static destructors, and the program sees the socket close.
  if (!send(q, frame.get())) std::_Exit(2);
  frame.reset();

  Received in;
  Reply reply;
  if (receiveMessage(kSocketFd, in, -1) != ReceiveStatus::Message || !readAs(in, reply))
    std::_Exit(2);
  // Descriptors are taken in order: the new segment, if any, first, then the frame.
  std::size_t next = 0;
  if (reply.newSegment) {
    if (next >= in.fds.size() || !mapSegment(in.fds[next++].get(), reply.layout)) std::_Exit(2);
  }
  // The layout is taken even when no new segment came, so changed fields in it apply to the
  // current mapping.
  takeLayout(reply.layout);
  restoreProgramFields();
  if (reply.hasFrame) {
    if (next >= in.fds.size()) std::_Exit(2);
    // The mapping runs from the file's start to the plane's end. For example, offset 0, stride 300
    // and height 100 map 30000 bytes.
    const std::size_t bytes = std::size_t(reply.frame.offset) +
                              std::size_t(reply.frame.stride) * std::size_t(reply.frame.height);
    void* p = ::mmap(nullptr, bytes, PROT_READ, MAP_SHARED, in.fds[next].get(), 0);
    // A frame that cannot be mapped gives the plug-in 0 instead of ending the process.
    if (p == MAP_FAILED) return 0;
    run.frame = p;
    run.frameBytes = bytes;
    r.frame = Q24Plane{static_cast<std::uint8_t*>(p) + reply.frame.offset,
                       reply.frame.width,
                       reply.frame.height,
                       reply.frame.stride,
                       reply.frame.channels,
                       Q24_PLANE_READ_ONLY,
                       0};
  }
  // clearFrame is applied after any received frame, so it leaves the record's frame empty.
  if (reply.clearFrame) r.frame = Q24Plane{};
  return reply.result;
}

int execute(const char* path) {
  Ready ready;
  void* library = openLibrary(path);
  // Ready is sent even when the library fails to load; the program decides whether to go on.
  auto version = library ? symbol<Q24GetPlugInVersionFn>(library, "QPI_GetPlugInVersion") : nullptr;
  auto execute = library ? symbol<Q24ExecuteFn>(library, "QPI_Execute") : nullptr;
  ready.loaded = library != nullptr;
  ready.hasVersion = version != nullptr;
  ready.version = version ? version() : 0;
  ready.hasExecute = execute != nullptr;
  if (!send(ready)) return 1;

  Received in;
  Start start;
  if (receiveMessage(kSocketFd, in, -1) != ReceiveStatus::Message || !readAs(in, start)) return 1;
  // A Start with `run` 0, or a library without QPI_Execute, ends the run with status 0 and no
  // call.
  if (!start.run || !execute) return 0;
  // Without a descriptor, mapping succeeds only for a layout of size 0.
  if (!mapSegment(in.fds.empty() ? -1 : in.fds.front().get(), start.layout)) return 1;
  // Clearing the vector drops the received descriptors; the mapping made from the segment stays in
  // place.
  in.fds.clear();
  takeLayout(start.layout);
  run.record = run.master;
  run.record.new_width = start.layout.newWidth;
  run.record.new_height = start.layout.newHeight;

  Done done;
  // Any non-zero result from QPI_Execute is sent as 1.
  done.result = execute(&run.record, &request) != 0;
  unmapFrame();
  return send(done) ? 0 : 1;
}

}  // namespace
}  // namespace q24::runner

int main(int argc, char** argv) {
  using namespace q24::runner;
  // Ends with the program, whatever the plug-in does with signals.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // If the parent had already gone before prctl, the process was reparented to pid 1 and the death
  // signal would never come, so the runner quits.
  if (::getppid() == 1) return 1;
  ::signal(SIGPIPE, SIG_IGN);
  // Exit statuses are 0 for a completed mode, 1 for a failed send or receive, and 2 for a bad
  // command line or a channel failure inside a request. "list" accepts any number of paths,
  // including none.
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "list") return list(argc - 2, argv + 2);
  if (mode == "describe" && argc == 3) return describe(argv[2]);
  if (mode == "run" && argc == 3) return execute(argv[2]);
  std::fputs("q24_plugin_runner is started by Quorvia_24 to load plug-ins.\n", stderr);
  return 2;
}
