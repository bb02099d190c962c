#pragma once

// Icons and cursors share one layout: a directory of pictures, each a
// device-independent bitmap with an AND mask or a PNG file.

#include <cstdint>
#include <span>

#include "core/pages/imagefiles/Codec.h"

namespace q24::imagefiles::own {

enum class IconKind : std::uint16_t { Icon = 1, Cursor = 2 };

bool sniffIconFile(std::span<const std::uint8_t> data, IconKind kind);

// The largest picture of the directory, the deepest of equal sizes; when it
// cannot be read, the next in that order. Transparent pixels are composed
// over white.
DecodeResult decodeIconFile(std::span<const std::uint8_t> data, IconKind kind);

}  // namespace q24::imagefiles::own
