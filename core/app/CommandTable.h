#pragma once

#include <span>

namespace q24 {

// When UpdateImageCommands enables an item: always left as it is, with at
// least one page, or with at least two pages.
enum class EnableRule { Static, WithPage, WithTwoPages };

enum ItemFlag : unsigned {
  kNoFlags = 0,
  kCheckable = 1u << 0,
  kChecked = 1u << 1,
  kHidden = 1u << 2,
  kStartsDisabled = 1u << 3,
  kRadio = 1u << 4,  // one of a radio group sharing the same handler
};

// A top-level menu or a submenu. `parent` is nullptr for the main menu bar.
struct MenuDecl {
  const char* name;
  const char* caption;
  const char* parent;
  EnableRule rule;
};

// One menu item. A row with name "-" is a separator. Items with a handler go
// to App::runHandler(handler, tag); the others to SettingsClick(tag).
struct MenuItemDecl {
  const char* name;
  const char* caption;
  const char* shortcut;  // portable key-sequence text, "" for none
  int tag;
  const char* menu;
  unsigned flags;
  EnableRule rule;
  const char* handler;
};

// One button of the tool panel or the colour panel.
struct ButtonDecl {
  const char* name;
  const char* hint;
  int tag;
  unsigned flags;
  EnableRule rule;
  const char* handler;
};

std::span<const MenuDecl> menuDecls();
// The page views' popup menus; their items are in menuItemDecls().
std::span<const MenuDecl> popupMenuDecls();
std::span<const MenuItemDecl> menuItemDecls();
std::span<const ButtonDecl> toolButtonDecls();        // PanelTU, in order
std::span<const ButtonDecl> colorPanelButtonDecls();  // PanelTD

const MenuItemDecl* findMenuItem(const char* name);
const ButtonDecl* findButton(const char* name);

}  // namespace q24
