// Brush files and the brush window's rules. An odd first byte: a brush file's
// block follows (brush record, kind record); then, or right away, a sequence
// of control changes. Whatever the bytes, the brush stays within the window's
// ranges and its derived fields agree with the rest.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "core/paint/brush/BrushModel.h"
#include "kernels/records/LittleEndian.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

void checkInvariants(const q24::BrushPair& pair) {
  const q24::BrushRecord& b = pair.record;
  check(b.kind >= 1 && b.kind <= 7);
  check(b.penSize >= 1 && b.penSize <= 200);
  check(b.capacity >= 0 && b.capacity <= q24::kFullScale);
  check(b.spraySpacing >= 1);
  check(b.blurSize >= 3 && b.blurSize <= 9 && b.medianSize >= 3 && b.medianSize <= 9);
  check(b.closeSize >= 1 && b.closeSize <= 9);
  check(b.sizeFadeTarget >= 1 && b.sizeFadeTarget <= b.penSize);
  check(b.capacityFadeTarget >= 0 && b.capacityFadeTarget <= b.capacity);
  check(b.scratchThickness >= 1 && b.scratchThickness <= q24::halfSizeCap(b.penSize));
  check(b.sizeVary >= 0 && b.sizeVary <= 1 && b.capacityVary >= 0 && b.capacityVary <= 1);
  check(b.bumpScale >= 0 && b.bumpScale <= 8);
  check(b.anyFilter == (b.blur || b.median || b.close ? 1 : 0));
  check(b.filterMargin == q24::filterMarginOf(b));
  check(!b.simpleBrush || q24::brushIsSimple(b));
  for (int c = 0; c < int(q24::BrushControl::Count); ++c) {
    const q24::ControlState s = q24::controlState(pair, q24::BrushControl(c));
    check(s.minimum <= s.value && s.value <= s.maximum);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  q24::BrushPair pair;
  q24::resetBrush(pair);
  std::size_t at = 1;
  if (data[0] & 1) {
    // A brush file's block, zero-padded when the input is shorter.
    std::array<std::uint8_t, q24::kBrushRecordSize + q24::kKindRecordSize> block{};
    const std::size_t taken = std::min(size - 1, block.size());
    std::memcpy(block.data(), data + 1, taken);
    at += taken;
    pair.record = q24::loadBrushRecord(std::span(block).first<q24::kBrushRecordSize>());
    pair.kinds = q24::loadKindRecord(std::span(block).last<q24::kKindRecordSize>());
    q24::clampBrushPair(pair);
  }
  checkInvariants(pair);
  // Control changes of 5 bytes each: control, value.
  for (; at + 5 <= size; at += 5) {
    const int control = data[at] % (int(q24::BrushControl::Count) + 1);
    const std::int32_t value = q24::loadLittleEndian<std::int32_t>(data + at + 1);
    if (control == int(q24::BrushControl::Count))
      q24::shiftBump(pair.record, value % 9);
    else
      q24::setBrushControl(pair, q24::BrushControl(control), value);
    checkInvariants(pair);
  }
  return 0;
}
