/*
 * Rebuilds the Reopen submenu from the app's recent-file list. Each entry's tooltip holds the full
 * path, which lets a later call compare the menu with the list and skip the rebuild when sizes and
 * paths already match.
 */
#include "gui/app/RecentFilesMenu.h"

#include <QMenu>

#include "core/app/App.h"
#include "core/pages/FileCommands.h"

namespace q24 {

void refreshRecentFilesMenu(QMenu* menu, App& app) {
  if (!menu) return;
  const RecentFiles& recent = app.imageFiles.recent;
  // Nothing to do while the menu shows the list already.
  const QList<QAction*> shown = menu->actions();
  // An empty list is shown as one "(empty)" entry, hence the minimum of 1. No files plus one
  // disabled entry returns early.
  bool same = shown.size() == std::max(recent.count(), 1);
  for (int i = 0; same && i < recent.count(); ++i)
    same = shown[i]->toolTip() == recent.entries().at(i);
  if (same && (recent.count() > 0 || !shown.first()->isEnabled())) return;

  menu->clear();
  if (recent.count() == 0) {
    menu->addAction(QStringLiteral("(empty)"))->setEnabled(false);
    return;
  }
  for (int i = 0; i < recent.count(); ++i) {
    QAction* action = menu->addAction(recent.displayName(i));
    action->setToolTip(recent.entries().at(i));
    // The app is captured by reference and the row by value, so the app must outlive the menu's
    // actions.
    QObject::connect(action, &QAction::triggered, menu, [&app, i] {
      reopenRecentFile(app, i);
      app.setCursor(CursorKind::Default);
      app.publishCommandStates();
    });
  }
}

}  // namespace q24
