#include "gui/app/GuiMain.h"

#include <QApplication>

namespace q24 {

int runGuiApplication(int argc, char** argv) {
  QApplication app(argc, argv);
  return 0;
}

}  // namespace q24
