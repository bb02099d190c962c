/*
 * Implements the test port's answering. Each prompt records what it was asked, then pops the front
 * of its queue, so a test queues answers in the order the App asks for them. Dialog answers are
 * kept per dialog number; each is a callable that may edit the App and returns OK or Cancel.
 */
#include "core/testing/ScriptedPort.h"

namespace q24 {

void ScriptedPort::acceptDialog(int number, std::function<void(App&)> edit) {
  // The edit is moved into the stored lambda. An empty edit is skipped, and the answer is still
  // OK.
  dialogAnswers[number].push_back([edit = std::move(edit)](App& app) {
    if (edit) edit(app);
    return true;
  });
}

void ScriptedPort::cancelDialog(int number) {
  dialogAnswers[number].push_back([](App&) { return false; });
}

bool ScriptedPort::showMessage(int number, MessageKind, MessageButtons, const QString& text) {
  messagesShown.push_back(number);
  messageTexts.push_back(text);
  // The number and text are recorded even when no answer is queued.
  if (messageAnswers.empty()) return defaultMessageAnswer;
  const bool answer = messageAnswers.front();
  messageAnswers.pop_front();
  return answer;
}

bool ScriptedPort::runDialog(int number, App& app) {
  dialogsRun.push_back(number);
  auto it = dialogAnswers.find(number);
  // The run is logged before the lookup, so dialogsRun lists cancelled dialogs too. An unknown
  // number or an exhausted queue cancels.
  if (it == dialogAnswers.end() || it->second.empty()) return false;
  // The answer is popped before it runs, so an edit that opens the same dialog again gets the next
  // queued answer.
  DialogAnswer answer = std::move(it->second.front());
  it->second.pop_front();
  return answer(app);
}

std::optional<ColorRecord> ScriptedPort::chooseColor(const ColorRecord&) {
  if (colorAnswers.empty()) return std::nullopt;
  auto answer = colorAnswers.front();
  colorAnswers.pop_front();
  return answer;
}

void ScriptedPort::setStatus(int panel, const QString& text) {
  // Panels outside 0..6 are ignored, since status holds seven entries.
  if (panel >= 0 && panel < int(status.size())) status[std::size_t(panel)] = text;
}

namespace {
// Returns the front answer, or an empty optional when the queue is empty. A queued nullopt also
// reads as Cancel. swap moves the value out before pop_front.
template <typename T>
std::optional<T> nextAnswer(std::deque<std::optional<T>>& queue) {
  std::optional<T> answer;
  if (!queue.empty()) {
    answer.swap(queue.front());
    queue.pop_front();
  }
  return answer;
}
}  // namespace

std::optional<QString> ScriptedPort::chooseOpenFile(const QString&, const QString& filter,
                                                    const QString& folder) {
  // The open chooser has no file name, so fileName is left empty and filterIndex and preview keep
  // their defaults.
  fileRequests.push_back({filter, folder, {}});
  return nextAnswer(openFileAnswers);
}

std::optional<QString> ScriptedPort::chooseSaveFile(const QString&, const QString& filter,
                                                    const QString& folder, const QString& fileName,
                                                    int& filterIndex, bool preview) {
  // Records filterIndex as it was shown, before a queued filter answer overwrites it through the
  // reference.
  fileRequests.push_back({filter, folder, fileName, filterIndex, preview});
  if (!saveFilterAnswers.empty()) {
    filterIndex = saveFilterAnswers.front();
    saveFilterAnswers.pop_front();
  }
  return nextAnswer(saveFileAnswers);
}

std::optional<QString> ScriptedPort::chooseFolder(const QString& caption, const QString& folder) {
  folderRequests.push_back({caption, folder});
  return nextAnswer(folderAnswers);
}

std::optional<int> ScriptedPort::chooseItem(const QString&, const QStringList& items, int) {
  itemLists.push_back(items);
  return nextAnswer(itemAnswers);
}

std::optional<PasteResizedChoice> ScriptedPort::askPasteResized(const PasteSizes& sizes) {
  pasteDialogSizes.push_back(sizes);
  return nextAnswer(pasteResizedAnswers);
}

std::optional<PastePositionedChoice> ScriptedPort::askPastePositioned(const PasteSizes& sizes) {
  // Both paste dialogs append to the same size list, in call order.
  pasteDialogSizes.push_back(sizes);
  return nextAnswer(pastePositionedAnswers);
}

void ScriptedPort::runPatternDialog(App& app, PatternPicker& picker) {
  patternDialogsRun.push_back(picker.caption());
  if (patternDialogActions.empty()) return;
  // A queued empty function also closes the dialog, but still uses up its slot.
  const auto action = std::move(patternDialogActions.front());
  patternDialogActions.pop_front();
  if (action) action(app, picker);
}

bool ScriptedPort::escapePressed() {
  // With no queued presses, escape reads as not pressed.
  if (escapes.empty()) return false;
  const bool pressed = escapes.front();
  escapes.pop_front();
  return pressed;
}

}  // namespace q24
