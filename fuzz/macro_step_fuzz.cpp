// Random 692-byte macro steps into the block of their category. A record
// that names no category, or a choice outside its list, leaves the block
// untouched; any other decodes into values inside the declared ranges, and
// encoding them again and decoding gives the same block.
#include <cstdlib>
#include <cstring>

#include "core/actions/Categories.h"
#include "core/macros/StepRecord.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

// Room for any category's block.
struct Block {
  alignas(8) unsigned char bytes[512];
};

bool sameValues(const Block& a, const Block& b, std::span<const q24::ParamDecl> table) {
  for (const q24::ParamDecl& d : table)
    for (int e = 0; e < d.count; ++e)
      if (q24::readParam(a.bytes, d, e) != q24::readParam(b.bytes, d, e)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < q24::kStepRecordBytes) return 0;
  q24::StepRecord record;
  std::memcpy(record.data(), data, record.size());
  const std::optional<int> category = q24::stepCategory(record);
  const std::span<const q24::ParamDecl> table =
      category ? q24::categoryParams(*category) : std::span<const q24::ParamDecl>{};
  Block block{};
  q24::resetParams(block.bytes, table);
  const Block before = block;
  const q24::StepFault fault = q24::decodeStep(record, block.bytes);
  check(!category == (fault.kind == q24::StepFault::NoCategory));
  if (fault) {
    check(std::memcmp(&block, &before, sizeof block) == 0);
    return 0;
  }
  for (const q24::ParamDecl& d : table)
    for (int e = 0; e < d.count; ++e) {
      const double v = q24::readParam(block.bytes, d, e);
      check(v >= d.min && v <= d.max);
    }
  const q24::StepRecord again = q24::encodeStep(*category, block.bytes, record);
  Block twice = before;
  check(!q24::decodeStep(again, twice.bytes));
  check(sameValues(block, twice, table));
  return 0;
}
