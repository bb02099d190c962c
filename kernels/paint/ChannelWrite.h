#pragma once

#include <array>
#include <cstdint>

#include "kernels/numerics/Random.h"
#include "kernels/paint/Limits.h"

namespace q24 {

// What every pass does to the channel values it writes: which channels it may
// change, the random variation and bit mutation it adds, and the limits.
struct ChannelWriteSettings {
  std::array<bool, 3> channels{true, true, true};  // blue, green, red
  int variation = 0;                               // amplitude a, 0..100
  int mutationBits = 0;                            // n, 0..8
  ChannelLimits limits;

  bool anyChannel() const { return channels[0] || channels[1] || channels[2]; }
  bool allChannels() const { return channels[0] && channels[1] && channels[2]; }
};

// -a + 1 .. a; 0 without drawing when a is 0.
inline int variationSample(int amplitude, RandomGenerator& rng) {
  return amplitude == 0 ? 0 : amplitude - rng.random(2 * amplitude);
}

// Flips bit random(n + 1) of v; bit 8 lies outside the byte, so with n = 8 one
// draw in nine leaves v as it was. n = 0 draws nothing.
inline std::uint8_t mutate(int v, int bits, RandomGenerator& rng) {
  if (bits == 0) return std::uint8_t(v);
  return std::uint8_t((v ^ (1 << rng.random(bits + 1))) & 255);
}

// A computed channel value on its way into a pixel: mutation, then variation
// and limits. The clamp runs only when it can change something.
inline std::uint8_t writeChannel(int v, int sample, int channel, const ChannelWriteSettings& s,
                                 RandomGenerator& rng) {
  if (s.mutationBits > 0) v = mutate(v, s.mutationBits, rng);
  if (sample != 0 || s.limits.active())
    v = clampToLimits(v + sample, s.limits.lo[std::size_t(channel)],
                      s.limits.hi[std::size_t(channel)]);
  return std::uint8_t(v);
}

// Crosses the bits of the colour into the target: one split point per call,
// and a channel only moves towards the colour.
void colourCrossover(const std::uint8_t* colour, std::uint8_t* target, RandomGenerator& rng);

}  // namespace q24
