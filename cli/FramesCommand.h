#pragma once

#include <QStringList>

namespace q24 {

// "quorvia24 frames IN OUTDIR [--format EXT]": every frame of IN written as
// OUTDIR/<IN's base name>-0000.<EXT>, -0001, ... (EXT png by default) with
// the stored format settings. Exit 0 written, 1 IN unreadable or a frame not
// written (each file is whole or absent), 2 usage.
int runFramesCommand(const QStringList& arguments);

}  // namespace q24
