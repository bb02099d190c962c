#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace q24 {

class App;

// One macro step as it is stored: 173 little-endian 32-bit words. Word 0 is
// the category index; words 1..12 (bytes 4..51) the category's whole-number
// parameters (colours as window-system values, red in the low byte); double k (0..48) at byte 52 +
// 8k, unaligned; text A at bytes 444..503 and text B at 504..691, Latin-1, zero-terminated. Which
// parameter goes where is the category's declaration.
inline constexpr std::size_t kStepRecordBytes = 692;
inline constexpr std::size_t kStepWords = 173;
inline constexpr std::size_t kStepTextA = 444;
inline constexpr std::size_t kStepTextB = 504;
inline constexpr std::size_t kStepDoubles = 52;
static_assert(kStepWords * 4 == kStepRecordBytes);
static_assert(kStepDoubles + 49 * 8 == kStepTextA && kStepTextB + 188 == kStepRecordBytes);

using StepRecord = std::array<std::uint8_t, kStepRecordBytes>;

// The record of `category` with the parameter block at `block`. Words and
// doubles the category does not use keep what `base` held.
StepRecord encodeStep(int category, const void* block, const StepRecord& base = {});

// The category of a record, or nothing when word 0 names none (0..16).
std::optional<int> stepCategory(std::span<const std::uint8_t, kStepRecordBytes> record);

// What stopped a record from decoding: no category (word 0 outside 0..16),
// or a choice whose index lies outside its list (clamping it would replay a
// different action).
struct StepFault {
  enum Kind : std::uint8_t { None, NoCategory, OutOfList };
  Kind kind = None;
  const char* parameter = nullptr;
  std::int32_t value = 0;

  explicit operator bool() const { return kind != None; }
};

// The record's values into the block of its category: numbers and switches
// clamped into their declared ranges, colours from window-system values (red
// in the low byte; the top byte is ignored). On a fault the block is
// untouched.
StepFault decodeStep(std::span<const std::uint8_t, kStepRecordBytes> record, void* block);

// The same with the App's own block of the record's category.
StepFault decodeStepInto(App& app, std::span<const std::uint8_t, kStepRecordBytes> record);

// The status note for a dropped step.
QString stepFaultText(const StepFault& fault);

}  // namespace q24
