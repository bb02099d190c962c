// Random 692-byte macro steps. A category word outside 0..16 is refused with
// the block untouched; any other record decodes into values inside the
// declared ranges, and encoding them again and decoding gives the same block.
#include <cstdlib>
#include <cstring>

#include "core/macros/StepRecord.h"
#include "core/paint/PaintState.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < q24::kStepRecordBytes) return 0;
  q24::StepRecord record;
  std::memcpy(record.data(), data, record.size());
  q24::DrawOptions block{};
  const q24::DrawOptions before = block;
  const std::optional<int> category = q24::stepCategory(record);
  const bool decoded = q24::decodeStep(record, &block);
  check(decoded == category.has_value());
  if (!decoded) {
    check(block.combineMode == before.combineMode && block.colourSource == before.colourSource &&
          block.complement == before.complement && block.bitShift == before.bitShift &&
          block.wrapFreeHand == before.wrapFreeHand);
    return 0;
  }
  // Only Draw and Ornaments keep the Draw block; the others leave it alone.
  if (*category != 0 && *category != 13) return 0;
  check(block.combineMode >= 0 && block.combineMode <= 20);
  check(block.colourSource >= 0 && block.colourSource <= 9);
  const q24::StepRecord again = q24::encodeStep(*category, &block, record);
  q24::DrawOptions twice{};
  check(q24::decodeStep(again, &twice));
  check(twice.combineMode == block.combineMode && twice.colourSource == block.colourSource &&
        twice.complement == block.complement && twice.bitShift == block.bitShift);
  return 0;
}
