/*
 * Fills the image and video plug-in submenus from the app's plug-in lists. They are rebuilt only
 * when the lists' revision counter differs from the one last built. Each action runs its plug-in
 * by kind and index, then calls the optional afterRun callback.
 */
#include "gui/plugins/PluginMenus.h"

#include <QAction>
#include <QMenu>

#include "core/app/App.h"
#include "core/plugins/Plugins.h"

namespace q24 {
namespace {

// Indexed by kind, 0 for image and 1 for video, giving object names such as QPI_plugin0 or
// QPV_plugin2.
const char* const kItemPrefix[] = {"QPI_plugin", "QPV_plugin"};

// A caption shown as given: an '&' is not a mnemonic.
QString menuCaption(QString caption) {
  // Doubling keeps '&' literal: "Black & white" becomes "Black && white", which Qt displays with a
  // single '&'.
  return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

PluginMenus::PluginMenus(QMenu* imageMenu, QMenu* videoMenu, App& app,
                         std::function<void()> afterRun)
    : menus_{imageMenu, videoMenu}, app_(app), afterRun_(std::move(afterRun)) {}

void PluginMenus::refresh() {
  // builtRevision_ starts empty, so the first call always builds both menus.
  if (builtRevision_ == app_.plugins.revision) return;
  builtRevision_ = app_.plugins.revision;
  for (int kind = 0; kind < 2; ++kind)
    if (menus_[kind]) rebuild(menus_[kind], kind);
}

void PluginMenus::rebuild(QMenu* menu, int kind) {
  for (QAction* old : menu->actions()) {
    menu->removeAction(old);
    // deleteLater frees the old action only once control returns to the event loop, not while it
    // may still be in use.
    old->deleteLater();
  }
  const std::vector<PluginEntry>& list = app_.plugins.lists[std::size_t(kind)];
  for (int id = 0; id < int(list.size()); ++id) {
    QAction* action = menu->addAction(menuCaption(list[std::size_t(id)].caption));
    action->setObjectName(QString::fromLatin1(kItemPrefix[kind]) + QString::number(id));
    action->setData(id);
    // kind and id are captured by value; the menu is the connection's context, so the connection
    // goes away with the menu.
    QObject::connect(action, &QAction::triggered, menu, [this, kind, id] {
      plugInsClick(app_, PluginKind(kind), id);
      if (afterRun_) afterRun_();
    });
  }
}

}  // namespace q24
