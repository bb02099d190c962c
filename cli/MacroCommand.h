#pragma once

#include <QStringList>

namespace q24 {

// "quorvia24 macro FILE.QST IN... -o OUTDIR [--format EXT] [--jobs N]": the
// macro played on each IN's whole image, written to OUTDIR/<IN's base>.<EXT>,
// one worker process per file, up to N at once; "macro FILE.QST --list"
// prints its steps. Exit 0 all written, 1 any file failed, 2 usage or a macro
// that cannot be read.
int runMacroCommand(const QStringList& arguments);

}  // namespace q24
