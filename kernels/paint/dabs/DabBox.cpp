/*
 * Works on the dab box, the part of the mask and weight planes a dab can touch. dabBoxOf derives
 * the box from the stroke corners, clearDabBox fills it with one value, and applyWeightFilters
 * runs median, close and blur over the weight plane inside it. All three use stored rows with
 * exclusive ends and keep to the plane.
 */
#include "kernels/paint/dabs/DabBox.h"

#include <algorithm>
#include <cstring>

#include "kernels/imaging/Arithmetic.h"
#include "kernels/imaging/Filters.h"
#include "kernels/imaging/Morphology.h"

namespace q24 {

Rect dabBoxOf(int x0, int row0, int x1, int row1, int penSize, int filterMargin, int width,
              int height) {
  // Computed in 64 bits so corners near the int limits cannot overflow before clamping; corners
  // 20..30 with pen 10 and margin 0 grow by 7, giving columns 13..37.
  const std::int64_t grow = std::int64_t(penSize / 2) + filterMargin + 2;
  const auto clamp = [](std::int64_t v, int hi) { return int(std::clamp<std::int64_t>(v, 0, hi)); };
  return Rect{clamp(std::min(x0, x1) - grow, width), clamp(std::min(row0, row1) - grow, height),
              clamp(std::max(x0, x1) + grow, width), clamp(std::max(row0, row1) + grow, height)};
}

void clearDabBox(const PlaneView& mask, const PlaneView& weight, const Rect& box,
                 std::uint8_t value) {
  for (const PlaneView* plane : {&mask, &weight}) {
    // An invalid plane is skipped, so either plane may be absent.
    if (!plane->valid()) continue;
    const Rect r = box.intersected(plane->bounds());
    for (int row = r.top; row < r.bottom; ++row)
      std::memset(plane->storedRow(row) + r.left, value, std::size_t(r.width()));
  }
}

void applyWeightFilters(const PlaneView& weight, const Rect& box, const WeightFilters& filters) {
  const Rect r = box.intersected(weight.bounds());
  if (r.empty() || !filters.any()) return;
  const imaging::Image area = imaging::withRoi(
      imaging::imageOf(weight), imaging::Roi{r.left, r.top, r.width(), r.height(), 0});
  // Each filter reads the plane's own pixels around the box and writes a
  // temporary image, which is copied back: the filters' fast paths need source
  // and destination apart.
  const imaging::OwnedImage temporary = imaging::allocateImage(r.width(), r.height(), 1);
  const imaging::Border edge = imaging::Border::replicate();
  const auto window = [](int size) {
    return imaging::KernelBox{size, size, (size - 1) / 2, (size - 1) / 2};
  };
  // A filter that does not report Ok leaves the plane as it was, and the next filter reads that
  // unchanged plane.
  const auto through = [&](imaging::Status status) {
    if (status == imaging::Status::Ok) imaging::copy(temporary, area);
  };
  if (filters.median && filters.medianSize > 0)
    through(imaging::medianFilter(area, temporary, window(filters.medianSize), edge));
  if (filters.close && filters.closeSize > 0)
    through(imaging::close(area, temporary, filters.closeSize, edge));
  if (filters.blur && filters.blurSize > 0)
    through(imaging::blur(area, temporary, window(filters.blurSize), edge));
}

}  // namespace q24
