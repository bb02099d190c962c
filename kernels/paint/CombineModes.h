#pragma once

#include <cstdint>

#include "kernels/numerics/Random.h"
#include "kernels/paint/Bgr.h"
#include "kernels/paint/ChannelWrite.h"

namespace q24 {

// How a colour meets a pixel, channel by channel. The Draw panel offers
// Normal..Intensity; the pixel-shifting category adds the two bump modes.
enum class CombineMode : int {
  Normal,
  Xor,
  And,
  Or,
  Add,
  Sub,
  CAdd,
  CSub,
  Higher,
  Lower,
  Mean,
  MinMax,
  Random,
  Equalize,
  Burn,
  SAdd,
  SSub,
  Multiply,
  Modulo,
  CrossProduct,
  Intensity,
  Bump,
  BumpColor,
};

inline constexpr int kCombineModes = 23;
inline constexpr int kDrawCombineModes = 21;

// The list text of a mode ("Normal", "XOR", ..., "Bump color").
const char* combineModeName(CombineMode mode);

struct CombineSettings {
  bool complement = false;     // edit style "Complement"
  int bitShift = 0;            // any value; the count is taken modulo 32
  Bgr divisor{255, 255, 255};  // the scaling colour of "Multiply" (0 counts as 1)
  Bgr background{0, 0, 0};     // the base of "Bump"
  float bumpScale = 0;         // "Bump" and "Bump color"
  ChannelWriteSettings write;  // channels of interest, variation, mutation, limits
};

// The pixel channel as the combine modes other than Normal see it: complemented
// when asked, then shifted left (kept to 8 bits) or right by the count modulo 32.
constexpr int preparePixelChannel(int v, bool complement, int bitShift) {
  if (complement) v = 255 - v;
  if (bitShift > 0) return (v << (bitShift % 32)) & 255;
  if (bitShift < 0) return v >> int((-std::int64_t(bitShift)) % 32);
  return v;
}
static_assert(preparePixelChannel(200, false, 8) == 0 &&
              preparePixelChannel(200, false, 32) == 200 &&
              preparePixelChannel(200, true, -33) == 27);

// Combines `colour` with the pixel (both blue, green, red). With `write` the
// result goes through the channel write into the pixel's channels of interest
// and into the colour's other channels; without it the whole result goes into
// the colour and the pixel stays. One variation sample per call.
void combine(CombineMode mode, std::uint8_t* pixel, std::uint8_t* colour, bool write,
             const CombineSettings& s, RandomGenerator& rng);

}  // namespace q24
