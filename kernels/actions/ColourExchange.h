#pragma once

#include <array>
#include <cstdint>

#include "kernels/actions/InPlaceRows.h"
#include "kernels/actions/PixelBlocks.h"
#include "kernels/paint/Bgr.h"
#include "kernels/paint/Limits.h"

namespace q24 {

// "Color manipulation": seventeen channel exchanges, extremes, foreground and
// background swaps, casting and thresholding.
inline constexpr int kColourOperations = 17;
const char* colourOperationName(int operation);

enum ColourOperation : int {
  kExchangeBytes = 13,
  kExchangeColours = 14,
  kCastColours = 15,
  kThreshold = 16,
};

// The category's parameters; colours as 0xRRGGBB.
struct ColorsOptions {
  int operation = 0;
  int tolerance = 0;
  std::uint32_t lowerThreshold = 0x808080;
  std::uint32_t upperThreshold = 0xC0C0C0;
  std::uint32_t castingColor = 0xFF0000;  // also the lower value of "Threshold"
  std::uint32_t upperValue = 0xFFFF00;
};

struct ColorsWork {
  int operation = 0;
  int tolerance = 0;
  Bgr foreground{255, 255, 255};
  Bgr background{0, 0, 0};
  ChannelLimits limits;
  LimitBounds bounds{};
  // The per-channel operations' new values (clamped), blue, green, red.
  std::array<std::array<std::uint8_t, 256>, 3> table{};
};

Bgr bgrOfRgb(std::uint32_t rgb);

ColorsWork prepareColors(const ColorsOptions& options, Bgr foreground, Bgr background,
                         const ChannelLimits& limits);

void colorsPixel(const ColorsWork& work, const std::uint8_t* before, std::uint8_t* after);

void colorsImageRow(const ColorsWork& work, const PlaneView& image, const PlaneView& backup,
                    int row, const InPlaceSettings& s, RandomGenerator& rng);
// The merge step does not test the restriction.
void colorsMergeRow(const ColorsWork& work, const InPlaceMergeRow& row, const MergeSettings& merge,
                    RandomGenerator& rng);

}  // namespace q24
