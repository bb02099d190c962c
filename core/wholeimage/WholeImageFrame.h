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

// A command that gives the page a new size: `build` makes the new planes from
// the backup plane (the image in the new image plane) or returns nullopt,
// having said why. Then the undo step, the new planes, the commit.
bool runResizingCommand(App& app, const std::function<std::optional<PagePlanes>(App&)>& build);

// The page's new planes with the image plane filled by `background`
// (0xRRGGBB); nullopt, with status text, when the size is refused or memory
// runs out.
std::optional<PagePlanes> newPagePlanes(App& app, long long width, long long height,
                                        std::uint32_t background);

void reportNoMemory(App& app, long long width, long long height);

}  // namespace q24
