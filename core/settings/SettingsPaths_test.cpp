/*
 * Tests the path helpers by pinning environment variables with ScopedEnv, which puts each variable
 * back when it goes out of scope. An inner scope can therefore override a variable, and the lines
 * after it see that variable cleared or set again. ensureDir is tested inside a temporary folder.
 */
#include "core/settings/SettingsPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace q24 {
namespace {

// Sets or clears one environment variable for the test's lifetime.
class ScopedEnv {
 public:
  // The old value is kept only when the variable was set, so the destructor can tell an unset
  // variable, which it unsets again, from one set to empty text, which it restores.
  ScopedEnv(const char* name, std::optional<QByteArray> value) : name_(name) {
    if (qEnvironmentVariableIsSet(name)) old_ = qgetenv(name);
    value ? qputenv(name, *value) : qunsetenv(name);
  }
  ~ScopedEnv() { old_ ? qputenv(name_, *old_) : qunsetenv(name_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<QByteArray> old_;
};

TEST(SettingsPaths, SettingsFileOverrideWinsOverXdg) {
  ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg/config");
  {
    ScopedEnv file("Q24_SETTINGS_FILE", "/tmp/elsewhere/s.ini");
    EXPECT_EQ(settingsFilePath(), "/tmp/elsewhere/s.ini");
  }
  ScopedEnv file("Q24_SETTINGS_FILE", std::nullopt);
  EXPECT_EQ(settingsFilePath(), "/xdg/config/Quorvia_24/Quorvia_24.ini");
}

TEST(SettingsPaths, FallsBackBelowHome) {
  ScopedEnv home("HOME", "/home/painter");
  ScopedEnv file("Q24_SETTINGS_FILE", std::nullopt);
  ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
  ScopedEnv dataOverride("Q24_DATA_HOME", std::nullopt);
  ScopedEnv data("XDG_DATA_HOME", std::nullopt);
  EXPECT_EQ(settingsFilePath(), "/home/painter/.config/Quorvia_24/Quorvia_24.ini");
  EXPECT_EQ(dataHomeDir(), "/home/painter/.local/share/Quorvia_24/");
}

TEST(SettingsPaths, DataHomeAlwaysEndsInSlash) {
  {
    ScopedEnv dataOverride("Q24_DATA_HOME", "/opt/q24data");
    EXPECT_EQ(dataHomeDir(), "/opt/q24data/");
  }
  ScopedEnv dataOverride("Q24_DATA_HOME", std::nullopt);
  // The XDG value ends in '/', but cleanPath drops that slash, so the result has exactly one '/'
  // before Quorvia_24.
  ScopedEnv data("XDG_DATA_HOME", "/xdg/data/");
  EXPECT_EQ(dataHomeDir(), "/xdg/data/Quorvia_24/");
}

TEST(SettingsPaths, EnsureDirCreatesNestedFoldersOnceAndRefusesAFile) {
  QTemporaryDir tmp;
  const QString nested = tmp.filePath("a/b/userdef");
  EXPECT_TRUE(ensureDir(nested));
  EXPECT_TRUE(QFileInfo(nested).isDir());
  EXPECT_TRUE(ensureDir(nested));

  QFile blocker(tmp.filePath("plainfile"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // plainfile already exists as a file, so mkpath cannot create a folder below it and ensureDir
  // returns false.
  EXPECT_FALSE(ensureDir(tmp.filePath("plainfile/sub")));
}

}  // namespace
}  // namespace q24
