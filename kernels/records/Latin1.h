#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "kernels/records/LittleEndian.h"

namespace q24 {

// The files hold single-byte Latin-1 texts; the program holds UTF-8. A
// std::string is UTF-8 unless its name says latin1.

// Latin-1 bytes -> UTF-8. Every byte is a character, so this never fails.
std::string latin1ToUtf8(std::string_view latin1);
// UTF-8 -> Latin-1 bytes. Characters above U+00FF and every byte of a
// malformed sequence become '?'.
std::string utf8ToLatin1(std::string_view utf8);

// Writes `latin1` into a fixed-width field: cut to the field's width, the rest
// of the field filled with `pad`.
void writeFixedText(std::span<std::uint8_t> field, std::string_view latin1, std::uint8_t pad = 0);
// The same into the next `width` bytes of a writer.
void writeFixedText(ByteWriter& writer, std::string_view latin1, std::size_t width,
                    std::uint8_t pad = 0);

// The text of a field: its bytes up to the first zero byte, at most maxBytes.
std::string readFixedText(std::span<const std::uint8_t> field, std::size_t maxBytes);
// Consumes the next `width` bytes of a reader and returns their text. A short
// reader gives the text of what was there, and the reader fails.
std::string readFixedText(ByteReader& reader, std::size_t width);

}  // namespace q24
