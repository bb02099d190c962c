#pragma once

#include <cstdint>

#include "kernels/imaging/ColorTwist.h"

// The colour twist that turns an image grey from per-channel percentages.
namespace q24::wholeimage {

// The weight of one channel at scale 31: round(w * 2^31 * 0.999999999) with
// w = percent * 0.99999999 * 0.01, to nearest. The two factors just below 1
// keep 100 % (2147483624) inside the 32-bit range; percentages beyond
// -100..100 saturate to it.
std::int32_t greyCoefficient(int percent);

// Rows 0..2 (stored blue, green, red) are all (wB, wG, wR, 0), row 3 is
// (0, 0, 0, 1), scale 31: imaging::applyColorTwist then writes
// wR*R + wG*G + wB*B, rounded to nearest and saturated at 255, into every
// channel.
imaging::ColorTwist greyTwist(int redPercent, int greenPercent, int bluePercent);

}  // namespace q24::wholeimage
