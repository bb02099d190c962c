/*
 * Computes the seventeen "Color manipulation" operations on packed blue-green-red pixels.
 * prepareColors clamps the operation and tolerance and fills clamped per-channel tables for byte
 * exchange, casting and threshold. withOp maps the operation number to an operator: a compile-time
 * ChannelOp for exchanges, extremes, circular exchange and the colour swap; MinMaxOp, a SIMD run
 * followed by scalar blocks; and TableOp for the rest. The chosen operator then drives the
 * single-pixel, image-row or merge-row path.
 */
#include "kernels/actions/ColourExchange.h"

#include <algorithm>
#include <cstdlib>

#include "kernels/actions/ColourSimd.h"

namespace q24 {
namespace {

constexpr const char* kOperationNames[kColourOperations] = {
    "Exchange Red & Green channel",
    "Exchange Green & Blue channel",
    "Exchange Blue & Red channel",
    "Max (Red, Green)",
    "Max (Green, Blue)",
    "Max (Blue, Red)",
    "Max (Red, Green. Blue)",
    "Min (Red, Green)",
    "Min (Green, Blue)",
    "Min (Blue, Red)",
    "Min (Red, Green, Blue)",
    "MinMax",
    "Circular Exchange",
    "Exchange F.color & B.color bytes",
    "Exchange F.color & B.color colors",
    "Cast Colors",
    "Threshold",
};

constexpr int B = 0, G = 1, R = 2;

inline std::uint8_t limited(int v, const ChannelLimits& l, int c) {
  return std::uint8_t(clampToLimits(v, l.lo[std::size_t(c)], l.hi[std::size_t(c)]));
}

// The channel exchanges, extremes and the colour swap, one pixel at a time.
template <int Op>
struct ChannelOp {
  const ColorsWork& w;
  void operator()(const std::uint8_t* in, std::uint8_t* out, int n) const {
    for (int i = 0; i < n; ++i, in += 3, out += 3) {
      // Working in int keeps max, min and swaps free of casts; the loop at the end clamps back to
      // the bounds.
      int v[3] = {in[B], in[G], in[R]};
      const auto both = [&](int x, int y, int value) { v[x] = v[y] = value; };
      if constexpr (Op == 0) std::swap(v[R], v[G]);
      if constexpr (Op == 1) std::swap(v[G], v[B]);
      if constexpr (Op == 2) std::swap(v[B], v[R]);
      if constexpr (Op == 3) both(R, G, std::max(v[R], v[G]));
      if constexpr (Op == 4) both(G, B, std::max(v[G], v[B]));
      if constexpr (Op == 5) both(B, R, std::max(v[B], v[R]));
      if constexpr (Op == 6) v[B] = v[G] = v[R] = std::max({v[B], v[G], v[R]});
      if constexpr (Op == 7) both(R, G, std::min(v[R], v[G]));
      if constexpr (Op == 8) both(G, B, std::min(v[G], v[B]));
      if constexpr (Op == 9) both(B, R, std::min(v[B], v[R]));
      if constexpr (Op == 10) v[B] = v[G] = v[R] = std::min({v[B], v[G], v[R]});
      // Red moves to blue, blue to green and green to red, so R,G,B 10,20,30 becomes 20,30,10.
      if constexpr (Op == 12) {
        v[B] = in[R];
        v[G] = in[B];
        v[R] = in[G];
      }
      if constexpr (Op == kExchangeColours) {
        // A colour matches only when each channel is within the tolerance; with tolerance 0 only
        // an exact colour matches.
        const auto near = [&](const Bgr& c) {
          return std::abs(in[B] - c[B]) <= w.tolerance && std::abs(in[G] - c[G]) <= w.tolerance &&
                 std::abs(in[R] - c[R]) <= w.tolerance;
        };
        // The foreground is tested first, so a pixel near both colours becomes the background.
        // When the two colours are equal, the pixel gets the same colour back.
        const Bgr* to = near(w.foreground)   ? &w.background
                        : near(w.background) ? &w.foreground
                                             : nullptr;
        if (to) v[B] = (*to)[B], v[G] = (*to)[G], v[R] = (*to)[R];
      }
      // Every result, changed or not, is clamped to the limit bounds.
      for (int c = 0; c < 3; ++c)
        out[c] = std::uint8_t(std::min(std::max(v[c], w.bounds.lo[c]), w.bounds.hi[c]));
    }
  }
};

// "MinMax": the maximum and minimum channel (found as MinMedMax finds them)
// swap their values; three equal channels stay.
struct MinMaxOp {
  const ColorsWork& w;
  void operator()(const std::uint8_t* in, std::uint8_t* out, int n) const {
    const int done = colour_simd::kernels().minMax(w.bounds, in, out, n);
    byBlocks(in + 3 * done, out + 3 * done, n - done, w.bounds, [](ChannelBlock& block, int count) {
      std::int32_t* Bs = block.c[0];
      std::int32_t* Gs = block.c[1];
      std::int32_t* Rs = block.c[2];
      for (int i = 0; i < count; ++i) {
        const int b = Bs[i], g = Gs[i], r = Rs[i];
        const int hi = std::max(b, std::max(g, r)), lo = std::min(b, std::min(g, r));
        // This uses the same tie rule as MinMedMax. For R,G,B 100,100,50, green counts as maximum
        // and blue as minimum, so green gets 50, blue 100, and red keeps 100.
        const bool maxB = b >= g && b >= r, maxG = !maxB && g >= r;
        const bool minB = b <= g && b <= r, minG = !minB && g <= r;
        Bs[i] = maxB ? lo : minB ? hi : b;
        Gs[i] = maxG ? lo : minG ? hi : g;
        Rs[i] = !maxB && !maxG ? lo : !minB && !minG ? hi : r;
      }
    });
  }
};

struct TableOp {
  const ColorsWork& w;
  void operator()(const std::uint8_t* in, std::uint8_t* out, int n) const {
    const std::uint8_t* blue = w.table[0].data();
    const std::uint8_t* green = w.table[1].data();
    const std::uint8_t* red = w.table[2].data();
    for (int i = 0; i < 3 * n; i += 3) {
      out[i] = blue[in[i]];
      out[i + 1] = green[in[i + 1]];
      out[i + 2] = red[in[i + 2]];
    }
  }
};

// For these operations a channel's result depends on that channel's value alone, so 256 entries
// per channel cover them.
bool perChannel(int operation) {
  return operation == kExchangeBytes || operation == kCastColours || operation == kThreshold;
}

int channelValue(int operation, int v, int c, const ColorsOptions& o, const ColorsWork& w) {
  // at picks channel c of an 0xRRGGBB option colour.
  const auto at = [c](std::uint32_t rgb) { return int(bgrOfRgb(rgb)[std::size_t(c)]); };
  const std::size_t i = std::size_t(c);
  switch (operation) {
    // Each channel is tested on its own. With tolerance 10, a white foreground and a black
    // background, R,G,B 250,128,5 becomes 0,128,255.
    case kExchangeBytes:
      if (std::abs(v - w.foreground[i]) <= w.tolerance) return w.background[i];
      if (std::abs(v - w.background[i]) <= w.tolerance) return w.foreground[i];
      return v;
    case kCastColours:
      // A value inside its channel's [lower, upper] takes the casting colour's channel. With the
      // defaults, red 150 becomes 255, green 150 becomes 0, and blue 100 stays.
      return at(o.lowerThreshold) <= v && v <= at(o.upperThreshold) ? at(o.castingColor) : v;
    case kThreshold: {
      int t = v <= at(o.lowerThreshold) ? at(o.castingColor) : v;
      // The upper test runs on t, so a casting value above the upper threshold is replaced as
      // well. With casting 0xF0F0F0 and defaults otherwise, 128 becomes 240 and then 255.
      if (t > at(o.upperThreshold)) t = at(o.upperValue);
      return t;
    }
    default:
      return v;
  }
}

template <class Body>
void withOp(const ColorsWork& w, Body&& body) {
  // MinMax and the colour swap need whole pixels; operations 13, 15 and 16 go to the table.
  switch (w.operation) {
    case 0:
      return body(ChannelOp<0>{w});
    case 1:
      return body(ChannelOp<1>{w});
    case 2:
      return body(ChannelOp<2>{w});
    case 3:
      return body(ChannelOp<3>{w});
    case 4:
      return body(ChannelOp<4>{w});
    case 5:
      return body(ChannelOp<5>{w});
    case 6:
      return body(ChannelOp<6>{w});
    case 7:
      return body(ChannelOp<7>{w});
    case 8:
      return body(ChannelOp<8>{w});
    case 9:
      return body(ChannelOp<9>{w});
    case 10:
      return body(ChannelOp<10>{w});
    case 11:
      return body(MinMaxOp{w});
    case 12:
      return body(ChannelOp<12>{w});
    case kExchangeColours:
      return body(ChannelOp<kExchangeColours>{w});
    default:
      return body(TableOp{w});
  }
}

}  // namespace

const char* colourOperationName(int operation) {
  return operation >= 0 && operation < kColourOperations ? kOperationNames[operation] : "";
}

Bgr bgrOfRgb(std::uint32_t rgb) {
  // The lowest byte is blue, so 0xRRGGBB yields blue, green, red.
  return {std::uint8_t(rgb), std::uint8_t(rgb >> 8), std::uint8_t(rgb >> 16)};
}

ColorsWork prepareColors(const ColorsOptions& o, Bgr foreground, Bgr background,
                         const ChannelLimits& limits) {
  ColorsWork w;
  w.operation = std::clamp(o.operation, 0, kColourOperations - 1);
  w.tolerance = std::clamp(o.tolerance, 0, 255);
  // The colours and the tolerance must be set before the table loop, since channelValue reads them
  // from w.
  w.foreground = foreground;
  w.background = background;
  w.limits = limits;
  w.bounds = boundsOf(limits);
  for (int c = 0; c < 3; ++c)
    for (int v = 0; v < 256; ++v)
      w.table[std::size_t(c)][std::size_t(v)] =
          limited(perChannel(w.operation) ? channelValue(w.operation, v, c, o, w) : v, limits, c);
  return w;
}

void colorsPixel(const ColorsWork& w, const std::uint8_t* before, std::uint8_t* after) {
  withOp(w, [&](const auto& op) { op(before, after, 1); });
}

void colorsImageRow(const ColorsWork& w, const PlaneView& image, const PlaneView& backup, int row,
                    const InPlaceSettings& s, RandomGenerator& rng) {
  withOp(w, [&](const auto& op) { inPlaceImageRow(pixelsOf(op, backup), image, row, s, rng); });
}

void colorsMergeRow(const ColorsWork& w, const InPlaceMergeRow& row, const MergeSettings& merge,
                    RandomGenerator& rng) {
  withOp(w, [&](const auto& op) {
    // The merge passes default restriction settings and false.
    inPlaceMergeRow(pixelsOf(op, row.backup), row, merge, {}, false, rng);
  });
}

}  // namespace q24
