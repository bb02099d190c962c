#pragma once

#include "kernels/imaging/Border.h"
#include "kernels/imaging/Image.h"

// Grey-level morphology with the 3x3 square, per channel, over 8-bit images:
// erosion takes the smallest sample of the 3x3 neighbourhood, dilation the
// largest. Each iteration works on the whole image as the previous one left
// it: neighbours outside the area are the real pixels, beyond the image the
// border rule applies to the current pixels (replicate repeats the current
// edge). Regions, channels of interest and in-place use as in Filters.h. The
// square is symmetric, so storage order does not matter. Iterations of 0 or
// less make the destination a plain copy of the source.
namespace q24::imaging {

Status erode(const Image& src, const Image& dst, int iterations, const Border& border);
Status dilate(const Image& src, const Image& dst, int iterations, const Border& border);
// `iterations` erosions, then as many dilations.
Status open(const Image& src, const Image& dst, int iterations, const Border& border);
// `iterations` dilations, then as many erosions.
Status close(const Image& src, const Image& dst, int iterations, const Border& border);

}  // namespace q24::imaging
