/*
 * Binds each stored brush value to a settings key through a pointer into the caller's BrushPair,
 * in the sections "Brushes", "Bumping" and "BrushTypes". Integers are read within a range, flags
 * are stored as 0 or 1, and reals are stored as whole hundredths. After a load, a hook clamps the
 * pair, copies the current kind's page into the record and recomputes the derived fields. The
 * lambdas keep the addresses of the pair's fields, so the pair must outlive every save and load of
 * the registry.
 */
#include "core/paint/brush/BrushSettings.h"

#include <algorithm>
#include <cmath>

#include "core/paint/brush/BrushModel.h"
#include "core/settings/SettingsRegistry.h"
#include "kernels/numerics/FixedPoint.h"
#include "kernels/numerics/Rounding.h"

namespace q24 {
namespace {

// A flag on a word: any non-zero value saves as on, and reading stores exactly 1 or 0.
void addFlag(SettingsRegistry& settings, const QString& section, const QString& key,
             std::int32_t* field) {
  settings.addFlag(
      section, key, [field] { return *field != 0; }, [field](bool on) { *field = on ? 1 : 0; });
}

// The same for the one-byte fields blur, median, close and bump; the pointer type selects the
// overload.
void addFlag(SettingsRegistry& settings, const QString& section, const QString& key,
             std::uint8_t* field) {
  settings.addFlag(
      section, key, [field] { return *field != 0; }, [field](bool on) { *field = on ? 1 : 0; });
}

// A real kept as a whole number of hundredths: written by `toSetting`, read
// back as n / 100 within 0..maxHundredths.
void addHundredths(SettingsRegistry& settings, const QString& section, const QString& key,
                   float* field, int maxHundredths, int (*toSetting)(float)) {
  // A missing key leaves the field as it was. A Rejected text also leaves it, while a Taken or
  // Clamped value is stored; for Scale with a maximum of 800, "137" reads as 1.37.
  settings.addCustom(
      section, key, SettingRange::integer(0, maxHundredths),
      [field, toSetting] { return QString::number(toSetting(*field)); },
      [field, maxHundredths](const std::optional<QString>& text) {
        if (!text) return SettingRead::Missing;
        int hundredths = 0;
        const SettingRead read = SettingsRegistry::readInteger(*text, 0, maxHundredths, hundredths);
        if (read != SettingRead::Rejected) *field = percentFraction(hundredths);
        return read;
      });
}

// Whole hundredths within single-precision noise are taken as they are, so
// that a value read back writes the same text (0.29f x 100 is 28.99...).
int bumpScaleToSetting(float scale) {
  // 0.29f gives 28.99999..., whose nearest whole number 29 lies within 1e-4, so 29 is written.
  // 1.375 gives 137.5, which is not near a whole number and truncates to 137.
  const double hundredths = double(scale) * 100.0;
  const std::int64_t whole = nearest(hundredths);
  if (std::abs(hundredths - double(whole)) < 1e-4) return int(whole);
  return int(truncate(hundredths));
}

// roundShape, capacityVary, spraySpacing and the derived fields such as filterMargin, anyFilter
// and shiftMarker have no key here, so a load does not read them.
void registerBrushes(SettingsRegistry& s, BrushRecord& b) {
  const QString section = QStringLiteral("Brushes");
  // A style above 7 reads as 7.
  s.addInt(section, QStringLiteral("Style"), &b.kind, 1, kBrushKinds);
  // A stored 1 lies within this range, yet the tests expect chalk to be 2 once the after-load hook
  // has run.
  s.addInt(section, QStringLiteral("Random"), &b.chalk, 0, 2);
  addFlag(s, section, QStringLiteral("Invert"), &b.invert);
  s.addInt(section, QStringLiteral("InvertBias"), &b.invertLevel, 0, 255);
  addFlag(s, section, QStringLiteral("Solid"), &b.simpleBrush);
  s.addInt(section, QStringLiteral("Size"), &b.penSize, kMinPenSize, kMaxPenSize);
  // Capacity is in units of kFullScale, so a full capacity is written as 4194304.
  s.addInt(section, QStringLiteral("Capacity"), &b.capacity, 0, kFullScale);
  s.addInt(section, QStringLiteral("Jitter"), &b.jitter, 0, 20);
  s.addInt(section, QStringLiteral("Loop"), &b.repeat, 0, 11);
  // Only 1..kMaxPenSize is checked here; the record's tighter range of 1..penSize is not applied
  // by this key.
  s.addInt(section, QStringLiteral("SFade"), &b.sizeFadeTarget, 1, kMaxPenSize);
  s.addInt(section, QStringLiteral("SFadeType"), &b.sizeFading, 0, 4);
  // As with SFade, only 0..kFullScale is checked here, not the record's 0..capacity.
  s.addInt(section, QStringLiteral("CFade"), &b.capacityFadeTarget, 0, kFullScale);
  s.addInt(section, QStringLiteral("CFadeType"), &b.capacityFading, 0, 4);
  addFlag(s, section, QStringLiteral("Connect"), &b.connected);
  // Written rounded up by sizeVaryToSetting and read back as hundredths up to 100.
  addHundredths(s, section, QStringLiteral("Sizevary"), &b.sizeVary, 100, sizeVaryToSetting);
  s.addInt(section, QStringLiteral("Colorvary"), &b.colorVary, 0, 128);
  s.addInt(section, QStringLiteral("Step"), &b.step, 1, 100);
  // The falloff fraction follows the percentage after reading.
  s.addInt(section, QStringLiteral("FallFact"), &b.falloffPercent, 0, 100);
  s.addInt(section, QStringLiteral("Thickness"), &b.thickness, 0, kMaxPenSize);
  s.addInt(section, QStringLiteral("PointNumber"), &b.pointsNumber, 0, kMaxPenSize);
  s.addInt(section, QStringLiteral("Spacing"), &b.spacing, 0, kMaxPenSize);
  s.addInt(section, QStringLiteral("Scratch"), &b.scratches, 0, 5);
  s.addInt(section, QStringLiteral("ScrThick"), &b.scratchThickness, 1, kMaxPenSize);
  s.addInt(section, QStringLiteral("ScrNumber"), &b.scratchesPerArea, 0, 100);
  // The region tolerance is the record's word at 20, cleared on a kind change.
  s.addInt(section, QStringLiteral("ROItol"), &b.reserved20, 0, 255);
  s.addInt(section, QStringLiteral("Bkernel"), &b.blurSize, 3, 9);
  addFlag(s, section, QStringLiteral("Blur"), &b.blur);
  s.addInt(section, QStringLiteral("Mkernel"), &b.medianSize, 3, 9);
  addFlag(s, section, QStringLiteral("Median"), &b.median);
  s.addInt(section, QStringLiteral("CloseIterate"), &b.closeSize, 1, 9);
  addFlag(s, section, QStringLiteral("Close"), &b.close);
  addFlag(s, section, QStringLiteral("Bump"), &b.bump);
}

void registerBumping(SettingsRegistry& s, BrushRecord& b) {
  const QString section = QStringLiteral("Bumping");
  addHundredths(s, section, QStringLiteral("Scale"), &b.bumpScale, 800, bumpScaleToSetting);
  s.addInt(section, QStringLiteral("Level"), &b.threshold, 0, 255);
  s.addInt(section, QStringLiteral("Rough"), &b.roughness, 0, 255);
  // The shift buttons have no bound, so neither have the stored shifts.
  constexpr int kAny = 1 << 30;
  s.addInt(section, QStringLiteral("X_offset"), &b.shiftLeftRight, -kAny, kAny);
  s.addInt(section, QStringLiteral("Y_offset"), &b.shiftUpDown, -kAny, kAny);
}

// Registers one point kind's four controls under prefixed keys such as "Br3_Thickness". Thickness
// and points number start at 1 here, while the record's copies are read from 0.
void registerPointKind(SettingsRegistry& s, const QString& section, const QString& prefix,
                       PointKindParams& p) {
  s.addInt(section, prefix + QStringLiteral("Thickness"), &p.thickness, 1, kMaxPenSize);
  s.addInt(section, prefix + QStringLiteral("VaryIntensity"), &p.varyIntensity, 0, 255);
  s.addInt(section, prefix + QStringLiteral("PointNumber"), &p.pointsNumber, 1, kMaxPenSize);
  addFlag(s, section, prefix + QStringLiteral("AutoPoints"), &p.autoPoints);
}

// k3Density has no key, so a load leaves it as the pair already held it.
void registerBrushTypes(SettingsRegistry& s, KindRecord& k) {
  const QString section = QStringLiteral("BrushTypes");
  s.addInt(section, QStringLiteral("Br1_FallFact"), &k.k1FalloffPercent, 0, 100);
  s.addInt(section, QStringLiteral("Br1_ArithType"), &k.k1FalloffShape, 0, 2);
  s.addInt(section, QStringLiteral("Br1_Multiply"), &k.k1Waves, 1, 100);
  registerPointKind(s, section, QStringLiteral("Br3_"), k.k3);
  registerPointKind(s, section, QStringLiteral("Br4_"), k.k4);
  registerPointKind(s, section, QStringLiteral("Br5_"), k.k5);
  s.addInt(section, QStringLiteral("Br6_Thickness"), &k.k6Thickness, 1, kMaxPenSize);
  s.addInt(section, QStringLiteral("Br6_Spacing"), &k.k6Spacing, 1, kMaxPenSize);
  s.addInt(section, QStringLiteral("Br6_VaryIntensity"), &k.k6VaryIntensity, 0, 255);
  s.addInt(section, QStringLiteral("Br6_FallFact"), &k.k6FalloffPercent, 0, 100);
  // 1 is "Vary intensity"; any other value "Perform falloff".
  s.addCustom(
      section, QStringLiteral("Br6_VaryType"), SettingRange::integer(1, 2),
      [&k] { return QString::number(k.k6Mode); },
      [&k](const std::optional<QString>& text) {
        // Any integer is accepted: 1 stays 1 and every other number becomes 2. "5" reads as 2 and
        // reports Clamped, and text that is not an integer is Rejected with k6Mode unchanged.
        if (!text) return SettingRead::Missing;
        const std::optional<int> n = parseSettingInt(*text);
        if (!n) return SettingRead::Rejected;
        k.k6Mode = *n == 1 ? 1 : 2;
        return *n == k.k6Mode ? SettingRead::Taken : SettingRead::Clamped;
      });
  registerPointKind(s, section, QStringLiteral("Br7_"), k.k7);
}

}  // namespace

// 0.333f gives 33.3, rounded up to 34. 0.3401f gives 34.01, which is 0.01 from 34 and so is
// rounded up to 35. 0.34f lands within 1e-4 of 34 and stays 34.
int sizeVaryToSetting(float fraction) {
  const double hundredths = double(fraction) * 100.0;
  const std::int64_t whole = nearest(hundredths);
  // Within single-precision noise of a whole percentage: that percentage.
  if (std::abs(hundredths - double(whole)) < 1e-4) return int(whole);
  return int(std::ceil(hundredths));
}

// The order of registration sets the order of the sections in the saved file.
void registerBrushSettings(SettingsRegistry& settings, BrushPair& brush) {
  registerBrushes(settings, brush.record);
  registerBumping(settings, brush.record);
  registerBrushTypes(settings, brush.kinds);
  // The record takes its kind page's values, as the brush window shows them.
  settings.addAfterLoad([&brush] {
    // Clamping comes first, so the kind page copied into the record is already in range and the
    // derived fields are computed from the final values.
    clampBrushPair(brush);
    applyKindPage(brush);
    updateDerivedFields(brush.record);
  });
}

}  // namespace q24
