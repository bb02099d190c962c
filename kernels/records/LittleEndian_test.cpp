/*
 * Tests the little-endian helpers. They check the byte layout of each scalar type through a
 * writer-then-reader round trip, the bounds checks of offset access, and how readers and writers
 * fail on short input or output and then stay failed.
 */
#include "kernels/records/LittleEndian.h"

#include <array>
#include <vector>

#include <gtest/gtest.h>

namespace q24 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writing into an empty vector makes the output exactly sizeof(T) bytes. Reading it back must
// consume them all. The unary + prints 8-bit values as numbers.
template <LittleEndianScalar T>
void expectEncoding(T value, const Bytes& expected) {
  Bytes out;
  ByteWriter writer(out);
  writer.write(value);
  EXPECT_EQ(out, expected) << +value;
  ByteReader reader(out);
  EXPECT_EQ(reader.read<T>(), value);
  EXPECT_TRUE(reader.ok());
  EXPECT_EQ(reader.remaining(), 0u);
}

TEST(LittleEndian, EncodesEveryScalarLowByteFirst) {
  expectEncoding<std::int8_t>(-2, {0xFE});
  expectEncoding<std::uint8_t>(0xA5, {0xA5});
  expectEncoding<std::int16_t>(-2, {0xFE, 0xFF});
  expectEncoding<std::uint16_t>(0x1234, {0x34, 0x12});
  // -4194304 is -0x400000, whose two's complement is 0xFFC00000, stored low byte first.
  expectEncoding<std::int32_t>(-4194304, {0x00, 0x00, 0xC0, 0xFF});
  expectEncoding<std::uint32_t>(0x89ABCDEFu, {0xEF, 0xCD, 0xAB, 0x89});
  expectEncoding<std::int64_t>(-2, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  expectEncoding<std::uint64_t>(0x0102030405060708u, {8, 7, 6, 5, 4, 3, 2, 1});
  // The IEEE single 1.0 has the bits 0x3F800000, and the double -2.5 has 0xC004000000000000.
  expectEncoding<float>(1.0f, {0x00, 0x00, 0x80, 0x3F});
  expectEncoding<double>(-2.5, {0, 0, 0, 0, 0, 0, 0x04, 0xC0});
}

TEST(LittleEndian, OffsetAccessIsBoundsChecked) {
  std::array<std::uint8_t, 6> bytes{};
  EXPECT_TRUE(writeLittleEndian<std::int32_t>(bytes, 2, 0x11223344));
  // Offset 3 leaves only 3 bytes for 4, so nothing is written. The expected array below confirms
  // that.
  EXPECT_FALSE(writeLittleEndian<std::int32_t>(bytes, 3, 1));
  // An offset equal to the size passes the first test but leaves no room for even one byte.
  EXPECT_FALSE(writeLittleEndian<std::uint8_t>(bytes, 6, 1));
  EXPECT_EQ(bytes, (std::array<std::uint8_t, 6>{0, 0, 0x44, 0x33, 0x22, 0x11}));
  EXPECT_EQ(readLittleEndian<std::uint16_t>(bytes, 4), 0x1122);
  EXPECT_FALSE(readLittleEndian<std::uint16_t>(bytes, 5).has_value());
  // An offset beyond the size is rejected by the first comparison, before any subtraction.
  EXPECT_FALSE(readLittleEndian<std::uint8_t>(bytes, 7).has_value());
  EXPECT_FALSE(readLittleEndian<std::uint64_t>(bytes, 0).has_value());
}

TEST(ByteReader, ShortReadFailsForGood) {
  const Bytes bytes{1, 0, 2, 0, 0};
  ByteReader reader(bytes);
  EXPECT_EQ(reader.u16(), 1);
  // A 4-byte read with 3 bytes left yields 0, and the reader jumps to the end.
  EXPECT_EQ(reader.i32(), 0) << "only three bytes remain";
  EXPECT_FALSE(reader.ok());
  EXPECT_EQ(reader.position(), bytes.size());
  EXPECT_EQ(reader.u8(), 0);
  EXPECT_FALSE(reader.ok());

  ByteReader seeking(bytes);
  seeking.seek(2);
  EXPECT_EQ(seeking.u8(), 2);
  // Offset 6 is one past the 5-byte input.
  seeking.seek(6);
  EXPECT_FALSE(seeking.ok());
}

TEST(ByteReader, PartialBlockKeepsWhatWasThere) {
  const Bytes bytes{7, 8, 9};
  ByteReader reader(bytes);
  std::array<std::uint8_t, 5> record{0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
  // The 3 available bytes land in front, and the last two 0xEE bytes are left untouched.
  EXPECT_FALSE(reader.readBytes(record));
  EXPECT_EQ(record, (std::array<std::uint8_t, 5>{7, 8, 9, 0xEE, 0xEE}));

  ByteReader taking(bytes);
  EXPECT_EQ(taking.take(2).size(), 2u);
  // Only 1 byte remains, so the second take(2) gets an empty span and fails the reader.
  EXPECT_TRUE(taking.take(2).empty());
  EXPECT_FALSE(taking.ok());
}

TEST(ByteWriter, FixedSpanRefusesAnItemThatDoesNotFit) {
  std::array<std::uint8_t, 6> record{};
  ByteWriter writer{std::span<std::uint8_t>(record)};
  writer.u16(0xBBAA);
  writer.i32(-1);
  EXPECT_TRUE(writer.ok());
  // The u16 and i32 already fill all 6 bytes.
  writer.u8(5);
  EXPECT_FALSE(writer.ok());
  EXPECT_EQ(record, (std::array<std::uint8_t, 6>{0xAA, 0xBB, 0xFF, 0xFF, 0xFF, 0xFF}));

  std::array<std::uint8_t, 4> small{};
  ByteWriter partial{std::span<std::uint8_t>(small)};
  partial.u16(0x0102);
  partial.i32(7);  // would straddle the end: nothing of it is written
  partial.seek(0);
  partial.u8(9);  // a failed writer stays failed
  EXPECT_EQ(small, (std::array<std::uint8_t, 4>{2, 1, 0, 0}));
}

TEST(ByteWriter, VectorGrowsFromItsEndAndZeroFillsGaps) {
  Bytes out{0xAA};
  ByteWriter writer(out);
  writer.u8(1);
  // Writing started at the vector's old end, position 1. Seeking to 4 leaves bytes 2 and 3 to be
  // zero-filled by the next write, and seek(0) later overwrites the original 0xAA.
  writer.seek(4);
  writer.u16(0x0302);
  writer.fill(2, 0x20);
  writer.seek(0);
  writer.u8(0xBB);
  EXPECT_TRUE(writer.ok());
  EXPECT_EQ(out, (Bytes{0xBB, 1, 0, 0, 2, 3, 0x20, 0x20}));
}

}  // namespace
}  // namespace q24
