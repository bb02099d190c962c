/*
 * Support for the GUI tests: one offscreen QApplication per test program, with its settings file
 * and data folder inside a temporary folder. Helpers answer the next modal window from a polling
 * timer, and a fixture shows a real main window over an App and port. Modal windows block in their
 * own event loop, so an answer must be armed before the call that opens them. whenModalShown then
 * polls for the window while that loop runs.
 */
#include "gui/testing/GuiTestSupport.h"

#include "core/testing/TestScanners.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace q24::testing {
namespace {

// Polls every 10 ms for up to 500 polls, about 5 seconds, before giving up.
constexpr int kPollMs = 10;
constexpr int kGiveUpPolls = 500;

// Clicks the first button whose role accepts (Accept or Yes) or rejects (Reject or No); a box with
// neither kind of button gets no click.
void pressButton(QMessageBox* box, bool accepting) {
  for (QAbstractButton* b : box->buttons()) {
    const QMessageBox::ButtonRole role = box->buttonRole(b);
    const bool accepts = role == QMessageBox::AcceptRole || role == QMessageBox::YesRole;
    const bool rejects = role == QMessageBox::RejectRole || role == QMessageBox::NoRole;
    if ((accepting && accepts) || (!accepting && rejects)) {
      b->click();
      return;
    }
  }
}

// The offscreen platform warns about every window-manager request it cannot
// honour; that says nothing about the program.
QtMessageHandler previousHandler = nullptr;

void quietOffscreenWarnings(QtMsgType type, const QMessageLogContext& context,
                            const QString& text) {
  // Only messages with this start are dropped; all others reach the earlier handler, or stderr
  // when there was none.
  if (text.startsWith(QLatin1String("This plugin does not support"))) return;
  if (previousHandler)
    previousHandler(type, context, text);
  else
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

}  // namespace

void ensureGuiApplication() {
  // A second call, or a call after some QApplication was already made, changes nothing.
  if (QApplication::instance()) return;
  static QTemporaryDir home;
  // Set before QApplication is created, so the offscreen platform is the one it starts with.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("Q24_SETTINGS_FILE", home.filePath(QStringLiteral("Quorvia_24.ini")).toLocal8Bit());
  qputenv("Q24_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
  useTestScanners();
  // Static because QApplication keeps referring to argc and argv for its whole life.
  static int argc = 1;
  static char name[] = "q24_gui_tests";
  static char* argv[] = {name, nullptr};
  // Installed before the application is built, so warnings raised while it starts are filtered
  // too.
  previousHandler = qInstallMessageHandler(quietOffscreenWarnings);
  new QApplication(argc, argv);  // lives until the program ends
}

void whenModalShown(std::function<void(QWidget*)> act) {
  auto* timer = new QTimer;
  // Shared because the lambda is not mutable; the count rises once for each poll that finds no
  // modal window.
  auto polls = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, polls, act = std::move(act)] {
    QWidget* modal = QApplication::activeModalWidget();
    // Keeps polling while no modal window is up; after the 500th empty poll the timer stops and
    // act is never called.
    if (!modal && ++*polls < kGiveUpPolls) return;
    timer->stop();
    timer->deleteLater();
    if (modal) act(modal);
  });
  timer->start(kPollMs);
}

void acceptNextModal(QString* seenText) {
  whenModalShown([seenText](QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      if (seenText) *seenText = box->text();
      pressButton(box, true);
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->accept();
    }
  });
}

void rejectNextModal() {
  whenModalShown([](QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal))
      pressButton(box, false);
    else if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
  });
}

void settle() {
  QCoreApplication::processEvents();
  // processEvents alone does not carry out deleteLater requests here, so they are sent explicitly;
  // the second pass handles events those deletions post.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

MainWindowFixture::MainWindowFixture() : app(port), window(app, {}) {
  // Attached before show, which runs the core's start-up through the port; the destructor detaches
  // it before the window member is destroyed.
  port.attachWindow(&window);
  window.resize(1000, 700);
  window.show();  // runs the core's start-up
  settle();
}

MainWindowFixture::~MainWindowFixture() {
  port.attachWindow(nullptr);
}

void MainWindowFixture::newImage(int width, int height, int backgroundChoice) {
  // Armed before settingsClick(1) opens the dialog. The width, the height and the radio at
  // backgroundChoice (counted in findChildren order) are set, then the dialog is accepted.
  whenModalShown([=](QWidget* modal) {
    auto* dialog = qobject_cast<QDialog*>(modal);
    if (!dialog) return;
    dialog->findChild<QSpinBox*>(QStringLiteral("WidthEdit"))->setValue(width);
    dialog->findChild<QSpinBox*>(QStringLiteral("HeightEdit"))->setValue(height);
    const QList<QRadioButton*> radios = dialog->findChildren<QRadioButton*>();
    radios.at(backgroundChoice)->setChecked(true);
    dialog->accept();
  });
  app.settingsClick(1);
  settle();
}

}  // namespace q24::testing
