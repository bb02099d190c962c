/*
 * Sweeps every declared menu item and button through a fixture whose port has no form for the
 * dialogs in kFormless and answers every message box negatively. run executes one command as the
 * UI would, on a 20 by 20 page made if none is open, and returns status panel 0. saysNotAvailable
 * predicts whether that text must be the not-available message. A command with a handler gets it
 * only when pending. A SettingsClick tag also gets it when it has no dialog row or its dialog has
 * no form. The second test pins where captions come from.
 */
#include "core/app/PendingCommands.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/app/CommandTable.h"
#include "core/app/Dispatcher.h"
#include "core/testing/AppFixture.h"

namespace q24 {
namespace {

// The dialogs the window has no form for yet.
const std::set<int> kFormless{1, 3, 5, 14, 18, 19, 24, 25, 26};

class PendingCommandsTest : public AppFixture {
 protected:
  PendingCommandsTest() {
    port.dialogsWithoutForm = kFormless;
    // Refusing every prompt stops any command that would close, quit or reset at its question, so
    // the whole sweep can run on one App.
    port.defaultMessageAnswer = false;  // nothing closes, quits or resets
  }
  // Runs a command as its menu item or button would, with a page open.
  QString run(const char* handler, int tag) {
    if (!app->pages.pageOpen()) {
      EXPECT_TRUE(newImage(20, 20));
    }
    // Panel 0 is reset first so that text left by an earlier command cannot pass as this one's.
    app->setStatus(0, QStringLiteral("-"));
    if (handler)
      app->runHandler(QString::fromLatin1(handler), tag);
    else
      app->settingsClick(tag);
    return port.status[0];
  }
  static bool saysNotAvailable(const char* handler, int tag) {
    if (handler) return commandPending(QString::fromLatin1(handler), tag);
    // For SettingsClick, any of three things leads to the not-available text: a tag with no
    // dialog, a pending tag, or a dialog without a form.
    const std::optional<int> dialog = commandRowDialog(tag);
    return !dialog || commandPending({}, tag) || kFormless.count(*dialog) != 0;
  }
};

TEST_F(PendingCommandsTest, EveryCommandWorksOrSaysItIsNotAvailableYet) {
  int notAvailable = 0;
  const auto check = [&](const char* name, const char* handler, int tag) {
    // The exit item is left out of the sweep.
    if (handler && std::strcmp(handler, "ExitItemClick") == 0) return;
    const QString status = run(handler, tag);
    const QString expected =
        QStringLiteral("\"%1\" is not available yet").arg(commandCaption(handler, tag));
    if (saysNotAvailable(handler, tag)) {
      ++notAvailable;
      EXPECT_EQ(status, expected) << name;
    } else {
      EXPECT_FALSE(status.endsWith(QLatin1String("is not available yet"))) << name;
    }
  };
  for (const MenuItemDecl& item : menuItemDecls())
    if (std::strcmp(item.name, "-") != 0) check(item.name, item.handler, item.tag);
  for (auto buttons : {toolButtonDecls(), colorPanelButtonDecls()})
    for (const ButtonDecl& b : buttons) check(b.name, b.handler, b.tag);
  // Guards against the sweep passing vacuously when no command at all reports not available.
  EXPECT_GT(notAvailable, 0);
}

// Tags 6 and 41 take menu captions with no handler; 205 takes the marqueeClick caption. Running 94
// must set the status without showing any message box first.
TEST_F(PendingCommandsTest, CaptionsComeFromTheMenuOrTheButton) {
  EXPECT_EQ(commandCaption({}, 6), "Print");
  EXPECT_EQ(commandCaption(QStringLiteral("marqueeClick"), 205), "Use selections");
  EXPECT_EQ(commandCaption({}, 41), "About...");
  run(nullptr, 94);
  EXPECT_EQ(port.status[0], "\"Slide Show...\" is not available yet");
  EXPECT_TRUE(port.messagesShown.empty()) << "nothing is asked first";
}

}  // namespace
}  // namespace q24
