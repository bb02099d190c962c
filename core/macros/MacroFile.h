#pragma once

#include <QString>

#include "core/macros/MacroTable.h"

namespace q24 {

// A ".QST" file read from any path, for batch runs: the description and the
// checked table (see checkMacroTable), or why the file cannot be used.
struct MacroFileRead {
  QString error;  // empty when `check.valid`
  QString description;
  MacroFileCheck check;
};
MacroFileRead readMacroFile(const QString& path);
// The same for the file's bytes; `name` starts the error texts.
MacroFileRead readMacroBytes(const QByteArray& bytes, const QString& name);

// The grid's header and rows as lines of text, columns cut to their content
// and separated by two spaces, for listing a macro without the window.
QStringList macroListing(const MacroTableBytes& table);

}  // namespace q24
