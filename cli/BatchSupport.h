#pragma once

#include <sys/types.h>
#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "core/app/NullPort.h"
#include "core/pages/imagefiles/MultiFrame.h"

namespace q24 {

// "quorvia24: <text>" on standard error.
void printError(const QString& text);

// The batch commands' port: messages go to stderr, questions are answered
// Yes, nothing is shown.
class BatchPort : public NullPort {
 public:
  bool showMessage(int, MessageKind kind, MessageButtons, const QString& text) override;
  // Status panel 0 carries the reason a file could not be read.
  void setStatus(int panel, const QString& text) override;
  // Error messages shown so far.
  int errorsShown() const { return errors_; }

 private:
  QString reason_;
  int errors_ = 0;
};

// A command's arguments: file names, options with a value and flags.
// Options may come anywhere and "--" ends them; long options also take
// "--name=value". A later value replaces an earlier one.
struct BatchArguments {
  QStringList files;
  QHash<QString, QString> values;
  // Every option with its value, in the order given, for options that may
  // repeat.
  QList<QPair<QString, QString>> given;
  QSet<QString> flags;
  bool has(const char* flag) const { return flags.contains(QLatin1String(flag)); }
  QString value(const char* option) const { return values.value(QLatin1String(option)); }
};
// Nothing, and `error` naming the option, for an unknown option or a
// missing value. "--help" and "-h" are always flags.
std::optional<BatchArguments> parseBatchArguments(const QStringList& arguments,
                                                  const QStringList& valueOptions,
                                                  const QStringList& flagOptions, QString& error);

// A file's identity on disk (device and inode), so that a hard link or a
// symbolic link to an input is seen to be that input.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileId&) const = default;
};
// Nothing when the file does not exist.
std::optional<FileId> fileId(const QString& path);

// The generator's seed of batch runs, so that a result never depends on
// when or where it was computed.
inline constexpr std::uint64_t kBatchSeed = 0x51A7C0DEu;

// Writes the current page as `output`: the page's sequence, frames and
// delays, when it has one and `output`'s format holds frames, else the
// image (with a note when frames are left out). The exit code: 0 or 1.
int writePageOrSequence(App& app, BatchPort& port, const QString& output);

// "AVI keeps one frame rate ..." when `output` is an AVI and the frames'
// display times differ (every frame is shown the first one's); else empty.
QString frameRateNote(const QString& output, std::span<const imagefiles::FrameRef> frames);

// The stored image-format settings and nothing else of the settings file,
// so that what a batch command computes does not depend on the user's
// stored brush, colours or limits.
void loadStoredFormats(App& app);

// The Qt application a batch command needs to read `input`: metafiles are
// played back through QPainter, which needs the GUI application (on the
// offscreen platform: no display is used); every other format needs Qt Core
// only.
std::unique_ptr<QCoreApplication> makeApplication(const QString& input);
// The same for several inputs: the GUI application when any needs it.
std::unique_ptr<QCoreApplication> makeApplication(const QStringList& inputs);

}  // namespace q24
