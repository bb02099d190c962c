#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/macros/MacroTable.h"

namespace q24 {

// One file of a batch: where it is read and written, and, once run, why it
// failed (empty when written) or what its worker noted about a file written.
struct MacroJob {
  QString input;
  QString output;
  QString failure;
  QString note;
  bool done = false;
};

// Runs the jobs not yet failed, each in its own process of this program
// ("macro --worker"), at most `workers` at once, handing each the macro on
// its standard input. `finished(job)` is called as each one ends, in the
// order they end. A worker that crashes or is killed fails only its file.
void runMacroWorkers(std::vector<MacroJob>& jobs, const MacroTableBytes& table, int workers,
                     const std::function<void(const MacroJob&)>& finished);

// The worker's side: "macro --worker [--threads N] IN OUT" with the table on
// standard input. Exit 0 written, 1 failed (the reason on standard error;
// after a write, what it says there is a note). A multi-frame input plays the
// macro on every frame; OUT holds them all with their display times when its
// format holds frames (GIF, TIFF, AVI), else the first one.
int runMacroWorker(const QStringList& arguments);

}  // namespace q24
