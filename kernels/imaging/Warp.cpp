/*
 * Checks each warp's arguments, then builds its per-pixel source-point function and hands the
 * destination rows to warpRows with that function's estimates. Every public entry runs its check
 * first and returns the failing status before any pixel of dst is written. Both quadrangle warps
 * share one template that differs only in the map type. remap works only the size common to the
 * destination and both maps.
 */
#include "kernels/imaging/Warp.h"

#include <type_traits>

#include "kernels/imaging/Internal.h"
#include "kernels/imaging/Sampler.h"
#include "kernels/imaging/WarpMaps.h"
#include "kernels/imaging/WarpRows.h"

namespace q24::imaging {

namespace detail {

Status checkWarp(const Image& src, const Image& dst, Resampling resampling) {
  PairShape shape;
  // A failing pair check is returned as it stands. Beyond it, only the interpolation code is
  // checked here.
  if (const Status s = checkPair(src, dst, shape); s != Status::Ok) return s;
  const int code = int(resampling.interpolation);
  // Any code outside 0..2 gives BadArgument, even when it was cast into the enum.
  if (code < 0 || code > 2) return Status::BadArgument;
  return Status::Ok;
}

Status checkQuadWarp(const Image& src, const Image& dst, const Quadrangle& quad,
                     WarpDirection direction, Resampling resampling) {
  if (const Status s = checkWarp(src, dst, resampling); s != Status::Ok) return s;
  // Values cast into WarpDirection other than the two named ones are refused.
  if (direction != WarpDirection::RectToQuad && direction != WarpDirection::QuadToRect)
    return Status::BadArgument;
  // Concave, self-crossing or degenerate corners, and corners that are not finite, all give
  // BadQuadrangle here.
  if (!convex(quad)) return Status::BadQuadrangle;
  return Status::Ok;
}

Status checkRemap(const Image& src, const Image& xMap, const Image& yMap, const Image& dst,
                  Resampling resampling, int& width, int& height) {
  if (const Status s = checkWarp(src, dst, resampling); s != Status::Ok) return s;
  // Both maps must be float images that work exactly one channel.
  for (const Image* map : {&xMap, &yMap}) {
    if (const Status s = checkImage(*map, Depth::F32); s != Status::Ok) return s;
    if (workChannels(*map) != 1) return Status::ChannelMismatch;
  }
  const Area da = areaOf(dst);
  const Area ax = areaOf(xMap);
  const Area ay = areaOf(yMap);
  // Only the common size is worked. A 100x80 destination with 90x90 maps works 90x80, and the rest
  // of dst keeps its values.
  width = std::min({da.width, ax.width, ay.width});
  height = std::min({da.height, ax.height, ay.height});
  return Status::Ok;
}

SourcePlane sourcePlaneOf(const Image& image) {
  const Area a = areaOf(image);
  const int coi = channelOf(image);
  // The pointer starts at the area's first pixel. When the image has a channel of interest coi, it
  // starts at sample coi - 1 of that pixel.
  return {image.row(a.y) + std::ptrdiff_t(a.x) * image.channels + (coi ? coi - 1 : 0),
          image.stride,
          image.channels,
          a.width,
          a.height,
          workChannels(image)};
}

}  // namespace detail

namespace {

template <class Map>
Status warpQuad(const Image& src, const Image& dst, const Quadrangle& quad, WarpDirection direction,
                Resampling resampling) {
  if (const Status s = detail::checkQuadWarp(src, dst, quad, direction, resampling);
      s != Status::Ok)
    return s;
  // For each destination pixel, source gives the source point through Map in the chosen direction.
  const detail::QuadSource<Map> source(src, dst, quad, direction, resampling);
  const Area da = areaOf(dst);
  // Rows keep straight under the projective map both ways, and under the
  // bilinear one from the rectangle.
  const bool straight =
      std::is_same_v<Map, detail::Projective> || direction == WarpDirection::QuadToRect;
  detail::warpRows(src, dst, da.width, da.height, resampling, 0, straight, source,
                   detail::estimatesFrom(source));
  return Status::Ok;
}

}  // namespace

Status remap(const Image& src, const Image& xMap, const Image& yMap, const Image& dst,
             Resampling resampling) {
  int width = 0;
  int height = 0;
  if (const Status s = detail::checkRemap(src, xMap, yMap, dst, resampling, width, height);
      s != Status::Ok)
    return s;
  const detail::RemapSource source(xMap, yMap);
  // Map values can differ freely from pixel to pixel, so remap never treats rows as straight.
  detail::warpRows(src, dst, width, height, resampling, 0, false, source,
                   detail::estimatesFrom(source));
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

}  // namespace q24::imaging
