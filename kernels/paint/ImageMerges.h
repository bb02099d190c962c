#pragma once

#include <cstdint>

#include "kernels/numerics/Random.h"
#include "kernels/paint/ChannelWrite.h"
#include "kernels/paint/Restriction.h"
#include "kernels/planes/Plane.h"

namespace q24 {

// Lays a filtered copy over the image, one stored row at a time: pixels that
// pass the restriction take the filtered value (plus variation, after
// mutation) mixed with what they were by the transparency t (units of
// kFullScale; 0 = all filtered, kFullScale = unchanged).
void wholeImageMergeRow(const PlaneView& image, const PlaneView& filtered, int storedRow,
                        std::int64_t transparency, const ChannelWriteSettings& w,
                        const RestrictionSettings& restriction, RandomGenerator& rng);

// The 8-bit transparency of whole-image blends: t * 255 >> 22.
constexpr int transparencyAlpha(std::int64_t transparency) {
  return int((transparency * 255) >> 22);
}
static_assert(transparencyAlpha(2097152) == 127);

// Mixes the backup back into the image after a pass that wrote the image in
// place: image * (255 - a) + backup * a, both over 255, with a as above.
// Nothing happens for a = 0.
void transparencyComposite(const PlaneView& image, const PlaneView& backup,
                           std::int64_t transparency);
// The same over one stored row, for passes that blend each row while it is
// still in the cache.
void transparencyCompositeRow(const PlaneView& image, const PlaneView& backup, int storedRow,
                              std::int64_t transparency);

}  // namespace q24
