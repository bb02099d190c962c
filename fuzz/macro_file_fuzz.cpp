// Bytes as a ".QST" file and, zero-padded to a file's size, as one (short
// inputs, a few steps, keep the runs fast): the checks keep only steps that decode, the grid and
// the listing have a row per step, and writing the kept steps again from their blocks is stable (a
// second round gives the same bytes) and keeps them all.
#include <QByteArray>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/actions/Categories.h"
#include "core/macros/MacroFile.h"
#include "core/settings/UserFiles.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

struct Block {
  alignas(8) unsigned char bytes[512];
};

// Every kept step decoded into its block and encoded again over itself.
q24::MacroTableBytes rewritten(const q24::MacroTableBytes& table) {
  q24::MacroTableBytes out = table;
  const int steps = q24::macroStepCount(table);
  for (int s = 1; s <= steps; ++s) {
    const auto record = q24::macroStep(table, s);
    const std::optional<int> category = q24::stepCategory(record);
    check(category.has_value());
    Block block{};
    q24::resetParams(block.bytes, q24::categoryParams(*category));
    check(!q24::decodeStep(record, block.bytes));
    q24::StepRecord base;
    std::memcpy(base.data(), record.data(), base.size());
    const q24::StepRecord again = q24::encodeStep(*category, block.bytes, base);
    std::memcpy(out.data() + std::size_t(s) * q24::kStepRecordBytes, again.data(), again.size());
  }
  return out;
}

void checkTable(const q24::MacroFileCheck& c, int count) {
  check(c.valid == (count >= 0 && count <= q24::kMacroRecords));
  if (!c.valid) return;
  const int steps = q24::macroStepCount(c.table);
  check(steps + c.notes.size() == std::max(0, count - 1));
  const std::vector<q24::MacroGridRow> rows = q24::macroGridRows(c.table);
  check(int(rows.size()) == std::max(1, steps));
  for (const q24::MacroGridRow& row : rows) check(row.cells.size() == q24::kMacroGridColumns);
  check(q24::macroListing(c.table).size() == rows.size() + 1);

  const q24::MacroTableBytes once = rewritten(c.table);
  const q24::MacroFileCheck again = q24::checkMacroTable(once);
  check(again.valid && again.notes.isEmpty() && q24::macroStepCount(again.table) == steps);
  const q24::MacroTableBytes twice = rewritten(once);
  check(std::memcmp(twice.data(), once.data(), once.size()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
  constexpr std::size_t kHead = q24::kUserDescriptionSize;
  const q24::MacroFileRead read = q24::readMacroBytes(file, QStringLiteral("fuzz.QST"));
  check(read.error.isEmpty() == read.check.valid);
  check(read.description.size() <= qsizetype(kHead));

  // The bytes as the start of a file of the right size: the rest zeros.
  QByteArray whole = file.left(qsizetype(kHead + q24::kMacroTableBytes));
  whole.append(QByteArray(qsizetype(kHead + q24::kMacroTableBytes) - whole.size(), '\0'));
  std::int32_t count;
  std::memcpy(&count, whole.constData() + kHead, 4);
  // Zero records past the input are all alike: a count reaching past the
  // records the input touches is cut back to them, so runs stay short.
  const auto touched = std::int32_t((std::max(size, kHead) - kHead + q24::kStepRecordBytes - 1) /
                                    q24::kStepRecordBytes);
  if (count > touched && count <= q24::kMacroRecords) {
    count = std::max<std::int32_t>(touched, 1);
    std::memcpy(whole.data() + kHead, &count, 4);
  }
  const q24::MacroFileRead padded = q24::readMacroBytes(whole, QStringLiteral("fuzz.QST"));
  checkTable(padded.check, count);
  check(padded.error.isEmpty() == padded.check.valid);
  if (read.check.valid)
    check(std::memcmp(read.check.table.data(), padded.check.table.data(), q24::kMacroTableBytes) ==
          0);
  return 0;
}
