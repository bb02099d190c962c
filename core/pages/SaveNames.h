#pragma once

#include <QString>

namespace q24 {

// The entry of a "Description|*.a;*.b|Other|*.c" filter whose patterns name
// the file's extension (case ignored), or -1.
int filterIndexForName(const QString& pipeFilter, const QString& fileName);

// The path a save writes to: a name typed without an extension takes the
// chosen filter entry's first extension ("bmp" when the entry has none or
// none was chosen); a name with an extension keeps it.
QString completeSavePath(const QString& chosen, const QString& pipeFilter, int filterIndex);

}  // namespace q24
