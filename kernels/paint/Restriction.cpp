#include "kernels/paint/Restriction.h"

#include <algorithm>
#include <cstdlib>

namespace q24 {
namespace {

constexpr int kNone = -1;

// The channels holding the largest and the smallest value: the first one
// strictly beyond those before it, blue first. The middle channel is the
// remaining one, or none when all three are equal.
struct ChannelOrder {
  int maxChannel = 0;
  int minChannel = 0;
  int middle() const { return maxChannel == minChannel ? kNone : 3 - maxChannel - minChannel; }
};

ChannelOrder orderOf(const std::uint8_t* p) {
  ChannelOrder o;
  for (int c = 1; c < 3; ++c) {
    if (p[c] > p[o.maxChannel]) o.maxChannel = c;
    if (p[c] < p[o.minChannel]) o.minChannel = c;
  }
  return o;
}

bool near(const std::uint8_t* p, const Bgr& colour, int e) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(int(p[c]) - int(colour[std::size_t(c)])) > e) return false;
  return true;
}

// `channel` holds the max (0), the middle (1) or the min (2), and differs from
// both other channels by more than epsilon.
bool channelRule(const std::uint8_t* p, int channel, int rank, int e) {
  const ChannelOrder o = orderOf(p);
  const int holder = rank == 0 ? o.maxChannel : rank == 1 ? o.middle() : o.minChannel;
  if (holder != channel) return false;
  for (int c = 0; c < 3; ++c)
    if (c != channel && std::abs(int(p[c]) - int(p[channel])) <= e) return false;
  return true;
}

}  // namespace

bool passesRestriction(const RestrictionSettings& s, const std::uint8_t* p, RandomGenerator& rng) {
  const int e = s.epsilon;
  switch (s.mode) {
    case 0:
      return true;
    case 1:
      return std::max({p[0], p[1], p[2]}) > e;
    case 2:
      return std::min({p[0], p[1], p[2]}) < e;
    case 3:
      return near(p, s.foreground, e);
    case 4:
      return std::abs(p[0] - p[1]) <= e && std::abs(p[0] - p[2]) <= e && std::abs(p[1] - p[2]) <= e;
    case 5:
    case 6:
    case 7:
      return channelRule(p, 2, s.mode - 5, e);
    case 8:
    case 9:
    case 10:
      return channelRule(p, 1, s.mode - 8, e);
    case 11:
    case 12:
    case 13:
      return channelRule(p, 0, s.mode - 11, e);
    case 14:
      return (rng.next() & 1) != 0;
    case 15:
      return near(p, s.background, e);
    case 16:
      for (int c = 0; c < 3; ++c)
        if (p[c] < s.rangeLow[std::size_t(c)] || p[c] > s.rangeHigh[std::size_t(c)]) return false;
      return true;
    default:
      return true;
  }
}

}  // namespace q24
