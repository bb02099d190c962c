/*
 * Reads the settings file, never writes it, and reports what it found. show prints the file's
 * state, each key with its value and how it was read, then the user files of each kind. check
 * prints only the clamped and rejected values with their counts, and exits 1 when any exist or the
 * file could not be read. --help prints the usage text followed by every key's range and built-in
 * value. In each mode the App is reset to built-in defaults before anything is loaded.
 */
#include "cli/SettingsCommand.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

#include "cli/BatchSupport.h"
#include "core/app/App.h"

namespace q24 {
namespace {

constexpr const char* kSettingsUsage =
    "Usage: quorvia24 settings show    every stored value, and the user files\n"
    "       quorvia24 settings check   the values not used as stored; exit 1 if any\n"
    "       quorvia24 settings --help  this text and every key with its range\n"
    "The file is $Q24_SETTINGS_FILE, else $XDG_CONFIG_HOME/Quorvia_24/Quorvia_24.ini;\n"
    "nothing is written.\n";

void print(const QString& line) {
  std::puts(line.toLocal8Bit().constData());
}

// A stored text as it may be printed on one line: quoted, control characters
// escaped, long texts cut.
QString quoted(const QString& text) {
  // A 100-character text shows its first 60 characters followed by "...(100 characters)"; a tab is
  // shown as \x09.
  constexpr qsizetype kShown = 60;
  QString out;
  for (const QChar c : text.left(kShown)) {
    if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
      out += QLatin1Char('\\') + c;
    else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
      out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    else
      out += c;
  }
  if (text.size() > kShown) out += QStringLiteral("...(%1 characters)").arg(text.size());
  return QLatin1Char('"') + out + QLatin1Char('"');
}

QString fileState(const SettingsLoadReport& report, const QString& path) {
  using State = SettingsLoadReport::FileState;
  switch (report.file) {
    case State::Missing:
      return path + QStringLiteral(" (none yet: built-in defaults)");
    case State::Read:
      // exact is false when the file was read but differs from what the program itself would
      // write.
      return path + (report.exact ? QString() : QStringLiteral(" (not as the program writes it)"));
    case State::TooLarge:
      return path + QStringLiteral(" (over 1 MiB: not read, built-in defaults)");
    case State::Unreadable:
      return path + QStringLiteral(" (cannot be read: %1)").arg(report.error);
  }
  return path;
}

const SettingIssue* issueOf(const SettingsLoadReport& report, const SettingDescription& d) {
  for (const SettingIssue& issue : report.issues)
    if (issue.section == d.section && issue.key == d.key) return &issue;
  return nullptr;
}

void printValues(const App& app, const SettingsLoadReport& report) {
  const std::vector<SettingDescription> keys = app.settings.describe();
  QString section;
  // Indexed because report.outcomes is read at the same index as the keys from describe(), so the
  // two must list keys in the same order.
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const SettingDescription& d = keys[i];
    // A header is printed whenever the section changes, so the keys of a section must be adjacent
    // to share one header.
    if (d.section != section) {
      section = d.section;
      print(QLatin1Char('[') + section + QLatin1Char(']'));
    }
    QString mark;
    switch (report.outcomes[i]) {
      case SettingRead::Missing:
        mark = QStringLiteral("  (default)");
        break;
      case SettingRead::Taken:
        break;
      case SettingRead::Clamped:
        // The stored text shown comes from the issue recorded for this key.
        mark = QStringLiteral("  (clamped from %1)").arg(quoted(issueOf(report, d)->original));
        break;
      case SettingRead::Rejected:
        mark = QStringLiteral("  (rejected %1)").arg(quoted(issueOf(report, d)->original));
        break;
    }
    print(d.key + QLatin1Char('=') + d.value + mark);
  }
}

void printUserFiles(const App& app) {
  print(QStringLiteral("User files in %1%2")
            .arg(app.userFiles.directory(), QFileInfo(app.userFiles.directory()).isDir()
                                                ? QString()
                                                : QStringLiteral(" (no such folder)")));
  for (const UserFileKind& kind : userFileKinds()) {
    const QStringList names = app.userFiles.comboNames(kind.code);
    const QStringList descriptions = app.userFiles.descriptions(kind.code);
    print(QStringLiteral("%1 (kind %2): %3 file(s)")
              .arg(QLatin1String(kind.extension))
              .arg(kind.code)
              .arg(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i)
      print(QStringLiteral("  %1  %2").arg(names[i], -20).arg(quoted(descriptions[i])));
  }
}

int check(const SettingsLoadReport& report, const QString& path) {
  using State = SettingsLoadReport::FileState;
  // An unreadable or oversized file fails before any key is listed, since no stored value was
  // examined.
  if (report.file == State::Unreadable || report.file == State::TooLarge) {
    printError(QStringLiteral("settings: ") + fileState(report, path));
    return 1;
  }
  for (const SettingIssue& issue : report.issues) {
    const bool clamped = issue.outcome == SettingRead::Clamped;
    print(QStringLiteral("%1/%2: %3 %4, %5 %6")
              .arg(issue.section, issue.key,
                   clamped ? QStringLiteral("clamped") : QStringLiteral("rejected"),
                   quoted(issue.original),
                   clamped ? QStringLiteral("read as") : QStringLiteral("the default"),
                   issue.used));
  }
  print(QStringLiteral("%1 keys: %2 rejected, %3 clamped")
            .arg(report.outcomes.size())
            .arg(report.count(SettingRead::Rejected))
            .arg(report.count(SettingRead::Clamped)));
  // The exit code follows the list of issues; a file with only valid values, or no file at all,
  // gives 0.
  return report.issues.empty() ? 0 : 1;
}

void printHelp(const App& app) {
  std::fputs(kSettingsUsage, stdout);
  print(QStringLiteral("Keys (section, key, range, built-in value):"));
  for (const SettingDescription& d : app.settings.describe())
    print(QStringLiteral("  %1 %2 %3 %4")
              .arg(d.section, -13)
              .arg(d.key, -20)
              .arg(d.range.describe(), -20)
              .arg(d.value.isEmpty() ? QStringLiteral("\"\"") : d.value));
}

}  // namespace

int runSettingsCommand(const QStringList& arguments) {
  const QString what = arguments.size() == 1 ? arguments[0] : QString();
  if (what != QLatin1String("show") && what != QLatin1String("check") &&
      what != QLatin1String("--help")) {
    printError(arguments.isEmpty() ? QStringLiteral("settings needs show or check")
                                   : QStringLiteral("settings takes show or check, not ") +
                                         arguments.join(QLatin1Char(' ')));
    std::fputs(kSettingsUsage, stderr);
    return 2;
  }
  // QCoreApplication keeps references to argc and argv, so they are static and outlive it.
  static int argc = 1;
  static char name[] = "quorvia24";
  static char* argv[] = {name, nullptr};
  const QCoreApplication application(argc, argv);
  BatchPort port;
  App app(port);
  // Built-in defaults are set first, so keys missing from the file keep them after load.
  app.resetBuiltInDefaults();
  if (what == QLatin1String("--help")) {
    printHelp(app);
    return 0;
  }
  const QString path = app.settingsFile();
  // Load fills app.settings and returns a report of each key's outcome along with the file's
  // state.
  const SettingsLoadReport& report = app.settingsStore.load(app.settings, path);
  if (what == QLatin1String("check")) return check(report, path);

  print(QStringLiteral("Settings file: ") + fileState(report, path));
  printValues(app, report);
  // User files are scanned only for show; check and --help do not list them.
  app.userFiles.scan();
  printUserFiles(app);
  return 0;
}

}  // namespace q24
