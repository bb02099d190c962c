#pragma once

// Small images for the imaging tests: random content, the region layouts that
// catch edge faults, and a byte comparison that names the first difference.

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernels/imaging/Image.h"
#include "kernels/numerics/Random.h"

namespace q24::imaging::testing {

// Widths whose rows need 3, 2, 1 and 3 bytes of padding at 1 and 3 channels.
inline constexpr int kOddWidths[] = {1, 2, 3, 5};

inline OwnedImage randomImage(int width, int height, int channels, std::uint64_t seed) {
  OwnedImage image = allocateImage(width, height, channels);
  RandomGenerator generator(seed);
  for (int y = 0; y < height; ++y)
    for (int i = 0; i < width * channels; ++i)
      image.image().row(y)[i] = std::uint8_t(generator.random(256));
  return image;
}

// Regions worth trying on a width x height image: none, one at the low
// corner, one against the right and top edges, one inside when there is room.
inline std::vector<std::optional<Roi>> regionsFor(int width, int height) {
  std::vector<std::optional<Roi>> regions = {std::nullopt};
  regions.push_back(Roi{0, 0, (width + 1) / 2, (height + 1) / 2, 0});
  regions.push_back(Roi{width / 2, height / 2, width - width / 2, height - height / 2, 0});
  if (width > 2 && height > 2) regions.push_back(Roi{1, 1, width - 2, height - 2, 0});
  return regions;
}

inline Image withRegion(Image image, const std::optional<Roi>& roi, int channel = 0) {
  image.roi = roi;
  if (channel != 0) {
    if (!image.roi) image.roi = Roi{0, 0, image.width, image.height, 0};
    image.roi->channel = channel;
  }
  return image;
}

inline std::string describe(const Image& image) {
  std::ostringstream s;
  s << image.width << "x" << image.height << "x" << image.channels;
  if (image.roi)
    s << " roi(" << image.roi->x << "," << image.roi->y << " " << image.roi->width << "x"
      << image.roi->height << " c" << image.roi->channel << ")";
  return s.str();
}

// Every pixel byte of two images of the same shape (padding not compared).
inline ::testing::AssertionResult samePixels(const Image& a, const Image& b) {
  if (a.width != b.width || a.height != b.height || a.channels != b.channels)
    return ::testing::AssertionFailure()
           << "shapes differ: " << describe(a) << " / " << describe(b);
  const int bytes = rowBytes(a);
  for (int y = 0; y < a.height; ++y)
    for (int i = 0; i < bytes; ++i)
      if (a.row(y)[i] != b.row(y)[i])
        return ::testing::AssertionFailure() << "row " << y << " byte " << i << ": "
                                             << int(a.row(y)[i]) << " vs " << int(b.row(y)[i]);
  return ::testing::AssertionSuccess();
}

}  // namespace q24::imaging::testing
