#pragma once

// Shared by the sequence command files; not for other callers.

namespace q24 {

class App;
struct Sequence;

// True when `more` frames fit the frame memory limit; else a status text.
bool canGrow(App& app, const Sequence& s, int more);
// The panel and the view repainted.
void sequenceChanged(App& app);
// Tag 19, after message 33.
bool applyOnMarkedFrames(App& app);

}  // namespace q24
