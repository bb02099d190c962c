#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include <QString>

#include "core/paint/palette/PatternImages.h"
#include "core/paint/palette/PatternPicker.h"
#include "kernels/color/ColorRecord.h"

namespace q24 {

// The palette: records 0..255 are the ramp the palette colour sources pick
// from by brush strength; record 256 is kept and filed but never picked.
inline constexpr std::size_t kPaletteRecords = 257;
inline constexpr std::size_t kPaletteRampSize = 256;
inline constexpr std::size_t kColorRecordFileSize = 12;
inline constexpr std::size_t kPaletteFileBlockSize = kPaletteRecords * kColorRecordFileSize;
static_assert(kPaletteFileBlockSize == 3084);

using PaletteRecords = std::array<ColorRecord, kPaletteRecords>;

// How the records below a newly set record bend towards it.
enum class PaletteFall { Linear, Quadratic };

// The ramp red (0), green (127), purple (255), per channel in single
// precision. Record 256 is left as it was.
void fillDefaultPalette(PaletteRecords& palette);
// The default ramp with a zero record 256.
PaletteRecords makeDefaultPalette();

// Record s has just taken a new colour: the records below it bend towards it
// (by `fall`), those above it linearly. Record s keeps its colour exactly.
void regradientBelow(PaletteRecords& palette, int s, PaletteFall fall);

// A colour record's 12 file bytes: colour value, the bytes blue, green, red and
// a spare byte, and the carried word, each 32-bit little-endian.
void storeColorRecord(const ColorRecord& color, std::span<std::uint8_t, kColorRecordFileSize> out);
ColorRecord loadColorRecord(std::span<const std::uint8_t, kColorRecordFileSize> in);

void storePalette(const PaletteRecords& palette,
                  std::span<std::uint8_t, kPaletteFileBlockSize> out);
PaletteRecords loadPalette(std::span<const std::uint8_t, kPaletteFileBlockSize> in);

// The pattern sources of the main window: palette, background tile, texture.
struct PaletteState {
  PaletteRecords records = makeDefaultPalette();
  // 0 = "Default", k = the k-th palette file of the list.
  int choice = 0;
  // The file of a choice k > 0: the choice follows it when the list is rescanned.
  QString chosenFile;
  PaletteFall fall = PaletteFall::Linear;
  BackgroundTile tile;
  Texture texture;
  // The dialogs that choose them, with their strips, kept for the run.
  PatternPicker tilePicker{PatternKind::Tile};
  PatternPicker texturePicker{PatternKind::Texture};
  // What a palette file's block is read into and written from.
  std::array<std::uint8_t, kPaletteFileBlockSize> fileBlock{};
};

}  // namespace q24
