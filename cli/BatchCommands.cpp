/*
 * Dispatches on the first command-line word. A recognised command runs and its exit code is
 * returned: most commands hand the remaining arguments to their own run function, while info is
 * handled here by printing a file's format, first-picture size and frame list. An empty list, a
 * single-dash word or the name of an existing file returns no code, leaving the start described by
 * the usage text. An unknown double-dash option, or a word that is neither a command nor an
 * existing file, prints the usage text and returns 2.
 */
#include "cli/BatchCommands.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <memory>

#include "cli/ApplyCommand.h"
#include "cli/BatchSupport.h"
#include "cli/ConvertCommand.h"
#include "cli/EdgesCommand.h"
#include "cli/FramesCommand.h"
#include "cli/ImageCommand.h"
#include "cli/MacroCommand.h"
#include "cli/PluginCommand.h"
#include "cli/SequenceCommand.h"
#include "cli/SettingsCommand.h"
#include "core/pages/imagefiles/FormatRegistry.h"
#include "core/pages/imagefiles/ImageIO.h"
#include "core/pages/imagefiles/MultiFrame.h"

namespace q24 {
namespace {

constexpr const char* kUsage =
    "Usage: quorvia24 [IMAGE]          start the program, opening IMAGE\n"
    "       quorvia24 convert [OPTIONS] IN OUT\n"
    "       quorvia24 convert [OPTIONS] IN... -o DIR --format EXT\n"
    "                                  write IN as OUT, in the format OUT's extension names,\n"
    "                                  with the stored format settings, changed for this run\n"
    "                                  by --set NAME=VALUE, -q N, --png-level N\n"
    "                                  (quorvia24 convert --help)\n"
    "       quorvia24 info IN          format, width, height and frames of IN, and each\n"
    "                                  frame's size and display time\n"
    "       quorvia24 frames IN OUTDIR [--format EXT]\n"
    "                                  every frame of IN as OUTDIR/<IN's name>-0000.png, ...\n"
    "                                  (quorvia24 frames --help)\n"
    "       quorvia24 sequence FRAMES... -o OUT [--delay CS]\n"
    "                                  the FRAMES joined into an animated GIF, an AVI or a\n"
    "                                  multi-page TIFF (quorvia24 sequence --help)\n"
    "       quorvia24 edges DETECTOR [NAME=VALUE ...] IN OUT\n"
    "                                  the edges of IN as OUT (quorvia24 edges --list)\n"
    "       quorvia24 apply CATEGORY [NAME=VALUE ...] IN OUT\n"
    "                                  an action category on IN as OUT (quorvia24 apply --list)\n"
    "       quorvia24 image OP [NAME=VALUE ...] IN OUT\n"
    "                                  an Image menu command on IN as OUT (quorvia24 image "
    "--list)\n"
    "       quorvia24 macro FILE.QST IN... -o OUTDIR [--format EXT] [--jobs N]\n"
    "                                  a saved macro played on each IN, the results in OUTDIR,\n"
    "                                  several files at once (quorvia24 macro --help)\n"
    "       quorvia24 plugins          the plug-ins found (quorvia24 plugins --help)\n"
    "       quorvia24 plugin KIND:ID IN OUT [--timeout SEC]\n"
    "                                  a plug-in run on IN, the page it ends on as OUT\n"
    "                                  (quorvia24 plugin --help)\n"
    "       quorvia24 settings show|check\n"
    "                                  the stored settings and user files, or whether any\n"
    "                                  stored value is refused (quorvia24 settings --help)\n"
    "       quorvia24 --help           this text\n"
    "       quorvia24 --version        the program's version\n";

constexpr const char* kInfoUsage =
    "Usage: quorvia24 info IN\n"
    "Prints IN's format, the first picture's width and height and the number of\n"
    "frames; for an animated GIF, a TIFF or an AVI also one line per frame,\n"
    "\"frame K: W x H, delay D ms\" (K from 0), read from the file's structure.\n"
    "A GIF frame's size is its own rectangle, which may cover part of the picture.\n";

// Returns exit 1 when the file cannot be read, its format is unknown or its first picture fails to
// decode; the printed width and height always come from that first decoded picture.
int imageInfo(const QString& input) {
  const auto application = makeApplication(input);
  const imagefiles::FileBytes file(input);
  if (!file.ok()) {
    printError(file.error());
    return 1;
  }
  const imagefiles::ImageFormat format = imagefiles::detectFormat(file.bytes(), input);
  const imagefiles::Codec* codec = imagefiles::codecFor(format);
  if (!codec) {
    printError(QStringLiteral("%1: unknown image format").arg(input));
    return 1;
  }
  const imagefiles::DecodeResult first = codec->decode(file.bytes());
  if (!first.picture) {
    printError(first.error);
    return 1;
  }
  // A format that cannot report a frame count is shown as having 1 frame.
  const int frames = imagefiles::frameCount(format, file.bytes()).value_or(1);
  std::printf("format: %s\nwidth: %d\nheight: %d\nframes: %d\n", codec->name,
              first.picture->image.width(), first.picture->image.height(), frames);
  // Single-frame formats stop after the four summary lines.
  if (!imagefiles::isMultiFrameFormat(format)) return 0;
  // The structure tells sizes and times without decoding; a file whose
  // structure cannot tell them is decoded.
  std::vector<imagefiles::FrameInfo> infos =
      imagefiles::frameInfos(format, file.bytes()).value_or(std::vector<imagefiles::FrameInfo>{});
  // Both a structure that gives nothing and one that gives an empty list fall back to decoding
  // every frame.
  if (infos.empty()) {
    const imagefiles::FramesResult decoded = imagefiles::readFrames(format, file.bytes());
    if (!decoded.error.isEmpty()) {
      printError(QStringLiteral("%1: %2").arg(input, decoded.error));
      return 1;
    }
    for (const imagefiles::DecodedImage& f : decoded.frames)
      infos.push_back({f.image.width(), f.image.height(), f.delayMs});
  }
  for (std::size_t k = 0; k < infos.size(); ++k)
    std::printf("frame %zu: %d x %d, delay %d ms\n", k, infos[k].width, infos[k].height,
                infos[k].delayMs);
  return 0;
}

}  // namespace

// Named commands are compared exactly, so plugin and plugins do not shadow each other, and
// --version is checked before the catch-all for unknown double-dash words.
std::optional<int> runBatchCommand(const QStringList& arguments) {
  if (arguments.isEmpty()) return std::nullopt;
  const QString& command = arguments.front();
  if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command == QLatin1String("convert")) return runConvertCommand(arguments.mid(1));
  // info takes exactly one argument, and when that argument is --help or -h the help text is
  // printed instead; "info a b" gives 2.
  if (command == QLatin1String("info")) {
    if (arguments.size() == 2 &&
        (arguments[1] == QLatin1String("--help") || arguments[1] == QLatin1String("-h"))) {
      std::fputs(kInfoUsage, stdout);
      return 0;
    }
    if (arguments.size() != 2) {
      std::fprintf(stderr, "quorvia24: info takes 1 file name\n%s", kUsage);
      return 2;
    }
    return imageInfo(arguments[1]);
  }
  if (command == QLatin1String("edges")) return runEdgesCommand(arguments.mid(1));
  if (command == QLatin1String("apply")) return runApplyCommand(arguments.mid(1));
  if (command == QLatin1String("image")) return runImageCommand(arguments.mid(1));
  if (command == QLatin1String("settings")) return runSettingsCommand(arguments.mid(1));
  if (command == QLatin1String("macro")) return runMacroCommand(arguments.mid(1));
  if (command == QLatin1String("frames")) return runFramesCommand(arguments.mid(1));
  if (command == QLatin1String("sequence")) return runSequenceCommand(arguments.mid(1));
  if (command == QLatin1String("plugins")) return runPluginsCommand(arguments.mid(1));
  if (command == QLatin1String("plugin")) return runPluginCommand(arguments.mid(1));
  if (command == QLatin1String("--version")) {
    std::puts("Quorvia_24 0.1");
    return 0;
  }
  if (command.startsWith(QLatin1String("--"))) {
    std::fprintf(stderr, "quorvia24: unknown option %s\n%s", command.toLocal8Bit().constData(),
                 kUsage);
    return 2;
  }
  // Options of one dash are Qt's (-platform, -style ...); any other word
  // must be an image to open.
  if (!command.startsWith(u'-') && !QFileInfo::exists(command)) {
    std::fprintf(stderr, "quorvia24: unknown command %s (and no such file)\n%s",
                 command.toLocal8Bit().constData(), kUsage);
    return 2;
  }
  // Only single-dash words and names of existing files reach this point.
  return std::nullopt;
}

}  // namespace q24
