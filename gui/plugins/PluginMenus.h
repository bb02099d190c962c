#pragma once

#include <cstdint>
#include <functional>
#include <optional>

class QMenu;

namespace q24 {

class App;

// The items of the submenus "QPI type plug-ins" and "QPV type plug-ins": one
// per listed plug-in, its caption as given and its id as the item's data.
// Choosing one runs the plug-in, then `afterRun`.
class PluginMenus {
 public:
  PluginMenus(QMenu* imageMenu, QMenu* videoMenu, App& app, std::function<void()> afterRun);

  // Rebuilds both submenus when the plug-in lists changed since the last
  // build; the lists change only at discovery, never while a submenu shows.
  void refresh();

 private:
  void rebuild(QMenu* menu, int kind);

  QMenu* menus_[2];
  App& app_;
  std::function<void()> afterRun_;
  std::optional<std::uint64_t> builtRevision_;
};

}  // namespace q24
