/*
 * Frames the library's own neighbourhood kernels. prepareNeighbourhood checks the image pair and
 * the kernel box. runOwnFilter copies for an empty kernel and stages an overlapping source read
 * through the kernel's reach. runOwnPart splits the output rows into bands and hands them to the
 * caller's band function.
 */
#include "kernels/imaging/FilterSupport.h"

#include "kernels/imaging/Arithmetic.h"

namespace q24::imaging::detail {

Status prepareNeighbourhood(const Image& src, const Image& dst, const KernelBox& box,
                            PairShape& shape) {
  if (const Status s = checkPair(src, dst, shape); s != Status::Ok) return s;
  if (box.width < 0 || box.height < 0) return Status::BadArgument;
  // An empty kernel returns Ok before the anchor check, since it has no cell for the anchor;
  // runOwnFilter then copies.
  if (box.width == 0 || box.height == 0) return Status::Ok;
  if (box.anchorX < 0 || box.anchorX >= box.width || box.anchorY < 0 || box.anchorY >= box.height)
    return Status::BadArgument;
  return Status::Ok;
}

void runOwnPart(const Image& src, const Area& sa, const Image& dst, const Area& da,
                const OutputPart& part, const KernelBox& box, const Border& border,
                BandFunction band) {
  const int rows = part.rowEnd - part.rowBegin;
  if (rows <= 0 || part.width <= 0) return;
  // Each row is weighted by the width times the kernel's width plus height, times 4.
  const std::int64_t work = std::int64_t(part.width) * (box.width + box.height) * 4;
  forRowBands(rows, work, [&](int b0, int b1) {
    // forRowBands counts from 0, so rowBegin is added to turn band rows into output rows.
    band(src, sa, dst, da, part, part.rowBegin + b0, part.rowBegin + b1, box, border);
  });
}

Status runOwnFilter(const Image& src, const Image& dst, const KernelBox& box, const Border& border,
                    BandFunction band) {
  PairShape shape;
  if (const Status s = prepareNeighbourhood(src, dst, box, shape); s != Status::Ok) return s;
  // An empty kernel copies before the empty-shape check.
  if (box.width == 0 || box.height == 0) return copy(src, dst);
  if (shape.width == 0 || shape.height == 0) return Status::Ok;
  StagedSource staged;
  const Image* in = &src;
  if (overlaps(src, dst)) {
    staged = stageSource(src, kernelReach(box.width, box.height, box.anchorX, box.anchorY), border,
                         false);
    in = &staged.image;
  }
  runOwnPart(*in, areaOf(*in), dst, shape.dst, {0, shape.width, 0, shape.height}, box, border,
             band);
  return Status::Ok;
}

}  // namespace q24::imaging::detail
