#pragma once

#include <QString>

#include "core/paint/PaintState.h"

namespace q24 {

class App;
struct ColorRecord;

// The rules of the restrictions, channels and shadow dialogs; the forms only
// show and collect values.

// A swatch of these dialogs: the colour dialog, and the chosen colour is
// stored at once. False on Cancel.
bool pickDialogColour(App& app, ColorRecord& colour);

// Restrictions "OK": mode and epsilon, and "Restrict: n" in status panel 4.
void acceptRestrictions(App& app, int mode, int epsilon);
// The restriction captions, "  0. No restrictions, ..." to "16. Color range restriction:".
QString restrictionCaption(int mode);

// Channels: however the dialog closes, its values are stored.
void storeChannelDialog(App& app, const ChannelOptions& values);

// Shadow "OK": the settings, with the colour's bytes refreshed.
void acceptShadow(App& app, const ShadowOptions& values);

}  // namespace q24
