#pragma once

#include <functional>
#include <optional>

#include "core/pages/PageOps.h"

namespace q24 {

class App;

// Whether a command also processes the frames of an open sequence.
enum class FrameRule {
  Ask,     // message 40 first
  Always,  // commands that change the size keep all frames one size
};

// A command that keeps the image size: `pass` computes the backup plane into
// the image plane and returns false (having restored the image) when it
// failed. The pass runs first; only a pass that worked is saved as an undo
// step and committed, so a failure leaves the page and its undo ring as they
// were. With a sequence and the user's agreement it runs on every frame.
bool runSameSizeCommand(App& app, FrameRule rule, const std::function<bool(App&)>& pass);

// A command that gives the page a new size, width x height: refused sizes
// are refused first. `build` fills the new planes' image plane (zero-filled,
// the background not yet drawn) from the backup plane and returns false,
// having said why, when it fails. Then the undo step, the new planes, the
// commit. With a sequence every frame is built the same way.
bool runResizingCommand(App& app, long long width, long long height,
                        const std::function<bool(App&, PagePlanes&)>& build);

// Runs `pass`; a kernel that throws (no memory inside a library) fails like
// one that returns false, with the reason in status panel 0.
bool guarded(App& app, const std::function<bool(App&)>& pass);

void reportNoMemory(App& app, long long width, long long height);

}  // namespace q24
