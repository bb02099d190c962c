#pragma once

// The device-independent bitmap inside BMP files and icons: its info header
// in any of its layouts, the colour table and the pixel bits.

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/pages/imagefiles/OwnCodecSupport.h"

namespace q24::imagefiles::own {

enum class DibLayout {
  Core,     // 12 bytes, 16-bit sizes, 3-byte palette entries
  Os2v2,    // 16..64 bytes, its own compression numbering
  Windows,  // 40, 52, 56, 108 or 124 bytes
};
enum class DibCompression { None, Rle8, Rle4, BitFields };

struct Dib {
  std::uint32_t headerSize = 0;
  DibLayout layout = DibLayout::Windows;
  std::int64_t width = 0;
  std::int64_t height = 0;  // rows of the picture, always positive
  bool topDown = false;
  int bitsPerPixel = 0;
  DibCompression compression = DibCompression::None;
  std::uint32_t masks[4] = {};  // red, green, blue, alpha for 16 and 32 bits
  Palette palette;
  std::size_t tablesEnd = 0;  // offset after header, masks and palette
};

// Reads the info header at the start of `dib`. An icon's header counts the
// AND mask in its height: `iconHeight` halves it. When the caller knows where
// the bits begin (`bitsOffset`, from the start of `dib`), a colour table cut
// short by it is read as far as it goes.
std::optional<Dib> readDibHeader(std::span<const std::uint8_t> dib, bool iconHeight,
                                 std::optional<std::size_t> bitsOffset, QString& error);

// Decodes the pixel bits into a new picture. With `alpha`, 32-bit pixels also
// give their alpha, one byte per pixel, rows top-down.
std::optional<PlaneBuffer> decodeDibBits(const Dib& dib, std::span<const std::uint8_t> bits,
                                         QString& error,
                                         std::vector<std::uint8_t>* alpha = nullptr);

// Bytes of one uncompressed row, padded to 4 bytes.
inline std::uint64_t dibStride(std::int64_t width, int bitsPerPixel) {
  return (std::uint64_t(width) * std::uint64_t(bitsPerPixel) + 31) / 32 * 4;
}

}  // namespace q24::imagefiles::own
