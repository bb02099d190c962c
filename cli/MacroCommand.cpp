/*
 * Drives the batch macro command. It parses the arguments into a request, checks the job count and
 * output format, and reads the macro file. It then either prints the macro's steps or plans one
 * job per input and hands the jobs to runMacroWorkers. plan picks each output path and fails any
 * input whose output would overwrite an input or collide with another input's output; these jobs
 * are marked done so the workers skip them. Progress reports each job as it ends, and a final
 * summary prints every failure or note and sets the exit code from the failure count.
 */
#include "cli/MacroCommand.h"

#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <cstdio>

#include "cli/BatchSupport.h"
#include "cli/MacroWorkers.h"
#include "core/macros/MacroFile.h"
#include "core/pages/imagefiles/FormatRegistry.h"

namespace q24 {
namespace {

// Printed to stdout for --help and to stderr after every usage error.
constexpr const char* kMacroUsage =
    "Usage: quorvia24 macro FILE.QST IN... -o OUTDIR [--format EXT] [--jobs N]\n"
    "       quorvia24 macro FILE.QST --list\n"
    "Plays the macro on the whole image of each IN and writes the result as\n"
    "OUTDIR/<IN's name>.<EXT>, with the stored format settings. Without --format\n"
    "the output keeps the input's extension when the program writes that format,\n"
    "else it is png. Inputs are never written. An animated GIF, a multi-page TIFF\n"
    "or an AVI has the macro played on every frame; a gif, tif or avi result keeps\n"
    "all frames and their display times, any other the first frame (with a note).\n"
    "  -o OUTDIR     the folder for the results (made when missing)\n"
    "  --format EXT  the results' format (png, jpg, bmp, tif, ...)\n"
    "  --jobs N      files worked on at once, 1..256 (default: the number of cores)\n"
    "  --list        the macro's steps, as the macro window shows them\n";

// The bound that --jobs must stay within, and the clamp applied to the core-count default.
constexpr int kMaxJobs = 256;

struct MacroRequest {
  QString macroFile;
  QStringList inputs;
  QString outputDir;
  QString format;
  // Kept as text so that jobCount can quote exactly what was given.
  QString jobs;
  bool list = false;
  bool help = false;
};

int usageError(const QString& text) {
  printError(QStringLiteral("macro: ") + text);
  std::fputs(kMacroUsage, stderr);
  return 2;
}

// The first positional argument is the macro file and the rest are inputs. A leading dot on
// --format is dropped, so ".jpg" and "jpg" give the same request. Returns nothing only when
// parseBatchArguments fails, which sets error.
std::optional<MacroRequest> parseArguments(const QStringList& arguments, QString& error) {
  const std::optional<BatchArguments> args = parseBatchArguments(
      arguments, {QStringLiteral("-o"), QStringLiteral("--format"), QStringLiteral("--jobs")},
      {QStringLiteral("--list")}, error);
  if (!args) return std::nullopt;
  MacroRequest request;
  request.help = args->has("--help");
  request.list = args->has("--list");
  request.outputDir = args->value("-o");
  request.format = args->value("--format");
  request.jobs = args->value("--jobs");
  request.inputs = args->files;
  if (!request.inputs.isEmpty()) request.macroFile = request.inputs.takeFirst();
  if (request.format.startsWith(u'.')) request.format.remove(0, 1);
  return request;
}

// Returns 0 only on error, and the caller tests for that, since a valid count is at least 1. An
// empty text takes the ideal thread count clamped to 1..256, so a system that reports 0 or -1
// still gets one worker. "8" gives 8, while "300" and "x" fail.
int jobCount(const QString& text, QString& error) {
  if (text.isEmpty()) return std::clamp(QThread::idealThreadCount(), 1, kMaxJobs);
  bool ok = false;
  const int n = text.toInt(&ok);
  if (!ok || n < 1 || n > kMaxJobs) {
    error = QStringLiteral(
                "--jobs %1: the number of files at once lies in 1..%2 (default: the "
                "number of cores)")
                .arg(text)
                .arg(kMaxJobs);
    return 0;
  }
  return n;
}

// Asks the registry about a made-up name, so only the extension decides; "png" is tested as
// "x.png".
bool writable(const QString& extension) {
  return imagefiles::writeFormatForName(QStringLiteral("x.") + extension) !=
         imagefiles::ImageFormat::Unknown;
}

// Each input's output; files whose output is an input, or is shared with
// another input, fail here before anything is written.
std::vector<MacroJob> plan(const MacroRequest& request, const QDir& outputDir) {
  std::vector<MacroJob> jobs;
  // Identities of the inputs that fileId can resolve; only outputs that match one of these are
  // caught as replacing an input.
  std::vector<FileId> inputIds;
  for (const QString& input : request.inputs)
    if (const auto id = fileId(input)) inputIds.push_back(*id);
  QHash<QString, int> users;
  for (const QString& input : request.inputs) {
    const QFileInfo info(input);
    // --format wins, else the input's suffix when it can be written, else png. For "a.tar.xyz"
    // with no --format, completeBaseName gives "a.tar", so when xyz is not writable the output is
    // OUTDIR/a.tar.png.
    const QString extension = !request.format.isEmpty() ? request.format
                              : writable(info.suffix()) ? info.suffix()
                                                        : QStringLiteral("png");
    MacroJob job{input, outputDir.filePath(info.completeBaseName() + u'.' + extension)};
    if (const auto id = fileId(job.output);
        id && std::ranges::find(inputIds, *id) != inputIds.end())
      job.failure =
          QStringLiteral("its result %1 would replace an input; nothing written").arg(job.output);
    // Counted for every job, including one already failed for replacing an input, so that job
    // still counts toward a collision.
    ++users[job.output];
    jobs.push_back(job);
  }
  // A second pass is needed because a collision is known only once every output has been counted.
  // With --format png, "a.png" and "a.jpg" both map to a.png, giving a count of 2, so both fail
  // and neither is written.
  for (MacroJob& job : jobs)
    if (job.failure.isEmpty() && users[job.output] > 1)
      job.failure = QStringLiteral("%1 inputs would be written as %2; none of them is")
                        .arg(users[job.output])
                        .arg(job.output);
  // done tells runMacroWorkers which jobs to skip; at this point only the jobs failed here are
  // done.
  for (MacroJob& job : jobs) job.done = !job.failure.isEmpty();
  return jobs;
}

void printListing(const MacroTableBytes& table) {
  for (const QString& line : macroListing(table)) std::puts(line.toLocal8Bit().constData());
}

// "[k/n]  f failed  s sec  name", rewritten in place on a terminal.
class Progress {
 public:
  // When stderr is a terminal, one line is rewritten in place with a carriage return and
  // erase-to-end; otherwise each file gets its own line.
  explicit Progress(int total) : total_(total), terminal_(::isatty(STDERR_FILENO) == 1) {
    clock_.start();
  }
  void fileEnded(const MacroJob& job) {
    ++ended_;
    if (!job.failure.isEmpty()) ++failed_;
    const QString line = QStringLiteral("[%1/%2]  %3 failed  %4 sec  %5")
                             .arg(ended_)
                             .arg(total_)
                             .arg(failed_)
                             .arg(double(clock_.elapsed()) / 1000.0, 0, 'f', 1)
                             .arg(QFileInfo(job.input).fileName());
    std::fprintf(stderr, terminal_ ? "\r%s\033[K" : "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
  }
  void finish() {
    // Ends the line that was rewritten in place so later messages start on a fresh line; this is
    // only needed if something was printed.
    if (terminal_ && ended_ > 0) std::fputc('\n', stderr);
  }

 private:
  int total_;
  bool terminal_;
  int ended_ = 0;
  int failed_ = 0;
  QElapsedTimer clock_;
};

}  // namespace

// A first argument of --worker makes this process the child that runMacroWorkers starts; any other
// arguments are the user's command. Exit 2 covers usage errors, an unreadable macro and an output
// folder that cannot be written.
int runMacroCommand(const QStringList& arguments) {
  if (!arguments.isEmpty() && arguments[0] == QLatin1String("--worker"))
    return runMacroWorker(arguments.mid(1));
  QString error;
  const std::optional<MacroRequest> request = parseArguments(arguments, error);
  if (!request) return usageError(error);
  if (request->help) {
    std::fputs(kMacroUsage, stdout);
    return 0;
  }
  if (request->macroFile.isEmpty()) return usageError(QStringLiteral("no macro file"));
  if (!request->list) {
    if (request->inputs.isEmpty()) return usageError(QStringLiteral("no input files"));
    if (request->outputDir.isEmpty())
      return usageError(QStringLiteral("-o OUTDIR is needed: the folder for the results"));
  }
  // Checked before the macro is read, so a bad option fails without touching any file.
  const int workers = jobCount(request->jobs, error);
  if (workers == 0) return usageError(error);
  if (!request->format.isEmpty() && !writable(request->format))
    return usageError(QStringLiteral("--format %1 names no format the program writes (for "
                                     "example png, jpg, bmp, tif, gif, pcx, tga, ppm, jp2)")
                          .arg(request->format));

  const auto application = makeApplication(QStringList{});
  const MacroFileRead macro = readMacroFile(request->macroFile);
  if (!macro.error.isEmpty()) {
    printError(QStringLiteral("macro: ") + macro.error);
    return 2;
  }
  // Notes from checking the macro are printed but do not stop the run.
  for (const QString& note : macro.check.notes) printError(QStringLiteral("macro: %1").arg(note));
  if (request->list) {
    printListing(macro.check.table);
    return 0;
  }

  // mkpath also succeeds when the folder already exists, so writability is tested separately.
  if (!QDir().mkpath(request->outputDir) || !QFileInfo(request->outputDir).isWritable()) {
    printError(
        QStringLiteral("macro: -o %1: cannot write into that folder").arg(request->outputDir));
    return 2;
  }
  // Outputs are built on the canonical folder path, so symlinks and relative parts are resolved
  // before plan compares identities.
  const QDir outputDir(QFileInfo(request->outputDir).canonicalFilePath());
  std::vector<MacroJob> jobs = plan(*request, outputDir);

  Progress progress(int(jobs.size()));
  // Jobs already failed by plan are reported first, so the progress count reaches the total.
  for (const MacroJob& job : jobs)
    if (job.done) progress.fileEnded(job);
  runMacroWorkers(jobs, macro.check.table, workers,
                  [&progress](const MacroJob& job) { progress.fileEnded(job); });
  progress.finish();

  int failed = 0;
  for (const MacroJob& job : jobs) {
    // A failure takes precedence over a note; a file that was written may still carry a note.
    const QString& said = job.failure.isEmpty() ? job.note : job.failure;
    if (!job.failure.isEmpty()) ++failed;
    if (!said.isEmpty())
      std::fprintf(stderr, "%s: %s\n", job.input.toLocal8Bit().constData(),
                   said.toLocal8Bit().constData());
  }
  // Every job counts as either written or failed, so jobs refused by plan are among the failed.
  std::fprintf(stderr, "%d written, %d failed\n", int(jobs.size()) - failed, failed);
  return failed == 0 ? 0 : 1;
}

}  // namespace q24
