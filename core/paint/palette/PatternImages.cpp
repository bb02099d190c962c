#include "core/paint/palette/PatternImages.h"

#include <cassert>

namespace q24 {

void BackgroundTile::set(PlaneBuffer grey) {
  assert(grey.empty() || grey.channels() == 1);
  image_ = std::move(grey);
}

void Texture::set(PlaneBuffer image) {
  assert(image.empty() || image.channels() == 3);
  image_ = std::move(image);
}

}  // namespace q24
