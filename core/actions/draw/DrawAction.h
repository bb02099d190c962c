#pragma once

#include <span>

#include "core/actions/ActionEngine.h"
#include "core/settings/ParamDecl.h"

namespace q24 {

class App;

// The Draw category (also the engine of Ornaments): its parameter block is
// PaintState::draw.
std::span<const ParamDecl> drawParams();
void* drawBlock(App& app);
const CategoryEngine* drawEngine();

}  // namespace q24
