/*
 * Maps between an image and its view at a given zoom. Extents and indices use ceil and floor of
 * the zoom scale, and the offsets come from centring or the scroll origin. viewGeometryOf copies a
 * page's zoom, size, origin and centring into a ViewGeometry for a given viewport size.
 * displayedColor reads the image pixel, or the background when the position lies outside the
 * image.
 */
#include "core/view/ViewGeometry.h"

#include <algorithm>
#include <cmath>

#include "core/pages/PageRecord.h"

namespace q24 {

int ViewGeometry::displayExtent(int imageExtent) const {
  // The view pixels v >= 0 with floor(v / scale) inside the image.
  if (imageExtent <= 0) return 0;
  // ceil keeps a partly shown last pixel: 4000 pixels at 6.25% give 250 view pixels, and 7 at 33%
  // give 3.
  return std::max(0, int(std::ceil(imageExtent * scale())));
}

int ViewGeometry::imageIndex(int displayPixel) const {
  // floor, not truncation, so view pixel -1 at 200% gives column -1 rather than 0, and points left
  // of the image stay outside it.
  return int(std::floor(displayPixel / scale()));
}

int ViewGeometry::maxOriginX() const {
  return std::max(0, displayWidth() - viewWidth);
}

int ViewGeometry::maxOriginY() const {
  return std::max(0, displayHeight() - viewHeight);
}

int ViewGeometry::offsetX() const {
  const int shown = displayWidth();
  // Integer halving: 30 pixels at 200% give 60 shown in a 101-wide view, so the offset is 20. The
  // origin is ignored while the image fits.
  if (centered && shown < viewWidth) return (viewWidth - shown) / 2;
  return -originX;
}

int ViewGeometry::offsetY() const {
  const int shown = displayHeight();
  if (centered && shown < viewHeight) return (viewHeight - shown) / 2;
  return -originY;
}

ViewGeometry viewGeometryOf(const PageRecord& page, int viewWidth, int viewHeight) {
  ViewGeometry g;
  g.zoom = page.view.zoom;
  g.imageWidth = page.image.width();
  g.imageHeight = page.image.height();
  g.viewWidth = viewWidth;
  g.viewHeight = viewHeight;
  g.originX = page.view.originX;
  g.originY = page.view.originY;
  g.centered = page.view.centered;
  return g;
}

ColorRecord displayedColor(const PageRecord& page, int x, int y) {
  const PlaneView& plane = page.image.view();
  if (!plane.valid() || x < 0 || y < 0 || x >= plane.width || y >= plane.height)
    return ColorRecord::fromWindows(kViewBackground);
  const std::uint8_t* p = plane.pixel(x, y);
  // Plane bytes are in blue, green, red order, so they are read back to front.
  return ColorRecord::fromRgb(p[2], p[1], p[0]);
}

}  // namespace q24
