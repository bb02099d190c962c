#pragma once

#include <array>
#include <cstdint>

namespace q24 {

class SettingsRegistry;

// The item lists of the vector panel's combo boxes; a stored index is a
// position in its list.
inline constexpr std::array kVectorPenStyles{"Solid",      "Dash",  "Dot",        "DashDot",
                                             "DashDotDot", "Clear", "InsideFrame"};
inline constexpr std::array kVectorBrushStyles{"Solid", "Clear",     "BDiagonal",  "FDiagonal",
                                               "Cross", "DiagCross", "Horizontal", "Vertical"};
inline constexpr std::array kVectorLineEnds{"None", "IN-arrow", "OUT-arrow"};
inline constexpr std::array kVectorAlignments{"LeftJustify", "RightJustify", "Center"};
inline constexpr std::array kVectorRulerUnits{"Pixels", "Inches", "km",      "m",
                                              "cm",     "mm",     "microns", "nanometers"};

inline constexpr int kVectorMaxPenWidth = 100;
inline constexpr int kVectorMaxRulerDigits = 100;
inline constexpr int kVectorMaxAngle = 360;

// Colours are 0x00BBGGRR.
struct VectorPen {
  std::uint32_t color = 0;
  int width = 1;  // 1..kVectorMaxPenWidth
  int style = 0;  // kVectorPenStyles
};

struct VectorBrush {
  std::uint32_t color = 0;
  int style = 1;  // kVectorBrushStyles: "Clear"
};

// The properties the next vector object of each kind is drawn with (section
// "Vectors"). Not a category block: the start-up category reset gives it the
// colours of that moment, and the settings file is read over it.
struct VectorDefaults {
  VectorPen linePen;
  VectorBrush lineBrush;
  int lineBegin = 0;  // kVectorLineEnds
  int lineEnd = 0;

  VectorPen polylinePen;

  VectorPen boxPen;
  VectorBrush boxBrush;

  VectorPen ellipsePen;
  VectorBrush ellipseBrush;

  VectorPen rulerPen;  // the style is not shown and stays "Solid"
  int rulerUnit = 0;   // kVectorRulerUnits
  double rulerScale = 1.0;
  int rulerDigits = 2;      // 1..kVectorMaxRulerDigits
  int rulerPrecision = 15;  // 1..kVectorMaxRulerDigits

  VectorPen textPen;
  VectorBrush textBrush;
  int textAngle = 0;      // degrees, -kVectorMaxAngle..kVectorMaxAngle
  int textAlignment = 0;  // kVectorAlignments
  bool textStretch = false;
};

// The built-in values, pens in `foreground` and brushes in `background`.
void resetVectorDefaults(VectorDefaults& v, std::uint32_t foreground, std::uint32_t background);

// Section "Vectors". The ruler scale is stored as round(scale x 100), a
// stored 1..1000000, and read back divided by 100.
void registerVectorKeys(SettingsRegistry& settings, VectorDefaults& v);

}  // namespace q24
