/*
 * Runs the image command. It finds the whole-image operation by name and, for colors, takes any
 * palette file out of the assignments. The settings are reset to the operation's defaults and the
 * assignments are applied, all before the Qt application exists. After the input is opened,
 * completeForImage fills in the values that depend on the image size and rejects impossible ones,
 * still with exit code 2. The operation runs unless it would change nothing, and then the page is
 * written.
 */
#include "cli/ImageCommand.h"

#include <cmath>
#include <cstdio>

#include "cli/BatchSupport.h"
#include "core/actions/HeadlessApply.h"
#include "core/app/App.h"
#include "core/app/Messages.h"
#include "core/pages/FileCommands.h"
#include "core/pages/PageOps.h"
#include "core/paint/palette/PaletteFiles.h"
#include "core/wholeimage/WholeImageOps.h"

namespace q24 {
namespace {

constexpr const char* kImageUsage =
    "Usage: quorvia24 image OP [NAME=VALUE ...] IN OUT\n"
    "       quorvia24 image --list\n";

// The colors operation gets an extra palette line, because palette is taken out of the assignments
// before they are parsed.
void printList() {
  std::puts("Operations and their parameters (NAME=VALUE):");
  for (const WholeImageOp& op : wholeImageOps()) {
    std::printf("%-9s %s\n", op.batchName, op.summary);
    for (const QString& line : describeParams(op.batchParams()))
      std::puts(line.toLocal8Bit().constData());
    if (QLatin1String(op.batchName) == QLatin1String("colors"))
      std::puts("  palette  file  a .QXP palette file  default none (the image's own colours)");
  }
}

int usageError(const QString& text) {
  printError(QStringLiteral("image ") + text);
  return 2;
}

// Only the name before '=' is compared, and case is ignored: "WIDTH=5" matches "width", but
// "widths=5" does not.
bool given(const QStringList& assignments, const char* name) {
  for (const QString& a : assignments)
    if (a.section(QLatin1Char('='), 0, 0).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

// "palette=FILE" is a file name, not a declared number: taken out first.
QString takePalette(QStringList& assignments) {
  // The loop walks backwards, so takeAt never shifts an entry it has yet to visit. The earliest
  // palette= is assigned last and therefore wins. Every palette= is removed, and mid(8) drops the
  // "palette=" prefix.
  QString file;
  for (int i = assignments.size() - 1; i >= 0; --i)
    if (assignments[i].startsWith(QLatin1String("palette="), Qt::CaseInsensitive))
      file = assignments.takeAt(i).mid(8);
  return file;
}

QString outOfRange(const char* name, int value, int lo, int hi) {
  return QStringLiteral("%1=%2 is out of range %3..%4 for this image")
      .arg(QLatin1String(name))
      .arg(value)
      .arg(lo)
      .arg(hi);
}

// The values that depend on the image, then whether the operation would
// change nothing (its dialog's Cancel rules); `error` for a usage error.
bool completeForImage(const WholeImageOp& op, WholeImageSettings& s, const QStringList& args,
                      int width, int height, bool& nothingToDo, QString& error) {
  // Called with the opened page's size, after the declared parameters have already been applied.
  const QString name = QLatin1String(op.batchName);
  nothingToDo = false;
  if (name == QLatin1String("resize")) {
    ResizeSettings& r = s.resize;
    const bool w = given(args, "width"), h = given(args, "height");
    if (!w && !h) {
      error = QStringLiteral("resize needs width=, height= or both (2..20000)");
      return false;
    }
    // A missing side follows the aspect when ratio is set. For an 800x600 image with width=400,
    // the height becomes lround(400*600/800) = 300, clamped to 2..20000. Without ratio, the
    // missing side keeps the image's size.
    if (!w)
      r.width = r.ratio ? std::clamp(int(std::lround(r.height * double(width) / height)), 2, 20000)
                        : width;
    if (!h)
      r.height = r.ratio ? std::clamp(int(std::lround(r.width * double(height) / width)), 2, 20000)
                         : height;
    nothingToDo = r.width == width && r.height == height;
  } else if (name == QLatin1String("rotate")) {
    RotateSettings& r = s.rotate;
    // The centre uses integer division: width 101 gives 50, and width 100 gives 49.
    if (!given(args, "x")) r.centreX = (width - 1) / 2;
    if (!given(args, "y")) r.centreY = (height - 1) / 2;
    // Only the upper bound is checked here. Because x is checked after y, x's message replaces y's
    // when both are out of range.
    if (r.centreY > height - 1) error = outOfRange("y", r.centreY, 0, height - 1);
    if (r.centreX > width - 1) error = outOfRange("x", r.centreX, 0, width - 1);
    nothingToDo = r.angle == 0;
  } else if (name == QLatin1String("canvas")) {
    CanvasSettings& c = s.canvas;
    if (!given(args, "width")) c.width = width;
    if (!given(args, "height")) c.height = height;
    // The canvas may only grow. When both sides are too small, the width message is the one kept.
    if (c.height < height) error = outOfRange("height", c.height, height, 20000);
    if (c.width < width) error = outOfRange("width", c.width, width, 20000);
    nothingToDo = c.width == width && c.height == height;
  } else if (name == QLatin1String("cut")) {
    const CanvasSettings& c = s.canvas;
    // At least one pixel must remain each way. Width 10 with left=5 and right=5 leaves 0, which is
    // an error.
    if (width - c.left - c.right < 1 || height - c.top - c.bottom < 1)
      error = QStringLiteral("the margins %1, %2, %3, %4 leave nothing of a %5 x %6 image")
                  .arg(c.left)
                  .arg(c.right)
                  .arg(c.top)
                  .arg(c.bottom)
                  .arg(width)
                  .arg(height);
  } else if (name == QLatin1String("tile")) {
    nothingToDo = s.tile.across == 1 && s.tile.down == 1;
  } else if (name == QLatin1String("grey")) {
    GreySettings& g = s.grey;
    int weights[3] = {g.red, g.green, g.blue};
    const char* names[3] = {"red", "green", "blue"};
    int givenCount = 0, last = -1;
    for (int c = 0; c < 3; ++c)
      if (given(args, names[c])) ++givenCount, last = c;
    // Weights alone mean custom weights; "equal" takes the one weight given.
    if (!given(args, "mode") && givenCount > 0) g.mode = 2;
    if (g.mode == 0 && givenCount > 0)
      error = QStringLiteral(
          "mode=luminance fixes the weights at 30/59/11; give weights with "
          "mode=custom");
    if (g.mode == 1 && givenCount > 1)
      error = QStringLiteral("mode=equal takes one weight (red=, green= or blue=), 0..100");
    if (g.mode == 0) g.red = 30, g.green = 59, g.blue = 11;
    // For mode=equal, the one weight given sets all three: green=40 gives 40/40/40. With no weight
    // given, all three are 33.
    if (g.mode == 1) g.red = g.green = g.blue = last < 0 ? 33 : weights[last];
  } else if (name == QLatin1String("colors")) {
    // Pseudo mapping (mapping 1) needs usePalette, which is set only after a palette file loads
    // successfully.
    if (s.colors.mapping == 1 && !s.colors.usePalette)
      error = QStringLiteral("mapping=pseudo maps to a palette: give palette=FILE.QXP");
  }
  return error.isEmpty();
}

}  // namespace

int runImageCommand(const QStringList& arguments) {
  if (arguments.size() == 1 &&
      (arguments[0] == QLatin1String("--list") || arguments[0] == QLatin1String("--help"))) {
    // --help prints the usage first and then the same list as --list.
    if (arguments[0] == QLatin1String("--help")) std::fputs(kImageUsage, stdout);
    printList();
    return 0;
  }
  if (arguments.size() < 3) {
    std::fputs(kImageUsage, stderr);
    return 2;
  }
  const WholeImageOp* op = findWholeImageOp(arguments[0]);
  if (!op) {
    QStringList names;
    for (const WholeImageOp& o : wholeImageOps()) names << QLatin1String(o.batchName);
    return usageError(QStringLiteral("OP %1 is unknown; operations: %2")
                          .arg(arguments[0], names.join(QStringLiteral(", "))));
  }
  const QString name = QLatin1String(op->batchName);
  const QString& input = arguments[arguments.size() - 2];
  const QString& output = arguments.back();
  // The assignments are the arguments between OP and the final IN and OUT.
  QStringList assignments = arguments.mid(1, arguments.size() - 3);
  // Only colors takes palette= out. For any other operation, it stays among the assignments.
  const QString paletteFile =
      name == QLatin1String("colors") ? takePalette(assignments) : QString();

  WholeImageSettings settings;
  // Fields left out of the assignments keep the operation's defaults.
  resetParams(&settings, op->params);
  QString error;
  if (!applyParamArguments(&settings, op->batchParams(), assignments, error))
    return usageError(error);

  const auto application = makeApplication(input);
  BatchPort port;
  App app(port);
  loadStoredFormats(app);
  useBuiltInApplyDefaults(app);
  if (!paletteFile.isEmpty()) {
    const QString description = loadPaletteFile(app, paletteFile);
    // A description of "?" or "0" is treated as a failed load. Message 30 is printed only when the
    // port has shown no error yet.
    if (description == QLatin1String("?") || description == QLatin1String("0")) {
      if (port.errorsShown() == 0) printError(messageText(30));
      return 1;
    }
    settings.colors.usePalette = true;
  }
  if (!openImageFile(app, input, true)) return 1;
  const PageRecord& page = *app.pages.current();
  bool nothingToDo = false;
  if (!completeForImage(*op, settings, assignments, page.width, page.height, nothingToDo, error))
    return usageError(error);
  // The settings are stored in the App before the operation runs.
  app.wholeImage = settings;
  if (!nothingToDo && !op->run(app, settings, settings.background)) {
    // The failure reason is the status text of panel 0, or "failed" when that text is empty.
    const QString reason = app.shell.statusTexts[0];
    printError(QStringLiteral("image %1: %2")
                   .arg(name, reason.isEmpty() ? QStringLiteral("failed") : reason));
    return 1;
  }
  return writePageFile(app, output, app.imageFiles.formatParameters) ? 0 : 1;
}

}  // namespace q24
