#include "gui/app/RecentFilesMenu.h"

#include <QMenu>

#include "core/app/App.h"
#include "core/pages/FileCommands.h"

namespace q24 {

void bindRecentFilesMenu(QMenu* menu, App& app) {
  if (!menu) return;
  QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, &app] {
    menu->clear();
    const RecentFiles& recent = app.imageFiles.recent;
    for (int i = 0; i < recent.count(); ++i) {
      QAction* action = menu->addAction(recent.displayName(i));
      action->setToolTip(recent.entries().at(i));
      QObject::connect(action, &QAction::triggered, menu, [&app, i] {
        reopenRecentFile(app, i);
        app.setCursor(CursorKind::Default);
        app.publishCommandStates();
      });
    }
  });
}

}  // namespace q24
