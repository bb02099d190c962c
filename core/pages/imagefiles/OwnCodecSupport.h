#pragma once

// Helpers shared by the hand-written codecs; not part of the codec interface.

#include <QString>
#include <cstdint>
#include <new>
#include <optional>
#include <span>
#include <vector>

#include "core/pages/imagefiles/Codec.h"
#include "kernels/planes/Plane.h"

namespace q24::imagefiles::own {

struct Bgr {
  std::uint8_t b = 0, g = 0, r = 0;
  friend bool operator==(const Bgr&, const Bgr&) = default;
};
using Palette = std::vector<Bgr>;

DecodeResult decodeFailure(const QString& why);
DecodeResult decodeSuccess(PlaneBuffer image, const FormatParameters& params);

// A black 3-channel picture, or nothing with the reason in `error` when the
// size is refused or the memory cannot be had.
std::optional<PlaneBuffer> newPicture(std::int64_t width, std::int64_t height, QString& error);

inline void putPixel(const PlaneView& image, int x, int y, Bgr c) {
  std::uint8_t* p = image.pixel(x, y);
  p[0] = c.b;
  p[1] = c.g;
  p[2] = c.r;
}
inline Bgr getPixel(const PlaneView& image, int x, int y) {
  const std::uint8_t* p = image.pixel(x, y);
  return {p[0], p[1], p[2]};
}

// Pixel x of a row packed at 1, 2, 4 or 8 bits per pixel, leftmost pixel in
// the most significant bits. The caller has checked the row holds it.
inline unsigned packedIndex(const std::uint8_t* row, std::int64_t x, int bits) {
  const std::int64_t bit = x * bits;
  const unsigned byte = row[bit / 8];
  const int shift = 8 - bits - int(bit % 8);
  return (byte >> shift) & ((1u << bits) - 1);
}

// Bytes of a row of `width` pixels at `bits` per pixel, before any padding.
inline std::uint64_t packedRowBytes(std::int64_t width, int bits) {
  return (std::uint64_t(width) * std::uint64_t(bits) + 7) / 8;
}

// The palette entry, black when the index lies past the palette's end.
inline Bgr paletteColor(const Palette& palette, std::uint64_t index) {
  return index < palette.size() ? palette[index] : Bgr{};
}

// Luminance with the weights 0.11 blue, 0.59 green, 0.3 red, rounded half up.
inline std::uint8_t greyOf(Bgr c) {
  return std::uint8_t((11u * c.b + 59u * c.g + 30u * c.r + 50u) / 100u);
}

// Scales a sample of 0..maxValue to 0..255, rounded half up; larger samples
// count as maxValue.
inline std::uint8_t scaleSample(std::uint64_t value, std::uint64_t maxValue) {
  if (maxValue == 0) return 0;
  if (value > maxValue) value = maxValue;
  return std::uint8_t((value * 255 + maxValue / 2) / maxValue);
}

// Alpha blend of a colour over white; alpha 255 is opaque.
inline Bgr overWhite(Bgr c, unsigned alpha) {
  const auto blend = [alpha](unsigned v) {
    return std::uint8_t((v * alpha + 255u * (255u - alpha) + 127u) / 255u);
  };
  return {blend(c.b), blend(c.g), blend(c.r)};
}

// The picture's colours with each pixel's index into them, rows top-down;
// nothing when it has more than `maxColors` colours.
struct IndexedPicture {
  Palette palette;
  std::vector<std::uint8_t> indices;  // width * height, rows top-down
};
std::optional<IndexedPicture> indexColors(const PlaneView& image, int maxColors);

// A codec's decode and encode with running out of memory turned into an
// error, so no exception leaves a codec.
template <DecodeResult (*decode)(std::span<const std::uint8_t>)>
DecodeResult guardedDecode(std::span<const std::uint8_t> data) {
  try {
    return decode(data);
  } catch (const std::bad_alloc&) {
    return decodeFailure(QStringLiteral("not enough memory to read the image"));
  }
}
template <bool (*encode)(const PlaneView&, const FormatParameters&, std::vector<std::uint8_t>&,
                         QString&)>
bool guardedEncode(const PlaneView& image, const FormatParameters& params,
                   std::vector<std::uint8_t>& out, QString& error) {
  try {
    return encode(image, params, out, error);
  } catch (const std::bad_alloc&) {
    error = QStringLiteral("not enough memory to write the image");
    return false;
  }
}

// Common checks of an encoder's input: a valid 3-channel picture.
bool encodableImage(const PlaneView& image, QString& error);

}  // namespace q24::imagefiles::own
