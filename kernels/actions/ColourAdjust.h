#pragma once

#include <array>
#include <cstdint>

#include "kernels/actions/InPlaceRows.h"
#include "kernels/actions/PixelBlocks.h"
#include "kernels/paint/Limits.h"

namespace q24 {

// "Adjust colors": six slider-driven adjustments of each pixel from its own
// colour.
enum class AdjustKind : std::uint8_t { Brightness, ColorStretch, MinMedMax, Hsv, Lmh, Gamma };
inline constexpr int kAdjustKinds = 6;
const char* adjustKindName(int kind);

// The category's parameters. The amounts belong to the first, second and
// third slider (red, green, blue for the per-channel kinds).
struct AdjustOptions {
  int kind = 0;
  bool maxMode = false;  // "Max %": the step is a share of 255, not of the channel
  bool lock = false;
  std::array<int, 3> amounts{0, 0, 0};
};

// What one apply works with, prepared once.
struct AdjustWork {
  AdjustKind kind = AdjustKind::Brightness;
  bool maxMode = false;
  std::array<int, 3> amounts{};     // first, second, third
  std::array<std::int64_t, 3> k{};  // trunc(amount * 0.01 * 2^22)
  ChannelLimits limits;
  LimitBounds bounds{};
  // The per-channel kinds' new values (clamped), blue, green, red.
  std::array<std::array<std::uint8_t, 256>, 3> table{};
  // The whole steps (ref * K >> 22) of MinMedMax and LMH by the reference
  // channel's value: red with the first amount, green the second, blue the
  // third.
  std::array<std::array<std::int32_t, 256>, 3> steps{};
};

AdjustWork prepareAdjust(const AdjustOptions& options, const ChannelLimits& limits);

// One pixel's new colour (blue, green, red), clamped to the limits.
void adjustPixel(const AdjustWork& work, const std::uint8_t* before, std::uint8_t* after);

// The whole-image pass over one row, and the merge step over one row.
void adjustImageRow(const AdjustWork& work, const PlaneView& image, const PlaneView& backup,
                    int row, const InPlaceSettings& s, RandomGenerator& rng);
void adjustMergeRow(const AdjustWork& work, const InPlaceMergeRow& row, const MergeSettings& merge,
                    const RestrictionSettings& restriction, RandomGenerator& rng);

// The gamma of an amount: 0.2 at -100, 2.7 at 0, 5.2 at 100.
constexpr double gammaOf(int amount) {
  return (amount + 100) * 0.025 + 0.2;
}

}  // namespace q24
