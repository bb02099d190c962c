/*
 * Implements the core's UiPort with Qt widgets. Modal boxes and choosers run as local dialogs
 * parented by dialogParent. Numbered form dialogs come from the DialogRegistry filled in the
 * constructor, and window-level calls are forwarded to the attached TSDIAppForm, doing nothing
 * while none is attached. Each chooser returns std::nullopt when the user cancels. The clipboard
 * goes through QGuiApplication, and the wait cursor is pushed or popped only when its kind
 * changes.
 */
#include "gui/app/QtUiPort.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "gui/app/FileFilter.h"
#include "gui/app/PreviewFileDialog.h"
#include "gui/app/TSDIAppForm.h"
#include "gui/dialogs/TPastePositioned.h"
#include "gui/dialogs/TPasteResized.h"
#include "gui/paint/TBackForm.h"

namespace q24 {
namespace {

// The title used by every message box.
const QString kCaption = QStringLiteral("Quorvia_24");

// Confirmation, and any value outside the listed cases, falls through to the question icon.
QMessageBox::Icon iconFor(MessageKind kind) {
  switch (kind) {
    case MessageKind::Warning:
      return QMessageBox::Warning;
    case MessageKind::Error:
      return QMessageBox::Critical;
    case MessageKind::Information:
      return QMessageBox::Information;
    case MessageKind::Confirmation:
      break;
  }
  return QMessageBox::Question;
}

// YesNo, and any value outside the listed cases, gives Yes and No buttons.
QMessageBox::StandardButtons buttonsFor(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok:
      return QMessageBox::Ok;
    case MessageButtons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
      break;
  }
  return QMessageBox::Yes | QMessageBox::No;
}

}  // namespace

QtUiPort::QtUiPort() {
  registerFormDialogs(dialogs_);
}

// An open modal dialog comes first, so a box raised from inside it stays above it. The result is
// null when nothing is active and no window is attached, which makes a top-level box.
QWidget* QtUiPort::dialogParent() const {
  if (QWidget* active = QApplication::activeModalWidget()) return active;
  if (QWidget* active = QApplication::activeWindow()) return active;
  return window_;
}

// The message number is ignored. Only Ok or Yes return true; Cancel, No or closing the box returns
// false.
bool QtUiPort::showMessage(int, MessageKind kind, MessageButtons buttons, const QString& text) {
  QMessageBox box(iconFor(kind), kCaption, text, buttonsFor(buttons), dialogParent());
  const int answer = box.exec();
  return answer == QMessageBox::Ok || answer == QMessageBox::Yes;
}

bool QtUiPort::runDialog(int number, App& app) {
  // The registry returns null for a number it cannot create, and that is reported the same as a
  // cancelled dialog.
  std::unique_ptr<QDialog> dialog = dialogs_.create(number, app, dialogParent());
  if (!dialog) return false;
  return dialog->exec() == QDialog::Accepted;
}

bool QtUiPort::showActionPanel(int category) {
  // With no main window attached, the panel counts as shown.
  return window_ ? window_->showActionPanel(category) : true;
}

void QtUiPort::showActionBook(bool panelPage, const QString& caption) {
  if (window_) window_->showActionBook(panelPage, caption);
}

void QtUiPort::showModeless(const QString& formName) {
  // The main window owns the long-lived windows.
  if (window_) window_->showModeless(formName);
}

void QtUiPort::modelessChanged(const QString& formName) {
  if (window_) window_->reloadModeless(formName);
}

std::optional<ColorRecord> QtUiPort::chooseColor(const ColorRecord& initial) {
  const QColor chosen = QColorDialog::getColor(
      QColor(initial.red(), initial.green(), initial.blue()), dialogParent());
  // QColorDialog returns an invalid colour when the user cancels.
  if (!chosen.isValid()) return std::nullopt;
  return ColorRecord::fromRgb(chosen.red(), chosen.green(), chosen.blue());
}

std::optional<FontSpec> QtUiPort::chooseFont(const FontSpec& initial) {
  // Every FontSpec field is carried into the QFont so the dialog opens on the current font. The
  // result is then read back field by field.
  QFont font(initial.name, initial.pointSize);
  font.setBold(initial.bold);
  font.setItalic(initial.italic);
  font.setUnderline(initial.underline);
  font.setStrikeOut(initial.strikeOut);
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, font, dialogParent());
  if (!ok) return std::nullopt;
  return FontSpec{chosen.family(), chosen.pointSize(), chosen.bold(),
                  chosen.italic(), chosen.underline(), chosen.strikeOut()};
}

std::optional<QString> QtUiPort::chooseOpenFile(const QString& caption, const QString& filter,
                                                const QString& folder) {
  // dialogFileFilter turns the core's filter into Qt's form. ExistingFile only lets a file that
  // already exists be chosen.
  PreviewFileDialog dialog(dialogParent(), caption, folder, dialogFileFilter(filter));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

std::optional<QString> QtUiPort::chooseSaveFile(const QString& caption, const QString& filter,
                                                const QString& folder, const QString& fileName,
                                                int& filterIndex, bool preview) {
  // Only the static dialog uses this. For example, folder "/tmp" and name "x.pcx" give
  // "/tmp/x.pcx".
  const QString start = folder.isEmpty() ? fileName : QDir(folder).filePath(fileName);
  const QString filters = dialogFileFilter(filter);
  // Qt separates filter entries with ";;", so filterIndex indexes this split list. An index out of
  // range preselects nothing.
  const QStringList entries = filters.split(QStringLiteral(";;"));
  QString selected =
      filterIndex >= 0 && filterIndex < entries.size() ? entries[filterIndex] : QString();
  QString file;
  if (preview) {
    PreviewFileDialog dialog(dialogParent(), caption, folder, filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!selected.isEmpty()) dialog.selectNameFilter(selected);
    // Only the name is set here; the folder was already given to the constructor.
    dialog.selectFile(fileName);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
      file = dialog.selectedFiles().front();
      // These are read back only on acceptance, so a cancelled dialog leaves file empty.
      selected = dialog.selectedNameFilter();
    }
  } else {
    file = QFileDialog::getSaveFileName(dialogParent(), caption, start, filters, &selected);
  }
  // On cancel, filterIndex keeps its value.
  if (file.isEmpty()) return std::nullopt;
  // This becomes -1 when the chosen filter text matches none of the entries.
  filterIndex = int(entries.indexOf(selected));
  return file;
}

std::optional<QString> QtUiPort::chooseFolder(const QString& caption, const QString& folder) {
  const QString chosen = QFileDialog::getExistingDirectory(dialogParent(), caption, folder);
  if (chosen.isEmpty()) return std::nullopt;
  return chosen;
}

std::optional<int> QtUiPort::chooseItem(const QString& caption, const QStringList& items,
                                        int current) {
  bool ok = false;
  // The list is not editable, so the answer is one of items. With duplicate items, indexOf gives
  // the first position.
  const QString chosen =
      QInputDialog::getItem(dialogParent(), caption, caption, items, current, false, &ok);
  if (!ok) return std::nullopt;
  const int index = int(items.indexOf(chosen));
  return index >= 0 ? std::optional<int>(index) : std::nullopt;
}

std::optional<PasteResizedChoice> QtUiPort::askPasteResized(const PasteSizes& sizes) {
  TPasteResized dialog(sizes, dialogParent());
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.choice();
}

std::optional<PastePositionedChoice> QtUiPort::askPastePositioned(const PasteSizes& sizes) {
  TPastePositioned dialog(sizes, dialogParent());
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.choice();
}

void QtUiPort::runPatternDialog(App& app, PatternPicker& picker) {
  TBackForm form(app, picker, dialogParent());
  // The dialog's result is not used, and nothing is reported back.
  form.exec();
}

// On X11 the clipboard is served by its owner's event loop: a picture copied
// here reaches other programs while this one keeps running.
std::optional<QImage> QtUiPort::clipboardImage() {
  // A clipboard without a picture gives a null image, which is returned as no value.
  const QImage image = QGuiApplication::clipboard()->image();
  if (image.isNull()) return std::nullopt;
  return image;
}

void QtUiPort::setClipboardImage(const QImage& image) {
  QGuiApplication::clipboard()->setImage(image);
}

void QtUiPort::clearClipboard() {
  QGuiApplication::clipboard()->clear();
}

void QtUiPort::setStatus(int panel, const QString& text) {
  if (window_) window_->setStatusText(panel, text);
}

void QtUiPort::setTitle(const QString& title) {
  if (window_) window_->setWindowTitle(title);
}

// busyCursor_ records whether this port has pushed an override. Repeated Busy calls therefore push
// only once, and Default never pops an override this port did not push.
void QtUiPort::setCursor(CursorKind kind) {
  const bool busy = kind == CursorKind::Busy;
  if (busy == busyCursor_) return;
  busyCursor_ = busy;
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void QtUiPort::beep() {
  QApplication::beep();
}

void QtUiPort::pagesChanged() {
  if (window_) window_->syncPages();
}

void QtUiPort::repaint(int slot) {
  if (window_) window_->repaintPage(slot);
}

void QtUiPort::commandStatesChanged() {
  if (window_) window_->applyCommandStates();
}

void QtUiPort::layoutChanged() {
  if (window_) window_->applyLayout();
}

void QtUiPort::sequenceChanged() {
  if (window_) window_->syncSequence();
}

void QtUiPort::colorProbeChanged() {
  if (window_) window_->showColorProbe();
}

void QtUiPort::popupMenu(const QString& menuName) {
  if (window_) window_->popupMenu(menuName);
}

bool QtUiPort::escapePressed() {
  return escape_.poll();
}

}  // namespace q24
