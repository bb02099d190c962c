#include <vector>

#include "kernels/analysis/EdgeDetectors.h"
#include "kernels/analysis/EdgeSupport.h"

namespace q24::analysis {

namespace detail {

namespace {

// The neighbour - centre difference of largest magnitude for the sample at
// byte offset c of the middle row; l and r are the offsets of the same
// channel one pixel to the left and right (c itself at the image's edges).
inline int largestDifference(const std::uint8_t* above, const std::uint8_t* middle,
                             const std::uint8_t* below, int l, int c, int r) {
  const int centre = middle[c];
  const int neighbours[8] = {above[l],  above[c], above[r], middle[l],
                             middle[r], below[l], below[c], below[r]};
  int best = neighbours[0] - centre;
  for (int n = 1; n < 8; ++n) {
    const int d = neighbours[n] - centre;
    if ((d < 0 ? -d : d) > (best < 0 ? -best : best)) best = d;
  }
  return best;
}

void differenceRow(const std::uint8_t* above, const std::uint8_t* middle, const std::uint8_t* below,
                   int width, std::int16_t* out) {
  for (int c = 0; c < 3; ++c) {
    const int last = 3 * (width - 1) + c;
    out[c] = std::int16_t(largestDifference(above, middle, below, c, c, width > 1 ? c + 3 : c));
    if (width > 1)
      out[last] = std::int16_t(largestDifference(above, middle, below, last - 3, last, last));
  }
  for (int t = 3; t < 3 * (width - 1); ++t)
    out[t] = std::int16_t(largestDifference(above, middle, below, t - 3, t, t + 3));
}

}  // namespace

void contourDifferenceRows(const PlaneView& source, const PlaneView& destination,
                           const ChannelLimits& limits, int threshold) {
  const int width = source.width;
  const int samples = 3 * width;
  // clampToLimits gives 0 on a channel whose bottom is not below its top,
  // which is the clamp into 0..0.
  std::vector<std::int16_t> lo(static_cast<std::size_t>(samples));
  std::vector<std::int16_t> hi(static_cast<std::size_t>(samples));
  for (int t = 0; t < samples; ++t) {
    const int c = t % 3;
    const bool degenerate = limits.lo[c] >= limits.hi[c];
    lo[t] = degenerate ? 0 : limits.lo[c];
    hi[t] = degenerate ? 0 : limits.hi[c];
  }
  forBands(source.height, 32, [&](int y0, int y1) {
    std::vector<std::int16_t> best(static_cast<std::size_t>(samples));
    for (int y = y0; y < y1; ++y) {
      const std::uint8_t* above = source.storedRow(std::min(y + 1, source.height - 1));
      const std::uint8_t* below = source.storedRow(std::max(y - 1, 0));
      differenceRow(above, source.storedRow(y), below, width, best.data());
      std::uint8_t* out = destination.storedRow(y);
      for (int t = 0; t < samples; ++t)
        out[t] = std::uint8_t(std::min(std::max(best[t], lo[t]), hi[t]));
      if (threshold >= 0) thresholdRow(out, width, threshold);
    }
  });
}

}  // namespace detail

void contourDifference(const PlaneView& source, const PlaneView& destination,
                       const ChannelLimits& limits) {
  if (!source.valid() || !destination.valid() || source.channels != 3 ||
      destination.channels != 3 || source.width != destination.width ||
      source.height != destination.height)
    return;
  detail::contourDifferenceRows(source, destination, limits, -1);
}

}  // namespace q24::analysis
