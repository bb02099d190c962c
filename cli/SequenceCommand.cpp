/*
 * Joins frame files into one GIF, AVI or multi-page TIFF. After checking the output format, the
 * delay and the AVI option, it refuses an OUT that is one of the inputs. It then decodes every
 * input into lists of pictures and display times, fitting frames of another size onto the first
 * frame's size. The frame memory is checked first against a count taken from every file's
 * structure, then again as each file's frames are added. The file is written only once every frame
 * is in memory, so any failure before that leaves nothing on disk.
 */
#include "cli/SequenceCommand.h"

#include <QFileInfo>
#include <cstdio>

#include "cli/BatchSupport.h"
#include "core/app/App.h"
#include "core/pages/imagefiles/FormatRegistry.h"
#include "core/pages/imagefiles/ImageIO.h"
#include "core/pages/imagefiles/MultiFrame.h"

namespace q24 {
namespace {

constexpr const char* kSequenceUsage =
    "Usage: quorvia24 sequence FRAMES... -o OUT [--delay CS] [--avi-uncompressed]\n"
    "Joins the FRAMES, in the order given, into the animated GIF, AVI or\n"
    "multi-page TIFF that OUT's extension names (.gif, .avi, .tif), with the\n"
    "stored format settings. A file of one picture is one frame shown CS; an\n"
    "animated GIF or an AVI adds all its frames with their own display times, a\n"
    "multi-page TIFF all its pages shown CS. Frames of another size are placed\n"
    "top-left on the first frame's size, over black. An AVI has one frame rate:\n"
    "the first frame's. Nothing is written when a frame file cannot be read.\n"
    "  -o OUT              the file to write (never one of the FRAMES)\n"
    "  --delay CS          the display time in hundredths of a second, 0..999\n"
    "                      (default 10)\n"
    "  --avi-uncompressed  AVI frames as uncompressed 24-bit pictures (default:\n"
    "                      MJPEG at the stored JPEG quality)\n";

// 10 hundredths of a second give 100 ms; 999 is just under ten seconds.
constexpr int kDefaultDelayCs = 10;
constexpr int kMaxDelayCs = 999;

int usageError(const QString& text) {
  printError(QStringLiteral("sequence: ") + text);
  std::fputs(kSequenceUsage, stderr);
  return 2;
}

// A failure at run time: exit 1 without printing the usage text.
int failed(const QString& text) {
  printError(QStringLiteral("sequence: ") + text);
  return 1;
}

// The display time, in milliseconds, or nothing for a value out of range.
std::optional<int> delayOf(const QString& text) {
  // An absent option gives the default of 100 ms. "25" gives 250 ms, while "1000", "-1" and "x"
  // give nothing.
  if (text.isNull()) return kDefaultDelayCs * 10;
  bool ok = false;
  const int cs = text.toInt(&ok);
  if (!ok || cs < 0 || cs > kMaxDelayCs) return std::nullopt;
  return cs * 10;
}

}  // namespace

int runSequenceCommand(const QStringList& arguments) {
  QString error;
  const std::optional<BatchArguments> args =
      parseBatchArguments(arguments, {QStringLiteral("-o"), QStringLiteral("--delay")},
                          {QStringLiteral("--avi-uncompressed")}, error);
  if (!args) return usageError(error);
  if (args->has("--help")) {
    std::fputs(kSequenceUsage, stdout);
    return 0;
  }
  const QStringList& inputs = args->files;
  const QString output = args->value("-o");
  if (inputs.isEmpty()) return usageError(QStringLiteral("no frame files"));
  if (output.isEmpty()) return usageError(QStringLiteral("-o OUT is needed: the file to write"));
  const imagefiles::ImageFormat format = imagefiles::writeFormatForName(output);
  if (!imagefiles::isMultiFrameFormat(format))
    return usageError(
        QStringLiteral("-o %1: a sequence is written as .gif, .avi or .tif").arg(output));
  const std::optional<int> delayMs = delayOf(args->values.value(QStringLiteral("--delay")));
  if (!delayMs)
    return usageError(QStringLiteral("--delay %1: the display time in hundredths of a second "
                                     "lies in 0..%2 (default %3)")
                          .arg(args->value("--delay"))
                          .arg(kMaxDelayCs)
                          .arg(kDefaultDelayCs));
  // The option is meaningful only for AVI, so with any other output it is a usage error.
  if (args->has("--avi-uncompressed") && format != imagefiles::ImageFormat::Avi)
    return usageError(QStringLiteral("--avi-uncompressed goes with an .avi output"));

  // Checked before anything is decoded. An OUT that does not exist yet has no identity, so the
  // loop is skipped.
  if (const std::optional<FileId> outId = fileId(output))
    for (const QString& input : inputs)
      if (fileId(input) == outId)
        return failed(QStringLiteral("%1 would replace the frame file %2; nothing written")
                          .arg(output, input));

  const auto application = makeApplication(inputs);
  BatchPort port;
  App app(port);
  // The stored format settings provide the parameters used for the final write.
  loadStoredFormats(app);

  // Every frame is read, and fitted to the first one's size, before
  // anything is written. The first file gives the size; the others' frames
  // are counted from their structure first, so that a sequence past the
  // frame memory is refused before they are decoded.
  std::vector<PlaneBuffer> pictures;
  std::vector<int> delays;
  int width = 0, height = 0, fitted = 0;
  // Reports the frame count that went past the limit, with the limit shifted down by 20 bits into
  // megabytes.
  const auto tooMany = [&](std::int64_t count) {
    return failed(QStringLiteral("%1 frames of %2 x %3 need more than the frame memory "
                                 "(%4 MB); nothing written")
                      .arg(count)
                      .arg(width)
                      .arg(height)
                      .arg(imagefiles::kMaxFrameBytes >> 20));
  };
  for (qsizetype n = 0; n < inputs.size(); ++n) {
    const QString& input = inputs[n];
    const imagefiles::FileBytes file(input);
    const imagefiles::ImageFormat inputFormat = file.ok()
                                                    ? imagefiles::detectFormat(file.bytes(), input)
                                                    : imagefiles::ImageFormat::Unknown;
    imagefiles::FramesResult read;
    if (file.ok())
      read = imagefiles::readFrames(inputFormat, file.bytes());
    else
      read.error = file.error();
    // A read that returns no frames fails even when it reports no error.
    if (!read.error.isEmpty() || read.frames.empty())
      return failed(
          QStringLiteral("%1: %2; nothing written")
              .arg(input, read.error.isEmpty() ? QStringLiteral("no frames") : read.error));
    if (n == 0) {
      width = read.frames.front().image.width();
      height = read.frames.front().image.height();
      std::int64_t expected = std::int64_t(read.frames.size());
      // The other files are only counted here, not decoded. A file that cannot be read or counted
      // adds 1, and its actual error comes when the main loop reaches it.
      for (qsizetype m = 1; m < inputs.size(); ++m) {
        const imagefiles::FileBytes other(inputs[m]);
        expected += other.ok()
                        ? imagefiles::frameCount(imagefiles::detectFormat(other.bytes(), inputs[m]),
                                                 other.bytes())
                              .value_or(1)
                        : 1;
      }
      if (!imagefiles::framesAllowed(expected, width, height)) return tooMany(expected);
    }
    // Checked again with the frames actually decoded, since the up-front count may have been too
    // low.
    const std::int64_t total = std::int64_t(pictures.size() + read.frames.size());
    if (!imagefiles::framesAllowed(total, width, height)) return tooMany(total);
    // Pictures and TIFF pages carry no display time of their own.
    const bool ownDelays = read.frames.size() > 1 && inputFormat != imagefiles::ImageFormat::Tiff;
    for (imagefiles::DecodedImage& f : read.frames) {
      if (f.image.width() != width || f.image.height() != height) {
        // Placed on the first frame's size at offset 0,0, over black.
        f.image = imagefiles::fittedFrame(f.image.view(), width, height, 0, 0, 0);
        ++fitted;
      }
      pictures.push_back(std::move(f.image));
      delays.push_back(ownDelays ? f.delayMs : *delayMs);
    }
  }
  // FrameRef holds views into pictures, so pictures must stay unchanged until the write is done.
  std::vector<imagefiles::FrameRef> frames;
  for (std::size_t i = 0; i < pictures.size(); ++i)
    frames.push_back({pictures[i].view(), delays[i]});
  if (fitted > 0)
    printError(
        QStringLiteral("sequence: %1 frames fitted to %2 x %3").arg(fitted).arg(width).arg(height));
  if (const QString note = frameRateNote(output, frames); !note.isEmpty())
    printError(QStringLiteral("sequence: ") + note);

  imagefiles::FormatParameters params = app.imageFiles.formatParameters;
  // Only the AVI option overrides the stored parameters; the check above ensures it is set only
  // with an .avi output.
  params.aviUncompressed = args->has("--avi-uncompressed");
  if (!imagefiles::writeFramesToFile(output, frames, params, error))
    return failed(QStringLiteral("%1: %2").arg(output, error));
  return 0;
}

}  // namespace q24
