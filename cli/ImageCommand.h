#pragma once

#include <QStringList>

namespace q24 {

// "quorvia24 image OP [NAME=VALUE ...] IN OUT": one of the Image menu's
// commands on IN, written as OUT like convert does; "image --list" prints
// the operations and their parameters. Exit 0 done, 1 a file or the
// operation failed, 2 usage.
int runImageCommand(const QStringList& arguments);

}  // namespace q24
