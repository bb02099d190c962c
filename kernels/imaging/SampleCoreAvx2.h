#pragma once

// The AVX2 build of the sampler's packed 3-byte paths (SampleCore.h): the
// positions, weights and offsets of eight pixels worked out together, the
// pixel pairs gathered and weighed a channel of eight pixels at a time.

#include <cstdint>

#include "kernels/imaging/SampleCore.h"

namespace q24::imaging::detail::avx2 {

bool supported();

// True for nearest, linear (at least two columns) and cubic on packed 3-byte pixels
// within 2^31 bytes of the plane's origin, written packed.
// The span's steps come by value: read together from a span just built, as
// one wide load, they would wait for the two narrow stores that made them.
bool takes(const SourcePlane& plane, Kernel kernel, int pixelStep, int sampleStep);

// Only where supported() and takes().
void sampleSpan(const SourcePlane& plane, Kernel kernel, Rounding rounding, const std::int32_t* u,
                const std::int32_t* v, int n, std::uint8_t* out);

// Only where supported().
SortedPoints sortPoints(const FloatLimits& limits, const float* u, const float* v, int n,
                        std::int32_t* fu, std::int32_t* fv);

}  // namespace q24::imaging::detail::avx2
