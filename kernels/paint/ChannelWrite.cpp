/*
 * Performs bit crossover between a colour and a target pixel. One random(8) draw per call picks a
 * split; each channel forms two children by exchanging the bits below and above it. A channel
 * moves only to a child that lies between it and the colour's value, or reaches it.
 */
#include "kernels/paint/ChannelWrite.h"

#include <algorithm>

namespace q24 {

void colourCrossover(const std::uint8_t* colour, std::uint8_t* target, RandomGenerator& rng) {
  const int split = rng.random(8);
  // split 0 gives low = 255 and high = 0; split 4 gives low = 0x0F and high = 0xF0.
  const int low = 255 >> split;
  const int high = 255 & ~low;
  for (int c = 0; c < 3; ++c) {
    const int t = target[c];
    const int k = colour[c];
    const int child1 = (t & low) | (k & high);
    const int child2 = (t & high) | (k & low);
    // For t > k the smaller child is taken only if it is below t; for t < k the larger only if it
    // is above t. Equal channels never change. With split 0 the children are t and k themselves,
    // so each differing channel becomes the colour's.
    if (t > k && std::min(child1, child2) < t)
      target[c] = std::uint8_t(std::min(child1, child2));
    else if (t < k && std::max(child1, child2) > t)
      target[c] = std::uint8_t(std::max(child1, child2));
  }
}

}  // namespace q24
