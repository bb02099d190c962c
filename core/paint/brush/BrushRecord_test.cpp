/*
 * Tests that the brush and kind records are stored at fixed little-endian offsets and that a store
 * after a load gives back every byte. A reset brush, with a few fields changed to non-zero values,
 * is checked word by word against its expected file bytes. The kind record is checked by the low
 * byte of each word. A patterned byte block is loaded and stored again, and the result is compared
 * with the block.
 */
#include "core/paint/brush/BrushRecord.h"

#include <gtest/gtest.h>

#include "core/paint/brush/BrushModel.h"

namespace q24 {
namespace {

// Builds a word from four bytes, lowest first, so the expected values match the file and not the
// host's byte order; at offset 0 the bytes 0, 0, 64, 0 give 4194304.
std::int32_t i32At(const std::array<std::uint8_t, kBrushRecordSize>& b, std::size_t offset) {
  return std::int32_t(std::uint32_t(b[offset]) | std::uint32_t(b[offset + 1]) << 8 |
                      std::uint32_t(b[offset + 2]) << 16 | std::uint32_t(b[offset + 3]) << 24);
}

TEST(BrushRecordBytes, TheResetBrushSerialisesToItsKnownBytes) {
  BrushPair pair;
  resetBrush(pair);
  // These three fields leave their reset values so that the real at 16, the byte flag at 117 and a
  // negative word at 168 can each be told apart from zero in the output.
  pair.record.falloffFraction = 0.5f;
  pair.record.median = 1;
  pair.record.shiftLeftRight = -2;
  std::array<std::uint8_t, kBrushRecordSize> bytes{};
  storeBrushRecord(pair.record, bytes);

  const struct {
    std::size_t offset;
    std::int32_t value;
  } words[] = {
      {0, 4194304}, {4, 50},   {8, 1},   {12, 1},   {24, 0},   {36, 32}, {60, 3},
      {64, 1},      {68, 1},   {84, 1},  {100, 2},  {104, 1},  {108, 3}, {120, 3},
      {128, 1},     {140, 10}, {144, 1}, {168, -2}, {172, -1}, {176, 0},
  };
  // A negative value such as -2 at 168 only matches when all four of its bytes hold the sign.
  for (const auto& w : words) EXPECT_EQ(i32At(bytes, w.offset), w.value) << "offset " << w.offset;
  // Reals as IEEE single precision: 0.5 at 16, 1.0 at 148.
  EXPECT_EQ(i32At(bytes, 16), 0x3F000000);
  EXPECT_EQ(i32At(bytes, 148), 0x3F800000);
  // The byte flags sit alone: median at 117, blur at 116 clear.
  EXPECT_EQ(bytes[116], 0);
  EXPECT_EQ(bytes[117], 1);
  // The reserved tail from 180 to 563 must be written as zeros; ASSERT stops at the first byte
  // that is not.
  for (std::size_t i = 180; i < kBrushRecordSize; ++i) ASSERT_EQ(bytes[i], 0) << i;
}

TEST(BrushRecordBytes, KindRecordOffsets) {
  BrushPair pair;
  resetBrush(pair);
  pair.kinds.k5.pointsNumber = 9;
  pair.kinds.k7.autoPoints = 0;
  std::array<std::uint8_t, kKindRecordSize> bytes{};
  storeKindRecord(pair.kinds, bytes);
  const struct {
    std::size_t offset;
    std::uint8_t low;
  } words[] = {{0, 100}, {8, 1},  {12, 1}, {16, 5}, {24, 1}, {28, 80}, {36, 5},
               {52, 9},  {64, 1}, {80, 1}, {84, 1}, {92, 5}, {100, 0}};
  // Only the low byte is compared, so each expected value is below 256; for example 52 is k5 (at
  // 48) plus 4 for its points number, set to 9 above.
  for (const auto& w : words) EXPECT_EQ(bytes[w.offset], w.low) << "offset " << w.offset;
}

// Every byte of both records, reserved ones included, survives a store and load.
TEST(BrushRecordBytes, EveryByteRoundTrips) {
  std::array<std::uint8_t, kBrushRecordSize> brushBytes{};
  std::array<std::uint8_t, kKindRecordSize> kindBytes{};
  // Multipliers 7 and 13 make neighbouring bytes differ, so a field stored at the wrong offset or
  // with the wrong width changes the output.
  for (std::size_t i = 0; i < brushBytes.size(); ++i) brushBytes[i] = std::uint8_t(i * 7 + 1);
  for (std::size_t i = 0; i < kindBytes.size(); ++i) kindBytes[i] = std::uint8_t(i * 13 + 5);
  // Keep the reals ordinary numbers, so that equality of the loaded values holds.
  for (std::size_t offset : {16u, 88u, 92u, 148u}) brushBytes[offset + 3] = 0x3F;

  std::array<std::uint8_t, kBrushRecordSize> brushAgain{};
  std::array<std::uint8_t, kKindRecordSize> kindAgain{};
  storeBrushRecord(loadBrushRecord(brushBytes), brushAgain);
  storeKindRecord(loadKindRecord(kindBytes), kindAgain);
  EXPECT_EQ(brushAgain, brushBytes);
  EXPECT_EQ(kindAgain, kindBytes);
  // Confirms that loading reads the word at offset 4 as penSize with the same byte order.
  EXPECT_EQ(loadBrushRecord(brushBytes).penSize, i32At(brushBytes, 4));
}

}  // namespace
}  // namespace q24
