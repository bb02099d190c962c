#pragma once

#include <QHash>
#include <QString>
#include <functional>

#include "core/app/CommandTable.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace q24 {

// The menus and items made from the command table, by object name.
struct MenuBindings {
  QHash<QString, QMenu*> menus;
  QHash<QString, QAction*> items;
};

// Fills `bar` with every declared menu, submenu and item, in table order.
// Submenus holding items sit where their first item falls; the empty ones
// that other parts fill at run time sit at their fixed places ("Reopen" just
// before the last separator of "&File", each plug-in submenu just above its
// browse item). A triggered item calls `onTriggered` with its row.
MenuBindings buildMainMenu(QMenuBar* bar,
                           const std::function<void(const MenuItemDecl&)>& onTriggered);

// The popup menus of the command table with their items, owned by `owner`.
MenuBindings buildPopupMenus(QWidget* owner,
                             const std::function<void(const MenuItemDecl&)>& onTriggered);

}  // namespace q24
