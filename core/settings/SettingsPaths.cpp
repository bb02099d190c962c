#include "core/settings/SettingsPaths.h"

#include <QDir>
#include <QFileInfo>

namespace q24 {
namespace {

constexpr char kProgramName[] = "Quorvia_24";

// An XDG base folder: the variable when set to an absolute path (the XDG rule
// for relative values is to ignore them), else the fallback below $HOME.
QString xdgBase(const char* variable, const char* homeRelative) {
  const QString value = qEnvironmentVariable(variable);
  if (!value.isEmpty() && QDir::isAbsolutePath(value)) return QDir::cleanPath(value);
  return QDir::homePath() + QLatin1Char('/') + QLatin1String(homeRelative);
}

QString withTrailingSlash(QString path) {
  if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  return path;
}

}  // namespace

QString settingsFilePath() {
  const QString override = qEnvironmentVariable("Q24_SETTINGS_FILE");
  if (!override.isEmpty()) return override;
  return xdgBase("XDG_CONFIG_HOME", ".config") + QLatin1Char('/') + QLatin1String(kProgramName) +
         QLatin1Char('/') + QLatin1String(kProgramName) + QLatin1String(".ini");
}

QString dataHomeDir() {
  const QString override = qEnvironmentVariable("Q24_DATA_HOME");
  if (!override.isEmpty()) return withTrailingSlash(override);
  return withTrailingSlash(xdgBase("XDG_DATA_HOME", ".local/share") + QLatin1Char('/') +
                           QLatin1String(kProgramName));
}

bool ensureDir(const QString& path) {
  if (path.isEmpty()) return false;
  if (QFileInfo(path).isDir()) return true;
  return QDir().mkpath(path);
}

}  // namespace q24
