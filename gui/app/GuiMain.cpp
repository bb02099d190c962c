#include "gui/app/GuiMain.h"

#include <QApplication>
#include <QScreen>

#include "core/app/App.h"
#include "gui/app/QtUiPort.h"
#include "gui/app/TSDIAppForm.h"

namespace q24 {

int runGuiApplication(int argc, char** argv) {
  QApplication application(argc, argv);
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
