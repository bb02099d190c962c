#pragma once

#include "core/paint/strokes/StrokeState.h"

namespace q24 {

class App;
class SettingsRegistry;

// Section "Font": the text tool's font. A style flag read as set is added to
// the font's style, so the stored combination comes back.
void registerFontKeys(SettingsRegistry& settings, FontSpec& font);

// Reset group 13 (the text dialog): aliased, factor 2, not rotated, angle 0.
// The text and the font stay.
void resetTextOptions(TextSettings& text);
void registerTextResetGroup(App& app);

}  // namespace q24
