#pragma once

class QMenu;

namespace q24 {

class App;

// The "Reopen" submenu: one entry per recent file (choosing one reopens it as
// a new page), or a disabled "(empty)" entry. It is rebuilt whenever the list
// may have changed, never while it pops up: an empty submenu popped up once
// would not draw again.
void refreshRecentFilesMenu(QMenu* menu, App& app);

}  // namespace q24
