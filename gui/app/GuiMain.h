#pragma once

namespace q24 {

// Creates the application object and the main window and runs the event loop.
int runGuiApplication(int argc, char** argv);

}  // namespace q24
