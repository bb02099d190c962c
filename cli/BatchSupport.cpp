/*
 * Holds the helpers that the batch commands share: an error printer for stderr, a port that counts
 * and prints error messages, the option parser, a file's identity on disk, and the writer for a
 * page or its sequence. A command parses its arguments first and builds its Qt application with
 * makeApplication before it creates the App with a BatchPort. Next it loads the stored format
 * settings, and it writes its result through writePageFile or writePageOrSequence. The port's
 * error count lets the writer skip a generic "not written" message when the code behind it has
 * already printed a specific one.
 */
#include "cli/BatchSupport.h"

#include <sys/stat.h>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

#include "core/app/App.h"
#include "core/pages/FileCommands.h"
#include "core/pages/ImageFileState.h"
#include "core/pages/imagefiles/FormatRegistry.h"
#include "core/pages/imagefiles/ImageIO.h"
#include "core/sequences/Sequence.h"
#include "core/sequences/SequenceCommands.h"
#include "core/settings/SettingsRegistry.h"

namespace q24 {

void printError(const QString& text) {
  std::fprintf(stderr, "quorvia24: %s\n", text.toLocal8Bit().constData());
}

// The return value is true for every kind, so any question is taken as answered Yes. Only Error
// messages are printed, each followed by the last status-panel-0 text when one is set.
bool BatchPort::showMessage(int, MessageKind kind, MessageButtons, const QString& text) {
  if (kind == MessageKind::Error) {
    ++errors_;
    printError(text);
    if (!reason_.isEmpty()) printError(reason_);
  }
  return true;
}

// Only panel 0 is kept, and each new text replaces the previous one. Nothing here clears it.
void BatchPort::setStatus(int panel, const QString& text) {
  if (panel == 0) reason_ = text;
}

std::optional<BatchArguments> parseBatchArguments(const QStringList& arguments,
                                                  const QStringList& valueOptions,
                                                  const QStringList& flagOptions, QString& error) {
  BatchArguments parsed;
  bool optionsEnded = false;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    // A bare "-" counts as a file name. After "--", every argument is a file name, even one that
    // begins with '-'.
    if (optionsEnded || !a.startsWith(u'-') || a == QLatin1String("-")) {
      parsed.files << a;
      continue;
    }
    if (a == QLatin1String("--")) {
      optionsEnded = true;
      continue;
    }
    if (a == QLatin1String("--help") || a == QLatin1String("-h") || flagOptions.contains(a)) {
      parsed.flags.insert(a == QLatin1String("-h") ? QStringLiteral("--help") : a);
      continue;
    }
    // Only long options take "=value". "--format=png" splits into "--format" and "png". "-q=5"
    // does not start with "--", so it is looked up whole and reported as an unknown option.
    const bool inlineValue = a.startsWith(QLatin1String("--")) && a.contains(u'=');
    const QString option = inlineValue ? a.section(u'=', 0, 0) : a;
    if (!valueOptions.contains(option)) {
      error = QStringLiteral("unknown option %1").arg(a);
      return std::nullopt;
    }
    if (!inlineValue && i + 1 >= arguments.size()) {
      error = QStringLiteral("%1 needs a value").arg(option);
      return std::nullopt;
    }
    // section(u'=', 1) keeps everything after the first '=', so "--set=JPEG_Quality=80" gives the
    // value "JPEG_Quality=80". The ++i consumes the next argument as the value, so it is not taken
    // as a file even when it starts with '-'.
    const QString value = inlineValue ? a.section(u'=', 1) : arguments[++i];
    // values keeps only the last of a repeated option, while given keeps every occurrence in
    // order.
    parsed.values.insert(option, value);
    parsed.given.append({option, value});
  }
  return parsed;
}

std::optional<FileId> fileId(const QString& path) {
  struct stat s {};
  // stat follows symbolic links, so a link and its target yield the same device and inode.
  if (::stat(QFile::encodeName(path).constData(), &s) != 0) return std::nullopt;
  return FileId{s.st_dev, s.st_ino};
}

QString frameRateNote(const QString& output, std::span<const imagefiles::FrameRef> frames) {
  if (frames.empty() || imagefiles::writeFormatForName(output) != imagefiles::ImageFormat::Avi)
    return {};
  // If the first delay is 0 or less, the note reports the default frame delay instead.
  const int first = frames.front().delayMs;
  for (const imagefiles::FrameRef& f : frames)
    if (f.delayMs != first)
      return QStringLiteral("%1: AVI keeps one frame rate: every frame shown %2 ms")
          .arg(output)
          .arg(first > 0 ? first : imagefiles::kDefaultFrameDelayMs);
  return {};
}

// The registry is fresh and holds only the image-file keys, so loadFile takes nothing else from
// the settings file.
void loadStoredFormats(App& app) {
  SettingsRegistry formats;
  registerImageFileKeys(formats, app.imageFiles, app.misc);
  formats.loadFile(app.settingsFile());
}

std::unique_ptr<QCoreApplication> makeApplication(const QString& input) {
  return makeApplication(QStringList{input});
}

std::unique_ptr<QCoreApplication> makeApplication(const QStringList& inputs) {
  // These are static because the Qt application keeps argc and argv for its whole lifetime.
  static int argc = 1;
  static char name[] = "quorvia24";
  static char* argv[] = {name, nullptr};
  for (const QString& input : inputs) {
    // An input that cannot be read counts as Unknown and does not ask for the GUI application. The
    // first metafile found returns at once.
    const imagefiles::FileBytes file(input);
    const imagefiles::ImageFormat format = file.ok() ? imagefiles::detectFormat(file.bytes(), input)
                                                     : imagefiles::ImageFormat::Unknown;
    if (format == imagefiles::ImageFormat::Wmf || format == imagefiles::ImageFormat::Emf) {
      // The platform has to be set before QGuiApplication is constructed, because the constructor
      // chooses the platform plugin.
      qputenv("QT_QPA_PLATFORM", "offscreen");
      return std::make_unique<QGuiApplication>(argc, argv);
    }
  }
  return std::make_unique<QCoreApplication>(argc, argv);
}

int writePageOrSequence(App& app, BatchPort& port, const QString& output) {
  const Sequence* sequence = currentSequence(app);
  // Frames are written only when a sequence exists and the output's write format holds frames.
  // Every other case falls through to a single picture.
  if (sequence && imagefiles::isMultiFrameFormat(imagefiles::writeFormatForName(output))) {
    std::vector<imagefiles::FrameRef> frames;
    for (const SequenceFrame& f : sequence->frames) frames.push_back({f.picture.view(), f.delayMs});
    if (const QString note = frameRateNote(output, frames); !note.isEmpty()) printError(note);
    QString error;
    if (!imagefiles::writeFramesToFile(output, frames, app.imageFiles.formatParameters, error)) {
      printError(QStringLiteral("%1: %2").arg(output, error));
      return 1;
    }
    return 0;
  }
  // A 5-frame sequence written to "out.png" prints "out.png holds one picture: the first of 5
  // frames written". The note names the file only, not the whole path.
  if (sequence && sequence->count() > 1)
    printError(QStringLiteral("%1 holds one picture: the first of %2 frames written")
                   .arg(QFileInfo(output).fileName())
                   .arg(sequence->count()));
  if (!writePageFile(app, output, app.imageFiles.formatParameters)) {
    // The generic message appears only when the port has printed no error of its own.
    if (port.errorsShown() == 0) printError(QStringLiteral("%1: not written").arg(output));
    return 1;
  }
  return 0;
}

}  // namespace q24
