/*
 * Finds plug-in libraries and runs them, always in a separate runner process reached over its
 * socket. Discovery scans folders for each kind's files, leaves out others-writable ones, and
 * lists the rest through runners that report each file with a begin message and an entry.
 * Positions in the resulting lists are the ids used by menus, runPlugIn, describePlugIn and
 * editorPlugIn. A run checks the runner's Ready answer, then lets a PluginSession answer requests
 * until Done, Esc, the time limit or a failure, and then finishes or abandons the session.
 */
#include "core/plugins/Plugins.h"

#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>

#include "core/app/App.h"
#include "core/plugins/PluginSession.h"
#include "core/plugins/RunnerProcess.h"
#include "core/settings/SettingsPaths.h"
#include "sdk/include/quorvia24_plugin.h"

namespace q24 {
namespace {

constexpr int kPluginError = 17;
constexpr int kNoImage = 18;
constexpr int kPollMs = 50;
const char* const kMenuItems[] = {"QPI_item", "QPV_item"};
const char* const kBrowseItems[] = {"QPI_browse", "QPV_browse"};

QString runnerPath(const App& app) {
  return app.plugins.runnerPath.isEmpty() ? defaultRunnerPath() : app.plugins.runnerPath;
}

// A path that cannot be stat'ed counts as others-writable, so it is skipped too.
bool othersMayWrite(const QString& path) {
  struct stat st;
  return ::stat(QFile::encodeName(path).constData(), &st) != 0 || (st.st_mode & S_IWOTH) != 0;
}

// The plug-in files of a kind in `folders`, in order; the others-writable
// ones are noted in `skipped` instead.
QStringList pluginFiles(PluginKind kind, const QStringList& folders, QStringList& skipped) {
  const QString suffix =
      kind == PluginKind::Image ? QStringLiteral(".qpi") : QStringLiteral(".qpv");
  QStringList files;
  for (const QString& folder : folders) {
    const QDir dir(folder);
    if (!dir.exists()) continue;
    QStringList here;
    // Takes readable files of each folder in name order, matched by suffix without regard to case;
    // folders keep the order given.
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name))
      if (f.fileName().endsWith(suffix, Qt::CaseInsensitive) && f.isFile())
        here << f.absoluteFilePath();
    if (here.isEmpty()) continue;
    // A folder others may write causes all its matching files to be skipped, whatever their own
    // modes.
    if (othersMayWrite(dir.absolutePath())) {
      for (const QString& f : here)
        skipped << QStringLiteral("%1: its folder may be written by others").arg(f);
      continue;
    }
    for (const QString& f : here) {
      if (othersMayWrite(f))
        skipped << QStringLiteral("%1: may be written by others").arg(f);
      else
        files << f;
    }
  }
  return files;
}

struct ListOutcome {
  int otherAbi = 0;
};

void takeEntry(App& app, PluginKind kind, const QString& path, const runner::ListEntry& e,
               ListOutcome& outcome) {
  PluginState& s = app.plugins;
  switch (e.status) {
    case runner::ListStatus::NotLoaded:
      s.skipped << QStringLiteral("%1: does not load").arg(path);
      return;
    case runner::ListStatus::NoIdentification:
      s.skipped << QStringLiteral("%1: no identification").arg(path);
      return;
    case runner::ListStatus::NoAbiVersion:
      ++outcome.otherAbi;
      s.skipped << QStringLiteral("%1: no QPI_AbiVersion").arg(path);
      return;
    case runner::ListStatus::Listed:
      break;
    default:
      s.skipped << QStringLiteral("%1: unreadable answer").arg(path);
      return;
  }
  if (Q24_ABI_MAJOR_OF(e.abiVersion) != Q24_PLUGIN_ABI_MAJOR) {
    ++outcome.otherAbi;
    s.skipped << QStringLiteral("%1: built for SDK %2.%3")
                     .arg(path)
                     .arg(Q24_ABI_MAJOR_OF(e.abiVersion))
                     .arg(Q24_ABI_MINOR_OF(e.abiVersion));
    return;
  }
  std::vector<PluginEntry>& list = s.lists[std::size_t(kind)];
  // The id is the entry's place in its kind's list, taken before it is appended.
  const int id = int(list.size());
  PluginEntry entry;
  entry.path = path;
  // The identification is read up to its first zero byte, or 255 bytes at most.
  entry.caption = QString::fromUtf8(e.identification, qsizetype(qstrnlen(e.identification, 255)));
  entry.hasExtension = e.hasExtension != 0;
  entry.extension = e.extension;
  list.push_back(entry);
  // For example, an image plug-in with id 2 and extension code 7 gives "0-7-2".
  if (entry.hasExtension)
    s.extensions << QStringLiteral("%1-%2-%3").arg(int(kind)).arg(entry.extension).arg(id);
}

// Lists `files` with as many runners as it takes: one that dies or hangs on a
// file loses that file only.
ListOutcome listFiles(App& app, PluginKind kind, const QStringList& files) {
  ListOutcome outcome;
  qsizetype first = 0;
  while (first < files.size()) {
    // Each runner gets every file not yet settled, so after a failing file the next runner begins
    // at the file after it.
    const QStringList batch = files.mid(first);
    QString error;
    std::unique_ptr<RunnerProcess> process =
        RunnerProcess::start(runnerPath(app), QStringList{QStringLiteral("list")} + batch, &error);
    if (!process) {
      for (const QString& f : batch)
        app.plugins.skipped << QStringLiteral("%1: the plug-in runner %2 did not start: %3")
                                   .arg(f, runnerPath(app), error);
      return outcome;
    }
    qsizetype begun = -1;
    qsizetype done = 0;
    runner::Received in;
    while (done < batch.size()) {
      if (runner::receiveMessage(process->socket(), in, app.plugins.listTimeoutMs) !=
          runner::ReceiveStatus::Message)
        break;
      runner::ListBegin begin;
      runner::ListEntry entry;
      // Each file must be begun and then listed, both with its index in the batch and in order.
      // Any other message, a timeout or a closed socket stops this runner.
      if (runner::readAs(in, begin) && qsizetype(begin.index) == done && begun < done) {
        begun = done;
      } else if (runner::readAs(in, entry) && qsizetype(entry.index) == done && begun == done) {
        takeEntry(app, kind, batch[done], entry, outcome);
        ++done;
      } else {
        break;
      }
    }
    if (done == batch.size()) return outcome;
    // The file being listed stopped the runner; the next runner goes on after it.
    app.plugins.skipped
        << QStringLiteral("%1: stopped the plug-in runner while loading").arg(batch[done]);
    // For example, a batch of five that stops after two entries blames batch[2], and the next
    // runner starts with the batch's fourth file.
    first += done + 1;
  }
  return outcome;
}

// A kind's menu and browse items are enabled exactly when that kind has at least one plug-in.
void updatePluginCommands(App& app) {
  for (int k = 0; k < 2; ++k) {
    const bool any = !app.plugins.lists[std::size_t(k)].empty();
    app.commands.setEnabled(QString::fromLatin1(kMenuItems[k]), any);
    app.commands.setEnabled(QString::fromLatin1(kBrowseItems[k]), any);
  }
  app.publishCommandStates();
}

const PluginEntry* entryOf(const App& app, int id, PluginKind kind) {
  const std::vector<PluginEntry>& list = app.plugins.list(kind);
  if (id < 0 || id >= int(list.size())) return nullptr;
  return &list[std::size_t(id)];
}

// Waits for the runner's next message, polling Esc; false when the run must
// end (the runner is gone, Esc, the time limit, a message that is not one).
bool nextMessage(App& app, RunnerProcess& process, runner::Received& in,
                 const QElapsedTimer& clock) {
  for (;;) {
    // Polls in 50 ms steps so that Esc and the run time limit are checked between messages.
    const runner::ReceiveStatus status = runner::receiveMessage(process.socket(), in, kPollMs);
    runner::Done done;
    // A run that has ended is not stopped after the fact.
    const bool ended = status == runner::ReceiveStatus::Message && runner::readAs(in, done);
    if (app.ui().escapePressed() && !ended) return false;
    if (app.plugins.runTimeoutMs > 0 && clock.elapsed() > app.plugins.runTimeoutMs) return false;
    if (status == runner::ReceiveStatus::Message) return !in.truncated;
    if (status != runner::ReceiveStatus::Timeout) return false;
  }
}

// Asks the runner what the library offers; nothing when it does not answer.
std::optional<runner::Ready> readyOf(App& app, RunnerProcess& process) {
  runner::Received in;
  runner::Ready ready;
  if (runner::receiveMessage(process.socket(), in, app.plugins.listTimeoutMs) !=
          runner::ReceiveStatus::Message ||
      !runner::readAs(in, ready))
    return std::nullopt;
  return ready;
}

enum class RunEnd { Returned, Failed };

// QPI_Execute in the runner, with its requests answered, until it returns.
RunEnd conduct(App& app, RunnerProcess& process, PluginSession& session, std::int32_t& result) {
  // The runner gets the session's layout and, when a segment was made, the segment's descriptor.
  runner::Start start;
  start.run = 1;
  start.layout = session.layout();
  const int segment = session.segmentFd();
  if (!runner::sendMessage(process.socket(), &start, sizeof start,
                           segment >= 0 ? &segment : nullptr, segment >= 0 ? 1 : 0))
    return RunEnd::Failed;
  QElapsedTimer clock;
  clock.start();
  runner::Received in;
  while (nextMessage(app, process, in, clock)) {
    runner::Done done;
    // Done carries the plug-in's return value; every other message is a request for the session.
    if (runner::readAs(in, done)) {
      result = done.result;
      return RunEnd::Returned;
    }
    std::optional<PluginSession::Answer> answer = session.handle(in);
    // A message handle refuses, or a reply that fails to send, ends the run as failed.
    if (!answer) return RunEnd::Failed;
    const int fd = answer->fd.get();
    if (!runner::sendMessage(process.socket(), &answer->reply, sizeof answer->reply,
                             fd >= 0 ? &fd : nullptr, fd >= 0 ? 1 : 0))
      return RunEnd::Failed;
  }
  return RunEnd::Failed;
}

void stopRunner(RunnerProcess& process) {
  runner::Start stop;
  // A default-constructed Start is sent before the kill, and the send's result is not checked.
  runner::sendMessage(process.socket(), &stop, sizeof stop);
  process.kill();
}

}  // namespace

QStringList pluginFolders() {
  const QString override = qEnvironmentVariable("Q24_PLUGIN_PATH");
  // Q24_PLUGIN_PATH, split on colons with empty parts dropped, replaces both default folders.
  if (!override.isEmpty()) return override.split(QLatin1Char(':'), Qt::SkipEmptyParts);
  // The second default folder is ../lib/quorvia24/plugins relative to the executable's real
  // location, found through /proc/self/exe.
  const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
  return {
      dataHomeDir() + QStringLiteral("plugins/"),
      QDir::cleanPath(QFileInfo(exe).absolutePath() + QStringLiteral("/../lib/quorvia24/plugins")) +
          QLatin1Char('/')};
}

int discoverPlugIns(App& app, PluginKind kind, const QStringList& folders) {
  PluginState& s = app.plugins;
  // Only this kind's list and its extension entries, those starting with "kind-", are cleared; the
  // other kind's stay.
  s.lists[std::size_t(kind)].clear();
  const QString prefix = QStringLiteral("%1-").arg(int(kind));
  s.extensions.erase(std::remove_if(s.extensions.begin(), s.extensions.end(),
                                    [&](const QString& e) { return e.startsWith(prefix); }),
                     s.extensions.end());
  const QStringList files = pluginFiles(kind, folders, s.skipped);
  const ListOutcome outcome = listFiles(app, kind, files);
  ++s.revision;
  updatePluginCommands(app);
  return outcome.otherAbi;
}

void discoverAllPlugIns(App& app) {
  // skipped is cleared once here so it collects notes for both kinds; discoverPlugIns alone only
  // appends to it.
  app.plugins.skipped.clear();
  const QStringList folders = pluginFolders();
  int otherAbi = 0;
  for (PluginKind kind : {PluginKind::Image, PluginKind::Video})
    otherAbi += discoverPlugIns(app, kind, folders);
  if (otherAbi > 0)
    app.setStatus(
        0, QStringLiteral("%1 plug-ins skipped: built for another SDK version").arg(otherAbi));
}

bool runPlugIn(App& app, int id, PluginKind kind) {
  const PluginEntry* entry = entryOf(app, id, kind);
  if (!entry) return false;
  QString error;
  std::unique_ptr<RunnerProcess> process =
      RunnerProcess::start(runnerPath(app), {QStringLiteral("run"), entry->path}, &error);
  const std::optional<runner::Ready> ready = process ? readyOf(app, *process) : std::nullopt;
  // The checks run in order: the runner starts and answers Ready with a loaded library and a
  // version, the version is image or video, an image plug-in has a page, and Execute exists. Every
  // refusal stops the runner first.
  if (!ready || !ready->loaded || !ready->hasVersion) {
    if (process) stopRunner(*process);
    app.showMsg(kPluginError);
    return false;
  }
  const bool pageOpen = app.pages.pageOpen();
  const int version = ready->version;
  if (version != Q24_PLUGIN_VERSION_IMAGE && version != Q24_PLUGIN_VERSION_VIDEO) {
    stopRunner(*process);
    app.setStatus(0, QStringLiteral("unsupported plug-in version %1").arg(version));
    return false;
  }
  if (version == Q24_PLUGIN_VERSION_IMAGE && !pageOpen) {
    stopRunner(*process);
    app.showMsg(kNoImage);
    return false;
  }
  if (!ready->hasExecute) {
    stopRunner(*process);
    app.showMsg(kPluginError);
    return false;
  }

  PluginSession session(app);
  // abandon drops the undo step that begin may already have taken.
  if (!session.begin()) {
    stopRunner(*process);
    session.abandon();
    app.setStatus(0, QStringLiteral("Not enough memory to run the plug-in"));
    return false;
  }
  // The status text is kept so that panel 0 gets it back after the run, whichever way it ended.
  const QString status = app.shell.statusTexts[0];
  app.setStatus(0, QStringLiteral("Plug-in running ... Esc to stop"));
  app.setCursor(CursorKind::Busy);
  std::int32_t result = 0;
  const RunEnd end = conduct(app, *process, session, result);
  process->kill();
  app.setCursor(CursorKind::Default);
  app.setStatus(0, status);
  if (end == RunEnd::Failed) {
    // A failed run restores the starting page from the session's copy, if one was taken, and
    // refreshes the view.
    session.abandon();
    app.refreshView();
    app.showMsg(kPluginError);
    return false;
  }
  // A returned run copies the segment's writable planes into the page one last time.
  session.finish();
  // The two kinds use opposite result conventions: an image plug-in's nonzero result repaints, and
  // a video plug-in's zero result repaints when a page is open.
  const bool repaint =
      version == Q24_PLUGIN_VERSION_IMAGE ? result != 0 : result == 0 && app.pages.pageOpen();
  if (repaint) app.refreshView();
  return true;
}

void plugInsClick(App& app, PluginKind kind, int id) {
  runPlugIn(app, id, kind);
}

std::optional<PluginDescription> describePlugIn(App& app, int id, PluginKind kind) {
  const PluginEntry* entry = entryOf(app, id, kind);
  if (!entry) return std::nullopt;
  QString error;
  std::unique_ptr<RunnerProcess> process =
      RunnerProcess::start(runnerPath(app), {QStringLiteral("describe"), entry->path}, &error);
  runner::Received in;
  runner::Description d;
  if (!process ||
      runner::receiveMessage(process->socket(), in, app.plugins.listTimeoutMs) !=
          runner::ReceiveStatus::Message ||
      !runner::readAs(in, d) || !d.found) {
    app.showMsg(kPluginError);
    return std::nullopt;
  }
  // Both the text's end and the buffer's last byte are forced to zero, so each qstrlen stops
  // inside the buffer; the URL is read from its own offset.
  d.buffer[Q24_DESCRIPTION_TEXT_MAX] = '\0';
  d.buffer[Q24_DESCRIPTION_SIZE - 1] = '\0';
  PluginDescription out;
  const QString text = QString::fromUtf8(d.buffer, qsizetype(qstrlen(d.buffer)));
  out.lines = text.split(QLatin1Char('\n'));
  const char* url = d.buffer + Q24_DESCRIPTION_URL_OFFSET;
  out.url = QString::fromUtf8(url, qsizetype(qstrlen(url)));
  return out;
}

std::optional<int> editorPlugIn(const App& app, int code) {
  // Only video entries, kind 1, are searched; the first entry with this code whose id is still in
  // the list wins.
  const QString prefix = QStringLiteral("1-%1-").arg(code);
  for (const QString& e : app.plugins.extensions) {
    if (!e.startsWith(prefix)) continue;
    bool ok = false;
    const int id = e.mid(prefix.size()).toInt(&ok);
    if (ok && entryOf(app, id, PluginKind::Video)) return id;
  }
  return std::nullopt;
}

void browsePlugIns(App& app, int tag) {
  // Any tag other than 1 shows image plug-ins; browseTag keeps the kind only while showDialog(26)
  // runs.
  app.plugins.browseTag = tag == 1 ? 1 : 0;
  app.showDialog(26);
  app.plugins.browseTag = 0;
}

void registerPlugIns(App& app) {
  // The sequence editor hook looks up a video plug-in by extension code at each call, so it sees
  // the lists of the latest discovery.
  app.hooks.sequenceEditor = [](App& a, int code) { return editorPlugIn(a, code); };
}

bool linkableUrl(const QString& url) {
  const QUrl u(url, QUrl::StrictMode);
  return u.isValid() && !u.host().isEmpty() &&
         (u.scheme() == QLatin1String("http") || u.scheme() == QLatin1String("https"));
}

}  // namespace q24
