#pragma once

#include <QString>

namespace q24 {

class App;

// The page view's tool popups ("PMenu12" standard shapes, "PMenu11" retouch,
// "PMenu14" ornaments and cell painting). Their items are radio items of the
// command table; the item's tag is its place in the menu.

// The tool menu of the current category and the current page's shape mode;
// empty when the category has none here.
QString currentToolMenu(const App& app);

// Ticks item `index` of `menu` and unticks the others; status panel 5 follows.
void chooseToolItem(App& app, const QString& menu, int index);

// The tool code of the ticked item (0 when none is ticked) and whether that
// item is a jitter-hand item.
int toolCodeOf(const App& app, const QString& menu);
bool jitterTicked(const App& app, const QString& menu);

// Status panel 5: the ticked item's caption, or "..." without a tool menu.
QString toolCaption(const App& app);
void showToolCaption(App& app);

// The right-button release: the current tool menu pops up at the pointer.
void popUpToolMenu(App& app);

}  // namespace q24
