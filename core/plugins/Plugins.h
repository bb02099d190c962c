#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/plugins/PluginState.h"

namespace q24 {

class App;

// The folders searched for plug-ins, in order: the folders of
// Q24_PLUGIN_PATH (':'-separated) when it is set, else "plugins/" in the
// data folder and <executable folder>/../lib/quorvia24/plugins/.
QStringList pluginFolders();

// Lists the plug-ins of one kind found in `folders` (plain files ending
// ".QPI" or ".QPV" in any case, by name), each asked in the runner process
// for its caption and extension code. Replaces that kind's list and its
// extension texts; files that are skipped get a line in `skipped`. Returns
// how many were skipped for being built for another SDK version.
int discoverPlugIns(App& app, PluginKind kind, const QStringList& folders);
// The start-up step "plug-in menus": both kinds from pluginFolders(), the
// submenus and browse items enabled for kinds that have plug-ins, and a
// status note when files were skipped.
void discoverAllPlugIns(App& app);

// Runs plug-in `id` of `kind` on the current page (if any) in the runner
// process. True when QPI_Execute was called and returned; false when the
// plug-in could not run (message 17 or 18 shown) or faulted, was stopped or
// timed out (message 17; the page as before the run).
bool runPlugIn(App& app, int id, PluginKind kind);
// A plug-in menu item.
void plugInsClick(App& app, PluginKind kind, int id);

// What the browser shows of a plug-in.
struct PluginDescription {
  QStringList lines;  // the text split at line feeds
  QString url;        // the maker's web address, as given
};
// Plug-in `id`'s description, asked in the runner process; nothing (message
// 17 shown) when it has none or fails.
std::optional<PluginDescription> describePlugIn(App& app, int id, PluginKind kind);

// The video plug-in that serves as the sequence editor with extension
// `code` (1010 transition, 1011 morph), or nothing.
std::optional<int> editorPlugIn(const App& app, int code);

// "Browse QPI plug-ins" (tag 0) and "Browse QPV plug-ins" (tag 1): the
// browser over the kind, with QPI_browse's tag set while it is open.
void browsePlugIns(App& app, int tag);

// The sequence panel's editors come from the plug-in lists.
void registerPlugIns(App& app);

// Whether `url` may be shown as a link: http or https only.
bool linkableUrl(const QString& url);

}  // namespace q24
