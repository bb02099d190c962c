/*
 * Runs macro jobs in child processes of this program and also implements the child's side. The
 * parent keeps a pool of at most `workers` QProcess objects, all driven by one local event loop.
 * Each child gets its job's input and output as arguments and the raw macro table on standard
 * input. When a child finishes or fails to start, its handler records the outcome on the job,
 * frees the slot and starts more jobs. The child checks the table, opens the input headlessly,
 * plays the macro on the image or on every frame, and writes the result; its standard error
 * becomes the job's failure or note.
 */
#include "cli/MacroWorkers.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <memory>

#include "cli/BatchSupport.h"
#include "core/app/App.h"
#include "core/pages/FileCommands.h"
#include "core/pages/imagefiles/FormatRegistry.h"
#include "core/pages/imagefiles/MultiFrame.h"
#include "core/pages/undo/Undo.h"
#include "core/sequences/Sequence.h"
#include "core/sequences/SequenceCommands.h"
#include "kernels/imaging/Threads.h"

namespace q24 {
namespace {

// Every file of every run starts the generator from here, so that a file's
// result does not depend on the others or on how many run at once.

// The worker's standard error as one reason: its lines without the
// program's prefix.
QString reasonOf(const QByteArray& errors) {
  QStringList lines;
  for (const QByteArray& raw : errors.split('\n')) {
    QString line = QString::fromLocal8Bit(raw).trimmed();
    // 11 is the length of the "quorvia24: " prefix. Repeated lines are kept only once in the
    // joined reason.
    if (line.startsWith(QLatin1String("quorvia24: "))) line = line.mid(11);
    if (!line.isEmpty() && !lines.contains(line)) lines << line;
  }
  return lines.join(QStringLiteral("; "));
}

// One live worker: the process owned here and the index of its job in jobs.
struct Running {
  std::unique_ptr<QProcess> process;
  std::size_t job = 0;
};

}  // namespace

void runMacroWorkers(std::vector<MacroJob>& jobs, const MacroTableBytes& table, int workers,
                     const std::function<void(const MacroJob&)>& finished) {
  const QString program = QCoreApplication::applicationFilePath();
  // Sent as raw bytes; the worker reads exactly table.size() bytes back from its standard input.
  const QByteArray tableBytes(reinterpret_cast<const char*>(table.data()), qsizetype(table.size()));
  // With several workers, each child is held to one imaging thread. A lone worker passes 0, and
  // runMacroWorker only sets a limit for values above 0.
  const QString threads = workers > 1 ? QStringLiteral("1") : QStringLiteral("0");
  std::vector<Running> running;
  std::size_t next = 0;
  QEventLoop loop;

  // Called from inside the process's own signal handler, so the process is released and destroyed
  // later with deleteLater. Erasing the slot shifts the indices of later slots, which is why each
  // handler looks up its slot by pointer every time.
  const auto end = [&](std::size_t slot, const QString& failure, const QString& note = {}) {
    MacroJob& job = jobs[running[slot].job];
    job.failure = failure;
    job.note = note;
    job.done = true;
    running[slot].process.release()->deleteLater();
    running.erase(running.begin() + std::ptrdiff_t(slot));
    finished(job);
  };
  std::function<void()> startMore;
  // Fills free slots in job order and skips jobs that are already done. Each handler calls it
  // again after freeing a slot, so the pool stays full until the jobs run out.
  startMore = [&] {
    while (int(running.size()) < workers && next < jobs.size()) {
      const std::size_t index = next++;
      if (jobs[index].done) continue;
      auto process = std::make_unique<QProcess>();
      QProcess* p = process.get();
      p->setProgram(program);
      p->setArguments({QStringLiteral("macro"), QStringLiteral("--worker"),
                       QStringLiteral("--threads"), threads, jobs[index].input,
                       jobs[index].output});
      p->setProcessChannelMode(QProcess::SeparateChannels);
      // Standard output is discarded; only standard error is read, once the process has ended.
      p->setStandardOutputFile(QProcess::nullDevice());
      // Yields running.size() when the process is no longer in the pool, so a later signal for a
      // job that has already ended is ignored.
      const auto slotOf = [&running, p] {
        for (std::size_t s = 0; s < running.size(); ++s)
          if (running[s].process.get() == p) return s;
        return running.size();
      };
      QObject::connect(
          p, &QProcess::finished, &loop, [&, p, slotOf](int code, QProcess::ExitStatus status) {
            const std::size_t slot = slotOf();
            if (slot == running.size()) return;
            const QString reason = reasonOf(p->readAllStandardError());
            if (status == QProcess::CrashExit)
              end(slot, QStringLiteral("the worker stopped (crashed or out of memory)") +
                            (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
            else if (code != 0)
              end(slot, reason.isEmpty() ? QStringLiteral("failed") : reason);
            else
              end(slot, {}, reason);
            startMore();
            // The loop ends only when nothing is running and startMore found no further job to
            // start.
            if (running.empty()) loop.quit();
          });
      QObject::connect(
          p, &QProcess::errorOccurred, &loop, [&, p, slotOf](QProcess::ProcessError e) {
            // Only FailedToStart ends a job here; a crash arrives through finished as CrashExit.
            if (e != QProcess::FailedToStart) return;
            const std::size_t slot = slotOf();
            if (slot == running.size()) return;
            end(slot, QStringLiteral("cannot start a worker: %1").arg(p->errorString()));
            startMore();
            if (running.empty()) loop.quit();
          });
      // Added to the pool before start, so the handlers' slot lookup can find it whenever the
      // signals arrive.
      running.push_back({std::move(process), index});
      p->start();
      // The write is buffered; closing the write channel gives the worker end-of-file after the
      // table.
      p->write(tableBytes);
      p->closeWriteChannel();
    }
  };
  startMore();
  // Skipped when every job was already done, because the loop would otherwise never be quit.
  if (!running.empty()) loop.exec();
}

int runMacroWorker(const QStringList& arguments) {
  QStringList rest = arguments;
  int threads = 0;
  // --threads is optional and must come first; IN and OUT follow.
  if (rest.size() >= 2 && rest[0] == QLatin1String("--threads")) {
    threads = rest[1].toInt();
    rest = rest.mid(2);
  }
  if (rest.size() != 2) {
    printError(QStringLiteral("macro --worker takes [--threads N] IN OUT"));
    return 2;
  }
  const QString& input = rest[0];
  const QString& output = rest[1];
  MacroTableBytes table;
  // Reading fewer bytes than the table size, for example because standard input ended early, fails
  // the job.
  if (std::fread(table.data(), 1, table.size(), stdin) != table.size()) {
    printError(QStringLiteral("macro --worker: the macro table did not arrive whole"));
    return 2;
  }
  const MacroFileCheck check = checkMacroTable(table);
  if (!check.valid) {
    printError(QStringLiteral("macro --worker: the macro table is damaged"));
    return 2;
  }
  if (threads > 0) imaging::limitThreads(threads);

  const auto application = makeApplication(input);
  BatchPort port;
  App app(port);
  app.startHeadless(kBatchSeed);
  if (!openImageFile(app, input, true)) return 1;
  setUndoSaving(app, false);
  // The checked copy of the table is installed, not the raw bytes that were read.
  app.macros.table = check.table;
  // A multi-frame file opens as the page's sequence: each frame in turn
  // goes into the planes, through the macro and back.
  Sequence* sequence = currentSequence(app);
  const auto play = [](App& a) { macroPlay(a, kMacroPlayImage); };
  if (sequence)
    forEachFrame(app, play);
  else
    play(app);
  // Any error the port showed while the macro played fails the file before anything is written.
  if (port.errorsShown() > 0) return 1;
  return writePageOrSequence(app, port, output);
}

}  // namespace q24
