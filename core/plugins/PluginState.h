#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace q24 {

// Image plug-ins (".QPI") and video plug-ins (".QPV").
enum class PluginKind : int { Image = 0, Video = 1 };

// One listed plug-in: its library (absolute path) and what it told at
// discovery.
struct PluginEntry {
  QString path;
  QString caption;  // the menu caption, UTF-8 decoded
  bool hasExtension = false;
  int extension = 0;
};

// The plug-in lists, made once at start-up; the position in a kind's list is
// the plug-in's id (its menu item's tag).
struct PluginState {
  std::array<std::vector<PluginEntry>, 2> lists;
  // "kind-code-id" for every plug-in that reports an extension code, in
  // discovery order (e.g. "1-1010-3").
  QStringList extensions;
  // What discovery skipped and why, one line per file.
  QStringList skipped;
  // Changes whenever the lists do, so that menus know when to rebuild.
  std::uint64_t revision = 0;
  // Which kind the browser shows while it is open: QPI_browse's tag.
  int browseTag = 0;

  // The helper process that loads plug-ins; empty: "q24_plugin_runner"
  // beside the executable.
  QString runnerPath;
  // How long one file may take to be listed or described, and a run (0: no
  // limit; Esc always stops a run).
  int listTimeoutMs = 5000;
  int runTimeoutMs = 0;

  const std::vector<PluginEntry>& list(PluginKind kind) const { return lists[std::size_t(kind)]; }
};

}  // namespace q24
