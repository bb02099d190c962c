/*
 * Runs the convert command. Its options are parsed into a request, the format assignments are
 * checked against an empty parameter set, and the input and output pairs are planned, so any usage
 * error returns 2 before a file is read. After that the Qt application and the App are built, the
 * stored settings are loaded, and the assignments are applied over the stored format parameters.
 * Each pair is then opened as a page, written and closed. A failed file does not stop the rest;
 * the exit code is 1 when any file fails.
 */
#include "cli/ConvertCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <cstdio>

#include "cli/BatchSupport.h"
#include "core/app/App.h"
#include "core/pages/FileCommands.h"
#include "core/pages/PageOps.h"
#include "core/pages/imagefiles/FormatRegistry.h"
#include "core/pages/imagefiles/FormatSettings.h"

namespace q24 {
namespace {

constexpr const char* kConvertUsage =
    "Usage: quorvia24 convert [OPTIONS] IN OUT\n"
    "       quorvia24 convert [OPTIONS] IN... -o DIR --format EXT\n"
    "Writes each IN in the format OUT's extension (or EXT) names, with the stored\n"
    "format settings; the options change them for this run only.\n"
    "  --set NAME=VALUE   any format parameter below, by its settings name\n"
    "  -q N               JPEG quality, the same as --set JPEG_Quality=N\n"
    "  --png-level N      PNG compression level, the same as --set PNG_Compression=N\n"
    "  -o DIR             the folder for the outputs, named after their inputs\n"
    "  --format EXT       the outputs' format with -o (png, jpg, bmp, ...)\n";

// Everything convert needs from its arguments, after -q and --png-level have been rewritten as
// settings assignments.
struct ConvertRequest {
  QStringList assignments;  // NAME=VALUE, in the order given
  QStringList files;
  QString outputDir;
  QString format;
  bool help = false;
};

// Prints the message and then the full usage text to stderr, and returns exit code 2.
int usageError(const QString& text) {
  printError(QStringLiteral("convert: ") + text);
  std::fputs(kConvertUsage, stderr);
  return 2;
}

// The shared option rules; --set, -q and --png-level may repeat and keep
// their order.
std::optional<ConvertRequest> parseArguments(const QStringList& arguments, QString& error) {
  // Only --help and -h are flags here. Every other option takes a value.
  const std::optional<BatchArguments> args = parseBatchArguments(
      arguments,
      {QStringLiteral("--set"), QStringLiteral("-q"), QStringLiteral("--png-level"),
       QStringLiteral("-o"), QStringLiteral("--format")},
      {}, error);
  if (!args) return std::nullopt;
  ConvertRequest request;
  request.files = args->files;
  request.help = args->has("--help");
  // This walks given rather than values so that repeats survive. For example, "-q 80 --set
  // JPEG_Quality=90" yields two assignments, and they are applied in that order.
  for (const auto& [option, value] : args->given) {
    if (option == QLatin1String("--set"))
      request.assignments << value;
    else if (option == QLatin1String("-q"))
      request.assignments << QStringLiteral("JPEG_Quality=") + value;
    else if (option == QLatin1String("--png-level"))
      request.assignments << QStringLiteral("PNG_Compression=") + value;
  }
  // -o and --format take their last given value.
  request.outputDir = args->value("-o");
  const QString format = args->value("--format");
  // ".png" and "png" both end up as "png".
  request.format = format.startsWith(u'.') ? format.mid(1) : format;
  return request;
}

// The values shown are the stored parameters, without this run's --set overrides.
void printHelp(const imagefiles::FormatParameters& stored) {
  std::fputs(kConvertUsage, stdout);
  std::puts("Format parameters (NAME  range  stored value):");
  for (const imagefiles::FormatSetting& s : imagefiles::formatSettings())
    std::printf("  %-20s %-14s %s\n", s.name,
                imagefiles::formatSettingRange(s).toLocal8Bit().constData(),
                imagefiles::formatSettingValue(s, stored).toLocal8Bit().constData());
}

// IN OUT pairs; with -o each output is DIR/<IN's base name>.EXT. Two inputs
// that would write the same file are a usage error.
std::optional<QList<QPair<QString, QString>>> plan(const ConvertRequest& request, QString& error) {
  QList<QPair<QString, QString>> jobs;
  // Without -o, exactly two file names are needed, IN and OUT, and --format is refused.
  if (request.outputDir.isEmpty()) {
    if (!request.format.isEmpty()) {
      error = QStringLiteral("--format goes with -o DIR");
      return std::nullopt;
    }
    if (request.files.size() != 2) {
      error = QStringLiteral("takes IN OUT, or IN... -o DIR --format EXT");
      return std::nullopt;
    }
    jobs.append({request.files[0], request.files[1]});
    return jobs;
  }
  if (request.files.isEmpty()) {
    error = QStringLiteral("no input files");
    return std::nullopt;
  }
  // The extension is checked by looking up a made-up name "x.EXT" with the same function that
  // picks the outputs' formats.
  if (request.format.isEmpty() ||
      imagefiles::writeFormatForName(QStringLiteral("x.") + request.format) ==
          imagefiles::ImageFormat::Unknown) {
    error = QStringLiteral(
                "--format %1 names no format the program writes (for example png, "
                "jpg, bmp, tif, gif, pcx, tga, ppm, jp2)")
                .arg(request.format);
    return std::nullopt;
  }
  QSet<QString> outputs;
  for (const QString& input : request.files) {
    // completeBaseName drops only the last suffix, so "a.png" and "a.jpg", or "d1/a.png" and
    // "d2/a.png", both map to DIR/a.EXT. The set catches such clashes by comparing path strings.
    const QString output =
        QDir(request.outputDir)
            .filePath(QFileInfo(input).completeBaseName() + u'.' + request.format);
    if (outputs.contains(output)) {
      error = QStringLiteral("two inputs would both be written as %1").arg(output);
      return std::nullopt;
    }
    outputs.insert(output);
    jobs.append({input, output});
  }
  return jobs;
}

// The page is closed only when it was opened, so the next job starts without this input's page.
// Each failure prints its own "not converted" line.
bool convertOne(App& app, const QString& input, const QString& output,
                const imagefiles::FormatParameters& params) {
  bool written = false;
  if (openImageFile(app, input, true)) {
    written = writePageFile(app, output, params);
    closePage(app, app.pages.currentSlot());
  }
  if (!written) printError(QStringLiteral("convert: %1: not converted").arg(input));
  return written;
}

}  // namespace

int runConvertCommand(const QStringList& arguments) {
  QString error;
  const std::optional<ConvertRequest> request = parseArguments(arguments, error);
  if (!request) return usageError(error);
  // The settings are checked before any file is read, so a usage error
  // leaves every output untouched.
  imagefiles::FormatParameters overridden;
  // This check runs on a throwaway parameter set, so a bad NAME=VALUE ends the run before the Qt
  // application exists or any file is read.
  for (const QString& assignment : request->assignments)
    if (!imagefiles::applyFormatSetting(overridden, assignment, error)) return usageError(error);
  std::optional<QList<QPair<QString, QString>>> jobs;
  // Help skips planning, so "convert --help" works with no file names.
  if (!request->help) {
    jobs = plan(*request, error);
    if (!jobs) return usageError(error);
  }

  QStringList inputs;
  if (jobs)
    for (const auto& job : *jobs) inputs << job.first;
  // The application is chosen from all inputs, so one metafile among them is enough to get the GUI
  // application.
  const auto application = makeApplication(inputs);
  BatchPort port;
  App app(port);
  app.loadSettings();
  imagefiles::FormatParameters params = app.imageFiles.formatParameters;
  if (request->help) {
    printHelp(params);
    return 0;
  }
  // The results are ignored because these same assignments have already passed the check above.
  for (const QString& assignment : request->assignments)
    imagefiles::applyFormatSetting(params, assignment, error);

  // mkpath also succeeds when the folder already exists.
  if (!request->outputDir.isEmpty() && !QDir().mkpath(request->outputDir)) {
    printError(QStringLiteral("convert: cannot make the folder %1").arg(request->outputDir));
    return 1;
  }
  QStringList failed;
  for (const auto& [input, output] : *jobs)
    if (!convertOne(app, input, output, params)) failed << input;
  if (failed.isEmpty()) return 0;
  // The summary appears only for more than one job. A single job's own "not converted" line
  // already says everything.
  if (jobs->size() > 1)
    printError(QStringLiteral("convert: %1 of %2 files not converted: %3")
                   .arg(failed.size())
                   .arg(jobs->size())
                   .arg(failed.join(QStringLiteral(", "))));
  return 1;
}

}  // namespace q24
