/*
 * Builds Qt menus from static declaration tables: popup menus under an owner widget, and the menu
 * bar with nested submenus. Each item becomes a QAction stored by object name in MenuBindings.
 * Radio items are grouped per menu and handler, and a trigger passes the item's declaration to the
 * callback. A submenu joins its parent when its first item appears; submenus still empty at the
 * end are inserted at an anchor.
 */
#include "gui/app/MainMenuBuilder.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <cstring>

namespace q24 {
namespace {

// Empty submenus and the item they sit just above; nullptr means "the last
// separator of the parent menu".
struct SubmenuAnchor {
  const char* submenu;
  const char* before;
};
constexpr SubmenuAnchor kAnchors[] = {
    {"MRUList", nullptr},
    {"QPI_item", "QPI_browse"},
    {"QPV_item", "QPV_browse"},
};

// Linear search by name. A submenu without an entry gets nullptr and is simply appended.
const SubmenuAnchor* anchorOf(const char* submenu) {
  for (const auto& a : kAnchors)
    if (std::strcmp(a.submenu, submenu) == 0) return &a;
  return nullptr;
}

// Scanning from the end picks the last separator, or the last action with the anchor name. nullptr
// means no match.
QAction* anchorAction(QMenu* parent, const SubmenuAnchor& anchor) {
  const QList<QAction*> actions = parent->actions();
  for (auto it = actions.crbegin(); it != actions.crend(); ++it) {
    if (anchor.before ? (*it)->objectName() == QLatin1String(anchor.before) : (*it)->isSeparator())
      return *it;
  }
  return nullptr;
}

QAction* makeItem(const MenuItemDecl& decl, QMenu* menu) {
  auto* action = new QAction(QString::fromLatin1(decl.caption), menu);
  action->setObjectName(QString::fromLatin1(decl.name));
  // An empty shortcut string means no shortcut.
  if (decl.shortcut[0] != '\0') {
    action->setShortcut(QKeySequence(QString::fromLatin1(decl.shortcut)));
    // Page windows may float as windows of their own; the commands still apply.
    action->setShortcutContext(Qt::ApplicationShortcut);
  }
  action->setCheckable((decl.flags & kCheckable) != 0);
  action->setChecked((decl.flags & kChecked) != 0);
  action->setVisible((decl.flags & kHidden) == 0);
  action->setEnabled((decl.flags & kStartsDisabled) == 0);
  menu->addAction(action);
  return action;
}

// An item in its menu, grouped with the other radio items of its handler.
QAction* addItem(const MenuItemDecl& decl, QMenu* menu, const QString& menuName,
                 QHash<QString, QActionGroup*>& radioGroups, MenuBindings& b,
                 const std::function<void(const MenuItemDecl&)>& onTriggered) {
  QAction* action = makeItem(decl, menu);
  if (decl.flags & kRadio) {
    const QString key = menuName + QLatin1Char('/') + QLatin1String(decl.handler);
    // The reference lets a new group be stored in place. The key includes the menu name, so one
    // handler used in two menus gives two separate groups.
    QActionGroup*& group = radioGroups[key];
    if (!group) group = new QActionGroup(menu);
    group->addAction(action);
  }
  b.items.insert(action->objectName(), action);
  // Only a pointer is captured, so the declaration table must outlive the actions.
  const MenuItemDecl* row = &decl;
  QObject::connect(action, &QAction::triggered, menu, [row, onTriggered] { onTriggered(*row); });
  return action;
}

}  // namespace

MenuBindings buildPopupMenus(QWidget* owner,
                             const std::function<void(const MenuItemDecl&)>& onTriggered) {
  MenuBindings b;
  // All popups exist before any item is placed. Items naming an unknown menu are skipped.
  for (const MenuDecl& m : popupMenuDecls()) {
    auto* menu = new QMenu(owner);
    menu->setObjectName(QString::fromLatin1(m.name));
    b.menus.insert(menu->objectName(), menu);
  }
  QHash<QString, QActionGroup*> radioGroups;
  for (const MenuItemDecl& decl : menuItemDecls()) {
    const QString menuName = QString::fromLatin1(decl.menu);
    if (QMenu* menu = b.menus.value(menuName)) {
      if (std::strcmp(decl.name, "-") == 0)
        menu->addSeparator();
      else
        addItem(decl, menu, menuName, radioGroups, b, onTriggered);
    }
  }
  return b;
}

MenuBindings buildMainMenu(QMenuBar* bar,
                           const std::function<void(const MenuItemDecl&)>& onTriggered) {
  MenuBindings b;
  QHash<QString, QString> parentOf;
  QHash<QString, bool> placed;
  for (const MenuDecl& m : menuDecls()) {
    const QString name = QString::fromLatin1(m.name);
    const QString caption = QString::fromLatin1(m.caption);
    // Top-level menus go straight onto the bar. Submenus wait, unplaced, for their first item.
    QMenu* menu = m.parent ? new QMenu(caption, bar) : bar->addMenu(caption);
    menu->setObjectName(name);
    b.menus.insert(name, menu);
    if (m.parent) parentOf.insert(name, QString::fromLatin1(m.parent));
    placed.insert(name, m.parent == nullptr);
  }

  QHash<QString, QActionGroup*> radioGroups;
  for (const MenuItemDecl& decl : menuItemDecls()) {
    const QString menuName = QString::fromLatin1(decl.menu);
    QMenu* menu = b.menus.value(menuName);
    if (!menu) continue;
    // Attaching on the first item places the submenu after whatever its parent holds at that
    // moment.
    if (!placed.value(menuName)) {
      b.menus.value(parentOf.value(menuName))->addMenu(menu);
      placed[menuName] = true;
    }
    // A declaration named "-" stands for a separator.
    if (std::strcmp(decl.name, "-") == 0) {
      menu->addSeparator();
      continue;
    }
    addItem(decl, menu, menuName, radioGroups, b, onTriggered);
  }

  // Remaining submenus have no items. "QPI_item" goes before the parent's last "QPI_browse",
  // "MRUList" before the parent's last separator, and any submenu whose anchor is not found is
  // appended.
  for (const MenuDecl& m : menuDecls()) {
    const QString name = QString::fromLatin1(m.name);
    if (placed.value(name)) continue;
    QMenu* parent = b.menus.value(parentOf.value(name));
    const SubmenuAnchor* anchor = anchorOf(m.name);
    QAction* before = anchor ? anchorAction(parent, *anchor) : nullptr;
    if (before)
      parent->insertMenu(before, b.menus.value(name));
    else
      parent->addMenu(b.menus.value(name));
  }
  return b;
}

}  // namespace q24
