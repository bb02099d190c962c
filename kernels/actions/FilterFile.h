#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace q24 {

// The block of a user filter file (".F33" 3x3 filters, ".F77" 7x7
// convolutions), after its 30-byte description: 240 little-endian bytes.
inline constexpr std::size_t kFilterFileBlockSize = 240;
using FilterFileBytes = std::array<std::uint8_t, kFilterFileBlockSize>;

struct FilterFileBlock {
  std::array<std::int32_t, 49> k{};  // row by row; a 3x3 filter uses the first nine
  std::int32_t div = 1;
  std::int32_t bias = 0;
  std::int32_t kind = 1;  // 1..6 for a 3x3 filter (Linear .. Dislocate)
  std::int32_t size = 9;
  std::int32_t xCentre = 0;  // 7x7
  std::int32_t yCentre = 0;
  bool wrap = false;
};

FilterFileBytes encodeFilterFile(const FilterFileBlock& block);
FilterFileBlock decodeFilterFile(std::span<const std::uint8_t, kFilterFileBlockSize> bytes);

}  // namespace q24
