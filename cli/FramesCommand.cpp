/*
 * Runs the frames command. It validates the options and the output folder, builds the Qt
 * application, loads the stored format settings and reads every frame of the input. Every frame is
 * encoded to memory, and only then is each file written atomically. The exit code is 2 for a usage
 * or folder problem, and 1 when reading, encoding or writing fails.
 */
#include "cli/FramesCommand.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "cli/BatchSupport.h"
#include "core/app/App.h"
#include "core/pages/imagefiles/FormatRegistry.h"
#include "core/pages/imagefiles/ImageIO.h"
#include "core/pages/imagefiles/MultiFrame.h"

namespace q24 {
namespace {

constexpr const char* kFramesUsage =
    "Usage: quorvia24 frames IN OUTDIR [--format EXT]\n"
    "Writes every frame of IN (an animated GIF, a multi-page TIFF, an AVI, or a\n"
    "single picture) as OUTDIR/<IN's name>-0000.<EXT>, -0001, ... with the stored\n"
    "format settings. A GIF's frames are written as they are shown, each over the\n"
    "frames before it. Every file is written whole or not at all; IN never is.\n"
    "  --format EXT  the frames' format (png, jpg, bmp, tif, ...; default png)\n";

int usageError(const QString& text) {
  printError(QStringLiteral("frames: ") + text);
  std::fputs(kFramesUsage, stderr);
  return 2;
}

int failed(const QString& text) {
  printError(QStringLiteral("frames: ") + text);
  return 1;
}

}  // namespace

int runFramesCommand(const QStringList& arguments) {
  QString error;
  const std::optional<BatchArguments> args =
      parseBatchArguments(arguments, {QStringLiteral("--format")}, {}, error);
  if (!args) return usageError(error);
  if (args->has("--help")) {
    std::fputs(kFramesUsage, stdout);
    return 0;
  }
  if (args->files.size() != 2) return usageError(QStringLiteral("takes IN OUTDIR"));
  // The format defaults to png, and a leading dot is dropped, so "--format .jpg" means jpg.
  QString extension = args->values.value(QStringLiteral("--format"), QStringLiteral("png"));
  if (extension.startsWith(u'.')) extension.remove(0, 1);
  if (imagefiles::writeFormatForName(QStringLiteral("x.") + extension) ==
      imagefiles::ImageFormat::Unknown)
    return usageError(QStringLiteral("--format %1 names no format the program writes (for "
                                     "example png, jpg, bmp, tif, gif, pcx, tga, ppm, jp2)")
                          .arg(extension));
  const QString& input = args->files[0];
  const QString& outputDir = args->files[1];
  // The folder is created, nested folders included, before the input is read. It must then be a
  // writable directory.
  if (!QDir().mkpath(outputDir) || !QFileInfo(outputDir).isDir() ||
      !QFileInfo(outputDir).isWritable())
    return usageError(QStringLiteral("OUTDIR %1: cannot write into that folder").arg(outputDir));

  const auto application = makeApplication(input);
  BatchPort port;
  App app(port);
  loadStoredFormats(app);
  const imagefiles::FramesResult read = imagefiles::readFramesFromFile(input);
  // Reading without an error but with zero frames also counts as a failure.
  if (!read.error.isEmpty() || read.frames.empty())
    return failed(QStringLiteral("%1: %2").arg(
        input, read.error.isEmpty() ? QStringLiteral("no frames") : read.error));

  // Every frame is encoded before the first file is written, so that a
  // frame the format cannot take leaves OUTDIR as it was.
  const QDir dir(outputDir);
  const QString base = QFileInfo(input).completeBaseName();
  // When the input's identity cannot be read, it is nullopt and the check below never matches.
  const std::optional<FileId> inputId = fileId(input);
  std::vector<QString> paths;
  std::vector<std::vector<std::uint8_t>> files(read.frames.size());
  for (std::size_t i = 0; i < read.frames.size(); ++i) {
    // The frame number is padded to 4 digits, so frame 7 of "clip.gif" becomes "clip-0007.png".
    // Numbers above 9999 simply grow wider.
    const QString path = dir.filePath(QStringLiteral("%1-%2.%3")
                                          .arg(base)
                                          .arg(qulonglong(i), 4, 10, QLatin1Char('0'))
                                          .arg(extension));
    // Comparing device and inode catches an output path that is a link to IN under another name. A
    // path that does not exist yet gives nullopt, which never equals an existing input's identity.
    if (inputId && fileId(path) == inputId)
      return failed(QStringLiteral("%1 would replace the input; nothing written").arg(path));
    if (!imagefiles::encodeForName(path, read.frames[i].image.view(),
                                   app.imageFiles.formatParameters, files[i], error))
      return failed(QStringLiteral("%1: %2; nothing written").arg(path, error));
    paths.push_back(path);
  }
  // A write failure stops the loop, and the files before it stay. Failing on the third frame
  // reports "2 of N frames written".
  for (std::size_t i = 0; i < paths.size(); ++i)
    if (!imagefiles::writeFileAtomically(paths[i], files[i], error))
      return failed(QStringLiteral("%1: %2 (%3 of %4 frames written)")
                        .arg(paths[i], error)
                        .arg(i)
                        .arg(paths.size()));
  return 0;
}

}  // namespace q24
