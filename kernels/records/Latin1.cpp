/*
 * Converts text between the files' single-byte Latin-1 and UTF-8, and reads and writes it in
 * fixed-width byte fields. Decoding checks each multibyte sequence's continuation bytes, length
 * and range. A bad sequence becomes one '?' per byte, because decoding steps one byte and tries
 * again.
 */
#include "kernels/records/Latin1.h"

#include <algorithm>
#include <cstring>

namespace q24 {

std::string latin1ToUtf8(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (const char ch : latin1) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x80) {
      out.push_back(ch);
    } else {
      // Bytes 0x80..0xFF need two UTF-8 bytes: the top two bits go in the lead and the low six in
      // the continuation. Example: 0xE9 gives 0xC3 0xA9.
      out.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
  }
  return out;
}

namespace {

// Length of the sequence a lead byte opens, and the smallest code point it may
// carry (longer forms of smaller ones are malformed). 0 for a byte that cannot
// open a sequence.
struct LeadByte {
  int length;
  char32_t minimum;
};

LeadByte describeLead(unsigned char b) {
  if (b < 0x80) return {1, 0};
  // 0xC0 and 0xC1 also match here; the minimum later rejects their overlong results.
  if ((b & 0xE0) == 0xC0) return {2, 0x80};
  if ((b & 0xF0) == 0xE0) return {3, 0x800};
  if ((b & 0xF8) == 0xF0) return {4, 0x10000};
  return {0, 0};
}

}  // namespace

std::string utf8ToLatin1(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const LeadByte form = describeLead(lead);
    if (form.length == 1) {
      out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    bool wellFormed = form.length > 0 && i + std::size_t(form.length) <= utf8.size();
    // 0x7F >> length keeps the lead's payload bits: 5 for two bytes, 4 for three, 3 for four.
    char32_t code = wellFormed ? char32_t(lead & (0x7F >> form.length)) : 0;
    for (int k = 1; wellFormed && k < form.length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + std::size_t(k)]);
      if ((next & 0xC0) != 0x80) wellFormed = false;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, values past U+10FFFF and UTF-16 surrogates count as malformed even when
    // their continuation bytes are right.
    if (wellFormed && (code < form.minimum || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)))
      wellFormed = false;
    if (!wellFormed) {
      out.push_back('?');  // one per byte, then resynchronise on the next
      ++i;
      continue;
    }
    // A well-formed character above U+00FF becomes a single '?', however many bytes it used.
    out.push_back(code <= 0xFF ? static_cast<char>(code) : '?');
    i += std::size_t(form.length);
  }
  return out;
}

void writeFixedText(std::span<std::uint8_t> field, std::string_view latin1, std::uint8_t pad) {
  const std::size_t n = std::min(field.size(), latin1.size());
  if (n > 0) std::memcpy(field.data(), latin1.data(), n);
  std::fill(field.begin() + std::ptrdiff_t(n), field.end(), pad);
}

void writeFixedText(ByteWriter& writer, std::string_view latin1, std::size_t width,
                    std::uint8_t pad) {
  const std::size_t n = std::min(width, latin1.size());
  // Only the first n bytes are written and the rest is padding, so exactly width bytes are
  // appended.
  writer.writeBytes({reinterpret_cast<const std::uint8_t*>(latin1.data()), n});
  writer.fill(width - n, pad);
}

std::string readFixedText(std::span<const std::uint8_t> field, std::size_t maxBytes) {
  const auto limited = field.first(std::min(field.size(), maxBytes));
  // A field with no zero byte gives all of its limited bytes.
  const auto end = std::find(limited.begin(), limited.end(), std::uint8_t(0));
  return std::string(limited.begin(), end);
}

std::string readFixedText(ByteReader& reader, std::size_t width) {
  const std::size_t available = std::min(width, reader.remaining());
  const auto field = reader.take(available);
  if (available < width) reader.skip(width - available);  // records the failure
  return readFixedText(field, width);
}

}  // namespace q24
