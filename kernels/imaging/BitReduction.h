#pragma once

#include <span>

#include "kernels/imaging/Image.h"

// Reduction of 8-bit samples to `levels` evenly spaced levels per channel,
// q_k = (2 * 255 * k + (levels - 1)) div (2 * (levels - 1)), k = 0..levels-1
// (2 levels: 0 and 255), with optional noise and dithering. Channels are
// independent; regions, channels of interest and in-place use as in
// Arithmetic.h.
//
// Samples are taken in storage order (stored row 0 first, which is the bottom
// row on screen, then left to right, then channel by channel). Each value is
// kept in 1/256 units: v = 256 * sample + diffused error + noise, clamped to
// 0..255*256; its level is the nearest, halves up; its error v - 256 * q goes
// to the later neighbours, each share err * weight / divisor truncated toward
// zero, shares leaving the area dropped. The error therefore flows upwards on
// screen. Noise (0..100 %) adds to every sample a whole number drawn uniformly
// from -A..A, A = noise * (255 * 256 / (levels - 1)) / 200 (half a level step
// at 100 %), from a generator seeded alike on every call, so the same call
// gives the same image. Bayer dithering chooses
// k = floor(v * (levels - 1) / (255 * 256) + (2 * M + 1) / 32), M the 4x4
// Bayer index (0..15) at stored column and row modulo 4.
namespace q24::imaging {

enum class Dither : int {
  None = 1,
  FloydSteinberg = 2,     // 7 right; 3 5 1 on the next row; / 16
  JarvisJudiceNinke = 4,  // 7 5; 3 5 7 5 3; 1 3 5 3 1; / 48
  Stucki = 8,             // 8 4; 2 4 8 4 2; 1 2 4 2 1; / 42
  Bayer = 16,
};

// levels 2..256, noise 0..100; others give Status::BadArgument.
Status reduceBits(const Image& src, const Image& dst, int noise, Dither dither, int levels);

// One error-diffusion weight: `weight` / divisor of the error goes to the
// sample `dx` columns right and `dy` stored rows further.
struct DiffusionTap {
  int dx;
  int dy;
  int weight;
};
struct DiffusionKernel {
  std::span<const DiffusionTap> taps;
  int divisor = 1;
};
// The taps of an error-diffusion dither (none for None and Bayer).
DiffusionKernel diffusionKernel(Dither dither);

}  // namespace q24::imaging
