#pragma once

#include <QStringList>

namespace q24 {

// "quorvia24 edges DETECTOR [NAME=VALUE ...] IN OUT" and "edges --list":
// exit 0 done, 1 a file could not be read or written, 2 bad usage (nothing
// read or written).
int runEdgesCommand(const QStringList& arguments);

}  // namespace q24
