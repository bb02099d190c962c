#include "gui/app/GuiMain.h"

#include <QApplication>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

#include "core/app/App.h"
#include "gui/app/QtUiPort.h"
#include "gui/app/TSDIAppForm.h"

namespace q24 {
namespace {

constexpr const char* kNoDisplay =
    "quorvia24: no usable display for the window; start it under xvfb-run "
    "(xvfb-run -a quorvia24 [IMAGE]) or use a batch command such as convert, info or edges "
    "(quorvia24 --help lists them all)\n";

bool platformChosen(int argc, char** argv) {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return true;
  for (int i = 1; i < argc; ++i)
    if (qstrcmp(argv[i], "-platform") == 0) return true;
  return false;
}

QtMessageHandler previousHandler = nullptr;

// While the application object starts: a platform plug-in that cannot start
// ends the program with one line instead of Qt's abort, and the plug-in's own
// complaints are held back.
void startupMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fputs(kNoDisplay, stderr);
    std::_Exit(2);
  }
  if (context.category && qstrncmp(context.category, "qt.qpa", 6) == 0) return;
  if (previousHandler) previousHandler(type, context, text);
}

}  // namespace

int runGuiApplication(int argc, char** argv) {
  if (!platformChosen(argc, argv) && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    std::fputs(kNoDisplay, stderr);
    return 2;
  }
  previousHandler = qInstallMessageHandler(startupMessages);
  QApplication application(argc, argv);
  qInstallMessageHandler(previousHandler);
  QApplication::setApplicationName(QStringLiteral("Quorvia_24"));
  QStringList arguments = QApplication::arguments();
  if (!arguments.isEmpty()) arguments.removeFirst();

  QtUiPort port;
  App app(port);
  TSDIAppForm window(app, arguments);
  port.attachWindow(&window);
  // Without a window manager "maximised" means nothing: fill the screen first.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    window.setGeometry(screen->availableGeometry());
  window.showMaximized();
  const int code = QApplication::exec();
  port.attachWindow(nullptr);
  return code;
}

}  // namespace q24
