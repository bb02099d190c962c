/*
 * Maps a ColourSource to its display name through a table indexed by the enumerator's integer
 * value.
 */
#include "kernels/paint/ColourSources.h"

#include <array>

namespace q24 {

const char* colourSourceName(ColourSource source) {
  // The entries are in the order of the integer values, one per source; the array size
  // kColourSources fixes their count.
  static constexpr std::array<const char*, kColourSources> kNames{
      "Foreground",   "Background",      "Mixed",         "SolidMix",      "Palette",
      "SolidPalette", "Texture Aligned", "Texture Fixed", "Image Aligned", "Image Fixed"};
  const int i = int(source);
  // The bounds check keeps values outside 0..kColourSources-1 from indexing past the table; those
  // values get the literal with no characters instead.
  return i >= 0 && i < kColourSources ? kNames[std::size_t(i)] : "";
}

}  // namespace q24
