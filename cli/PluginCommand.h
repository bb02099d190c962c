#pragma once

#include <QStringList>

namespace q24 {

// "quorvia24 plugins": the plug-ins found and those skipped.
int runPluginsCommand(const QStringList& arguments);
// "quorvia24 plugin KIND:ID IN OUT": one plug-in run on a file.
int runPluginCommand(const QStringList& arguments);

}  // namespace q24
