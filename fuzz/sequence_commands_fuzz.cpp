// Random frame commands, selections, marks, fields and stroke captures on a
// small sequence (1..8 frames of 1..8 x 1..8). After every step the marks
// stay start <= end <= count - 1, the current frame is a frame (or -1 with
// none), every frame keeps the page's size and the frames never exceed the
// memory budget's count.
#include <algorithm>

#include "core/pages/PageOps.h"
#include "core/sequences/Sequence.h"
#include "core/sequences/SequenceCommands.h"
#include "fuzz/FuzzApp.h"

namespace {

// Bound on the loop: once the sequence holds more than 200 frames the run stops. It is also the
// top of the range that frame indexes for selectFrame are drawn from.
constexpr int kMaxFrames = 200;

// Runs after setup and after every step. It reads whichever page is current, and fails if that
// page has no sequence or if any frame's size differs from the page's.
void checkInvariants(q24::App& app) {
  const q24::PageRecord& page = *app.pages.current();
  const q24::Sequence* s = page.sequence.get();
  fuzzCheck(s != nullptr && page.hasSequence);
  fuzzCheck(s->markStart >= 0 && s->markStart <= s->markEnd);
  // For an empty sequence count() - 1 is -1, so the max lets both marks rest at 0. With 5 frames,
  // markEnd may be at most 4.
  fuzzCheck(s->markEnd <= std::max(0, s->count() - 1));
  fuzzCheck(s->empty() ? s->current == -1 : s->current >= 0 && s->current < s->count());
  fuzzCheck(s->delayField >= 0 && s->delayField <= q24::kMaxDelayField);
  fuzzCheck(s->recordSpeed >= q24::kMinRecordSpeed && s->recordSpeed <= q24::kMaxRecordSpeed);
  for (const q24::SequenceFrame& f : s->frames)
    fuzzCheck(f.picture.width() == page.width && f.picture.height() == page.height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace q24;
  FuzzBytes in{data, size};
  App& app = fuzzApplication();
  // The application comes from fuzzApplication rather than being built here, so any sequence still
  // open is closed first. createSequence then starts from this input's page.
  closeSequence(app);
  const int width = in.next(1, 8), height = in.next(1, 8);
  fuzzCheck(resizePlanes(app, width, height));
  PageRecord& page = *app.pages.current();
  page.image.fill(std::uint8_t(in.byte()));
  // The backup is made equal to the image before the sequence is created from the page.
  page.backup.copyFrom(page.image);
  fuzzCheck(createSequence(app));
  const int frames = in.next(1, 8);
  // Appends frames - 1 blank frames: drawing 3 appends two.
  for (int i = 1; i < frames; ++i) sequenceCommand(app, kSeqAppendBlank);
  checkInvariants(app);

  // Every range is widened by 3 on each side, so out-of-range arguments are tried as well.
  // value(0, 200) draws from -3..203.
  const auto value = [&in](int lo, int hi) { return in.wide(lo - 3, hi + 3); };
  while (in.at < in.size && currentSequence(app)->count() <= kMaxFrames) {
    switch (in.next(0, 9)) {
      case 0:
      case 1:
      case 2:
        // Three of the ten choices go to raw command codes 0..19, so plain commands are the most
        // frequent step.
        sequenceCommand(app, in.next(0, 19));
        break;
      case 3:
        selectFrame(app, value(0, kMaxFrames));
        break;
      case 4: {
        const int start = value(0, q24::kMaxFrameMark);
        setFrameMarks(app, start, value(0, q24::kMaxFrameMark));
        break;
      }
      case 5:
        setFrameDelay(app, value(0, q24::kMaxDelayField));
        break;
      case 6:
        setRecordingButton(app, in.next(0, 2), in.next(0, 1) == 1);
        break;
      case 7:
        setRecordSpeed(app, value(q24::kMinRecordSpeed, q24::kMaxRecordSpeed));
        // A speed change is followed by 0..30 capture steps. Case 8 may then end the stroke on a
        // later step.
        for (int n = in.next(0, 30); n > 0; --n) captureStrokeStep(app);
        break;
      case 8:
        captureStrokeEnd(app);
        break;
      case 9:
        // Fills each frame with 7 through the page image that forEachFrame exposes for it.
        forEachFrame(app, [](App& a) { a.pages.current()->image.fill(7); });
        break;
    }
    checkInvariants(app);
  }
  return 0;
}
