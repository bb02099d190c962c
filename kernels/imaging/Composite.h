#pragma once

#include <cstdint>

#include "kernels/imaging/Image.h"

// Alpha compositing of two 8-bit images into a third (which may be the second
// source, in place). Colours are not premultiplied. With alphas a = alphaA/255
// and b = alphaB/255 each channel of the result is
//
//   Over  A*a + B*b*(1-a)          In    A*a*b
//   Out   A*a*(1-b)                Atop  A*a*b + B*b*(1-a)
//   Xor   A*a*(1-b) + B*b*(1-a)    Plus  A*a + B*b, saturated at 255
//
// computed exactly in integers and rounded to nearest, halves up:
// Plus as (alphaA*A + alphaB*B + 127.5) / 255 (done as divide-by-255 of the
// sum capped at 255*255), the others as (N + 32512) / 65025 with N the same
// sum in units of 1/65025 (for Over: N = 255*alphaA*A + (255-alphaA)*alphaB*B).
// Areas, channels of interest and sizes behave as in Arithmetic.h; alpha
// images have one channel (or a channel of interest) and their own areas.
namespace q24::imaging {

enum class CompositeType : int { Over = 0, In = 1, Out = 2, Atop = 3, Xor = 4, Plus = 5 };

// Per-pixel alphas from alpha images. When only one source has an alpha
// image, the other source's alpha is 255 minus it, so Plus with alphaA alone
// gives (A*m + B*(255-m)) / 255. With neither: Status::BadArgument.
Status alphaComposite(const Image& a, const Image& b, const Image& dst, CompositeType type,
                      const Image* alphaA, const Image* alphaB = nullptr);

// The same with one constant alpha per source.
Status alphaCompositeC(const Image& a, const Image& b, const Image& dst, CompositeType type,
                       std::uint8_t alphaA, std::uint8_t alphaB);

}  // namespace q24::imaging
