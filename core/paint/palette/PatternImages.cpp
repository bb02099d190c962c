/*
 * Sets the background tile and texture images, each checking its channel count, and turns a 24-bit
 * picture into a grey tile.
 */
#include "core/paint/palette/PatternImages.h"

#include <cassert>

namespace q24 {

void BackgroundTile::set(PlaneBuffer grey) {
  assert(grey.empty() || grey.channels() == 1);
  image_ = std::move(grey);
}

PlaneBuffer greyTileOf(const PlaneView& picture) {
  assert(picture.channels == 3);
  PlaneBuffer grey(picture.width, picture.height, 1);
  const PlaneView out = grey.view();
  for (int row = 0; row < picture.height; ++row) {
    const std::uint8_t* bgr = picture.storedRow(row);
    std::uint8_t* g = out.storedRow(row);
    for (int x = 0; x < picture.width; ++x, bgr += 3)
      g[x] = std::uint8_t((unsigned(bgr[0]) + bgr[1] + bgr[2] + 1) / 3);
  }
  return grey;
}

void Texture::set(PlaneBuffer image) {
  assert(image.empty() || image.channels() == 3);
  image_ = std::move(image);
}

}  // namespace q24
