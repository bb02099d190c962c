#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kernels/planes/Plane.h"

// Turning a 3-channel image black and white: a map of white and black pixels
// from the pixels' luminance (PaletteMapping.h, luminanceIndex), optionally
// cleaned of small groups and of noise, then written back as 0 or 255.
namespace q24::wholeimage {

// One byte per pixel, 1 white and 0 black, rows from the top of the image
// without padding.
struct BwMap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  std::uint8_t* row(int y) { return pixels.data() + std::size_t(y) * std::size_t(width); }
  const std::uint8_t* row(int y) const {
    return pixels.data() + std::size_t(y) * std::size_t(width);
  }
  std::uint8_t at(int x, int y) const { return row(y)[x]; }
};

enum class BwMethod {
  Ordered,    // white when lum > 255 * (2 M + 1) div 128, M the 8x8 Bayer value at the pixel
  Averaged,   // white when lum > the mean luminance of the image
  Threshold,  // white when lum > the given threshold
};

// The standard recursive 8x8 Bayer matrix (0..63) at column x mod 8 and row
// y mod 8, rows counted from the top of the image.
int bayer8(int x, int y);

// The map of a 3-channel image (an empty map for any other view). Throws
// std::bad_alloc when memory runs out.
BwMap makeBwMap(const PlaneView& src, BwMethod method, int threshold = 128);

// Every 8-connected group of pixels of `colour` (0 black, 1 white) with at
// most `grouping` pixels takes the other colour; grouping 0 changes nothing.
// The groups are those of the map as given. Throws std::bad_alloc.
void removeIsolated(BwMap& map, int colour, int grouping);

// `iterations` passes of a 3x3 majority: each pixel takes the colour most of
// its neighbourhood's pixels inside the map (itself included) have, and keeps
// its own on a tie; each pass reads the map the previous one left. Throws
// std::bad_alloc.
void removeNoise(BwMap& map, int iterations);

// 0 or 255 into every channel of `dst`, which has the map's size.
void writeBw(const BwMap& map, const PlaneView& dst);

struct BwOptions {
  BwMethod method = BwMethod::Threshold;
  int threshold = 128;       // for BwMethod::Threshold
  int isolatedColour = 0;    // 0 black, 1 white
  int isolatedGrouping = 0;  // 0: isolated pixels are left alone
  int noiseIterations = 0;   // 0: no noise removal
};

// The map by the method, isolated groups removed, noise removed, written into
// `dst` (3 channels, the size of `src`; it may be `src` itself). Returns
// false, with `dst` unchanged, for views that do not fit or when memory runs
// out.
bool convertToBw(const PlaneView& src, const PlaneView& dst, const BwOptions& options);

}  // namespace q24::wholeimage
