#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "kernels/actions/InPlaceRows.h"
#include "kernels/paint/Bgr.h"
#include "kernels/paint/Limits.h"
#include "kernels/planes/Plane.h"

namespace q24 {

// "Simple 3x3 filters". Positions 0..8 of a pixel's neighbourhood, with rows
// counted upward in storage order: 0 = (x-1, r+1), 1 = (x, r+1), 2 = (x+1,
// r+1), 3 = (x-1, r), 4 the centre, 5 = (x+1, r), 6 = (x-1, r-1), 7 = (x, r-1),
// 8 = (x+1, r-1). Missing neighbours repeat the border, or with "Wrap" come
// from the opposite side.
enum class FilterKind : std::uint8_t {
  Linear,
  ClosestColour,
  Difference,
  MinMax,
  ArithBool,
  Dislocate
};
inline constexpr int kFilterKinds = 6;
const char* filterKindName(int kind);  // "Linear", "Cl. color", ...

struct Filter3x3Options {
  std::array<int, 9> k{1, 1, 1, 1, 9, 1, 1, 1, 1};
  int bias = 0;
  int div = 17;
  int kind = 0;
  bool wrap = false;
  int preset = 0;
  bool userActive = false;  // the user list is the lower list
  int userIndex = 0;
};

struct Filter3x3Preset {
  const char* name;
  std::array<int, 9> k;
  int bias;
  int div;
  FilterKind kind;
};
std::span<const Filter3x3Preset> filter3x3Presets();

// Loads a preset's coefficients, Bias, Div and kind (Wrap stays).
void loadFilter3x3Preset(Filter3x3Options& options, int preset);

struct Filter3x3Work {
  std::array<std::int64_t, 9> k{};
  std::int64_t bias = 0;
  std::int64_t div = 1;  // a Div of 0 counts as 1
  FilterKind kind = FilterKind::Linear;
  bool wrap = false;
  Bgr foreground{255, 255, 255};  // the start of "ArithBool"
  Bgr scaling{255, 255, 255};     // the divisor of its operation 10
  ChannelLimits limits;
  std::array<float, 3> weights{};  // Dislocate's blue, green, red weights
};

Filter3x3Work prepareFilter3x3(const Filter3x3Options& options, Bgr foreground, Bgr scaling,
                               const ChannelLimits& limits);

// Every kind but Dislocate: the new colour of a pixel from its nine
// neighbours (pointers to their blue bytes), clamped to the limits.
void filter3x3Pixel(const Filter3x3Work& work, const std::uint8_t* const n[9], std::uint8_t* out);

// Dislocate: the displacement (dx, dy) of the source of a pixel, in columns
// and stored rows.
struct Displacement {
  float dx = 0;
  float dy = 0;
};
Displacement dislocation(const Filter3x3Work& work, const std::uint8_t* const n[9]);

// The nine neighbours of (x, r) in `plane`.
void neighbours(const PlaneView& plane, int x, int r, bool wrap, const std::uint8_t* n[9]);

void filter3x3ImageRow(const Filter3x3Work& work, const PlaneView& image, const PlaneView& backup,
                       int row, const InPlaceSettings& s, RandomGenerator& rng);
void filter3x3MergeRow(const Filter3x3Work& work, const InPlaceMergeRow& row,
                       const MergeSettings& merge, const RestrictionSettings& restriction,
                       RandomGenerator& rng);

}  // namespace q24
