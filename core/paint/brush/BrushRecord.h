#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "kernels/numerics/FixedPoint.h"

namespace q24 {

// The brush record: size, capacity, kind, shape, variations, fading and
// effects of one brush. Its 564 bytes are the layout brush files hold, so the
// field order and sizes never change; the struct mirrors the file byte for byte
// and is read and written field by field as little-endian.
struct BrushRecord {
  std::int32_t capacity = 0;            // units of kFullScale (100 % = 4194304)
  std::int32_t penSize = 0;             // 1..200
  std::int32_t kind = 0;                // 1..7
  std::int32_t roundShape = 0;          // 1 circle, 0 square
  float falloffFraction = 0;            // falloffPercent x 0.01
  std::int32_t reserved20 = 0;          // cleared when the kind changes
  std::int32_t falloffPercent = 0;      // 0..100
  std::int32_t chalk = 0;               // 2 with "Chalk effect", else 0
  std::int32_t invert = 0;              // 0 / 1
  std::int32_t invertLevel = 0;         // 0..255
  std::int32_t simpleBrush = 0;         // derived, see brushIsSimple()
  std::int32_t thickness = 0;           // kinds 3..7
  std::int32_t pointsNumber = 0;        // kinds 3, 4, 5, 7
  std::int32_t varyIntensity = 0;       // kinds 3..7, 0..255
  std::int32_t spacing = 0;             // kind 6
  std::int32_t jitter = 0;              // 0..20 as stored
  std::int32_t repeat = 0;              // 0..11 as stored
  std::int32_t sizeFadeTarget = 0;      // 1..penSize
  std::int32_t sizeFading = 0;          // 0..4
  std::int32_t capacityFadeTarget = 0;  // units of kFullScale, 0..capacity
  std::int32_t capacityFading = 0;      // 0..4
  std::int32_t connected = 0;           // "Connected drawing"
  float sizeVary = 0;                   // 0..1
  float capacityVary = 0;               // 0..1
  std::int32_t colorVary = 0;           // 0..128
  std::int32_t step = 0;                // 1..100
  std::int32_t spraySpacing = 0;        // kind 3, from the density, >= 1
  std::int32_t blurSize = 0;            // 3..9
  std::int32_t filterMargin = 0;        // derived, see filterMarginOf()
  std::uint8_t blur = 0;
  std::uint8_t median = 0;
  std::uint8_t reserved118[2] = {};
  std::int32_t medianSize = 0;  // 3..9
  std::uint8_t close = 0;
  std::uint8_t reserved125[3] = {};
  std::int32_t closeSize = 0;  // 1..9
  std::uint8_t anyFilter = 0;  // blur or median or close
  std::uint8_t bump = 0;       // "Bump scale:"
  std::uint8_t reserved134[2] = {};
  std::int32_t scratches = 0;         // 0..5
  std::int32_t scratchesPerArea = 0;  // 0..100 per 100x100
  std::int32_t scratchThickness = 0;  // 1..ceil(penSize / 2)
  float bumpScale = 0;                // 0..8 in steps of 0.25
  std::int32_t bumpOffset = 0;        // working value of the pixel merge
  std::int32_t roughness = 0;         // 0..255
  std::int32_t threshold = 0;         // 0..255
  std::int32_t bumpStrength = 0;      // working value of the pixel merge
  std::int32_t shiftLeftRight = 0;    // west negative, east positive
  std::int32_t shiftUpDown = 0;       // north positive, south negative
  std::int32_t shiftMarker = 0;       // 0 with a shift set, 2 when both are 0
  std::uint8_t reserved180[384] = {};

  friend bool operator==(const BrushRecord&, const BrushRecord&) = default;
};

// The four controls kinds 3, 4, 5 and 7 share, 16 bytes in the kind record.
struct PointKindParams {
  std::int32_t thickness = 0;
  std::int32_t pointsNumber = 0;
  std::int32_t varyIntensity = 0;  // 0..255
  std::int32_t autoPoints = 0;     // "Automatic pts number"

  friend bool operator==(const PointKindParams&, const PointKindParams&) = default;
};

// The kind record: the brush window's memory of every kind's controls, so
// that switching kind and back restores them. 520 bytes, part of brush files.
struct KindRecord {
  std::int32_t k1FalloffPercent = 0;  // 0..100
  std::int32_t k1FalloffShape = 0;    // 0 linear, 1 quadratic, 2 trigonometric
  std::int32_t k1Waves = 0;           // 1..100
  PointKindParams k3;
  std::int32_t k3Density = 0;  // 0..100
  PointKindParams k4;
  PointKindParams k5;
  std::int32_t k6Thickness = 0;
  std::int32_t reserved68 = 0;
  std::int32_t k6VaryIntensity = 0;   // 0..255
  std::int32_t k6FalloffPercent = 0;  // 0..100
  std::int32_t k6Spacing = 0;
  std::int32_t k6Mode = 0;  // 1 vary intensity, 2 perform falloff
  PointKindParams k7;
  std::uint8_t reserved104[416] = {};

  friend bool operator==(const KindRecord&, const KindRecord&) = default;
};

inline constexpr std::size_t kBrushRecordSize = 564;
inline constexpr std::size_t kKindRecordSize = 520;

static_assert(std::is_standard_layout_v<BrushRecord> && sizeof(BrushRecord) == kBrushRecordSize);
static_assert(
    offsetof(BrushRecord, capacity) == 0 && offsetof(BrushRecord, penSize) == 4 &&
    offsetof(BrushRecord, kind) == 8 && offsetof(BrushRecord, roundShape) == 12 &&
    offsetof(BrushRecord, falloffFraction) == 16 && offsetof(BrushRecord, reserved20) == 20 &&
    offsetof(BrushRecord, falloffPercent) == 24 && offsetof(BrushRecord, chalk) == 28 &&
    offsetof(BrushRecord, invert) == 32 && offsetof(BrushRecord, invertLevel) == 36 &&
    offsetof(BrushRecord, simpleBrush) == 40 && offsetof(BrushRecord, thickness) == 44 &&
    offsetof(BrushRecord, pointsNumber) == 48 && offsetof(BrushRecord, varyIntensity) == 52 &&
    offsetof(BrushRecord, spacing) == 56 && offsetof(BrushRecord, jitter) == 60 &&
    offsetof(BrushRecord, repeat) == 64 && offsetof(BrushRecord, sizeFadeTarget) == 68 &&
    offsetof(BrushRecord, sizeFading) == 72 && offsetof(BrushRecord, capacityFadeTarget) == 76 &&
    offsetof(BrushRecord, capacityFading) == 80 && offsetof(BrushRecord, connected) == 84 &&
    offsetof(BrushRecord, sizeVary) == 88 && offsetof(BrushRecord, capacityVary) == 92 &&
    offsetof(BrushRecord, colorVary) == 96 && offsetof(BrushRecord, step) == 100 &&
    offsetof(BrushRecord, spraySpacing) == 104 && offsetof(BrushRecord, blurSize) == 108 &&
    offsetof(BrushRecord, filterMargin) == 112 && offsetof(BrushRecord, blur) == 116 &&
    offsetof(BrushRecord, median) == 117 && offsetof(BrushRecord, medianSize) == 120 &&
    offsetof(BrushRecord, close) == 124 && offsetof(BrushRecord, closeSize) == 128 &&
    offsetof(BrushRecord, anyFilter) == 132 && offsetof(BrushRecord, bump) == 133 &&
    offsetof(BrushRecord, scratches) == 136 && offsetof(BrushRecord, scratchesPerArea) == 140 &&
    offsetof(BrushRecord, scratchThickness) == 144 && offsetof(BrushRecord, bumpScale) == 148 &&
    offsetof(BrushRecord, bumpOffset) == 152 && offsetof(BrushRecord, roughness) == 156 &&
    offsetof(BrushRecord, threshold) == 160 && offsetof(BrushRecord, bumpStrength) == 164 &&
    offsetof(BrushRecord, shiftLeftRight) == 168 && offsetof(BrushRecord, shiftUpDown) == 172 &&
    offsetof(BrushRecord, shiftMarker) == 176 && offsetof(BrushRecord, reserved180) == 180);

static_assert(std::is_standard_layout_v<KindRecord> && sizeof(KindRecord) == kKindRecordSize);
static_assert(sizeof(PointKindParams) == 16);
static_assert(offsetof(KindRecord, k1FalloffPercent) == 0 &&
              offsetof(KindRecord, k1FalloffShape) == 4 && offsetof(KindRecord, k1Waves) == 8 &&
              offsetof(KindRecord, k3) == 12 && offsetof(KindRecord, k3Density) == 28 &&
              offsetof(KindRecord, k4) == 32 && offsetof(KindRecord, k5) == 48 &&
              offsetof(KindRecord, k6Thickness) == 64 && offsetof(KindRecord, reserved68) == 68 &&
              offsetof(KindRecord, k6VaryIntensity) == 72 &&
              offsetof(KindRecord, k6FalloffPercent) == 76 &&
              offsetof(KindRecord, k6Spacing) == 80 && offsetof(KindRecord, k6Mode) == 84 &&
              offsetof(KindRecord, k7) == 88 && offsetof(KindRecord, reserved104) == 104);
static_assert(offsetof(PointKindParams, thickness) == 0 &&
              offsetof(PointKindParams, pointsNumber) == 4 &&
              offsetof(PointKindParams, varyIntensity) == 8 &&
              offsetof(PointKindParams, autoPoints) == 12);

// One brush: what the brush window edits. The main window owns one; cell
// painting owns one per cell.
struct BrushPair {
  BrushRecord record;
  KindRecord kinds;

  friend bool operator==(const BrushPair&, const BrushPair&) = default;
};

// Little-endian bytes, independent of the host's byte order.
void storeBrushRecord(const BrushRecord& record, std::span<std::uint8_t, kBrushRecordSize> out);
BrushRecord loadBrushRecord(std::span<const std::uint8_t, kBrushRecordSize> in);
void storeKindRecord(const KindRecord& kinds, std::span<std::uint8_t, kKindRecordSize> out);
KindRecord loadKindRecord(std::span<const std::uint8_t, kKindRecordSize> in);

// The brush state of the main window; the current pair starts as the
// built-in brush.
struct BrushState {
  BrushState();

  BrushPair current;
  // What a brush file's block is read into and written from; the records
  // take it only after it has been checked and clamped.
  std::array<std::uint8_t, kBrushRecordSize> fileRecord{};
  std::array<std::uint8_t, kKindRecordSize> fileKinds{};
};

}  // namespace q24
