/*
 * Turns a 3-channel BGR image into a map with one byte per pixel, 1 for white and 0 for black, and
 * can then clean the map and write it back. makeBwMap first fills the map with luminance values
 * 0..255. It then replaces each value with 0 or 1, using either a fixed threshold, the floor of
 * the mean, or a per-pixel 8x8 Bayer limit. removeIsolated and removeNoise edit that 0/1 map in
 * place, and writeBw expands it to 0 or 255 per channel. convertToBw runs these steps in that
 * order and builds the whole map before writing, so the destination may be the source.
 */
#include "kernels/wholeimage/BlackWhite.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <stdexcept>

#include "kernels/wholeimage/PaletteMapping.h"

namespace q24::wholeimage {

namespace {

// M_2n(i, j) = 4 M_n(i mod n, j mod n) + M_2(i div n, j div n), M_2 = {{0, 2}, {3, 1}}.
constexpr std::array<std::array<int, 8>, 8> makeBayer8() {
  std::array<std::array<int, 8>, 8> m{};
  constexpr int base[2][2] = {{0, 2}, {3, 1}};
  // Each level is written from its far corner back, so every element read is
  // still the previous level's.
  for (int n = 1; n < 8; n *= 2)
    for (int i = 2 * n - 1; i >= 0; --i)
      for (int j = 2 * n - 1; j >= 0; --j)
        m[std::size_t(i)][std::size_t(j)] =
            4 * m[std::size_t(i % n)][std::size_t(j % n)] + base[i / n][j / n];
  return m;
}
constexpr std::array<std::array<int, 8>, 8> kBayer8 = makeBayer8();
// Compile-time spot checks of the recursion; bayer8 and applyOrdered both read this table.
static_assert(kBayer8[0][1] == 32 && kBayer8[1][0] == 48 && kBayer8[7][7] == 21);

// Pixels are read as B, G, R, hence p[2] is red. The map's rows are exactly width bytes, whatever
// the layout of src's rows.
BwMap luminanceMap(const PlaneView& src) {
  BwMap map;
  map.width = src.width;
  map.height = src.height;
  map.pixels.resize(std::size_t(src.width) * std::size_t(src.height));
  for (int y = 0; y < src.height; ++y) {
    const std::uint8_t* p = src.row(y);
    std::uint8_t* out = map.row(y);
    for (int x = 0; x < src.width; ++x, p += 3)
      out[x] = std::uint8_t(luminanceIndex(p[2], p[1], p[0]));
  }
  return map;
}

void applyThreshold(BwMap& map, int threshold) {
  // The comparison is strict: with threshold 100, luminance 100 turns black and 101 turns white.
  for (std::uint8_t& v : map.pixels) v = v > threshold ? 1 : 0;
}

void applyOrdered(BwMap& map) {
  // Limits 255 * (2M + 1) div 128 run from 1 at M = 0 to 253 at M = 63. Grey 128 exceeds the
  // limits for M 0..31 (M = 31 gives 125, M = 32 gives 129), so it whitens 32 of every 64 pixels.
  int limits[8][8];
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j)
      limits[i][j] = 255 * (2 * kBayer8[std::size_t(i)][std::size_t(j)] + 1) / 128;
  for (int y = 0; y < map.height; ++y) {
    std::uint8_t* p = map.row(y);
    const int* limit = limits[y & 7];
    for (int x = 0; x < map.width; ++x) p[x] = p[x] > limit[x & 7] ? 1 : 0;
  }
}

}  // namespace

int bayer8(int x, int y) {
  return kBayer8[std::size_t(y & 7)][std::size_t(x & 7)];
}

BwMap makeBwMap(const PlaneView& src, BwMethod method, int threshold) {
  // The empty map has no pixels, so both cleaning steps return at once on it.
  if (!src.valid() || src.channels != 3) return {};
  BwMap map = luminanceMap(src);
  switch (method) {
    case BwMethod::Ordered:
      applyOrdered(map);
      break;
    case BwMethod::Averaged: {
      // lum > mean exactly when lum > floor(mean), lum being whole.
      std::uint64_t sum = 0;
      for (const std::uint8_t v : map.pixels) sum += v;
      // The guard avoids dividing by zero on an empty map. Example: luminances 100, 101, 101, 101
      // sum to 403, so the threshold is 100.
      applyThreshold(map, map.pixels.empty() ? 0 : int(sum / map.pixels.size()));
      break;
    }
    case BwMethod::Threshold:
      applyThreshold(map, threshold);
      break;
  }
  return map;
}

void removeIsolated(BwMap& map, int colour, int grouping) {
  if (grouping <= 0 || map.pixels.empty()) return;
  const std::uint8_t own = colour ? 1 : 0;
  const std::uint8_t other = own ^ 1;
  constexpr std::uint8_t kSeen = 2;  // of `own`, already in a group
  const std::size_t width = std::size_t(map.width);
  const std::size_t height = std::size_t(map.height);
  std::uint8_t* const pixels = map.pixels.data();
  std::vector<std::size_t> pending;
  std::vector<std::size_t> group;  // the first grouping + 1 members at most
  const std::size_t limit = std::size_t(grouping);

  for (std::size_t start = 0; start < width * height; ++start) {
    if (pixels[start] != own) continue;
    // Marking a pixel when it is pushed keeps it out of pending twice. Because kSeen is neither 0
    // nor 1, later starts skip the whole group.
    pixels[start] = kSeen;
    pending.assign(1, start);
    group.clear();
    std::size_t size = 0;
    while (!pending.empty()) {
      const std::size_t at = pending.back();
      pending.pop_back();
      // size counts the entire group, but group holds only the first `limit` members. That is all
      // of them exactly when the group is small enough to recolour.
      if (++size <= limit) group.push_back(at);
      const std::size_t x = at % width;
      const std::size_t y = at / width;
      // At the borders the window shrinks instead of wrapping; the centre is already kSeen and is
      // skipped.
      const std::size_t x0 = x > 0 ? x - 1 : x, x1 = x + 1 < width ? x + 1 : x;
      const std::size_t y0 = y > 0 ? y - 1 : y, y1 = y + 1 < height ? y + 1 : y;
      for (std::size_t ny = y0; ny <= y1; ++ny)
        for (std::size_t nx = x0; nx <= x1; ++nx) {
          const std::size_t next = ny * width + nx;
          if (pixels[next] == own) {
            pixels[next] = kSeen;
            pending.push_back(next);
          }
        }
    }
    // Recoloured pixels become `other`, so they never join any later group of `own`.
    if (size <= limit)
      for (const std::size_t at : group) pixels[at] = other;
  }
  // Kept groups are still kSeen and get their colour back here.
  for (std::uint8_t& v : map.pixels)
    if (v == kSeen) v = own;
}

void removeNoise(BwMap& map, int iterations) {
  if (iterations <= 0 || map.pixels.empty()) return;
  const int width = map.width;
  const int height = map.height;
  // Each pass overwrites every pixel of next and then swaps it with map, so a pass reads only the
  // previous pass's result. Pixels must be 0 or 1, because they are summed.
  BwMap next = map;
  std::vector<std::uint8_t> columns(
      static_cast<std::size_t>(width));  // white pixels per column of 3 rows
  for (int pass = 0; pass < iterations; ++pass) {
    bool changed = false;
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* centre = map.row(y);
      const std::uint8_t* above = y > 0 ? map.row(y - 1) : nullptr;
      const std::uint8_t* below = y + 1 < height ? map.row(y + 1) : nullptr;
      // total counts only pixels inside the map: 9 in the interior, 6 on an edge, 4 at a corner.
      const int rowsIn = 1 + (above != nullptr) + (below != nullptr);
      for (int x = 0; x < width; ++x)
        columns[std::size_t(x)] =
            std::uint8_t(centre[x] + (above ? above[x] : 0) + (below ? below[x] : 0));
      std::uint8_t* out = next.row(y);
      for (int x = 0; x < width; ++x) {
        const bool left = x > 0;
        const bool right = x + 1 < width;
        const int white = columns[std::size_t(x)] + (left ? columns[std::size_t(x - 1)] : 0) +
                          (right ? columns[std::size_t(x + 1)] : 0);
        const int columnsIn = 1 + left + right;
        const int twice = 2 * white;
        const int total = rowsIn * columnsIn;
        // A tie needs an even total, so it happens only at edges and corners. For example, a
        // corner with 2 white of 4 keeps its colour.
        const std::uint8_t value = twice > total ? 1 : twice < total ? 0 : centre[x];
        changed |= value != centre[x];
        out[x] = value;
      }
    }
    std::swap(map.pixels, next.pixels);
    if (!changed) break;  // a pass that changes nothing leaves every later one the same
  }
}

void writeBw(const BwMap& map, const PlaneView& dst) {
  if (!dst.valid() || dst.width != map.width || dst.height != map.height) return;
  const std::size_t channels = std::size_t(dst.channels);
  for (int y = 0; y < dst.height; ++y) {
    const std::uint8_t* in = map.row(y);
    std::uint8_t* out = dst.row(y);
    if (channels == 3) {
      for (int x = 0; x < dst.width; ++x, out += 3) {
        const std::uint8_t v = std::uint8_t(0u - in[x]);  // 1 -> 255
        out[0] = v;
        out[1] = v;
        out[2] = v;
      }
    } else {
      for (int x = 0; x < dst.width; ++x, out += channels)
        std::memset(out, in[x] ? 255 : 0, channels);
    }
  }
}

bool convertToBw(const PlaneView& src, const PlaneView& dst, const BwOptions& options) {
  if (!src.valid() || src.channels != 3 || !dst.valid() || dst.channels != 3 ||
      dst.width != src.width || dst.height != src.height)
    return false;
  // Every allocation happens before writeBw, so a throw leaves dst as it was. length_error comes
  // from a map too large for a vector.
  try {
    BwMap map = makeBwMap(src, options.method, options.threshold);
    removeIsolated(map, options.isolatedColour, options.isolatedGrouping);
    removeNoise(map, options.noiseIterations);
    writeBw(map, dst);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

}  // namespace q24::wholeimage
