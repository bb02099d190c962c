#include "cli/BatchCommands.h"

#include <QCoreApplication>
#include <cstdio>
#include <memory>

#include "cli/BatchSupport.h"
#include "cli/EdgesCommand.h"
#include "core/app/App.h"
#include "core/pages/FileCommands.h"
#include "core/pages/imagefiles/FormatRegistry.h"
#include "core/pages/imagefiles/ImageIO.h"
#include "core/pages/imagefiles/MultiFrame.h"

namespace q24 {
namespace {

constexpr const char* kUsage =
    "Usage: quorvia24 [IMAGE]          start the program, opening IMAGE\n"
    "       quorvia24 convert IN OUT   write IN as OUT, in the format OUT's extension names,\n"
    "                                  with the stored format settings\n"
    "       quorvia24 info IN          format, width, height and frames of IN\n"
    "       quorvia24 edges DETECTOR [NAME=VALUE ...] IN OUT\n"
    "                                  the edges of IN as OUT (quorvia24 edges --list)\n"
    "       quorvia24 --help           this text\n"
    "       quorvia24 --version        the program's version\n";

int convertImage(const QString& input, const QString& output) {
  const auto application = makeApplication(input);
  BatchPort port;
  App app(port);
  app.loadSettings();
  if (!openImageFile(app, input, true)) return 1;
  return writePageFile(app, output, app.imageFiles.formatParameters) ? 0 : 1;
}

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
  if (command == QLatin1String("convert") || command == QLatin1String("info")) {
    const int operands = command == QLatin1String("convert") ? 2 : 1;
    if (arguments.size() != operands + 1) {
      std::fprintf(stderr, "quorvia24: %s takes %d file name%s\n%s",
                   command.toLocal8Bit().constData(), operands, operands > 1 ? "s" : "", kUsage);
      return 2;
    }
    return operands == 2 ? convertImage(arguments[1], arguments[2]) : imageInfo(arguments[1]);
  }
  if (command == QLatin1String("edges")) return runEdgesCommand(arguments.mid(1));
  if (command == QLatin1String("--version")) {
    std::puts("Quorvia_24 0.1");
    return 0;
  }
  if (command.startsWith(QLatin1String("--"))) {
    std::fprintf(stderr, "quorvia24: unknown option %s\n%s", command.toLocal8Bit().constData(),
                 kUsage);
    return 2;
  }
  return std::nullopt;
}

}  // namespace q24
