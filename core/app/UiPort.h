#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/pages/clipboard/PasteOptions.h"
#include "kernels/color/ColorRecord.h"

namespace q24 {

class App;
class PatternPicker;

enum class MessageKind { Warning, Error, Information, Confirmation };
enum class MessageButtons { Ok, OkCancel, YesNo };
enum class CursorKind { Default, Busy };

struct FontSpec {
  QString name = QStringLiteral("Tahoma");
  int pointSize = 8;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// Everything the core asks of a person or of the screen. The GUI implements it
// with widgets; tests implement it with queued answers. The core never shows a
// window by itself.
class UiPort {
 public:
  virtual ~UiPort() = default;

  // A modal message box; true unless the answer was No or Cancel (a closed box
  // counts as Cancel).
  virtual bool showMessage(int number, MessageKind kind, MessageButtons buttons,
                           const QString& text) = 0;
  // Runs modal dialog `number` over the application's records; true on OK.
  virtual bool runDialog(int number, App& app) = 0;
  // Whether dialog `number` has a form to run.
  virtual bool canRunDialog(int /*number*/) { return true; }
  // Shows one of the long-lived modeless windows (brush window, ...) by name.
  virtual void showModeless(const QString& formName) = 0;
  // The core changed the records a long-lived window shows (a reset, a file
  // read): the window reloads its controls if it exists.
  virtual void modelessChanged(const QString& /*formName*/) {}

  virtual std::optional<ColorRecord> chooseColor(const ColorRecord& initial) = 0;
  virtual std::optional<FontSpec> chooseFont(const FontSpec& initial) = 0;
  // The open dialog shows a preview of the highlighted file.
  virtual std::optional<QString> chooseOpenFile(const QString& caption, const QString& filter,
                                                const QString& folder) = 0;
  // `filterIndex` comes in as the filter to show first (the entries of the
  // "Description|patterns|..." filter, from 0; -1 for none) and goes out as
  // the one the user chose. With `preview` the dialog shows a preview of the
  // highlighted file.
  virtual std::optional<QString> chooseSaveFile(const QString& caption, const QString& filter,
                                                const QString& folder, const QString& fileName,
                                                int& filterIndex, bool preview) = 0;
  virtual std::optional<QString> chooseFolder(const QString& caption, const QString& folder) = 0;
  // One entry of a list (a scanner, ...); the index, or nothing on Cancel.
  virtual std::optional<int> chooseItem(const QString& /*caption*/, const QStringList& /*items*/,
                                        int /*current*/) {
    return std::nullopt;
  }

  // The two placing dialogs of a clipboard paste; nothing on Cancel.
  virtual std::optional<PasteResizedChoice> askPasteResized(const PasteSizes& /*sizes*/) {
    return std::nullopt;
  }
  virtual std::optional<PastePositionedChoice> askPastePositioned(const PasteSizes& /*sizes*/) {
    return std::nullopt;
  }

  // "Background Tiles..." or "Textures..." over its picker, until the dialog
  // closes; the caller then runs the picker's close. Without a form the
  // dialog closes at once, changing nothing.
  virtual void runPatternDialog(App& /*app*/, PatternPicker& /*picker*/) {}

  // The system clipboard: the picture on it (nothing when it holds none), a
  // new picture, or nothing at all.
  virtual std::optional<QImage> clipboardImage() { return std::nullopt; }
  virtual void setClipboardImage(const QImage& /*image*/) {}
  virtual void clearClipboard() {}

  virtual void setStatus(int panel, const QString& text) = 0;
  virtual void setTitle(const QString& title) = 0;
  virtual void setCursor(CursorKind kind) = 0;
  virtual void beep() = 0;

  // The page table, the notebook or a page's docking changed: bring the page
  // windows and tabs in line with the core's page model.
  virtual void pagesChanged() = 0;
  // Repaint the view of one page (slot), or every view for -1.
  virtual void repaint(int slot) = 0;
  // Menu and button states (enabled, checked, visible) changed.
  virtual void commandStatesChanged() = 0;
  // Window-level layout state changed: tool panel shown/side, tab strip.
  virtual void layoutChanged() = 0;
  // The current page's sequence changed: made, freed, its frames, the
  // selection, the marks or the fields.
  virtual void sequenceChanged() {}
  // The colour probe (ShellState::probeColor) changed; sent on pointer moves,
  // so it must be cheap. A port without a colour panel ignores it.
  virtual void colorProbeChanged() {}
  // Pops up the named popup menu of the command table at the pointer.
  virtual void popupMenu(const QString& /*menuName*/) {}

  // The action book: the panel of `category` in place of the one before
  // (false when it could not be made), and which page the book shows with
  // the action button's caption.
  virtual bool showActionPanel(int /*category*/) { return true; }
  virtual void showActionBook(bool /*panelPage*/, const QString& /*caption*/) {}

  // Polled once per row by long passes: true when Esc was pressed since the
  // last poll.
  virtual bool escapePressed() = 0;
};

}  // namespace q24
