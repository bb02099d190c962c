#pragma once

#include "core/paint/brush/BrushRecord.h"

namespace q24 {

class SettingsRegistry;

// The stored brush: sections "Brushes", "Bumping" and "BrushTypes", in that
// order. After reading, the values are brought into the brush window's ranges
// and the derived fields follow.
void registerBrushSettings(SettingsRegistry& settings, BrushPair& brush);

// "Sizevary" is kept as a whole percentage rounded up (0.333 -> 34). A
// fraction that is already a whole percentage in single precision stays that
// percentage, so reading and writing again does not creep upwards.
int sizeVaryToSetting(float fraction);

}  // namespace q24
