/*
 * Runs a recognised batch command and exits with its code; otherwise starts the GUI with the raw
 * arguments.
 */
#include <QStringList>

#include "cli/BatchCommands.h"
#include "gui/app/GuiMain.h"

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  if (auto code = q24::runBatchCommand(arguments)) return *code;
  return q24::runGuiApplication(argc, argv);
}
