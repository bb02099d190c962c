// The reference warps: every pixel through the double-precision Sampler.

#include "kernels/imaging/Internal.h"
#include "kernels/imaging/Reference.h"
#include "kernels/imaging/Sampler.h"
#include "kernels/imaging/WarpMaps.h"

namespace q24::imaging::reference {

namespace {

// For every pixel (x, y) of the first width x height pixels of the destination
// area: if sourceOf(x, y, u, v) gives a source point, the sampler puts it.
template <class SourceOf>
void warpEachPixel(const Image& src, const Image& dst, int width, int height, Resampling resampling,
                   const SourceOf& sourceOf) {
  detail::StagedSource staged;
  // The sampler reads staged.image instead of src when the two share memory. staged lives until
  // the function returns, past every put.
  if (detail::overlaps(src, dst)) staged = detail::stageSource(src, {}, Border{}, false);
  const detail::Sampler sampler(detail::overlaps(src, dst) ? staged.image : src, resampling);
  const Area da = areaOf(dst);
  const int step = detail::sampleStep(dst);
  // A sample step of 1 places pixels a channel count apart; any other step is used as the pixel
  // spacing as well.
  const int pixelStep = step == 1 ? sampler.channels() : step;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* d = detail::sampleRow(dst, da, y);
    for (int x = 0; x < width; ++x) {
      double u = 0;
      double v = 0;
      // A pixel with no source point is left as it was in dst.
      if (sourceOf(x, y, u, v)) sampler.put(u, v, d + std::ptrdiff_t(x) * pixelStep, step);
    }
  }
}

template <class Map>
Status warpQuad(const Image& src, const Image& dst, const Quadrangle& quad, WarpDirection direction,
                Resampling resampling) {
  if (const Status s = detail::checkQuadWarp(src, dst, quad, direction, resampling);
      s != Status::Ok)
    return s;
  const Area da = areaOf(dst);
  // Quadrangle warps visit the whole destination area; the Map type chooses projective or bilinear
  // mapping.
  warpEachPixel(src, dst, da.width, da.height, resampling,
                detail::QuadSource<Map>(src, dst, quad, direction, resampling));
  return Status::Ok;
}

}  // namespace

Status rotate(const Image& src, const Image& dst, double angleDegrees, Shift shift,
              Resampling resampling) {
  if (const Status s = detail::checkRotate(src, dst, angleDegrees, shift, resampling);
      s != Status::Ok)
    return s;
  const Area da = areaOf(dst);
  warpEachPixel(src, dst, da.width, da.height, resampling,
                detail::RotationSource(angleDegrees, shift));
  return Status::Ok;
}

Status remap(const Image& src, const Image& xMap, const Image& yMap, const Image& dst,
             Resampling resampling) {
  int width = 0;
  int height = 0;
  // checkRemap also returns the width and height to fill, which may be smaller than the
  // destination area.
  if (const Status s = detail::checkRemap(src, xMap, yMap, dst, resampling, width, height);
      s != Status::Ok)
    return s;
  warpEachPixel(src, dst, width, height, resampling, detail::RemapSource(xMap, yMap));
  return Status::Ok;
}

Status warpPerspectiveQ(const Image& src, const Image& dst, const Quadrangle& quad,
                        WarpDirection direction, Resampling resampling) {
  return warpQuad<detail::Projective>(src, dst, quad, direction, resampling);
}

Status warpBilinearQ(const Image& src, const Image& dst, const Quadrangle& quad,
                     WarpDirection direction, Resampling resampling) {
  return warpQuad<detail::Bilinear>(src, dst, quad, direction, resampling);
}

}  // namespace q24::imaging::reference
