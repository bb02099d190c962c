/*
 * Resets the vector-drawing defaults and binds each of their fields to a key in the settings
 * section "Vectors". VectorKeys wraps the registry so that each key is tied to a pointer into the
 * caller's VectorDefaults, which the registry then reads and writes. Pens and brushes expand to
 * fixed key suffixes ("PColor", "PWidth", "PStyle", "BColor", "BStyle"), and every style, end,
 * unit and alignment index is bounded by the size of its item list. The ruler scale needs its own
 * conversion because it is a double stored as a whole number.
 */
#include "core/actions/vectors/VectorDefaults.h"

#include <algorithm>
#include <cmath>

#include "core/settings/SettingsRegistry.h"

namespace q24 {
namespace {

// A stored 1000000 reads back as a scale of 10000.0.
constexpr int kMaxStoredRulerScale = 1000000;

// The highest valid index of a list; e.g. 7 pen styles give 6, 3 line ends give 2.
int lastIndex(std::size_t items) {
  return int(items) - 1;
}

class VectorKeys {
 public:
  explicit VectorKeys(SettingsRegistry& settings) : settings_(settings) {}

  // Colours go through a getter and setter pair rather than a plain field pointer; the value is
  // the 0x00BBGGRR word as held.
  void colour(const QString& key, std::uint32_t* field) {
    settings_.addColour(
        section_, key, [field] { return *field; }, [field](std::uint32_t bgr) { *field = bgr; });
  }
  void integer(const QString& key, int* field, int lo, int hi) {
    settings_.addInt(section_, key, field, lo, hi);
  }
  void flag(const QString& key, bool* field) { settings_.addBool(section_, key, field); }

  // "<Kind>PColor", "<Kind>PWidth", "<Kind>PStyle".
  void pen(const QString& kind, VectorPen& pen) {
    colour(kind + QLatin1String("PColor"), &pen.color);
    integer(kind + QLatin1String("PWidth"), &pen.width, 1, kVectorMaxPenWidth);
    integer(kind + QLatin1String("PStyle"), &pen.style, 0, lastIndex(kVectorPenStyles.size()));
  }
  // "<Kind>BColor", "<Kind>BStyle".
  void brush(const QString& kind, VectorBrush& brush) {
    colour(kind + QLatin1String("BColor"), &brush.color);
    integer(kind + QLatin1String("BStyle"), &brush.style, 0, lastIndex(kVectorBrushStyles.size()));
  }
  // Writing scale 2.5 stores round(250) as "250"; scale 0.001 rounds to 0 and is raised to 1, so
  // every written value lies in the range that is accepted on reading.
  void rulerScale(double* scale) {
    settings_.addCustom(
        section_, QStringLiteral("RulerScale"), SettingRange::integer(1, kMaxStoredRulerScale),
        [scale] {
          const double hundredths = std::round(*scale * 100.0);
          return QString::number(int(std::clamp(hundredths, 1.0, double(kMaxStoredRulerScale))));
        },
        [scale](const std::optional<QString>& text) {
          // A missing key leaves the current scale untouched.
          if (!text) return SettingRead::Missing;
          const std::optional<int> n = parseSettingInt(*text);
          // No scale is near 0 or below: such a value is refused, not clamped.
          if (!n || *n <= 0 || *n > kMaxStoredRulerScale) return SettingRead::Rejected;
          *scale = *n / 100.0;
          return SettingRead::Taken;
        });
  }

 private:
  SettingsRegistry& settings_;
  const QString section_ = QStringLiteral("Vectors");
};

}  // namespace

void resetVectorDefaults(VectorDefaults& v, std::uint32_t foreground, std::uint32_t background) {
  // Every field first gets its in-class default, then only the colours are replaced. Pens take the
  // foreground and brushes the background; polylines and the ruler have no brush.
  v = VectorDefaults{};
  for (VectorPen* pen :
       {&v.linePen, &v.polylinePen, &v.boxPen, &v.ellipsePen, &v.rulerPen, &v.textPen})
    pen->color = foreground;
  for (VectorBrush* brush : {&v.lineBrush, &v.boxBrush, &v.ellipseBrush, &v.textBrush})
    brush->color = background;
}

void registerVectorKeys(SettingsRegistry& settings, VectorDefaults& v) {
  VectorKeys k(settings);
  k.pen(QStringLiteral("Line"), v.linePen);
  k.brush(QStringLiteral("Line"), v.lineBrush);
  const int lastEnd = lastIndex(kVectorLineEnds.size());
  k.integer(QStringLiteral("LineSBeg"), &v.lineBegin, 0, lastEnd);
  k.integer(QStringLiteral("LineSEnd"), &v.lineEnd, 0, lastEnd);
  k.pen(QStringLiteral("Poly"), v.polylinePen);
  k.pen(QStringLiteral("Box"), v.boxPen);
  k.brush(QStringLiteral("Box"), v.boxBrush);
  k.pen(QStringLiteral("Ellipse"), v.ellipsePen);
  k.brush(QStringLiteral("Ellipse"), v.ellipseBrush);
  // Spelled so in every settings file there is.
  k.colour(QStringLiteral("RulterPColor"), &v.rulerPen.color);
  // Only the ruler pen's colour and width are registered, so its style keeps its default.
  k.integer(QStringLiteral("RulerPWidth"), &v.rulerPen.width, 1, kVectorMaxPenWidth);
  k.integer(QStringLiteral("RulerUnit"), &v.rulerUnit, 0, lastIndex(kVectorRulerUnits.size()));
  k.rulerScale(&v.rulerScale);
  k.integer(QStringLiteral("RulerDigits"), &v.rulerDigits, 1, kVectorMaxRulerDigits);
  // Precision shares the digits limit of 1..kVectorMaxRulerDigits.
  k.integer(QStringLiteral("RulerPrecision"), &v.rulerPrecision, 1, kVectorMaxRulerDigits);
  k.pen(QStringLiteral("Text"), v.textPen);
  k.brush(QStringLiteral("Text"), v.textBrush);
  k.integer(QStringLiteral("TextAngle"), &v.textAngle, -kVectorMaxAngle, kVectorMaxAngle);
  k.integer(QStringLiteral("TextAlignment"), &v.textAlignment, 0,
            lastIndex(kVectorAlignments.size()));
  k.flag(QStringLiteral("TextStretch"), &v.textStretch);
}

}  // namespace q24
