#pragma once

#include <QString>

#include "core/settings/SettingsRegistry.h"

namespace q24 {

// The settings file over one run: read once at start-up, written once at a
// confirmed close.
//
// Before the first write of a run, a damaged file (one that would not write
// back byte for byte, or with values that were not used as stored, or too
// large to read) is copied as it is on disk to backupPath() beside it. A file
// that exists but could not be read is never written.
class SettingsStore {
 public:
  struct Written {
    bool ok = false;
    bool backedUp = false;
    QString error;  // the reason, when not ok
  };

  const SettingsLoadReport& load(const SettingsRegistry& registry, const QString& path);
  Written save(const SettingsRegistry& registry, const QString& path);

  const SettingsLoadReport& report() const { return report_; }
  // What status panel 0 says after the load; empty when the file was read
  // cleanly.
  QString loadStatus(const QString& path) const;

  static QString backupPath(const QString& path) { return path + QLatin1String(".bak"); }

 private:
  SettingsLoadReport report_;
  bool written_ = false;
};

// Copies the file at `from` to `to` atomically, replacing `to`; false with the
// reason on any failure.
bool copyFileAtomically(const QString& from, const QString& to, QString* error);

}  // namespace q24
