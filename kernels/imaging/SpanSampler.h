#pragma once

#include <cstddef>
#include <cstdint>

// Sampling of a 3-byte plane at a span of positions, for warps that work out
// their own positions. Rows are taken as stored (row r at pixels + r * stride).
namespace q24::imaging::span {

constexpr int kPositionBits = 16;  // positions are int32 in 1/65536 pixel

struct Plane {
  const std::uint8_t* pixels;  // 3 bytes per pixel (B, G, R)
  std::ptrdiff_t stride;
  int width;
  int height;
};

// Writes n pixels of 3 bytes to out, pixel i read at (u[i], v[i]) after
// clamping u to [0, (width-1) << 16] and v to [0, (height-1) << 16].
// Nearest (linear false): the position rounded to the nearest pixel, ties to
// even (u = 2.5 pixels reads column 2, 3.5 reads column 4).
// Linear: bilinear between (floor(u), floor(v)) and (+1, +1), a missing
// neighbour on the last column or row being the pixel itself; the value
// rounded to nearest, ties to even. Positions are weighed to 1/16384 pixel,
// so a value within 255/1024 of a half may round either way.
void sampleClamped(const Plane& plane, bool linear, const std::int32_t* u, const std::int32_t* v,
                   int n, std::uint8_t* out);

// Linear as `remap` samples inside its area: the value rounded half up.
// Positions must lie within [0, (width-1) << 16] x [0, (height-1) << 16].
void sampleInside(const Plane& plane, const std::int32_t* u, const std::int32_t* v, int n,
                  std::uint8_t* out);

}  // namespace q24::imaging::span
