#pragma once

class QMenu;

namespace q24 {

class App;

// Fills the "Reopen" submenu from the recent-file list each time it opens;
// choosing an entry reopens that file as a new page.
void bindRecentFilesMenu(QMenu* menu, App& app);

}  // namespace q24
