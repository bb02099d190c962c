/*
 * Runs the edges command. The detector comes from the first argument, as a batch key, an index or
 * its list text. The NAME=VALUE assignments sit between the detector and the last two arguments,
 * IN and OUT. Usage errors return 2 before the Qt application is made or the input is read. After
 * that, the command opens the input, runs the edge pass, commits the result to the image and
 * writes the page.
 */
#include "cli/EdgesCommand.h"

#include <cstdio>

#include "cli/BatchSupport.h"
#include "core/actions/HeadlessApply.h"
#include "core/analysis/EdgePass.h"
#include "core/app/App.h"
#include "core/pages/FileCommands.h"
#include "core/pages/PageOps.h"

namespace q24 {
namespace {

constexpr const char* kEdgesUsage =
    "Usage: quorvia24 edges DETECTOR [NAME=VALUE ...] IN OUT\n"
    "       quorvia24 edges --list\n";

void printList() {
  std::puts("Detectors (number or name):");
  const auto names = edgeDetectorNames();
  const auto keys = edgeDetectorKeys();
  for (std::size_t i = 0; i < names.size(); ++i)
    std::printf("  %zu  %-15s %s\n", i, keys[i], names[i]);
  std::puts("Parameters (NAME=VALUE):");
  // The first entry of edgeParams() is left out here and in applyParamArguments below. The
  // detector is given as the first argument instead.
  const QStringList lines = describeParams(edgeParams().subspan(1));
  for (const QString& line : lines) std::puts(line.toLocal8Bit().constData());
  std::puts("  threshold defaults to the detector's \"Default value\".");
}

// A batch key ("sobel-h"), else what the detector row takes: its index or
// its list text.
std::optional<int> parseDetector(const QString& text) {
  const auto keys = edgeDetectorKeys();
  // Batch keys are matched first and ignore case, so "Sobel-H" works. Only then is the text tried
  // as a number or as list text.
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (text.compare(QLatin1String(keys[i]), Qt::CaseInsensitive) == 0) return int(i);
  // The parsed value is truncated to an int.
  if (const std::optional<double> v = parseParam(edgeParam("detector"), text)) return int(*v);
  return std::nullopt;
}

int usageError(const QString& text) {
  printError(QStringLiteral("edges: ") + text);
  return 2;
}

}  // namespace

int runEdgesCommand(const QStringList& arguments) {
  if (arguments.size() == 1 && arguments[0] == QLatin1String("--list")) {
    printList();
    return 0;
  }
  // At least three arguments are needed: DETECTOR, IN and OUT.
  if (arguments.size() < 3) {
    std::fputs(kEdgesUsage, stderr);
    return 2;
  }
  const QString& input = arguments[arguments.size() - 2];
  const QString& output = arguments.back();

  EdgeSettings settings;
  const std::optional<int> detector = parseDetector(arguments[0]);
  if (!detector) {
    const auto keys = edgeDetectorKeys();
    QStringList names;
    for (const char* k : keys) names << QString::fromLatin1(k);
    return usageError(QStringLiteral("detector %1 is out of range 0..8 (or %2), default 0")
                          .arg(arguments[0], names.join(QLatin1Char('|'))));
  }
  settings.detector = *detector;
  // For "sobel-h a=1 b=2 in out" the size is 5, so mid(1, 2) gives "a=1" and "b=2".
  const QStringList assignments = arguments.mid(1, arguments.size() - 3);
  bool thresholdGiven = false;
  // Only the name before '=' is compared, and case is ignored, so "THRESHOLD=9" counts as given.
  for (const QString& a : assignments)
    if (a.section(QLatin1Char('='), 0, 0)
            .compare(QLatin1String("threshold"), Qt::CaseInsensitive) == 0)
      thresholdGiven = true;
  QString error;
  if (!applyParamArguments(&settings, edgeParams().subspan(1), assignments, error))
    return usageError(error);
  // The default depends on the chosen detector and the settings, so it is computed only after
  // every assignment has been applied.
  if (!thresholdGiven) settings.threshold = defaultEdgeThreshold(settings);

  const auto application = makeApplication(input);
  BatchPort port;
  App app(port);
  // "Cotour Difference" clamps into the limit colours: the built-in ones.
  loadStoredFormats(app);
  useBuiltInApplyDefaults(app);
  if (!openImageFile(app, input, true)) return 1;
  // Any failure of the pass is reported as a lack of memory.
  if (!runEdgePass(app, settings)) {
    printError(QStringLiteral("edges: not enough memory for %1").arg(input));
    return 1;
  }
  // The result is committed before writing, so the written file holds the edges.
  commitImage(app);
  return writePageFile(app, output, app.imageFiles.formatParameters) ? 0 : 1;
}

}  // namespace q24
