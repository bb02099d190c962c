/*
 * Maps the current action category to one of the page view's tool popups, and keeps each popup's
 * radio items, status caption and tool code consistent. Items are found by scanning the global
 * menu item declarations for the menu's name, so an item's index in that scan is its place.
 * kToolMenus then turns a place into a tool code through a per-menu table and marks which place is
 * the jitter item. Ticks live in the command table, so each menu keeps its own choice across
 * category changes.
 */
#include "core/paint/strokes/ToolMenus.h"

#include <array>
#include <span>
#include <vector>

#include "core/actions/warp/WarpAction.h"
#include "core/app/App.h"
#include "core/app/CommandTable.h"
#include "core/paint/strokes/StrokeState.h"

namespace q24 {
namespace {

constexpr int kRetouchCategory = 7;
constexpr int kOrnamentsCategory = 13;
constexpr int kCellPaintingCategory = 14;
constexpr int kVectorCategory = 15;

// Tool codes by item place; "Automatic brushing" has a mode of its own.
constexpr std::array<int, 14> kStandardCodes{kToolFreeHand,
                                             kToolFreeHand,
                                             kToolLine,
                                             kToolRectOutlined,
                                             kToolRectFilled,
                                             kToolRectFilledThin,
                                             kToolEllipseOutlined,
                                             kToolEllipseFilled,
                                             kToolEllipseFilledThin,
                                             kToolCircleOutlined,
                                             kToolCircleFilled,
                                             kToolCircleFilledThin,
                                             kToolText,
                                             kToolGradient};
// Place 1 of the retouch menu has code 0, which toolCodeOf returns just as it does when nothing is
// ticked.
constexpr std::array<int, 3> kRetouchCodes{kToolFreeHand, 0, kToolFreeHand};
constexpr std::array<int, 3> kOrnamentCodes{kToolFreeHand, kToolFreeHand, kToolLine};

struct ToolMenu {
  const char* name;
  std::span<const int> codes;
  int jitterItem;
};
// jitterItem is the place whose tick makes jitterTicked true: item 1 in the standard and ornament
// menus, item 2 in retouch.
constexpr ToolMenu kToolMenus[] = {
    {"PMenu12", kStandardCodes, 1},
    {"PMenu11", kRetouchCodes, 2},
    {"PMenu14", kOrnamentCodes, 1},
};

const ToolMenu* toolMenu(const QString& name) {
  for (const ToolMenu& m : kToolMenus)
    if (name == QLatin1String(m.name)) return &m;
  return nullptr;
}

// The menu's items in their order (the tag is the place).
std::vector<const MenuItemDecl*> itemsOf(const QString& menu) {
  std::vector<const MenuItemDecl*> items;
  for (const MenuItemDecl& decl : menuItemDecls())
    if (menu == QLatin1String(decl.menu)) items.push_back(&decl);
  return items;
}

// Returns the first checked item's place, so with two items checked the lower place wins; -1 when
// none is checked.
int tickedIndex(const App& app, const QString& menu) {
  const auto items = itemsOf(menu);
  for (std::size_t i = 0; i < items.size(); ++i)
    if (app.commands.checked(QString::fromLatin1(items[i]->name))) return int(i);
  return -1;
}

}  // namespace

QString currentToolMenu(const App& app) {
  switch (app.actions.currentCategory) {
    case kRetouchCategory:
      return QStringLiteral("PMenu11");
    case kOrnamentsCategory:
    case kCellPaintingCategory:
      return QStringLiteral("PMenu14");
    case kWarpCategory:
      return warpToolMenu(app);
    case kVectorCategory:
      return {};
    default:
      break;
  }
  // The selection and special-shape modes bring menus of their own.
  const PageRecord* page = app.pages.current();
  if (page && page->shapeMode != 0) return {};
  return QStringLiteral("PMenu12");
}

void chooseToolItem(App& app, const QString& menu, int index) {
  const auto items = itemsOf(menu);
  // An out-of-range index changes nothing, not even the status panel.
  if (index < 0 || index >= int(items.size())) return;
  for (std::size_t i = 0; i < items.size(); ++i)
    app.commands.setChecked(QString::fromLatin1(items[i]->name), int(i) == index);
  showToolCaption(app);
  app.publishCommandStates();
}

int toolCodeOf(const App& app, const QString& menu) {
  const ToolMenu* m = toolMenu(menu);
  const int ticked = tickedIndex(app, menu);
  // An unknown menu, no tick, or a tick past the code table all give 0; for example, PMenu12 with
  // place 5 ticked gives kToolRectFilledThin.
  if (!m || ticked < 0 || ticked >= int(m->codes.size())) return 0;
  return m->codes[std::size_t(ticked)];
}

bool jitterTicked(const App& app, const QString& menu) {
  const ToolMenu* m = toolMenu(menu);
  return m && tickedIndex(app, menu) == m->jitterItem;
}

QString toolCaption(const App& app) {
  const QString menu = currentToolMenu(app);
  // Without a menu the tick lookup is skipped, so both paths end in "...".
  const int ticked = menu.isEmpty() ? -1 : tickedIndex(app, menu);
  if (ticked < 0) return QStringLiteral("...");
  return QString::fromLatin1(itemsOf(menu)[std::size_t(ticked)]->caption);
}

void showToolCaption(App& app) {
  app.setStatus(5, toolCaption(app));
}

void popUpToolMenu(App& app) {
  const QString menu = currentToolMenu(app);
  if (!menu.isEmpty()) app.ui().popupMenu(menu);
}

}  // namespace q24
