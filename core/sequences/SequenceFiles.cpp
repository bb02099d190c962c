/*
 * Opens a multi-frame image file as a sequence on the current page, and writes a page's sequence
 * back to a multi-frame file. openAsSequence reads every frame and fits any frame whose size
 * differs from the first one to that size over the background colour. It then builds the page's
 * planes from the first frame and moves the decoded pictures into a new Sequence on the page that
 * is current afterwards. saveSequence decides whether to ask for a name, checks that the extension
 * can hold frames and asks which AVI compression to use. It then writes borrowed views of the
 * frames. Only a save that asked for a name moves the page's file name, title and save folder.
 */
#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "core/app/App.h"
#include "core/pages/PageOps.h"
#include "core/pages/SaveNames.h"
#include "core/pages/imagefiles/FormatRegistry.h"
#include "core/pages/imagefiles/MultiFrame.h"
#include "core/sequences/Sequence.h"
#include "core/sequences/SequenceCommands.h"
#include "core/sequences/SequenceInternal.h"

namespace q24 {
namespace {

// The save dialog's filter, with descriptions and patterns alternating; the same string goes to
// filterIndexForName for the preset and to completeSavePath for the chosen name.
const QString kSaveFilter = QStringLiteral(
    "CompuServe Bitmap (GIF)|*.gif|Video for Windows (AVI)|*.avi|TIFF Bitmap (TIF)|*.tif");
// The stored TIFF compression numbering's LZW.
constexpr int kTiffLzw = 5;

// Whether the name's extension is one the frames can be written as.
bool holdsFrames(const QString& path) {
  return imagefiles::isMultiFrameFormat(imagefiles::writeFormatForName(path));
}

// The AVI choice: MJPEG at the stored JPEG quality, or uncompressed frames.
std::optional<bool> askAviUncompressed(App& app) {
  const QStringList items{
      QStringLiteral("MJPEG (JPEG quality %1)").arg(app.imageFiles.formatParameters.jpegQuality),
      QStringLiteral("Uncompressed")};
  // Item 0, MJPEG, is preselected; an empty answer ends the save.
  const std::optional<int> chosen = app.ui().chooseItem(QStringLiteral("AVI frames"), items, 0);
  if (!chosen) return std::nullopt;
  // Index 1 is "Uncompressed", so true asks for raw frames and any other index gives MJPEG.
  return *chosen == 1;
}

}  // namespace

// Returns 0 on success and -1 when reading gave an error or no frames; a negative buildPlanes
// result is passed back as it is.
int openAsSequence(App& app, const QString& path) {
  imagefiles::FramesResult read = imagefiles::readFramesFromFile(path);
  if (!read.error.isEmpty() || read.frames.empty()) {
    // When reading gave neither an error text nor a frame, the status line names the path itself.
    app.setStatus(0, read.error.isEmpty() ? QStringLiteral("%1: no frames").arg(path) : read.error);
    return -1;
  }
  // The first frame sets the size that every later frame is fitted to.
  const int width = read.frames.front().image.width();
  const int height = read.frames.front().image.height();
  int refitted = 0;
  for (imagefiles::DecodedImage& f : read.frames)
    if (f.image.width() != width || f.image.height() != height) {
      f.image = imagefiles::fittedFrame(f.image.view(), width, height, app.colors.background.blue(),
                                        app.colors.background.green(), app.colors.background.red());
      ++refitted;
    }
  PlaneBuffer first(width, height, 3);
  first.copyFrom(read.frames.front().image);
  // A failure here returns before any sequence is attached to the page.
  const int built = buildPlanes(app, std::move(first));
  if (built < 0) return built;

  PageRecord& page = *app.pages.current();
  // Replaces any sequence the page held, and hasSequence is kept in step with the pointer.
  page.sequence.reset(new Sequence);
  page.hasSequence = true;
  Sequence& s = *page.sequence;
  s.saveFolder = app.directories.imageSave;
  s.frames.reserve(read.frames.size());
  for (imagefiles::DecodedImage& f : read.frames)
    s.frames.push_back({std::move(f.image), f.delayMs, s.nextRevision()});
  app.ui().pagesChanged();
  selectFrame(app, 0);
  sequenceChanged(app);
  // Set after sequenceChanged so this text is the last status; pages of 64 x 48, 32 x 32 and 80 x
  // 40 give "2 frames fitted to 64 x 48".
  if (refitted > 0)
    app.setStatus(
        0, QStringLiteral("%1 frames fitted to %2 x %3").arg(refitted).arg(width).arg(height));
  return 0;
}

// Returns true only when the file was written; a missing or empty sequence, a cancelled dialog, an
// unsuitable extension or a write error all give false.
bool saveSequence(App& app, bool saveAs) {
  Sequence* s = currentSequence(app);
  if (!s || s->empty()) return false;
  PageRecord& page = *app.pages.current();
  QString path = page.fileName;
  // A name is asked for on Save As, on a page without a file, or when the page's own name has a
  // single-image extension.
  const bool ask = saveAs || page.noFile || !holdsFrames(path);
  if (ask) {
    const QString preset = QFileInfo(page.fileName).fileName();
    int filterIndex = filterIndexForName(kSaveFilter, preset);
    const std::optional<QString> chosen = app.ui().chooseSaveFile(
        QStringLiteral("Save sequence"), kSaveFilter, s->saveFolder, preset, filterIndex, false);
    if (!chosen || chosen->isEmpty()) return false;
    path = completeSavePath(*chosen, kSaveFilter, filterIndex);
  }
  const QString suffix = QFileInfo(path).suffix().toLower();
  // Checked again on the final name, since a typed name may carry any extension.
  if (!holdsFrames(path)) {
    app.setStatus(0, QStringLiteral("%1: sequences are saved as .gif, .avi or .tif").arg(path));
    return false;
  }
  imagefiles::FormatParameters params = app.imageFiles.formatParameters;
  // A copy of the stored parameters; sequences are always written with LZW, whatever the TIFF
  // setting says.
  params.tiffCompression = kTiffLzw;
  params.targetExtension = suffix;
  if (suffix == QLatin1String("avi")) {
    const std::optional<bool> uncompressed = askAviUncompressed(app);
    if (!uncompressed) return false;
    params.aviUncompressed = *uncompressed;
  }
  std::vector<imagefiles::FrameRef> frames;
  frames.reserve(s->frames.size());
  // The views borrow the frames' pixels, so the frames must not change until the write returns.
  for (const SequenceFrame& f : s->frames) frames.push_back({f.picture.view(), f.delayMs});

  app.setCursor(CursorKind::Busy);
  QString error;
  const bool written = imagefiles::writeFramesToFile(path, frames, params, error);
  app.setCursor(CursorKind::Default);
  if (!written) {
    app.ui().showMessage(-1, MessageKind::Error, MessageButtons::Ok,
                         QStringLiteral("Save error: %1").arg(error));
    return false;
  }
  // AVI keeps one rate, so frames of 10, 20 and 30 ms come back as 10, 10 and 10.
  const bool oneRate = std::ranges::all_of(
      s->frames, [&](const SequenceFrame& f) { return f.delayMs == s->frames.front().delayMs; });
  if (suffix == QLatin1String("avi") && !oneRate)
    app.setStatus(0, QStringLiteral("AVI keeps one frame rate: every frame shown %1 ms")
                         .arg(s->frames.front().delayMs));
  // Only a save that asked for a name moves the page to the new file; the folder is stored with
  // the trailing '/' that the folder settings use.
  if (ask) {
    s->saveFolder = QFileInfo(path).absolutePath() + QLatin1Char('/');
    page.fileName = QFileInfo(path).absoluteFilePath();
    page.noFile = false;
    app.setTitle(app.shell.titlePrefix + QStringLiteral(" - ") + page.fileName);
    app.ui().pagesChanged();
  }
  return true;
}

}  // namespace q24
