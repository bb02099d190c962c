#pragma once

#include <cstdint>

// The smoothing step of the Shen-Castan detector; not for callers.
namespace q24::analysis::detail {

// Marks with 1 the pixels where the luminance smoothed by the infinite
// symmetric exponential filter b^|d| (rows, then columns; causal plus
// anticausal) lies above the luminance itself: the positive side of the
// band-limited Laplacian. Near the image's edges the filter is normalised
// over the pixels it covers, so a flat image stays flat. `luminance` and
// `positive` hold width x height bytes without padding; 0 <= b <= 1.
void isefPositiveSide(const std::uint8_t* luminance, int width, int height, float b,
                      std::uint8_t* positive);

}  // namespace q24::analysis::detail
