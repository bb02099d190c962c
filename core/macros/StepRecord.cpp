/*
 * Converts between a category's parameter block and its step record. encodeStep walks the
 * category's parameter declarations and stores each value in the word, double or text slot its
 * macro slot names. decodeStep checks the category and every choice word before writing anything,
 * so a refused record leaves the block untouched. decodeStepInto picks the app's live block for
 * the record's category, and stepFaultText turns a refusal into status text. Word 0 holds the
 * category; slots outside words 1..12, or running past 49 doubles, are skipped both ways.
 */
#include "core/macros/StepRecord.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "core/actions/Categories.h"
#include "kernels/numerics/Rounding.h"
#include "kernels/records/Latin1.h"
#include "kernels/records/LittleEndian.h"

namespace q24 {
namespace {

std::size_t wordOffset(int word) {
  return std::size_t(word) * 4;
}

std::size_t doubleOffset(int k) {
  return kStepDoubles + std::size_t(k) * 8;
}

// Word 0 is the category, so parameter words are 1..12, at bytes 4..51.
bool validWord(int w) {
  return w >= 1 && w <= 12;
}

// A run of count doubles starting at k must end by double 49.
bool validDouble(int k, int count) {
  return k >= 0 && k + count <= 49;
}

// 0xRRGGBB and the window-system order 0x00BBGGRR, both ways.
std::uint32_t swapRedBlue(std::uint32_t v) {
  // Swaps the low and high bytes and keeps the middle one: 0x112233 becomes 0x332211 and back
  // again.
  return (v & 0xFF00u) | (v & 0xFFu) << 16 | (v >> 16 & 0xFFu);
}

std::int32_t wordOf(std::span<const std::uint8_t, kStepRecordBytes> record, int word) {
  return loadLittleEndian<std::int32_t>(record.data() + wordOffset(word));
}

// Text A runs from kStepTextA up to text B, and text B runs to the record's end.
std::span<std::uint8_t> textField(StepRecord& r, MacroSlot::Text t) {
  return t == MacroSlot::TextA ? std::span(r).subspan(kStepTextA, kStepTextB - kStepTextA)
                               : std::span(r).subspan(kStepTextB);
}

}  // namespace

StepRecord encodeStep(int category, const void* block, const StepRecord& base) {
  // Starts from base, so bytes that no declaration writes keep base's values.
  StepRecord r = base;
  storeLittleEndian<std::int32_t>(r.data(), category);
  for (const ParamDecl& d : categoryParams(category)) {
    const MacroSlot& m = d.macro;
    if (m.kind == MacroSlot::Word && validWord(m.index)) {
      // Whole numbers and switches as 32-bit words; a double is rounded to
      // the nearest whole number, ties to even, as the blocks use it.
      const double v = readParam(block, d);
      // Colours are swapped into window-system order. Other values are rounded and clamped, so 3e9
      // is stored as INT32_MAX rather than wrapping.
      storeLittleEndian<std::int32_t>(
          r.data() + wordOffset(m.index),
          d.type == ParamType::Colour
              ? std::int32_t(swapRedBlue(std::uint32_t(v)))
              : std::int32_t(std::clamp<double>(nearest(v), INT32_MIN, INT32_MAX)));
    } else if (m.kind == MacroSlot::Double && validDouble(m.index, d.count)) {
      for (int e = 0; e < d.count; ++e)
        storeLittleEndian<double>(r.data() + doubleOffset(m.index + e), readParam(block, d, e));
    }
    if (m.text != MacroSlot::NoText && d.type == ParamType::Choice) {
      // A choice index past its list writes an empty text. The index word is still stored above.
      const auto i = std::size_t(readParam(block, d));
      const char* item = i < d.items.size() ? d.items[i] : "";
      writeFixedText(textField(r, m.text), item);
    }
  }
  return r;
}

std::optional<int> stepCategory(std::span<const std::uint8_t, kStepRecordBytes> record) {
  const std::int32_t c = loadLittleEndian<std::int32_t>(record.data());
  if (c < 0 || c >= kActionCategoryCount) return std::nullopt;
  return int(c);
}

StepFault decodeStep(std::span<const std::uint8_t, kStepRecordBytes> record, void* block) {
  const std::optional<int> category = stepCategory(record);
  // The value carried with the refusal is the raw word 0.
  if (!category) return {StepFault::NoCategory, nullptr, wordOf(record, 0)};
  const std::span<const ParamDecl> table = categoryParams(*category);
  // First pass: only choice words are checked, against min..max, before any parameter is written.
  for (const ParamDecl& d : table) {
    if (d.type != ParamType::Choice || d.macro.kind != MacroSlot::Word || !validWord(d.macro.index))
      continue;
    const std::int32_t w = wordOf(record, d.macro.index);
    if (w < d.min || w > d.max) return {StepFault::OutOfList, d.name, w};
  }
  for (const ParamDecl& d : table) {
    const MacroSlot& m = d.macro;
    if (m.kind == MacroSlot::Word && validWord(m.index)) {
      const std::int32_t w = wordOf(record, m.index);
      writeParam(block, d,
                 d.type == ParamType::Colour ? double(swapRedBlue(std::uint32_t(w) & 0xFFFFFFu))
                                             : double(w));
    } else if (m.kind == MacroSlot::Double && validDouble(m.index, d.count)) {
      for (int e = 0; e < d.count; ++e) {
        double v = loadLittleEndian<double>(record.data() + doubleOffset(m.index + e));
        // Whole-number parameters stored as doubles come back truncated.
        if (d.type != ParamType::Double) v = std::isfinite(v) ? std::trunc(v) : d.defaultOf(e);
        writeParam(block, d, v, e);
      }
    }
  }
  return {};
}

StepFault decodeStepInto(App& app, std::span<const std::uint8_t, kStepRecordBytes> record) {
  const std::optional<int> category = stepCategory(record);
  if (!category) return decodeStep(record, nullptr);
  const ActionCategoryDecl& c = actionCategory(*category);
  // A category with no block is not built yet. Its record is accepted and nothing is written.
  return c.block ? decodeStep(record, c.block(app)) : StepFault{};
}

QString stepFaultText(const StepFault& fault) {
  switch (fault.kind) {
    case StepFault::None:
      return {};
    // These texts carry no step number.
    case StepFault::NoCategory:
      return QStringLiteral("Macro step skipped: action %1 does not exist").arg(fault.value);
    case StepFault::OutOfList:
      return QStringLiteral("Macro step skipped: %1=%2 is not in its list")
          .arg(QLatin1String(fault.parameter))
          .arg(fault.value);
  }
  return {};
}

}  // namespace q24
