#pragma once

#include <QStringList>
#include <optional>

namespace q24 {

// Headless commands of the executable ("quorvia24 --help"). Returns the exit
// code when the arguments name a batch command, nothing when the program
// should start its window instead.
std::optional<int> runBatchCommand(const QStringList& arguments);

}  // namespace q24
