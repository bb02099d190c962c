// The program's side of a plug-in run driven by a runner that says anything:
// requests with random codes and record values, messages of any size and
// type, descriptors of any kind and size (memfds sealed or not, pipes), and
// frames placed anywhere in them. Every message is answered or ends the run;
// the program never reads outside what it was given, its page keeps planes
// of one size, a sequence's frames keep the page's size, and each reply's
// record layout lies inside its segment.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <limits>
#include <vector>

#include "core/pages/PageOps.h"
#include "core/plugins/PluginSession.h"
#include "core/sequences/Sequence.h"
#include "core/sequences/SequenceCommands.h"
#include "fuzz/FuzzApp.h"
#include "sdk/include/quorvia24_plugin.h"

namespace {

using namespace q24;
using runner::Fd;

constexpr int kMaxSteps = 24;

// Keeps sizes small: a valid new page is at most 12 x 12.
std::int32_t sideValue(FuzzBytes& in) {
  switch (in.next(0, 7)) {
    case 0:
      return 10000;
    case 1:
      return std::numeric_limits<std::int32_t>::min();
    case 2:
      return in.word();
    default:
      return in.next(-2, 12);
  }
}

std::int32_t smallValue(FuzzBytes& in) {
  return in.next(0, 5) == 0 ? in.word() : in.next(-3, 40);
}

Fd descriptor(FuzzBytes& in, const PageRecord& page, runner::PlaneSlot& frame) {
  if (in.next(0, 7) == 0) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return Fd();
    ::close(ends[1]);
    return Fd(ends[0]);
  }
  // Mostly a frame of the page's size, placed at a small offset.
  const std::int64_t stride = page.width * 3 + in.next(-1, 5);
  const std::uint64_t size =
      in.next(0, 3) == 0
          ? std::uint64_t(in.wide(0, 4096))
          : std::uint64_t(std::max<std::int64_t>(1, stride * page.height + in.next(-4, 64)));
  frame.offset = in.next(0, 3) == 0 ? std::uint64_t(in.word()) : std::uint64_t(in.next(0, 8));
  frame.width = in.next(0, 3) == 0 ? smallValue(in) : page.width;
  frame.height = in.next(0, 3) == 0 ? smallValue(in) : page.height;
  frame.stride = in.next(0, 3) == 0 ? in.word() : std::int32_t(stride);
  frame.channels = in.next(0, 5) == 0 ? in.next(0, 4) : 3;
  Fd fd(::memfd_create("fuzz-frame", MFD_CLOEXEC | MFD_ALLOW_SEALING));
  if (!fd.valid() || ::ftruncate(fd.get(), off_t(size)) != 0) return Fd();
  if (in.next(0, 5) != 0) ::fcntl(fd.get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW);
  return fd;
}

runner::Received message(FuzzBytes& in, const PageRecord& page) {
  runner::Received r;
  runner::Request q;
  q.code = in.next(0, 7) == 0 ? std::uint32_t(in.word()) : std::uint32_t(in.next(0, 11));
  q.newWidth = sideValue(in);
  q.newHeight = sideValue(in);
  q.frameIndex = in.next(0, 3) == 0 ? in.word() : in.next(-1, 4);
  q.frameDelayCs = in.next(0, 3) == 0 ? in.word() : in.next(-1, 1000);
  const int fds = in.next(0, 7) == 0 ? in.next(0, 3) : (q.code == 6 || q.code == 7);
  q.hasFrame = in.next(0, 7) == 0 ? in.next(0, 2) : fds > 0;
  for (int i = 0; i < fds; ++i) r.fds.push_back(descriptor(in, page, q.frame));
  r.bytes.resize(sizeof q);
  std::memcpy(r.bytes.data(), &q, sizeof q);
  switch (in.next(0, 15)) {
    case 0:  // cut or grown
      r.bytes.resize(std::size_t(in.wide(0, int(runner::kMaxMessage))));
      break;
    case 1:  // another type or magic
      r.bytes[std::size_t(in.next(0, 7))] = std::byte(in.byte());
      break;
    case 2:
      r.truncated = true;
      break;
    default:
      break;
  }
  return r;
}

void checkPlanes(const PageRecord& page) {
  for (const PlaneBuffer* b : {&page.backup, &page.mask, &page.weight})
    fuzzCheck(b->width() == page.width && b->height() == page.height);
  if (page.sequence)
    for (const SequenceFrame& f : page.sequence->frames)
      fuzzCheck(f.picture.width() == page.width && f.picture.height() == page.height);
}

void checkLayout(const runner::RecordLayout& l, const App& app) {
  fuzzCheck(l.pageOpen == app.pages.pageOpen());
  for (const runner::PlaneSlot& p : l.planes) {
    if (p.width <= 0) continue;
    fuzzCheck(p.offset + std::uint64_t(p.stride) * std::uint64_t(p.height) <= l.segmentSize);
  }
  const PageRecord* page = app.pages.current();
  if (!page) return;
  fuzzCheck(l.planes[runner::kImage].width == page->width);
  fuzzCheck(l.sequenceFrames == (page->sequence ? page->sequence->count() : 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzBytes in{data, size};
  App& app = fuzzApplication();
  // One page, as the run before may have added some.
  for (int slot = kPageSlots - 1; slot > 0; --slot) closePage(app, slot);
  app.pages.setCurrent(0);
  closeSequence(app);
  fuzzCheck(resizePlanes(app, in.next(2, 8), in.next(2, 8)));
  if (in.next(0, 1) == 1) {
    fuzzCheck(createSequence(app));
    for (int n = in.next(0, 3); n > 0; --n) sequenceCommand(app, kSeqAppendBlank);
  }

  PluginSession session(app);
  fuzzCheck(session.begin());
  for (int step = 0; step < kMaxSteps && in.at < in.size; ++step) {
    runner::Received r = message(in, *app.pages.current());
    std::optional<PluginSession::Answer> answer = session.handle(r);
    if (!answer) break;
    fuzzCheck(answer->reply.result == 0 || answer->reply.result == 1);
    fuzzCheck(!answer->reply.newSegment || answer->fd.valid());
    fuzzCheck(!answer->reply.hasFrame || answer->fd.valid());
    checkLayout(answer->reply.layout, app);
    checkPlanes(*app.pages.current());
  }
  if (in.next(0, 1) == 1)
    session.finish();
  else
    session.abandon();
  for (int slot = 0; slot < kPageSlots; ++slot)
    if (!app.pages.record(slot).free) checkPlanes(app.pages.record(slot));
  return 0;
}
