// The settings file and the user files. Loading and saving the whole
// settings file through the registry (every bound key, parsing, ranges,
// the after-load steps) beside QSettings in IniFormat reading and writing
// the same keys; scanning a user folder of 10,000 user files over the eight
// kinds and 2,000 others beside one QDir listing of it; the save dialog's
// description lookup for a name that differs only in case beside opening the
// file and reading its 30 bytes.
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "core/app/NullPort.h"
#include "core/settings/UserFiles.h"

namespace q24 {
namespace {

QTemporaryDir& scratch() {
  static QTemporaryDir dir;
  return dir;
}

// A headless App at its built-in defaults, and a full settings file of them.
struct SettingsFiles {
  NullPort port;
  App app{port};
  QString ours = scratch().filePath(QStringLiteral("ours/Quorvia_24.ini"));
  QString peer = scratch().filePath(QStringLiteral("peer/Quorvia_24.ini"));
  std::vector<SettingDescription> keys;

  SettingsFiles() {
    app.resetBuiltInDefaults();
    app.settings.saveFile(ours);
    QDir().mkpath(QFileInfo(peer).absolutePath());
    QFile::remove(peer);
    QFile::copy(ours, peer);
    keys = app.settings.describe();
  }
  // QSettings keeps a file it read and reads it again only when its time or
  // size changed: each read of a load is made a read of a changed file.
  static void touch(const QString& path, int round) {
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
      file.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000 + round),
                       QFileDevice::FileModificationTime);
  }
};

SettingsFiles& settingsFiles() {
  static SettingsFiles files;
  return files;
}

void BM_SettingsLoad(benchmark::State& state) {
  SettingsFiles& f = settingsFiles();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SettingsFiles::touch(f.ours, ++round);
    state.ResumeTiming();
    const SettingsLoadReport report = f.app.settings.loadFile(f.ours);
    benchmark::DoNotOptimize(report.outcomes.data());
  }
  state.counters["keys"] = double(f.keys.size());
}
BENCHMARK(BM_SettingsLoad);

// The same keys through QSettings: every value read and the integers parsed.
void BM_SettingsLoad_Peer(benchmark::State& state) {
  SettingsFiles& f = settingsFiles();
  std::vector<QString> names;
  for (const SettingDescription& d : f.keys) names.push_back(d.section + u'/' + d.key);
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SettingsFiles::touch(f.peer, ++round);
    state.ResumeTiming();
    QSettings settings(f.peer, QSettings::IniFormat);
    int sum = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
      const QString text = settings.value(names[i]).toString();
      if (f.keys[i].range.kind != SettingRange::Kind::Text) sum += text.toInt();
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_SettingsLoad_Peer);

void BM_SettingsSave(benchmark::State& state) {
  SettingsFiles& f = settingsFiles();
  for (auto _ : state) benchmark::DoNotOptimize(f.app.settings.saveFile(f.ours));
}
BENCHMARK(BM_SettingsSave);

// Every value set from the same texts, then written.
void BM_SettingsSave_Peer(benchmark::State& state) {
  SettingsFiles& f = settingsFiles();
  for (auto _ : state) {
    QSettings settings(f.peer, QSettings::IniFormat);
    for (const SettingDescription& d : f.keys) settings.setValue(d.section + u'/' + d.key, d.value);
    settings.sync();
    benchmark::DoNotOptimize(settings.status());
  }
}
BENCHMARK(BM_SettingsSave_Peer);

// 1,250 files of each kind, in mixed case, and 2,000 files of other kinds.
struct UserFolder {
  QString path = scratch().filePath(QStringLiteral("userdef"));
  UserFiles files{path};
  std::vector<std::uint8_t> brush = std::vector<std::uint8_t>(1084);

  UserFolder() {
    QDir().mkpath(path);
    const QByteArray body = encodeUserDescription(QStringLiteral("bench")) + QByteArray(64, 'x');
    const auto write = [&](const QString& name) {
      QFile file(QDir(path).filePath(name));
      if (file.open(QIODevice::WriteOnly)) file.write(body);
    };
    int n = 0;
    for (const UserFileKind& kind : userFileKinds()) {
      QString extension = QLatin1String(kind.extension);
      for (int i = 0; i < 1250; ++i, ++n)
        write(QStringLiteral("user%1").arg(n) + (i % 2 ? extension : extension.toLower()));
    }
    for (int i = 0; i < 2000; ++i) write(QStringLiteral("other%1.png").arg(i));
    // The file the lookup finds, saved as "CaseOnly.QBR".
    files.setBlock(kUserKindBrush, [this] { return std::vector<std::span<std::uint8_t>>{brush}; });
    files.save(QStringLiteral("CaseOnly"), QStringLiteral("a brush"), QStringLiteral(".QBR"));
    files.scan();
  }
};

UserFolder& userFolder() {
  static UserFolder folder;
  return folder;
}

void BM_ScanUserFiles(benchmark::State& state) {
  UserFolder& u = userFolder();
  for (auto _ : state) {
    u.files.scan();
    benchmark::DoNotOptimize(u.files.files(kUserKindBrush).size());
  }
  state.counters["listed"] = double(u.files.files(kUserKindBrush).size());
}
BENCHMARK(BM_ScanUserFiles)->Unit(benchmark::kMillisecond);

void BM_ScanUserFiles_Peer(benchmark::State& state) {
  UserFolder& u = userFolder();
  for (auto _ : state) {
    const QStringList names = QDir(u.path).entryList(QDir::Files, QDir::NoSort);
    benchmark::DoNotOptimize(names.size());
  }
}
BENCHMARK(BM_ScanUserFiles_Peer)->Unit(benchmark::kMillisecond);

// What the save dialog shows as the name is typed: "caseonly" finds
// "CaseOnly.QBR".
void BM_UserFileDescription(benchmark::State& state) {
  UserFolder& u = userFolder();
  u.files.scan();
  for (auto _ : state) {
    const QString description =
        u.files.load(QStringLiteral("caseonly"), QStringLiteral(".QBR"), false);
    benchmark::DoNotOptimize(description.size());
  }
}
BENCHMARK(BM_UserFileDescription);

void BM_UserFileDescription_Peer(benchmark::State& state) {
  UserFolder& u = userFolder();
  const QString path = QDir(u.path).filePath(QStringLiteral("CaseOnly.QBR"));
  for (auto _ : state) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) state.SkipWithError("no file");
    const QByteArray head = file.read(30);
    benchmark::DoNotOptimize(head.size());
  }
}
BENCHMARK(BM_UserFileDescription_Peer);

}  // namespace
}  // namespace q24
