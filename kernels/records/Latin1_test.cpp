/*
 * Checks that every Latin-1 byte survives a round trip through UTF-8, that unrepresentable or
 * malformed UTF-8 turns into question marks (one per character or one per byte), and that
 * fixed-width fields are cut, padded, and read up to a zero byte.
 */
#include "kernels/records/Latin1.h"

#include <array>
#include <vector>

#include <gtest/gtest.h>

namespace q24 {
namespace {

TEST(Latin1, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  // The zero byte comes last and must still be carried, since std::string holds embedded zeros.
  all.push_back('\0');
  const std::string utf8 = latin1ToUtf8(all);
  // The 127 ASCII bytes stay single, the 128 upper bytes take two each, and the zero byte takes
  // one.
  EXPECT_EQ(utf8.size(), 127u + 2 * 128u + 1u);
  EXPECT_EQ(utf8ToLatin1(utf8), all);
  EXPECT_EQ(latin1ToUtf8("caf\xE9"), "caf\xC3\xA9");
}

TEST(Latin1, UnrepresentableAndMalformedBecomeQuestionMarks) {
  struct Case {
    std::string utf8;
    std::string latin1;
  };
  const Case cases[] = {
      {"\xE2\x82\xAC 5", "? 5"},     // euro sign: above U+00FF
      {"\xF0\x9F\x8E\xA8!", "?!"},   // a four-byte character is one '?'
      {"\xC3\xBF", "\xFF"},          // U+00FF is the last that fits
      {"\xC4\x80", "?"},             // U+0100 is the first that does not
      {"a\x80z", "a?z"},             // lone continuation byte
      {"a\xC3", "a?"},               // cut-off sequence
      {"\xC3z", "?z"},               // lead without its continuation
      {"\xC0\xAF", "??"},            // overlong '/'
      {"\xED\xA0\x80", "???"},       // UTF-16 surrogate
      {"\xF4\x90\x80\x80", "????"},  // beyond U+10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(utf8ToLatin1(c.utf8), c.latin1) << c.utf8;
}

TEST(Latin1, FixedFieldsAreCutAndPadded) {
  std::array<std::uint8_t, 5> field{};
  writeFixedText(field, "abcdefg", 0);
  EXPECT_EQ(field, (std::array<std::uint8_t, 5>{'a', 'b', 'c', 'd', 'e'}));
  writeFixedText(field, "xy", ' ');
  EXPECT_EQ(field, (std::array<std::uint8_t, 5>{'x', 'y', ' ', ' ', ' '}));

  std::vector<std::uint8_t> out;
  ByteWriter writer(out);
  writeFixedText(writer, "Soft", 6);
  writeFixedText(writer, "toolong", 3);
  // The writer pads "Soft" with two zeros to width 6, then cuts "toolong" to 3.
  EXPECT_EQ(out, (std::vector<std::uint8_t>{'S', 'o', 'f', 't', 0, 0, 't', 'o', 'o'}));
}

TEST(Latin1, ReadingStopsAtZeroOrTheLimit) {
  const std::vector<std::uint8_t> bytes{'a', 'b', 0, 'c', 'd', 'e', 'f'};
  EXPECT_EQ(readFixedText(bytes, 7), "ab");
  EXPECT_EQ(readFixedText(std::span(bytes).subspan(3), 3), "cde");
  EXPECT_EQ(readFixedText(std::span(bytes).subspan(3), 30), "cdef");

  ByteReader reader(bytes);
  EXPECT_EQ(readFixedText(reader, 3), "ab");
  // The zero byte inside the field is consumed as well, leaving the reader at 'c'.
  EXPECT_EQ(reader.position(), 3u) << "the whole field is consumed";
  EXPECT_EQ(readFixedText(reader, 10), "cdef");
  // Only 4 bytes were left for a 10-byte field, so the reader is expected to fail.
  EXPECT_FALSE(reader.ok());
}

}  // namespace
}  // namespace q24
