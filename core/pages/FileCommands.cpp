/*
 * Carries out the page file commands: opening a picture into a new or the current page, saving,
 * reverting, clearing, and scanning into a new untitled page. openImageFile reads the whole file
 * first and only then creates a page or releases the current one. It then builds the planes, or
 * hands multi-frame files to the openAsSequence hook, and finally stores the page with its merged
 * format parameters and a recent-file entry. Saves go through writePageFile, which encodes the
 * backup plane and returns the image to it on success. The scanner commands share
 * app.shell.scannerAvailable, which selectSource and probeScanners refresh from the device list
 * before they enable or disable the commands.
 */
#include "core/pages/FileCommands.h"

#include <QDir>
#include <QFileInfo>

#include "core/app/App.h"
#include "core/pages/NewImage.h"
#include "core/pages/PageOps.h"
#include "core/pages/SaveNames.h"
#include "core/pages/imagefiles/FormatRegistry.h"
#include "core/pages/imagefiles/ImageIO.h"
#include "core/pages/scanner/Scanner.h"
#include "core/pages/undo/Undo.h"
#include "core/regions/Contour.h"

namespace q24 {
namespace {

using imagefiles::FormatParameters;

// Frees the planes and closes the current page; does nothing when no page is current (slot
// negative).
void closeCurrentPage(App& app) {
  const int slot = app.pages.currentSlot();
  if (slot < 0) return;
  releasePlanes(app, slot);
  closePage(app, slot, true);
}

// Multi-frame files by their extension: a GIF or TIFF holding more than one
// picture, and every AVI.
bool isSequenceFile(const QString& fileName, int frameCount) {
  // The extension is upper-cased first, so "clip.avi" and "scan.Tif" match too.
  const QString ext = QFileInfo(fileName).suffix().toUpper();
  if (ext == QLatin1String("AVI")) return true;
  if (ext == QLatin1String("GIF") || ext == QLatin1String("TIF") || ext == QLatin1String("TIFF"))
    return frameCount > 1;
  return false;
}

// Drops any half-drawn shape, so that the next click starts a new one and shows its first-point
// marker.
void resetPendingShape(PageRecord& page) {
  page.pendingShape = 0;
  page.firstPointMarker = true;
}

// Fills the image with `color`, commits it and clears mask and weight.
void fillPage(App& app, const ColorRecord& color) {
  // Precondition: a page is current, since the pointer is dereferenced unchecked; both callers
  // check pageOpen first.
  PageRecord& page = *app.pages.current();
  page.image.fill(color.blue(), color.green(), color.red());
  // Committing makes the filled image the backup as well, so a later revert or save sees the fill.
  commitImage(app);
  page.mask.fill(0);
  page.weight.fill(0);
  clearContourLatch(page);
  updateContourStatus(app);
  resetPendingShape(page);
  app.refreshView();
}

void showSaveError(App& app, const QString& error) {
  app.ui().showMessage(-1, MessageKind::Error, MessageButtons::Ok,
                       QStringLiteral("Save error: %1").arg(error));
}

// Keeps a trailing slash: "/a/b/c.png" gives "/a/b/".
QString folderOf(const QString& path) {
  return QFileInfo(path).absolutePath() + QLatin1Char('/');
}

void enableScannerCommands(App& app) {
  const bool on = app.shell.scannerAvailable;
  app.commands.setEnabled(QStringLiteral("AcquireItem"), on);
  app.commands.setEnabled(QStringLiteral("SelectSourceItem"), on);
  app.commands.setEnabled(QStringLiteral("acquire"), on);
}

}  // namespace

bool openImageFile(App& app, const QString& fileName, bool newPage) {
  // A new page needs a free slot, and a reload needs an open page; either failure returns before
  // the file is read.
  if (newPage && app.pages.firstFreeSlot() < 0) {
    reportNoFreeSlot(app);
    return false;
  }
  if (!newPage && !app.pages.pageOpen()) return false;
  const QString path = QFileInfo(fileName).absoluteFilePath();
  app.setCursor(CursorKind::Busy);
  // Read before touching any page, so that a bad file leaves the pages as
  // they were.
  imagefiles::LoadResult loaded = imagefiles::loadImageFile(path);
  // result stays 0 on a good read; it becomes kLoadReadFailed (-1) when no picture came back, or
  // kLoadEmptyImage (-2) when the picture has no pixels.
  int result = 0;
  if (!loaded.picture)
    result = kLoadReadFailed;
  else if (loaded.picture->image.empty())
    result = kLoadEmptyImage;
  if (result < 0) {
    app.setCursor(CursorKind::Default);
    app.setStatus(0, loaded.error);
    app.showMsg(6);
    // A reload whose file no longer reads closes the page that held it; a new-page open has made
    // nothing yet, so nothing is closed.
    if (!newPage) closeCurrentPage(app);
    return false;
  }

  if (newPage) {
    createPage(app, path);
    app.pages.current()->noFile = false;
  } else {
    // On a reload the current page's planes are released so that buildPlanes can fill them again.
    releasePlanes(app, app.pages.currentSlot());
  }
  const int slot = app.pages.currentSlot();
  // The parameters are copied here because the picture's image is moved out just below.
  const imagefiles::FormatParameters fileParams = loaded.picture->params;
  // The hook is used only when it is set and the extension and frame count qualify; otherwise the
  // image read above becomes the planes.
  if (app.imageFiles.openAsSequence && isSequenceFile(path, fileParams.frameCount))
    result = app.imageFiles.openAsSequence(app, path);
  else
    result = buildPlanes(app, std::move(loaded.picture->image));
  app.setCursor(CursorKind::Default);
  // On failure the current page is closed: the page just created, or the page being reloaded.
  if (result < 0) {
    app.showMsg(6);
    closeCurrentPage(app);
    return false;
  }
  storePage(app, slot);
  PageRecord& page = app.pages.record(slot);
  // The page keeps exactly one parameter set: the app defaults merged with what the file held and
  // its format.
  page.formatParameters.assign(1, imagefiles::mergeFileParameters(app.imageFiles.formatParameters,
                                                                  fileParams, loaded.format));
  app.imageFiles.recent.add(path);
  return true;
}

void openImage(App& app) {
  const std::optional<QString> chosen = app.ui().chooseOpenFile(
      QStringLiteral("Open"), imagefiles::openFilter(), app.directories.imageOpen);
  if (!chosen || chosen->isEmpty()) return;
  app.ui().repaint(-1);
  if (openImageFile(app, *chosen, true)) app.directories.imageOpen = folderOf(*chosen);
}

void reopenRecentFile(App& app, int index) {
  if (index < 0 || index >= app.imageFiles.recent.count()) return;
  const QString path = app.imageFiles.recent.entries().at(index);
  openImageFile(app, path, true);
}

bool writePageFile(App& app, const QString& path, const FormatParameters& params) {
  PageRecord* page = app.pages.current();
  // Nothing can be written without an open page that has a committed (backup) plane.
  if (!app.pages.pageOpen() || page->backup.empty()) return false;
  app.setCursor(CursorKind::Busy);
  // What is written is the committed image: the backup plane.
  std::vector<std::uint8_t> bytes;
  QString error;
  bool ok = imagefiles::encodeForName(path, page->backup.view(), params, bytes, error) &&
            imagefiles::writeFileAtomically(path, bytes, error);
  // Only after a successful write is the image restored from the backup, dropping an uncommitted
  // preview; after a failure the preview stays.
  if (ok) restoreImage(app);
  app.setCursor(CursorKind::Default);
  if (!ok) showSaveError(app, error);
  return ok;
}

void saveImage(App& app, bool saveAs) {
  if (!app.pages.pageOpen()) {
    app.showMsg(8);
    return;
  }
  PageRecord& page = *app.pages.current();
  // The page's own parameters are used when it has any; otherwise the app defaults.
  FormatParameters params = page.formatParameters.empty() ? app.imageFiles.formatParameters
                                                          : page.formatParameters.front();
  QString presetName = QFileInfo(page.fileName).fileName();
  // An untitled page, and any page holding a sequence, always goes through Save As; a sequence
  // offers its name with ".bmp" appended.
  if (page.noFile) saveAs = true;
  if (page.hasSequence) {
    saveAs = true;
    presetName = QFileInfo(page.fileName).fileName() + QStringLiteral(".bmp");
  }
  if (!saveAs) {
    // Message 9 asks before overwriting in place; any other answer than OK writes nothing.
    if (!app.showMsg(9)) return;
    app.ui().repaint(-1);
    writePageFile(app, page.fileName, params);
    return;
  }

  // Save As writes with the app-wide parameters, not the page's own.
  params = app.imageFiles.formatParameters;
  const QString& filter = imagefiles::saveFilter();
  // The filter matching the preset name's extension is preselected, e.g. "Untitled1.bmp" picks the
  // BMP entry.
  int filterIndex = filterIndexForName(filter, presetName);
  const std::optional<QString> chosen =
      app.ui().chooseSaveFile(QStringLiteral("Save As"), filter, app.directories.imageSave,
                              presetName, filterIndex, app.shell.saveDialogPreview);
  if (!chosen || chosen->isEmpty()) return;
  const QString path = completeSavePath(*chosen, filter, filterIndex);
  app.ui().repaint(-1);
  if (!writePageFile(app, path, params)) return;
  app.directories.imageSave = folderOf(path);
  // A sequence page keeps its own name and untitled state after a frame has been saved.
  if (page.hasSequence) return;
  page.fileName = path;
  page.noFile = false;
  app.setTitle(app.shell.titlePrefix + QStringLiteral(" - ") + path);
  app.ui().pagesChanged();
}

void revertImage(App& app) {
  PageRecord* page = app.pages.current();
  if (!app.pages.pageOpen()) return;
  page->pendingShape = 0;
  if (page->noFile) {
    // An untitled page is filled with the colour of the last confirmed New dialog, not the current
    // background.
    fillPage(app, app.newImage.backgroundColor);
    return;
  }
  // Reloads into the current page; if the file no longer reads, the page is closed.
  openImageFile(app, page->fileName, false);
}

void clearImage(App& app) {
  if (!app.pages.pageOpen()) return;
  // The undo step is taken before the fill so that Clear can be undone.
  saveUndo(app);
  fillPage(app, app.colors.background);
}

void acquireImage(App& app) {
  if (app.pages.firstFreeSlot() < 0) {
    reportNoFreeSlot(app);
    return;
  }
  // The counter only goes up after a successful scan, so a cancelled or failed scan leaves the
  // number free for reuse.
  const QString name = untitledName(app.newImage.untitledCounter);
  if (!app.shell.scannerAvailable) return;
  app.setCursor(CursorKind::Busy);
  createPage(app, name);
  const int slot = app.pages.currentSlot();
  app.pages.record(slot).noFile = true;
  app.setStatus(0, QStringLiteral("Acquiring"));
  scanner::ScanResult scan =
      scanner::scan(app.imageFiles.scannerDevice, [&app] { return app.ui().escapePressed(); });
  // A scan code of 0 means an image arrived and becomes the planes; a negative code from either
  // step ends up in result.
  int result = scan.code;
  if (result == 0) result = buildPlanes(app, std::move(scan.image));
  app.setCursor(CursorKind::Default);
  // A cancel (Esc during the transfer) closes the page without any message.
  if (result == kLoadScanCancelled) {
    closeCurrentPage(app);
    return;
  }
  if (result < 0) {
    app.showMsg(7);
    closeCurrentPage(app);
    return;
  }
  storePage(app, slot);
  ++app.newImage.untitledCounter;
}

void selectSource(App& app) {
  const std::vector<scanner::Device> devices = scanner::listDevices();
  // Each call refreshes availability from the device list, so an empty list disables the commands
  // and shows no dialog.
  app.shell.scannerAvailable = !devices.empty();
  enableScannerCommands(app);
  if (devices.empty()) return;
  QStringList labels;
  int current = 0;
  for (std::size_t i = 0; i < devices.size(); ++i) {
    labels << devices[i].label;
    // Preselects the entry whose name matches the stored device; if none does, the first entry.
    if (devices[i].name == app.imageFiles.scannerDevice) current = int(i);
  }
  // The answer is range-checked before use; a cancel leaves the stored device as it was.
  if (const std::optional<int> chosen =
          app.ui().chooseItem(QStringLiteral("Select source"), labels, current);
      chosen && *chosen >= 0 && *chosen < int(devices.size()))
    app.imageFiles.scannerDevice = devices[std::size_t(*chosen)].name;
}

void probeScanners(App& app) {
  app.shell.scannerAvailable = !scanner::listDevices().empty();
  enableScannerCommands(app);
}

}  // namespace q24
