#pragma once

#include <QStringList>

namespace q24 {

// "quorvia24 apply CATEGORY [NAME=VALUE ...] IN OUT" and "apply --list":
// exit 0 done, 1 a file could not be read or written or the apply raised an
// error, 2 bad usage (nothing read or written).
int runApplyCommand(const QStringList& arguments);

}  // namespace q24
