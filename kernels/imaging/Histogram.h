#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "kernels/imaging/Image.h"

// Histograms and look-up tables over 8-bit images, one per channel worked on
// (in stored order: blue, green, red; one with a channel of interest).
// Regions, channels of interest and in-place use as in Arithmetic.h; storage
// order does not matter.
namespace q24::imaging {

using Histogram = std::array<std::uint32_t, 256>;
// Output values by input level; applied values are saturated to 0..255.
using LevelTable = std::array<std::int32_t, 256>;

// Counts of every level in the area, into histograms[0 .. channels-1].
Status computeHistograms(const Image& src, std::span<Histogram> histograms);

// Equalisation through the given histogram of each channel:
// out = (2 * 255 * C(v) + N) div (2 * N) (nearest, halves up), C(v) the count
// of levels up to and including v and N the histogram's total; an empty
// histogram leaves its channel unchanged.
Status histogramEqualize(const Image& src, const Image& dst, std::span<const Histogram> histograms);

// out = table_c[in] for each channel c.
Status contrastStretch(const Image& src, const Image& dst, std::span<const LevelTable> tables);

// A table from keys and per-key values and factors: for
// keys[i] <= v < keys[i + 1], table[v] = values[i] + factors[i] * (v - keys[i]);
// levels below the first key or from the last key on keep their own value.
// With a key for every level and factor 1 this is just the values.
LevelTable levelTableFromKeys(std::span<const int> keys, std::span<const int> values,
                              std::span<const int> factors);

}  // namespace q24::imaging
