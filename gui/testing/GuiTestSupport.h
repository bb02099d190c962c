#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "core/app/App.h"
#include "gui/app/QtUiPort.h"
#include "gui/app/TSDIAppForm.h"

class QWidget;

namespace q24::testing {

// Makes the test program's one QApplication (offscreen) and points the
// settings file and the data folder into a temporary folder.
void ensureGuiApplication();

// Put first among a fixture's members, so the application exists before the rest.
struct GuiApplicationInit {
  GuiApplicationInit() { ensureGuiApplication(); }
};

// Runs `act` on the next modal window (dialog or message box) once it shows.
// Gives up after a few seconds, so a box that never comes fails the test
// instead of hanging it.
void whenModalShown(std::function<void(QWidget*)> act);
// Answers the next message box with its accepting button (OK or Yes), or
// accepts the next dialog; the box text goes to `seenText` when given.
void acceptNextModal(QString* seenText = nullptr);
// Answers the next message box with its rejecting button (Cancel or No).
void rejectNextModal();

// Lets posted events, deferred deletions included, run.
void settle();

// A started main window over a real App and port.
class MainWindowFixture {
 public:
  MainWindowFixture();
  ~MainWindowFixture();

  // "&New..." through the dialog, answered with this size and background.
  void newImage(int width, int height, int backgroundChoice = 0);

  GuiApplicationInit init;
  QtUiPort port;
  App app;
  TSDIAppForm window;
};

}  // namespace q24::testing
