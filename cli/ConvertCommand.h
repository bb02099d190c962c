#pragma once

#include <QStringList>

namespace q24 {

// "quorvia24 convert [OPTIONS] IN OUT" and "convert [OPTIONS] IN... -o DIR
// --format EXT": the arguments after "convert"; returns the exit code.
int runConvertCommand(const QStringList& arguments);

}  // namespace q24
