#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "kernels/imaging/Image.h"

// Single pixels by stored column and row (row 0 is the bottom image row on
// the program's planes), ignoring any region of interest. 8-bit images give
// and take their channels' bytes in stored order (a 1-channel image uses the
// first); 1-bit images give 0 or 1 and set their bit from whether the first
// value is non-zero.
namespace q24::imaging {

using Pixel = std::array<std::uint8_t, 3>;

// nullopt outside the image or for a float image.
std::optional<Pixel> getPixel(const Image& image, int x, int y);
// Status::BadArgument outside the image.
Status putPixel(const Image& image, int x, int y, const Pixel& pixel);

}  // namespace q24::imaging
