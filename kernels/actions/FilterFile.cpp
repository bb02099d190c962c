/*
 * Converts a user filter's parameter block to and from the fixed 240-byte little-endian layout
 * that follows the file's description. The encoder writes each field at its offset into a zeroed
 * array and the decoder reads the same offsets back, so both depend on the single offset table
 * below.
 */
#include "kernels/actions/FilterFile.h"

#include "kernels/records/LittleEndian.h"

namespace q24 {
namespace {

// Offsets within the block (the file's offsets less the description's 30).
constexpr std::size_t kCoefficients = 0;
constexpr std::size_t kDiv = 208;
constexpr std::size_t kBias = 212;
constexpr std::size_t kKind = 216;
constexpr std::size_t kSize = 224;
constexpr std::size_t kXCentre = 228;
constexpr std::size_t kYCentre = 232;
constexpr std::size_t kWrap = 236;
// The 49 coefficients fill 196 bytes and 12 unused bytes follow before the divisor; the wrap field
// is four bytes wide and ends the block.
static_assert(kCoefficients + 49 * 4 + 12 == kDiv && kWrap + 4 == kFilterFileBlockSize);

}  // namespace

FilterFileBytes encodeFilterFile(const FilterFileBlock& b) {
  // Zeroed first, so the unused bytes, the four after kind and the three after the wrap byte are
  // written as zeros.
  FilterFileBytes bytes{};
  for (std::size_t i = 0; i < b.k.size(); ++i)
    storeLittleEndian<std::int32_t>(bytes.data() + kCoefficients + 4 * i, b.k[i]);
  storeLittleEndian<std::int32_t>(bytes.data() + kDiv, b.div);
  storeLittleEndian<std::int32_t>(bytes.data() + kBias, b.bias);
  storeLittleEndian<std::int32_t>(bytes.data() + kKind, b.kind);
  storeLittleEndian<std::int32_t>(bytes.data() + kSize, b.size);
  storeLittleEndian<std::int32_t>(bytes.data() + kXCentre, b.xCentre);
  storeLittleEndian<std::int32_t>(bytes.data() + kYCentre, b.yCentre);
  bytes[kWrap] = b.wrap ? 1 : 0;
  return bytes;
}

FilterFileBlock decodeFilterFile(std::span<const std::uint8_t, kFilterFileBlockSize> bytes) {
  FilterFileBlock b;
  for (std::size_t i = 0; i < b.k.size(); ++i)
    b.k[i] = loadLittleEndian<std::int32_t>(bytes.data() + kCoefficients + 4 * i);
  b.div = loadLittleEndian<std::int32_t>(bytes.data() + kDiv);
  b.bias = loadLittleEndian<std::int32_t>(bytes.data() + kBias);
  b.kind = loadLittleEndian<std::int32_t>(bytes.data() + kKind);
  b.size = loadLittleEndian<std::int32_t>(bytes.data() + kSize);
  b.xCentre = loadLittleEndian<std::int32_t>(bytes.data() + kXCentre);
  b.yCentre = loadLittleEndian<std::int32_t>(bytes.data() + kYCentre);
  // Any nonzero byte means wrap; the rest of the wrap field is ignored.
  b.wrap = (bytes[kWrap] & 0xFF) != 0;
  return b;
}

}  // namespace q24
