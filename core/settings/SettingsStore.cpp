/*
 * Keeps the report of the one read of the settings file and uses it to guard the write at close:
 * an unreadable file is never written, and a damaged one is copied to its backup before the run's
 * first successful write. load() clears the written flag and save() sets it only on success, so a
 * failed save tries the backup again. copyFileAtomically() makes that backup through QSaveFile,
 * replacing the backup only on commit.
 */
#include "core/settings/SettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace q24 {

const SettingsLoadReport& SettingsStore::load(const SettingsRegistry& registry,
                                              const QString& path) {
  report_ = registry.loadFile(path);
  // A new load starts a new run, so a damaged file is backed up again before its next write.
  written_ = false;
  return report_;
}

SettingsStore::Written SettingsStore::save(const SettingsRegistry& registry, const QString& path) {
  using State = SettingsLoadReport::FileState;
  Written out;
  if (report_.file == State::Unreadable) {
    out.error = QStringLiteral("the file could not be read at start-up (%1)").arg(report_.error);
    return out;
  }
  // After this run's first write the file holds the program's own output, so later saves skip the
  // copy and the backup keeps the file as it was found.
  if (!written_ && report_.damaged() && QFileInfo::exists(path)) {
    if (!copyFileAtomically(path, backupPath(path), &out.error)) {
      out.error = QStringLiteral("no backup could be made (%1)").arg(out.error);
      return out;
    }
    out.backedUp = true;
  }
  out.ok = registry.saveFile(path, &out.error);
  if (out.ok) written_ = true;
  return out;
}

QString SettingsStore::loadStatus(const QString& path) const {
  using State = SettingsLoadReport::FileState;
  switch (report_.file) {
    case State::Missing:
      return {};
    case State::Unreadable:
      return QStringLiteral(
                 "Settings file %1 cannot be read (%2): defaults in use, the file is "
                 "left as it is")
          .arg(path, report_.error);
    case State::TooLarge:
      return QStringLiteral("Settings file %1 is over 1 MiB and was not read: defaults in use")
          .arg(path);
    case State::Read:
      break;
  }
  const int rejected = report_.count(SettingRead::Rejected);
  const int clamped = report_.count(SettingRead::Clamped);
  // Example: 2 rejected and 0 clamped reads "Settings: 2 rejected and 0 clamped of the stored
  // values"; none of either gives no status.
  if (rejected + clamped == 0) return {};
  return QStringLiteral("Settings: %1 rejected and %2 clamped of the stored values")
      .arg(rejected)
      .arg(clamped);
}

bool copyFileAtomically(const QString& from, const QString& to, QString* error) {
  const auto fail = [error](const QString& reason) {
    if (error) *error = reason;
    return false;
  };
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly)) return fail(source.errorString());
  QSaveFile target(to);
  if (!target.open(QIODevice::WriteOnly)) return fail(target.errorString());
  constexpr qint64 kChunk = 1 << 16;
  while (!source.atEnd()) {
    const QByteArray chunk = source.read(kChunk);
    if (source.error() != QFileDevice::NoError) {
      // Dropping the partial copy leaves any existing file at `to` as it was.
      target.cancelWriting();
      return fail(source.errorString());
    }
    if (target.write(chunk) != chunk.size()) {
      const QString reason = target.errorString();
      target.cancelWriting();
      return fail(reason);
    }
  }
  if (!target.commit()) return fail(target.errorString());
  return true;
}

}  // namespace q24
