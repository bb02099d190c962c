#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "core/app/App.h"
#include "core/app/UiPort.h"

namespace q24 {

// A UiPort for tests: answers come from queues, everything shown is recorded.
// An empty message queue answers `defaultMessageAnswer`; a dialog without a
// queued answer is cancelled.
class ScriptedPort : public UiPort {
 public:
  using DialogAnswer = std::function<bool(App&)>;

  bool defaultMessageAnswer = true;
  std::deque<bool> messageAnswers;
  std::map<int, std::deque<DialogAnswer>> dialogAnswers;
  std::deque<std::optional<ColorRecord>> colorAnswers;
  std::deque<bool> escapes;
  // File choosers and list choosers: an empty queue answers Cancel.
  std::deque<std::optional<QString>> openFileAnswers;
  std::deque<std::optional<QString>> saveFileAnswers;
  std::deque<std::optional<int>> itemAnswers;
  std::deque<std::optional<QString>> folderAnswers;
  // The filter the user picks in the save dialog (an empty queue keeps the
  // one shown first).
  std::deque<int> saveFilterAnswers;
  struct FileRequest {
    QString filter;
    QString folder;
    QString fileName;
    int filterIndex = -1;  // shown first
    bool preview = false;  // the save dialog's preview pane
  };
  std::vector<FileRequest> fileRequests;
  std::vector<QStringList> itemLists;
  struct FolderRequest {
    QString caption;
    QString folder;  // where the chooser starts
  };
  std::vector<FolderRequest> folderRequests;

  // The system clipboard of a test: nothing, or one picture.
  std::optional<QImage> clipboard;
  // The placing dialogs: an empty queue answers Cancel. What they were shown
  // is recorded.
  std::deque<std::optional<PasteResizedChoice>> pasteResizedAnswers;
  std::deque<std::optional<PastePositionedChoice>> pastePositionedAnswers;
  std::vector<PasteSizes> pasteDialogSizes;
  // The tiles and textures dialogs: each run takes the next action, which
  // works the picker as a user would (an empty queue closes at once). The
  // captions shown are recorded.
  std::deque<std::function<void(App&, PatternPicker&)>> patternDialogActions;
  std::vector<QString> patternDialogsRun;

  std::vector<int> messagesShown;
  std::vector<QString> messageTexts;
  std::vector<int> dialogsRun;
  std::vector<QString> modelessShown;
  std::array<QString, 7> status;
  QString title;
  CursorKind cursor = CursorKind::Default;
  int beeps = 0;
  int pagesChangedCalls = 0;
  int commandStateCalls = 0;
  int layoutCalls = 0;
  std::vector<int> repaints;
  std::vector<QString> popups;
  // The action book: panels made (by category), and the page and caption
  // last shown. A panel fails to be made while `panelFails` is set.
  std::vector<int> panelsMade;
  bool panelFails = false;
  bool bookShowsPanel = false;
  QString actionCaption;

  // Queues an OK for dialog `number` that first runs `edit` on the App, as a
  // user changing the dialog's fields would.
  void acceptDialog(int number, std::function<void(App&)> edit = {});
  void cancelDialog(int number);

  bool showMessage(int number, MessageKind kind, MessageButtons buttons,
                   const QString& text) override;
  bool runDialog(int number, App& app) override;
  // Dialogs listed here have no form (as in a build without them).
  std::set<int> dialogsWithoutForm;
  bool canRunDialog(int number) override { return dialogsWithoutForm.count(number) == 0; }
  void showModeless(const QString& formName) override { modelessShown.push_back(formName); }
  std::optional<ColorRecord> chooseColor(const ColorRecord& initial) override;
  std::optional<FontSpec> chooseFont(const FontSpec&) override { return std::nullopt; }
  std::optional<QString> chooseOpenFile(const QString&, const QString& filter,
                                        const QString& folder) override;
  std::optional<QString> chooseSaveFile(const QString&, const QString& filter,
                                        const QString& folder, const QString& fileName,
                                        int& filterIndex, bool preview) override;
  std::optional<int> chooseItem(const QString&, const QStringList& items, int current) override;
  std::optional<QString> chooseFolder(const QString& caption, const QString& folder) override;
  std::optional<PasteResizedChoice> askPasteResized(const PasteSizes& sizes) override;
  std::optional<PastePositionedChoice> askPastePositioned(const PasteSizes& sizes) override;
  void runPatternDialog(App& app, PatternPicker& picker) override;
  std::optional<QImage> clipboardImage() override { return clipboard; }
  void setClipboardImage(const QImage& image) override { clipboard = image; }
  void clearClipboard() override { clipboard.reset(); }
  void setStatus(int panel, const QString& text) override;
  void setTitle(const QString& t) override { title = t; }
  void setCursor(CursorKind kind) override { cursor = kind; }
  void beep() override { ++beeps; }
  void pagesChanged() override { ++pagesChangedCalls; }
  void repaint(int slot) override { repaints.push_back(slot); }
  void commandStatesChanged() override { ++commandStateCalls; }
  void layoutChanged() override { ++layoutCalls; }
  void popupMenu(const QString& menuName) override { popups.push_back(menuName); }
  bool showActionPanel(int category) override {
    if (panelFails) return false;
    panelsMade.push_back(category);
    return true;
  }
  void showActionBook(bool panelPage, const QString& caption) override {
    bookShowsPanel = panelPage;
    actionCaption = caption;
  }
  bool escapePressed() override;
};

}  // namespace q24
