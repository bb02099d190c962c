#pragma once

#include "gui/settings/ParamBinder.h"

class QWidget;

namespace q24 {

class App;

// The panel of action category `category`, made for one use: the category's
// own form, or for a category not built yet a panel that says so.
QWidget* makeActionPanel(App& app, int category, QWidget* parent = nullptr);

// Colour swatches of panels ask through the main window's colour dialog.
ParamBinder::ColourChooser colourChooserOf(App& app);

}  // namespace q24
