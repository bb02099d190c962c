/*
 * Converts between 3-channel planes and QImage pictures by copying whole rows with memcpy.
 * planeFromImage allocates a plane of the picture's size and fills it through copyImageToPlane,
 * which first converts any picture format to BGR888.
 */
#include "core/pages/PlaneImages.h"

#include <cstring>

namespace q24 {

// The planes' byte order blue, green, red is QImage's BGR888, so rows copy
// as they are and only their order turns.
QImage imageFromPlane(const PlaneView& plane) {
  if (!plane.valid() || plane.channels != 3) return {};
  QImage image(plane.width, plane.height, QImage::Format_BGR888);
  if (image.isNull()) return {};
  // QImage pads each scan line to a multiple of 4 bytes (a 5-pixel row is 15 bytes of 16), so rows
  // are copied one at a time rather than as one block.
  const std::size_t rowBytes = std::size_t(plane.width) * 3;
  for (int y = 0; y < plane.height; ++y) std::memcpy(image.scanLine(y), plane.row(y), rowBytes);
  return image;
}

bool copyImageToPlane(const QImage& image, const PlaneView& plane) {
  if (!plane.valid() || plane.channels != 3 || image.width() != plane.width ||
      image.height() != plane.height)
    return false;
  const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
  if (bgr.isNull()) return false;
  const std::size_t rowBytes = std::size_t(plane.width) * 3;
  for (int y = 0; y < plane.height; ++y) std::memcpy(plane.row(y), bgr.constScanLine(y), rowBytes);
  return true;
}

PlaneBuffer planeFromImage(const QImage& image) {
  if (image.isNull() || image.width() < 1 || image.height() < 1) return {};
  PlaneBuffer plane(image.width(), image.height(), 3);
  if (!copyImageToPlane(image, plane.view())) return {};
  return plane;
}

}  // namespace q24
