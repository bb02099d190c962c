#pragma once

#include <cstdint>

#include "kernels/planes/Plane.h"

namespace q24 {

// v mod period in 0..period - 1, also for negative v.
constexpr int wrapPeriod(int v, int period) {
  const int r = v % period;
  return r < 0 ? r + period : r;
}

// The background tile: an 8-bit grey image (value i = grey level i), empty
// until one is chosen. Rows are counted from the bottom, as in the planes.
class BackgroundTile {
 public:
  bool active() const { return !image_.empty(); }
  int width() const { return image_.width(); }
  int height() const { return image_.height(); }
  const PlaneBuffer& image() const { return image_; }

  // Takes a 1-channel plane; an empty plane clears the tile.
  void set(PlaneBuffer grey);
  void clear() { image_ = PlaneBuffer(); }

  // The tile repeats in both directions: (row mod height, column mod width),
  // negative positions wrapping as well. Only while active().
  std::uint8_t valueAt(int row, int column) const {
    return image_.view().storedRow(
        wrapPeriod(row, image_.height()))[wrapPeriod(column, image_.width())];
  }

 private:
  PlaneBuffer image_;
};

// The tile made of a 24-bit picture: every pixel becomes its nearest grey
// level, (blue + green + red + 1) div 3, which is the mean rounded to nearest.
// Throws std::bad_alloc when the memory cannot be had.
PlaneBuffer greyTileOf(const PlaneView& picture);

// The texture: a 24-bit image (bytes blue, green, red), empty until one is
// chosen. The colour sources do their own addressing over view().
class Texture {
 public:
  bool loaded() const { return !image_.empty(); }
  int width() const { return image_.width(); }
  int height() const { return image_.height(); }
  const PlaneView& view() const { return image_.view(); }
  const PlaneBuffer& image() const { return image_; }

  // Takes a 3-channel plane; an empty plane clears the texture.
  void set(PlaneBuffer image);
  void clear() { image_ = PlaneBuffer(); }

  // The pixel (blue, green, red) at (row mod height, column mod width), rows
  // counted from the bottom. Only while loaded().
  const std::uint8_t* pixelAt(int row, int column) const {
    return image_.view().storedRow(wrapPeriod(row, image_.height())) +
           std::ptrdiff_t(wrapPeriod(column, image_.width())) * 3;
  }

 private:
  PlaneBuffer image_;
};

}  // namespace q24
