#pragma once

#include <cstdint>

#include "kernels/imaging/Image.h"

// Copies and per-sample arithmetic. Every operation works on the areas of its
// images (regions of interest, or the whole images) with their channels of
// interest; when the areas differ in size the common part from their first
// rows and columns is used. Sources and destination may be the same image with
// the same area (in place); otherwise their areas must not overlap. Storage
// order does not matter here: each result depends on the samples at one
// position only.
namespace q24::imaging {

// Copies the source area into the destination area. With a channel of
// interest on one side only, a 3-channel image exchanges that channel with a
// 1-channel image. Both images must have the same depth (8-bit, float or
// 1-bit; 1-bit images have no channels of interest).
Status copy(const Image& src, const Image& dst);

// Every sample of the area (or of its channel of interest) becomes `value`,
// saturated to 0..255.
Status set(const Image& dst, int value);
// Every pixel of a 3-channel area becomes (blue, green, red); with a channel
// of interest only that channel changes, to its component. A 1-channel area
// takes `blue`.
Status setColor(const Image& dst, std::uint8_t blue, std::uint8_t green, std::uint8_t red);
// Every sample of a float image's area becomes `value`.
Status setFloat(const Image& dst, float value);

// dst = src XOR value.
Status xorS(const Image& src, const Image& dst, std::uint8_t value);
// dst = clamp(src + value, 0, 255); value may be negative.
Status addS(const Image& src, const Image& dst, int value);
// dst = clamp(a - b, 0, 255).
Status subtract(const Image& a, const Image& b, const Image& dst);
// dst = a * b / 255 rounded to nearest, halves up: (p + 128 + ((p + 128) >> 8)) >> 8
// with p = a * b, which is exact for every product of two bytes.
Status multiplyScale(const Image& a, const Image& b, const Image& dst);
// dst = src * value / 255 rounded the same way.
Status multiplySScale(const Image& src, const Image& dst, std::uint8_t value);

}  // namespace q24::imaging
