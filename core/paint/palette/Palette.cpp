/*
 * Builds and reshapes the 256-record colour ramp, and converts all 257 records to and from their
 * 12-byte file form. The ramp arithmetic works on each record's colour value one channel at a
 * time, in single precision. Each result is rounded to nearest with negatives clamped to 0, and
 * the record is then rebuilt from its value so the pixel word matches. fillDefaultPalette and
 * regradientBelow touch only records 0..255; storePalette and loadPalette cover all 257.
 */
#include "core/paint/palette/Palette.h"

#include "kernels/numerics/Rounding.h"
#include "kernels/records/LittleEndian.h"

namespace q24 {
namespace {

// Channel c of a colour value 0x00BBGGRR: 0 red, 1 green, 2 blue.
int channelOf(const ColorRecord& color, int c) {
  // For 0x800080, channel 0 gives 0x80, channel 1 gives 0 and channel 2 gives 0x80.
  return int((color.windows >> (8 * c)) & 0xFFu);
}

void setChannel(ColorRecord& color, int c, std::int64_t value) {
  const std::uint32_t shift = std::uint32_t(8 * c);
  // Only the low byte of value is kept, and the other two channels stay untouched.
  color.windows = (color.windows & ~(0xFFu << shift)) | (std::uint32_t(value & 0xFF) << shift);
}

// nearest() of a single-precision value, 0 when negative.
std::int64_t nearestNonNegative(float value) {
  const std::int64_t n = nearest(double(value));
  return n < 0 ? 0 : n;
}

// The colour value was written channel by channel: bring the pixel word in line.
void rebuildFromValue(ColorRecord& color) {
  color.set(color.windows);
}

}  // namespace

void fillDefaultPalette(PaletteRecords& palette) {
  // The anchors are kept aside, so each channel's ramps start and end on them
  // and not on what an earlier channel's pass left in records 0, 127 and 255.
  const ColorRecord first = ColorRecord::fromWindows(0x0000FF);   // red
  const ColorRecord middle = ColorRecord::fromWindows(0x008000);  // green 128
  const ColorRecord last = ColorRecord::fromWindows(0x800080);    // red 128, blue 128
  // These are seed values only: every channel of records 0..255 is overwritten below.
  for (int i = 0; i < 256; ++i) palette[std::size_t(i)] = i < 127 ? first : middle;

  for (int c = 0; c < 3; ++c) {
    const float low = float(channelOf(first, c));
    const float mid = float(channelOf(middle, c));
    const float high = float(channelOf(last, c));
    // Each half spans 128 steps. Red falls from 255 by 255/128 per record, so record 64 gets
    // 127.5, which rounds to 128.
    const float s = (mid - low) / 128.0f;
    for (int i = 0; i <= 127; ++i)
      setChannel(palette[std::size_t(i)], c, nearestNonNegative(float(i) * s + low));
    const float s2 = (high - mid) / 128.0f;
    // Starting again at 127 overwrites the first loop's record 127 with the exact middle anchor,
    // since 0 * s2 + mid = mid. Record 126 keeps 255 - 126*255/128 = 3.98, which rounds to 4.
    for (int i = 127; i <= 255; ++i)
      setChannel(palette[std::size_t(i)], c, nearestNonNegative(float(i - 127) * s2 + mid));
  }
  for (std::size_t i = 0; i < kPaletteRampSize; ++i) rebuildFromValue(palette[i]);
}

PaletteRecords makeDefaultPalette() {
  PaletteRecords palette{};
  fillDefaultPalette(palette);
  return palette;
}

void regradientBelow(PaletteRecords& palette, int s, PaletteFall fall) {
  // An s outside 0..255 changes nothing.
  if (s < 0 || s > 255) return;
  const ColorRecord set = palette[std::size_t(s)];
  const auto blend = [&set](ColorRecord& target, float a) {
    for (int c = 0; c < 3; ++c) {
      // a is the share of the record's own colour: 1 keeps it whole and 0 takes record s's colour.
      const float mixed = (1.0f - a) * float(channelOf(set, c)) + a * float(channelOf(target, c));
      setChannel(target, c, nearestNonNegative(mixed));
    }
    rebuildFromValue(target);
  };
  const float fs = float(s);
  for (int i = 0; i < s; ++i) {
    const float fi = float(i);
    // Below s, a falls from 1 at record 0 towards 0 just under s. The quadratic form stays nearer
    // 1, so those records keep more of their own colour. With s = 0 this loop never runs, so fs is
    // never a divisor.
    const float a = fall == PaletteFall::Linear ? (fs - fi) / fs : (fs * fs - fi * fi) / (fs * fs);
    blend(palette[std::size_t(i)], a);
  }
  // Above s, a climbs from 0 at record s to (255-s)/(256-s) at record 255. For s = 0, record 64
  // gets a = 64/256, and a black record 0 turns its (128,64,0) into (32,16,0). Record 256 is never
  // touched.
  for (int i = s; i <= 255; ++i) blend(palette[std::size_t(i)], float(i - s) / float(256 - s));
}

void storeColorRecord(const ColorRecord& color, std::span<std::uint8_t, kColorRecordFileSize> out) {
  storeLittleEndian(out.data(), color.windows);
  // The colour value goes at offset 0, the pixel word at 4 and the spare word at 8, the order
  // loadColorRecord reads them back.
  storeLittleEndian(out.data() + 4, color.pixel);
  storeLittleEndian(out.data() + 8, color.spare);
}

ColorRecord loadColorRecord(std::span<const std::uint8_t, kColorRecordFileSize> in) {
  ColorRecord color;
  color.windows = loadLittleEndian<std::uint32_t>(in.data());
  color.pixel = loadLittleEndian<std::uint32_t>(in.data() + 4);
  color.spare = loadLittleEndian<std::uint32_t>(in.data() + 8);
  return color;
}

void storePalette(const PaletteRecords& palette,
                  std::span<std::uint8_t, kPaletteFileBlockSize> out) {
  // Record i takes bytes 12*i to 12*i+11, so the 257 records fill the 3084-byte block exactly.
  for (std::size_t i = 0; i < kPaletteRecords; ++i)
    storeColorRecord(palette[i],
                     out.subspan(i * kColorRecordFileSize).first<kColorRecordFileSize>());
}

PaletteRecords loadPalette(std::span<const std::uint8_t, kPaletteFileBlockSize> in) {
  PaletteRecords palette;
  for (std::size_t i = 0; i < kPaletteRecords; ++i)
    palette[i] =
        loadColorRecord(in.subspan(i * kColorRecordFileSize).first<kColorRecordFileSize>());
  return palette;
}

}  // namespace q24
