#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/app/App.h"
#include "core/plugins/Plugins.h"

namespace q24::testing {

// A plug-in folder of the test's own, listed through the test-built runner.
// Sample plug-ins (invert.QPI, fade.QPV) and the probes of tests/plugins are
// copied in under the names the test gives them.
class PluginFolder {
 public:
  explicit PluginFolder(App& app) : app_(app) {
    app_.plugins.runnerPath = QStringLiteral(Q24_PLUGIN_RUNNER);
  }

  void installSample(const QString& name) { copy(QStringLiteral(Q24_SAMPLE_PLUGINS), name, name); }
  void installProbe(const QString& probe, const QString& name) {
    copy(QStringLiteral(Q24_PROBE_DIR), probe + QStringLiteral(".so"), name);
  }
  QString path() const { return dir_.path(); }
  QString filePath(const QString& name) const { return dir_.filePath(name); }
  // Lists both kinds from this folder only.
  void discover() {
    for (PluginKind kind : {PluginKind::Image, PluginKind::Video})
      discoverPlugIns(app_, kind, {dir_.path()});
  }

 private:
  void copy(const QString& from, const QString& file, const QString& name) {
    ASSERT_TRUE(QFile::copy(from + QLatin1Char('/') + file, dir_.filePath(name)))
        << file.toStdString();
  }

  App& app_;
  QTemporaryDir dir_;
};

}  // namespace q24::testing
