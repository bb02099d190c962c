#pragma once

#include <cstdint>

namespace q24 {

// The program's colour record: three 32-bit words.
//   windows : 0x00BBGGRR (red in the low byte), as settings store colours;
//   pixel   : red and blue exchanged, 0x00RRGGBB, i.e. the bytes blue, green,
//             red of a plane pixel in memory. Setting a colour keeps its top byte;
//   spare   : left unchanged by setting the colour.
struct ColorRecord {
  std::uint32_t windows = 0;
  std::uint32_t pixel = 0;
  std::uint32_t spare = 0;

  static ColorRecord fromWindows(std::uint32_t bgr) {
    ColorRecord c;
    c.set(bgr);
    return c;
  }
  static ColorRecord fromRgb(int r, int g, int b) {
    return fromWindows(std::uint32_t(r & 255) | std::uint32_t(g & 255) << 8 |
                       std::uint32_t(b & 255) << 16);
  }
  // Writes the first two words together from a 0x00BBGGRR value.
  void set(std::uint32_t bgr) {
    windows = bgr;
    pixel = (pixel & 0xFF000000u) | windowsToPixel(bgr);
  }

  std::uint8_t red() const { return std::uint8_t(windows); }
  std::uint8_t green() const { return std::uint8_t(windows >> 8); }
  std::uint8_t blue() const { return std::uint8_t(windows >> 16); }

  // 0x00BBGGRR -> 0x00RRGGBB (and back: the swap is its own inverse).
  static constexpr std::uint32_t windowsToPixel(std::uint32_t v) {
    return ((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu);
  }
  static constexpr std::uint32_t pixelToWindows(std::uint32_t v) {
    return windowsToPixel(v & 0xFFFFFFu);
  }
  friend bool operator==(const ColorRecord&, const ColorRecord&) = default;
};

static_assert(sizeof(ColorRecord) == 12);

}  // namespace q24
