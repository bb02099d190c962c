#include "kernels/regions/ContourWeights.h"

#include "kernels/imaging/Filters.h"

namespace q24 {

bool contourWeights(const PlaneView& contour, const PlaneView& weight, bool blur, int k) {
  if (!contour.valid() || !weight.valid() || contour.channels != 1 || weight.channels != 1 ||
      contour.width != weight.width || contour.height != weight.height || k < 1)
    return false;
  if (!blur) {
    copyPlane(contour, weight);
    return true;
  }
  // Blurring the contour straight into the weights is the copy and the
  // in-place blur in one pass.
  const int anchor = (k - 1) >> 1;
  return imaging::blur(imaging::imageOf(contour), imaging::imageOf(weight),
                       imaging::KernelBox{k, k, anchor, anchor},
                       imaging::Border::constant(0)) == imaging::Status::Ok;
}

}  // namespace q24
