#pragma once

#include <QStringList>

namespace q24 {

// "quorvia24 settings show|check": the settings file as the program would
// read it at start-up, without writing anything. `show` prints every stored
// value (marked when it is the default, was clamped or rejected) and the user
// files of each kind with their descriptions; `check` lists the values not
// used as stored and exits 1 when there are any or the file cannot be used.
// Exit 0 done, 1 as said, 2 usage.
int runSettingsCommand(const QStringList& arguments);

}  // namespace q24
