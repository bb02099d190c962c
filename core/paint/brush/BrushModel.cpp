/*
 * Holds the brush's two records and the rules that keep them consistent: a BrushRecord that
 * painting reads, and a KindRecord with one settings page per brush kind. Window controls go
 * through controlState, which gives each control's value, range and enabled state. setBrushControl
 * clamps a value to that range, writes the field, copies the active kind page into the record and
 * then recomputes the derived flags. resetBrush sets the built-in values, clampBrushPair forces
 * values read from a file into the same ranges, and shiftBump moves the bump offset on a 3-by-3
 * grid.
 */
#include "core/paint/brush/BrushModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "kernels/numerics/FixedPoint.h"
#include "kernels/numerics/Rounding.h"

namespace q24 {
namespace {

constexpr int kMaxInvertLevel = 255;
constexpr int kMaxVaryIntensity = 255;
constexpr int kMaxColorVary = 128;
constexpr int kMaxJitterTrack = 20;
constexpr int kMaxRepeatTrack = 11;
constexpr int kMaxBumpQuarters = 32;
constexpr float kMaxBumpScale = 8.0f;

// Converts a 0..1 fraction to a rounded percent, so 0.15 gives 15.
int fractionPercent(float fraction) {
  return int(nearest(double(fraction) * 100.0));
}

// The kind-page tracks that the pen size limits work only above size 3.
bool sizeLimitedTracksEnabled(const BrushRecord& brush) {
  return brush.penSize > 3;
}

// Only kinds 3, 4, 5 and 7 have a point page. Every other kind gives null, which callers use to
// fall through to the kind 1 or kind 6 branch.
PointKindParams* pointParams(KindRecord& kinds, int kind) {
  switch (kind) {
    case 3:
      return &kinds.k3;
    case 4:
      return &kinds.k4;
    case 5:
      return &kinds.k5;
    case 7:
      return &kinds.k7;
    default:
      return nullptr;
  }
}

const PointKindParams* pointParams(const KindRecord& kinds, int kind) {
  // Reuses the mutable overload; the returned pointer is const, so the record is only read through
  // it.
  return pointParams(const_cast<KindRecord&>(kinds), kind);
}

// The point-kind controls: which kind and which of its four fields.
struct PointControl {
  int kind;
  int field;  // 0 thickness, 1 points, 2 vary, 3 automatic points
};

// Relies on each kind's four point controls following its Thickness enumerator in the order
// thickness, points, vary, automatic points. For example, K4Thickness + 2 maps to kind 4, field 2.
std::optional<PointControl> pointControl(BrushControl c) {
  const int first = int(c);
  const auto within = [first](BrushControl base, int kind) -> std::optional<PointControl> {
    const int offset = first - int(base);
    if (offset >= 0 && offset < 4) return PointControl{kind, offset};
    return std::nullopt;
  };
  if (auto p = within(BrushControl::K3Thickness, 3)) return p;
  if (auto p = within(BrushControl::K4Thickness, 4)) return p;
  if (auto p = within(BrushControl::K5Thickness, 5)) return p;
  if (auto p = within(BrushControl::K7Thickness, 7)) return p;
  return std::nullopt;
}

// Any field number above 2 selects autoPoints.
std::int32_t& pointField(PointKindParams& p, int field) {
  switch (field) {
    case 0:
      return p.thickness;
    case 1:
      return p.pointsNumber;
    case 2:
      return p.varyIntensity;
    default:
      return p.autoPoints;
  }
}

// Thickness and points of a point kind within the limits the pen size sets.
void limitPointKind(PointKindParams& p, const BrushRecord& brush) {
  // At pen size 3 or below, both tracks are disabled and pinned to 1.
  if (!sizeLimitedTracksEnabled(brush)) {
    p.thickness = 1;
    p.pointsNumber = 1;
    return;
  }
  const int half = halfSizeCap(brush.penSize);
  p.thickness = std::clamp(p.thickness, 1, half);
  // With automatic points on, the count follows halfSizeCap of the pen size and overwrites the
  // stored value.
  p.pointsNumber = p.autoPoints ? half : std::clamp(p.pointsNumber, 1, int(brush.penSize));
}

// Returns 1 when the pen is 3 or smaller, otherwise the value clamped to 1..halfSizeCap(penSize).
int sizeLimitedValue(const BrushRecord& brush, int value) {
  return sizeLimitedTracksEnabled(brush) ? std::clamp(value, 1, halfSizeCap(brush.penSize)) : 1;
}

ControlState sizeLimitedState(const BrushRecord& brush, int value) {
  const bool enabled = sizeLimitedTracksEnabled(brush);
  // When the pen is too small, the range collapses to 1..1 and the control is disabled.
  return {sizeLimitedValue(brush, value), 1, enabled ? halfSizeCap(brush.penSize) : 1, enabled};
}

ControlState flagState(int value) {
  // Any nonzero value shows as checked.
  return {value != 0 ? 1 : 0, 0, 1, true};
}

ControlState ranged(int value, int lo, int hi) {
  return {std::clamp(value, lo, hi), lo, hi, true};
}

int capacityFadeMaximum(const BrushRecord& brush) {
  // At least 1, so the capacity fade target's range is never empty, even below one percent
  // capacity.
  return std::max(1, capacityPercentOf(brush.capacity));
}

std::uint8_t flagByte(int value) {
  return value != 0 ? 1 : 0;
}

float finiteOr(float value, float fallback) {
  // A NaN or infinity read from a file is replaced so that the later clamp receives a number.
  return std::isfinite(value) ? value : fallback;
}

}  // namespace

std::int32_t spraySpacingFor(int density, int penSize) {
  // Computed in 64 bits so that a large density cannot overflow the product. Density 80 with pen
  // 50 gives 10, and density 100 gives 0, which is raised to 1.
  const std::int64_t spacing = (100 - std::int64_t(density)) * penSize / 100;
  return std::int32_t(std::max<std::int64_t>(spacing, 1));
}

std::int32_t filterMarginOf(const BrushRecord& brush) {
  // Reads anyFilter, so updateDerivedFields must set that flag first. For example, median 5, blur
  // 3 and pen 24 give 5 + 24 / 4 = 11.
  if (!brush.anyFilter) return 0;
  return std::max(brush.medianSize, brush.blurSize) + brush.penSize / 4;
}

bool brushIsSimple(const BrushRecord& brush) {
  // A brush is simple only with no falloff, no blur, close, median or bump, no intensity or
  // capacity vary, and full capacity.
  return brush.falloffPercent < 1 && !brush.blur && !brush.close && !brush.median && !brush.bump &&
         brush.varyIntensity < 1 && !(brush.capacityVary > 0) && brush.capacity >= kFullScale;
}

void updateDerivedFields(BrushRecord& brush) {
  // anyFilter is set first because filterMarginOf depends on it, and simpleBrush last.
  brush.anyFilter = flagByte(brush.blur || brush.median || brush.close);
  brush.filterMargin = filterMarginOf(brush);
  brush.simpleBrush = brushIsSimple(brush) ? 1 : 0;
}

float percentFraction(int percent) {
  // 50 gives 0.5; the multiply is done in double before narrowing to float.
  return float(double(percent) * 0.01);
}

int capacityPercentOf(std::int32_t fixedCapacity) {
  // Rounds the fixed-point capacity to the nearest percent of kFullScale.
  return int(nearest(double(fixedCapacity) * 100.0 / kFullScale));
}

void resetBrush(BrushPair& pair) {
  BrushRecord& b = pair.record;
  // This sets kind 1 with falloff 0; the kind page's 100 reaches the record only through
  // applyKindPage.
  b.capacity = kFullScale;
  b.penSize = 50;
  b.kind = 1;
  b.roundShape = 1;
  b.falloffPercent = 0;
  b.chalk = 0;
  b.invert = 0;
  b.invertLevel = 32;
  b.simpleBrush = 0;
  b.varyIntensity = 0;
  b.jitter = 3;
  b.repeat = 1;
  b.sizeFadeTarget = 1;
  b.sizeFading = 0;
  b.capacityFadeTarget = 0;
  b.capacityFading = 0;
  b.connected = 1;
  b.sizeVary = 0;
  b.capacityVary = 0;
  b.colorVary = 0;
  b.step = 2;
  b.spraySpacing = 1;
  b.blurSize = 3;
  b.filterMargin = 0;
  b.blur = 0;
  b.median = 0;
  std::fill(std::begin(b.reserved118), std::end(b.reserved118), std::uint8_t{0});
  b.medianSize = 3;
  b.close = 0;
  b.closeSize = 1;
  b.anyFilter = 0;
  b.bump = 0;
  b.scratches = 0;
  b.scratchesPerArea = 10;
  b.scratchThickness = 1;
  b.bumpScale = 1.0f;
  b.roughness = 0;
  b.threshold = 0;
  b.shiftLeftRight = 1;
  b.shiftUpDown = -1;
  b.shiftMarker = 0;
  std::fill(std::begin(b.reserved180), std::end(b.reserved180), std::uint8_t{0});

  KindRecord& k = pair.kinds;
  // The same starting point values are shared by kinds 3, 4, 5 and 7.
  const PointKindParams points{1, 5, 0, 1};
  k.k1FalloffPercent = 100;
  k.k1FalloffShape = 0;
  k.k1Waves = 1;
  k.k3 = points;
  k.k3Density = 80;
  k.k4 = points;
  k.k5 = points;
  k.k6Thickness = 1;
  k.reserved68 = 0;
  k.k6VaryIntensity = 0;
  k.k6FalloffPercent = 0;
  k.k6Spacing = 1;
  k.k6Mode = 1;
  k.k7 = points;
  std::fill(std::begin(k.reserved104), std::end(k.reserved104), std::uint8_t{0});
}

BrushState::BrushState() {
  // Only the plain reset runs here: the kind page is not applied and the derived fields are not
  // recomputed.
  resetBrush(current);
}

void resetBrushFromDialog(BrushPair& pair) {
  // Order matters: the kind page fills falloff, vary and point values before the derived flags
  // read them.
  resetBrush(pair);
  applyKindPage(pair);
  updateDerivedFields(pair.record);
}

void clampBrushPair(BrushPair& pair) {
  KindRecord& k = pair.kinds;
  // The kind page is clamped first, so its values are in range before any later applyKindPage
  // copies them.
  k.k1FalloffPercent = std::clamp(k.k1FalloffPercent, 0, 100);
  k.k1FalloffShape = std::clamp(k.k1FalloffShape, 0, 2);
  k.k1Waves = std::clamp(k.k1Waves, 1, 100);
  for (PointKindParams* p : {&k.k3, &k.k4, &k.k5, &k.k7}) {
    // Point thickness and counts are bounded by the largest pen size, not the current one;
    // applyKindPage narrows them to the pen when the kind is used.
    p->thickness = std::clamp(p->thickness, 1, halfSizeCap(kMaxPenSize));
    p->pointsNumber = std::clamp(p->pointsNumber, 1, kMaxPenSize);
    p->varyIntensity = std::clamp(p->varyIntensity, 0, kMaxVaryIntensity);
    p->autoPoints = flagByte(p->autoPoints);
  }
  k.k3Density = std::clamp(k.k3Density, 0, 100);
  k.k6Thickness = std::clamp(k.k6Thickness, 1, halfSizeCap(kMaxPenSize));
  k.k6VaryIntensity = std::clamp(k.k6VaryIntensity, 0, kMaxVaryIntensity);
  k.k6FalloffPercent = std::clamp(k.k6FalloffPercent, 0, 100);
  k.k6Spacing = std::clamp(k.k6Spacing, 1, halfSizeCap(kMaxPenSize));
  k.k6Mode = std::clamp(k.k6Mode, 1, 2);

  BrushRecord& b = pair.record;
  b.penSize = std::clamp(b.penSize, kMinPenSize, kMaxPenSize);
  // Computed after the pen size is clamped, so thickness and spacing use the final pen.
  const int half = halfSizeCap(b.penSize);
  b.capacity = std::clamp(b.capacity, 0, kFullScale);
  b.kind = std::clamp(b.kind, 1, kBrushKinds);
  b.roundShape = flagByte(b.roundShape);
  b.falloffPercent = std::clamp(b.falloffPercent, 0, 100);
  b.falloffFraction = percentFraction(b.falloffPercent);
  // Any nonzero chalk is stored as 2, matching setBrushControl.
  b.chalk = b.chalk != 0 ? 2 : 0;
  b.invert = flagByte(b.invert);
  b.invertLevel = std::clamp(b.invertLevel, 0, kMaxInvertLevel);
  b.thickness = std::clamp(b.thickness, 0, half);
  b.pointsNumber = std::clamp(b.pointsNumber, 0, int(b.penSize));
  b.varyIntensity = std::clamp(b.varyIntensity, 0, kMaxVaryIntensity);
  b.spacing = std::clamp(b.spacing, 0, half);
  b.jitter = std::clamp(b.jitter, 0, kMaxJitterTrack);
  b.repeat = std::clamp(b.repeat, 0, kMaxRepeatTrack);
  b.sizeFading = std::clamp(b.sizeFading, 0, 4);
  b.capacityFading = std::clamp(b.capacityFading, 0, 4);
  // Runs after pen size and capacity are clamped, since the fade targets are bounded by them.
  applyFadeLimits(b);
  b.connected = flagByte(b.connected);
  b.sizeVary = std::clamp(finiteOr(b.sizeVary, 0.0f), 0.0f, 1.0f);
  b.capacityVary = std::clamp(finiteOr(b.capacityVary, 0.0f), 0.0f, 1.0f);
  b.colorVary = std::clamp(b.colorVary, 0, kMaxColorVary);
  b.step = std::clamp(b.step, 1, 100);
  b.spraySpacing = std::clamp(b.spraySpacing, 1, int(b.penSize));
  b.blurSize = std::clamp(b.blurSize, 3, 9);
  b.medianSize = std::clamp(b.medianSize, 3, 9);
  b.closeSize = std::clamp(b.closeSize, 1, 9);
  b.blur = flagByte(b.blur);
  b.median = flagByte(b.median);
  b.close = flagByte(b.close);
  b.bump = flagByte(b.bump);
  b.scratches = std::clamp(b.scratches, 0, 5);
  b.scratchesPerArea = std::clamp(b.scratchesPerArea, 0, 100);
  // Scratch thickness uses the size limits of the already clamped pen.
  b.scratchThickness = sizeLimitedValue(b, b.scratchThickness);
  b.bumpScale = std::clamp(finiteOr(b.bumpScale, 1.0f), 0.0f, kMaxBumpScale);
  b.roughness = std::clamp(b.roughness, 0, 255);
  b.threshold = std::clamp(b.threshold, 0, 255);
  // The marker is recomputed from the offsets rather than taken from the file.
  b.shiftMarker = b.shiftLeftRight == 0 && b.shiftUpDown == 0 ? 2 : 0;

  const bool storedSimple = b.simpleBrush != 0;
  updateDerivedFields(b);
  // A stored simple flag survives only if the recomputed one agrees, so a file can clear the flag
  // but never set it.
  b.simpleBrush = storedSimple && b.simpleBrush ? 1 : 0;
}

void applyFadeLimits(BrushRecord& brush) {
  // A pen of 1 forces target 1; otherwise the target is kept in 1..penSize, so pen 24 clamps a
  // target of 30 to 24. A negative capacity is treated as 0 for the capacity target.
  brush.sizeFadeTarget = brush.penSize > 1 ? std::clamp(brush.sizeFadeTarget, 1, brush.penSize) : 1;
  brush.capacityFadeTarget = std::clamp(brush.capacityFadeTarget, 0, std::max(brush.capacity, 0));
}

void applyKindPage(BrushPair& pair) {
  BrushRecord& b = pair.record;
  KindRecord& k = pair.kinds;
  // Kind 1 copies only its falloff into the record.
  if (b.kind == 1) {
    b.falloffPercent = k.k1FalloffPercent;
    b.falloffFraction = percentFraction(b.falloffPercent);
  } else if (PointKindParams* p = pointParams(k, b.kind)) {
    // The page itself is limited first, so the page and the record agree; with pen 3, thickness
    // and points both become 1.
    limitPointKind(*p, b);
    b.thickness = p->thickness;
    b.pointsNumber = p->pointsNumber;
    b.varyIntensity = p->varyIntensity;
    // Spray spacing follows the density page: density 40 with pen 24 gives 14.
    if (b.kind == 3) b.spraySpacing = spraySpacingFor(k.k3Density, b.penSize);
  } else if (b.kind == 6) {
    // The limited values are written back to the page before they are copied into the record.
    k.k6Thickness = sizeLimitedValue(b, k.k6Thickness);
    k.k6Spacing = sizeLimitedValue(b, k.k6Spacing);
    b.thickness = k.k6Thickness;
    b.spacing = k.k6Spacing;
    // Mode 1 takes the vary intensity and any other mode takes the falloff. The other field keeps
    // whatever it held, which selectBrushKind zeroes on a kind change.
    if (k.k6Mode == 1)
      b.varyIntensity = k.k6VaryIntensity;
    else
      b.falloffPercent = k.k6FalloffPercent;
    b.falloffFraction = percentFraction(b.falloffPercent);
  }
}

// Zeroes falloff and vary first so values from the previous kind do not carry over; kinds without
// a page, such as 2, keep them at 0.
void selectBrushKind(BrushPair& pair, int kind) {
  BrushRecord& b = pair.record;
  b.kind = std::clamp(kind, 1, kBrushKinds);
  b.falloffFraction = 0;
  b.reserved20 = 0;
  b.falloffPercent = 0;
  b.varyIntensity = 0;
  applyKindPage(pair);
  updateDerivedFields(b);
}

void shiftBump(BrushRecord& brush, int tag) {
  // Tags outside 0..8 are ignored.
  if (tag < 0 || tag > 8) return;
  if (tag == 4) {
    brush.shiftLeftRight = 0;
    brush.shiftUpDown = 0;
  } else {
    // Column 0 west, 2 east; row 0 north, 2 south. No bound but the integer's.
    const auto step = [](std::int32_t v, int by) {
      return std::int32_t(std::clamp<std::int64_t>(std::int64_t(v) + by, INT32_MIN, INT32_MAX));
    };
    // The column is tag % 3 and the row is tag / 3, so tag 0 adds -1 and +1, and tag 8 adds +1 and
    // -1. From the reset values 1, -1, tag 8 gives 2, -2.
    brush.shiftLeftRight = step(brush.shiftLeftRight, tag % 3 - 1);
    brush.shiftUpDown = step(brush.shiftUpDown, 1 - tag / 3);
  }
  // Marker 2 is set only when both offsets are zero, whichever way that was reached.
  brush.shiftMarker = brush.shiftLeftRight == 0 && brush.shiftUpDown == 0 ? 2 : 0;
}

ControlState controlState(const BrushPair& pair, BrushControl control) {
  const BrushRecord& b = pair.record;
  const KindRecord& k = pair.kinds;
  if (const auto point = pointControl(control)) {
    // Works on a copy, so reading the state never changes the page.
    PointKindParams p = *pointParams(k, point->kind);
    const bool limited = sizeLimitedTracksEnabled(b);
    switch (point->field) {
      case 0:
        return sizeLimitedState(b, p.thickness);
      case 1:
        limitPointKind(p, b);
        // The points count is shown after limiting. It is disabled when automatic points are on or
        // the pen is 3 or less.
        return {p.pointsNumber, 1, limited ? int(b.penSize) : 1, limited && !p.autoPoints};
      case 2:
        return ranged(p.varyIntensity, 0, kMaxVaryIntensity);
      default:
        return flagState(p.autoPoints);
    }
  }
  switch (control) {
    case BrushControl::PenSize:
      return ranged(b.penSize, kMinPenSize, kMaxPenSize);
    case BrushControl::Capacity:
      return ranged(capacityPercentOf(b.capacity), 0, 100);
    case BrushControl::ColorVary:
      return ranged(b.colorVary, 0, kMaxColorVary);
    case BrushControl::SizeVary:
      return ranged(fractionPercent(b.sizeVary), 0, 100);
    case BrushControl::CapacityVary:
      return ranged(fractionPercent(b.capacityVary), 0, 100);
    case BrushControl::Step:
      return ranged(b.step, 1, 100);
    case BrushControl::Jitter:
      return ranged(b.jitter, 0, kMaxJitterTrack);
    case BrushControl::Repeat:
      return ranged(b.repeat, 0, kMaxRepeatTrack);
    case BrushControl::BumpScale:
      // The track counts quarters: scale 1.0 shows 4, and the maximum of 32 is 8.0.
      return ranged(int(nearest(double(b.bumpScale) * 4.0)), 0, kMaxBumpQuarters);
    case BrushControl::Threshold:
      return ranged(b.threshold, 0, 255);
    case BrushControl::Roughness:
      return ranged(b.roughness, 0, 255);
    case BrushControl::InvertLevel:
      return ranged(b.invertLevel, 0, kMaxInvertLevel);
    case BrushControl::MedianSize:
      return ranged(b.medianSize, 3, 9);
    case BrushControl::CloseSize:
      return ranged(b.closeSize, 1, 9);
    case BrushControl::BlurSize:
      return ranged(b.blurSize, 3, 9);
    case BrushControl::ScratchThickness:
      return sizeLimitedState(b, b.scratchThickness);
    case BrushControl::ScratchesPerArea:
      return ranged(b.scratchesPerArea, 0, 100);
    case BrushControl::SizeFadeTarget:
      // With pen size 1 or less, the target is fixed at 1 and disabled.
      if (b.penSize <= 1) return {1, 1, 1, false};
      return ranged(b.sizeFadeTarget, 1, b.penSize);
    case BrushControl::CapacityFadeTarget:
      // With no capacity the track stays enabled over 0..1, but applyFadeLimits clamps any written
      // value back to 0.
      if (b.capacity <= 0) return {0, 0, 1, true};
      return ranged(capacityPercentOf(b.capacityFadeTarget), 0, capacityFadeMaximum(b));
    case BrushControl::SizeFading:
      return ranged(b.sizeFading, 0, 4);
    case BrushControl::CapacityFading:
      return ranged(b.capacityFading, 0, 4);
    case BrushControl::Scratches:
      return ranged(b.scratches, 0, 5);
    case BrushControl::Chalk:
      return flagState(b.chalk);
    case BrushControl::Invert:
      return flagState(b.invert);
    case BrushControl::Median:
      return flagState(b.median);
    case BrushControl::Close:
      return flagState(b.close);
    case BrushControl::Blur:
      return flagState(b.blur);
    case BrushControl::Bump:
      return flagState(b.bump);
    case BrushControl::Connected:
      return flagState(b.connected);
    case BrushControl::RoundShape:
      return flagState(b.roundShape);
    case BrushControl::Kind:
      return ranged(b.kind, 1, kBrushKinds);
    case BrushControl::K1Falloff:
      return ranged(k.k1FalloffPercent, 0, 100);
    case BrushControl::K1Shape:
      return ranged(k.k1FalloffShape, 0, 2);
    case BrushControl::K1Waves:
      return ranged(k.k1Waves, 1, 100);
    case BrushControl::K3Density:
      return ranged(k.k3Density, 0, 100);
    case BrushControl::K6Thickness:
      return sizeLimitedState(b, k.k6Thickness);
    case BrushControl::K6Spacing:
      return sizeLimitedState(b, k.k6Spacing);
    case BrushControl::K6Vary:
      return ranged(k.k6VaryIntensity, 0, kMaxVaryIntensity);
    case BrushControl::K6Falloff:
      return ranged(k.k6FalloffPercent, 0, 100);
    case BrushControl::K6Mode:
      return ranged(k.k6Mode, 1, 2);
    default:
      return {};
  }
}

void setBrushControl(BrushPair& pair, BrushControl control, int value) {
  const ControlState state = controlState(pair, control);
  // Writes to disabled controls are ignored, such as a size-limited track when the pen is 3 or
  // smaller.
  if (!state.enabled) return;
  // Values are clamped to the same range the window shows.
  const int v = std::clamp(value, state.minimum, state.maximum);
  BrushRecord& b = pair.record;
  KindRecord& k = pair.kinds;
  bool kindPage = true;
  if (const auto point = pointControl(control)) {
    // A point-kind field is written into its page; applying the kind page afterwards clamps it to
    // the pen size again.
    pointField(*pointParams(k, point->kind), point->field) = v;
  } else {
    kindPage = false;
    switch (control) {
      case BrushControl::PenSize:
        b.penSize = v;
        applyFadeLimits(b);
        // Pen size changes the limits of scratch thickness and of the point and kind 6 pages, so
        // both are refreshed.
        b.scratchThickness = sizeLimitedValue(b, b.scratchThickness);
        kindPage = true;
        break;
      case BrushControl::Capacity:
        // The percent is converted to fixed point before the fade targets are re-limited to it.
        b.capacity = std::int32_t(percentToFixed(v));
        applyFadeLimits(b);
        break;
      case BrushControl::ColorVary:
        b.colorVary = v;
        break;
      case BrushControl::SizeVary:
        b.sizeVary = percentFraction(v);
        break;
      case BrushControl::CapacityVary:
        b.capacityVary = percentFraction(v);
        break;
      case BrushControl::Step:
        b.step = v;
        break;
      case BrushControl::Jitter:
        b.jitter = v;
        break;
      case BrushControl::Repeat:
        b.repeat = v;
        break;
      case BrushControl::BumpScale:
        b.bumpScale = float(v) / 4.0f;
        break;
      case BrushControl::Threshold:
        b.threshold = v;
        break;
      case BrushControl::Roughness:
        b.roughness = v;
        break;
      case BrushControl::InvertLevel:
        b.invertLevel = v;
        break;
      case BrushControl::MedianSize:
        b.medianSize = v;
        break;
      case BrushControl::CloseSize:
        b.closeSize = v;
        break;
      case BrushControl::BlurSize:
        b.blurSize = v;
        break;
      case BrushControl::ScratchThickness:
        b.scratchThickness = v;
        break;
      case BrushControl::ScratchesPerArea:
        b.scratchesPerArea = v;
        break;
      case BrushControl::SizeFadeTarget:
        b.sizeFadeTarget = v;
        break;
      case BrushControl::CapacityFadeTarget:
        // Stored as fixed point, then clamped to the current capacity.
        b.capacityFadeTarget = std::int32_t(percentToFixed(v));
        applyFadeLimits(b);
        break;
      case BrushControl::SizeFading:
        b.sizeFading = v;
        break;
      case BrushControl::CapacityFading:
        b.capacityFading = v;
        break;
      case BrushControl::Scratches:
        b.scratches = v;
        break;
      case BrushControl::Chalk:
        b.chalk = v ? 2 : 0;
        break;
      case BrushControl::Invert:
        b.invert = v;
        break;
      case BrushControl::Median:
        b.median = flagByte(v);
        break;
      case BrushControl::Close:
        b.close = flagByte(v);
        break;
      case BrushControl::Blur:
        b.blur = flagByte(v);
        break;
      case BrushControl::Bump:
        b.bump = flagByte(v);
        break;
      case BrushControl::Connected:
        b.connected = v;
        break;
      case BrushControl::RoundShape:
        b.roundShape = v;
        break;
      case BrushControl::Kind:
        // selectBrushKind applies the page and the derived fields itself, so this case returns
        // early.
        selectBrushKind(pair, v);
        return;
      case BrushControl::K1Falloff:
        k.k1FalloffPercent = v;
        kindPage = true;
        break;
      case BrushControl::K1Shape:
        k.k1FalloffShape = v;
        kindPage = true;
        break;
      case BrushControl::K1Waves:
        k.k1Waves = v;
        kindPage = true;
        break;
      case BrushControl::K3Density:
        k.k3Density = v;
        kindPage = true;
        break;
      case BrushControl::K6Thickness:
        k.k6Thickness = v;
        kindPage = true;
        break;
      case BrushControl::K6Spacing:
        k.k6Spacing = v;
        kindPage = true;
        break;
      case BrushControl::K6Vary:
        k.k6VaryIntensity = v;
        kindPage = true;
        break;
      case BrushControl::K6Falloff:
        k.k6FalloffPercent = v;
        kindPage = true;
        break;
      case BrushControl::K6Mode:
        k.k6Mode = v;
        kindPage = true;
        break;
      default:
        // Unhandled controls return without touching the derived fields.
        return;
    }
  }
  // Only page-related controls reapply the page; the derived flags are refreshed for every handled
  // control.
  if (kindPage) applyKindPage(pair);
  updateDerivedFields(b);
}

}  // namespace q24
