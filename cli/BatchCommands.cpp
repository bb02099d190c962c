#include "cli/BatchCommands.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <memory>

#include "cli/ApplyCommand.h"
#include "cli/BatchSupport.h"
#include "cli/ConvertCommand.h"
#include "cli/EdgesCommand.h"
#include "cli/ImageCommand.h"
#include "cli/MacroCommand.h"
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
    "       quorvia24 info IN          format, width, height and frames of IN\n"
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
    "       quorvia24 settings show|check\n"
    "                                  the stored settings and user files, or whether any\n"
    "                                  stored value is refused (quorvia24 settings --help)\n"
    "       quorvia24 --help           this text\n"
    "       quorvia24 --version        the program's version\n";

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
  const int frames = imagefiles::frameCount(format, file.bytes()).value_or(1);
  std::printf("format: %s\nwidth: %d\nheight: %d\nframes: %d\n", codec->name,
              first.picture->image.width(), first.picture->image.height(), frames);
  return 0;
}

}  // namespace

std::optional<int> runBatchCommand(const QStringList& arguments) {
  if (arguments.isEmpty()) return std::nullopt;
  const QString& command = arguments.front();
  if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command == QLatin1String("convert")) return runConvertCommand(arguments.mid(1));
  if (command == QLatin1String("info")) {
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
  return std::nullopt;
}

}  // namespace q24
