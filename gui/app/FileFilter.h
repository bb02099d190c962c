#pragma once

#include <QString>

namespace q24 {

// Turns a filter written as "Description|*.a;*.b|Other|*.c" into the file
// dialog's "Description (*.a *.b);;Other (*.c)". Text without '|' is returned
// as it is.
QString dialogFileFilter(const QString& pipeFilter);

}  // namespace q24
