#pragma once

#include "kernels/imaging/Border.h"
#include "kernels/imaging/Image.h"

// Neighbourhood filters over 8-bit images. The output pixel at (x, y) of the
// destination area is computed from the source pixels at
// (x + i - anchorX, y + j - anchorY), i < width, j < height, counted from the
// source area's origin: j grows with the stored row, so on bottom-up planes
// the kernel's first row lies below the anchor on screen. Neighbours outside
// the source area but inside the image are the real pixels; beyond the image
// the border answers. Source and destination may be the same image (the
// source is then read as it was before the call). A kernel of width or height
// 0 makes the destination a plain copy of the source.
namespace q24::imaging {

struct KernelBox {
  int width = 3;
  int height = 3;
  int anchorX = 1;
  int anchorY = 1;
};

// Box blur: the mean of the window rounded to nearest, halves up
// ((2 * sum + n) / (2 * n) with n = width * height).
Status blur(const Image& src, const Image& dst, const KernelBox& box, const Border& border);

// Median per channel: the value of rank n / 2 (counting from 0) of the n window
// samples in ascending order (the upper median when n is even).
Status medianFilter(const Image& src, const Image& dst, const KernelBox& box, const Border& border);

// Vector median of 3-channel pixels: the window pixel whose summed city-block
// distance (|db| + |dg| + |dr|) to all window pixels is smallest; on a tie the
// first in window order (stored rows upwards, columns left to right). No
// channel of interest.
Status colorMedianFilter(const Image& src, const Image& dst, const KernelBox& box,
                         const Border& border);

// Largest and smallest sample of the window, per channel.
Status maxFilter(const Image& src, const Image& dst, const KernelBox& box, const Border& border);
Status minFilter(const Image& src, const Image& dst, const KernelBox& box, const Border& border);

}  // namespace q24::imaging
