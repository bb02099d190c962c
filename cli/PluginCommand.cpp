/*
 * Implements two commands. "plugins" lists each discovered image and video plug-in under a
 * kind:index address, then the files that were skipped. "plugin" runs one plug-in on a file. The
 * index that "plugins" prints is the position in app.plugins.list(kind), which is the ID that
 * "plugin" accepts, so both commands rely on the same discovery. "plugin" checks the target, the
 * timeout and that OUT is not IN, then opens IN in a headless App, runs the plug-in and writes the
 * page that is current at its end.
 */
#include "cli/PluginCommand.h"

#include <cstdio>

#include "cli/BatchSupport.h"
#include "core/app/App.h"
#include "core/pages/FileCommands.h"
#include "core/plugins/Plugins.h"

namespace q24 {
namespace {

constexpr const char* kPluginsUsage =
    "Usage: quorvia24 plugins\n"
    "Lists the image plug-ins (qpi:ID) and video plug-ins (qpv:ID) the program\n"
    "finds, with their captions, extension codes and files, then the files it\n"
    "skips and why. Folders: $Q24_PLUGIN_PATH (':'-separated), else plugins/ in\n"
    "the data folder and <executable folder>/../lib/quorvia24/plugins.\n";

constexpr const char* kPluginUsage =
    "Usage: quorvia24 plugin KIND:ID IN OUT [--timeout SEC]\n"
    "Runs plug-in ID of KIND (qpi: image, qpv: video; see quorvia24 plugins) on\n"
    "IN and writes the page current at its end as OUT: all frames with their\n"
    "delays when that page has a sequence and OUT is .gif, .avi or .tif.\n"
    "Nothing is written when the plug-in cannot run, faults or takes longer.\n"
    "  --timeout SEC  stop the plug-in after SEC seconds, 1..86400 (default:\n"
    "                 no limit)\n";

// One day. 86400 seconds is 86,400,000 ms, which stays well inside an int.
constexpr int kMaxTimeoutSeconds = 86400;

int usageError(const char* command, const QString& text, const char* usage) {
  printError(QLatin1String(command) + QStringLiteral(": ") + text);
  std::fputs(usage, stderr);
  return 2;
}

const char* kindName(PluginKind kind) {
  return kind == PluginKind::Image ? "qpi" : "qpv";
}

struct Target {
  PluginKind kind;
  int id;
};

// Takes exactly one colon, a kind in any letter case and an integer ID of 0 or more. "QPI:3" gives
// image plug-in 3; "qpi:-1", "qpi:3:4", "qpi:" and "qpx:0" give nothing.
std::optional<Target> targetOf(const QString& text) {
  const QString kind = text.section(QLatin1Char(':'), 0, 0).toLower();
  bool ok = false;
  const int id = text.section(QLatin1Char(':'), 1).toInt(&ok);
  if (!ok || id < 0 || text.count(QLatin1Char(':')) != 1) return std::nullopt;
  if (kind == QLatin1String("qpi")) return Target{PluginKind::Image, id};
  if (kind == QLatin1String("qpv")) return Target{PluginKind::Video, id};
  return std::nullopt;
}

void print(const QString& line) {
  std::puts(line.toLocal8Bit().constData());
}

}  // namespace

int runPluginsCommand(const QStringList& arguments) {
  // Only a lone --help is accepted; any other argument is an error.
  if (!arguments.isEmpty()) {
    if (arguments == QStringList{QStringLiteral("--help")}) {
      std::fputs(kPluginsUsage, stdout);
      return 0;
    }
    return usageError("plugins", QStringLiteral("takes no arguments"), kPluginsUsage);
  }
  const auto application = makeApplication(QStringList{});
  BatchPort port;
  App app(port);
  discoverAllPlugIns(app);
  for (PluginKind kind : {PluginKind::Image, PluginKind::Video}) {
    const std::vector<PluginEntry>& list = app.plugins.list(kind);
    // The printed number is the position in the list, which is the ID that "plugin" takes.
    for (std::size_t id = 0; id < list.size(); ++id) {
      const PluginEntry& e = list[id];
      const QString extension =
          e.hasExtension ? QStringLiteral("  extension %1").arg(e.extension) : QString();
      print(QStringLiteral("%1:%2  %3%4  %5")
                .arg(QLatin1String(kindName(kind)))
                .arg(id)
                .arg(e.caption, extension, e.path));
    }
  }
  for (const QString& note : app.plugins.skipped) print(QStringLiteral("skipped ") + note);
  return 0;
}

int runPluginCommand(const QStringList& arguments) {
  QString error;
  const std::optional<BatchArguments> args =
      parseBatchArguments(arguments, {QStringLiteral("--timeout")}, {}, error);
  if (!args) return usageError("plugin", error, kPluginUsage);
  if (args->has("--help")) {
    std::fputs(kPluginUsage, stdout);
    return 0;
  }
  if (args->files.size() != 3)
    return usageError("plugin", QStringLiteral("needs KIND:ID, IN and OUT"), kPluginUsage);
  const std::optional<Target> target = targetOf(args->files[0]);
  if (!target)
    return usageError(
        "plugin",
        QStringLiteral("KIND:ID %1: KIND is qpi or qpv, ID a number from 0").arg(args->files[0]),
        kPluginUsage);
  int timeoutMs = 0;
  // Tested with isNull, so an option that is absent leaves timeoutMs at 0, meaning no limit, while
  // text that was given must pass the range check.
  if (const QString text = args->value("--timeout"); !text.isNull()) {
    bool ok = false;
    const int seconds = text.toInt(&ok);
    if (!ok || seconds < 1 || seconds > kMaxTimeoutSeconds)
      return usageError(
          "plugin",
          QStringLiteral("--timeout %1: seconds, 1..%2").arg(text).arg(kMaxTimeoutSeconds),
          kPluginUsage);
    // The range check above keeps this product from overflowing.
    timeoutMs = seconds * 1000;
  }
  const QString& input = args->files[1];
  const QString& output = args->files[2];
  // Compared by file identity, so a different path to the same file is refused too; when fileId
  // gives no identity for OUT, the check is skipped.
  if (const std::optional<FileId> outId = fileId(output); outId && outId == fileId(input))
    return usageError("plugin", QStringLiteral("OUT %1 is IN").arg(output), kPluginUsage);

  const auto application = makeApplication(input);
  BatchPort port;
  App app(port);
  app.startHeadless(kBatchSeed);
  discoverAllPlugIns(app);
  app.plugins.runTimeoutMs = timeoutMs;
  // The ID can only be checked after discovery, since the count depends on the plug-ins found in
  // the folders at run time.
  const std::size_t count = app.plugins.list(target->kind).size();
  if (std::size_t(target->id) >= count)
    return usageError(
        "plugin",
        QStringLiteral("%1:%2: there are %3 plug-ins of that kind (quorvia24 plugins)")
            .arg(QLatin1String(kindName(target->kind)))
            .arg(target->id)
            .arg(count),
        kPluginUsage);
  if (!openImageFile(app, input, true)) return 1;
  if (!runPlugIn(app, target->id, target->kind)) {
    // When the failed run showed no error of its own, the first status text is printed as the
    // reason, or "failed" when that text is empty.
    if (port.errorsShown() == 0) {
      const QString reason = app.shell.statusTexts[0];
      printError(
          QStringLiteral("plugin: %1").arg(reason.isEmpty() ? QStringLiteral("failed") : reason));
    }
    return 1;
  }
  return writePageOrSequence(app, port, output);
}

}  // namespace q24
