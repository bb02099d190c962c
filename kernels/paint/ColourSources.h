#pragma once

#include <cstdint>

#include "kernels/planes/Plane.h"

namespace q24 {

// Where a pass takes its colour from.
enum class ColourSource : int {
  Foreground,
  Background,
  Mixed,
  SolidMix,
  PaletteBlend,
  SolidPalette,
  TextureAligned,
  TextureFixed,
  ImageAligned,
  ImageFixed,
};

inline constexpr int kColourSources = 10;

// The list text of a source ("Foreground", ..., "Image Fixed").
const char* colourSourceName(ColourSource source);

constexpr bool isTextureSource(ColourSource s) {
  return s == ColourSource::TextureAligned || s == ColourSource::TextureFixed;
}
constexpr bool isCloneSource(ColourSource s) {
  return s == ColourSource::ImageAligned || s == ColourSource::ImageFixed;
}

// v mod period in 0..period - 1, negative v included.
constexpr int positiveModulo(int v, int period) {
  const int r = v % period;
  return r < 0 ? r + period : r;
}

// The texture anchored at the image's bottom-left corner: both counted in
// stored (bottom-up) rows.
inline const std::uint8_t* textureAnchored(const PlaneView& texture, int column, int storedRow) {
  return texture.storedRow(positiveModulo(storedRow, texture.height)) +
         std::ptrdiff_t(positiveModulo(column, texture.width)) * 3;
}

// The texture centred on the stroke start (x0, y0); x, y and the start are
// image coordinates with y counted from the top.
inline const std::uint8_t* textureCentred(const PlaneView& texture, int x, int y, int x0, int y0) {
  const int column = positiveModulo(texture.width / 2 + x - x0, texture.width);
  const int storedRow = positiveModulo(texture.height / 2 + y0 - y, texture.height);
  return texture.storedRow(storedRow) + std::ptrdiff_t(column) * 3;
}

// The clone source as a pass reads it: another page's backup plane, the clone
// point and the start of the current stroke (image coordinates, y from the top).
struct CloneAddress {
  PlaneView source;
  int pointX = -1;
  int pointY = -1;
  int startX = 0;
  int startY = 0;

  bool valid() const { return source.valid() && pointX >= 0 && pointY >= 0; }
  // The source pixel for image position (x, y), wrapped into the source.
  const std::uint8_t* pixel(int x, int y) const {
    return source.pixel(positiveModulo(pointX + x - startX, source.width),
                        positiveModulo(pointY + y - startY, source.height));
  }
};

}  // namespace q24
