#pragma once

#include <cstdint>

#include "kernels/color/ColorRecord.h"

namespace q24 {

struct PageRecord;

// What a view shows where no image pixel is: the button face, 0x00F0F0F0.
inline constexpr std::uint32_t kViewBackground = 0xF0F0F0;

// Where a page's image lies in its view and which image pixel each view pixel
// shows. View pixel v shows image pixel floor(v / scale), so image pixel 0 is
// under view pixel 0 at every zoom, the display is nearest neighbour, and the
// pointer read-out, the colour probe and the painted picture agree pixel for
// pixel.
struct ViewGeometry {
  double zoom = 100.0;  // percent
  int imageWidth = 0;
  int imageHeight = 0;
  int viewWidth = 0;  // viewport size in view pixels
  int viewHeight = 0;
  int originX = 0;  // scroll position in view pixels
  int originY = 0;
  bool centered = false;

  double scale() const { return zoom > 0 ? zoom / 100.0 : 1.0; }
  // View pixels that show an image pixel, across and down.
  int displayWidth() const { return displayExtent(imageWidth); }
  int displayHeight() const { return displayExtent(imageHeight); }
  // Furthest scroll positions that still show image in the whole view.
  int maxOriginX() const;
  int maxOriginY() const;
  // View position of the image's top-left corner. A centred view puts an
  // image smaller than the view in its middle; otherwise the origin scrolls.
  int offsetX() const;
  int offsetY() const;
  // The image column (row) that view column vx (row vy) shows; outside
  // 0..width-1 (0..height-1) where the view shows no image.
  int imageColumn(int vx) const { return imageIndex(vx - offsetX()); }
  int imageRow(int vy) const { return imageIndex(vy - offsetY()); }
  // The view coordinate of an image coordinate; pixel x spans
  // viewX(x)..viewX(x + 1).
  double viewX(double imageX) const { return offsetX() + imageX * scale(); }
  double viewY(double imageY) const { return offsetY() + imageY * scale(); }

 private:
  int displayExtent(int imageExtent) const;
  int imageIndex(int displayPixel) const;
};

ViewGeometry viewGeometryOf(const PageRecord& page, int viewWidth, int viewHeight);

// The colour a view shows at image position (x, y): the image pixel, or the
// view background outside the image.
ColorRecord displayedColor(const PageRecord& page, int x, int y);

}  // namespace q24
