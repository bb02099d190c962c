#pragma once

#include <span>

#include "core/actions/ActionEngine.h"
#include "core/settings/ParamDecl.h"

namespace q24 {

class App;
struct ShiftOptions;

// "6.   Pixels shifting": its block is App::actions.blocks.shift.
std::span<const ParamDecl> shiftParams();
void* shiftBlock(App& app);
const CategoryEngine* shiftEngine();

// A direction button (Tag 0..8: NW, N, NE, W, centre, E, SW, S, SE): one
// step of the offsets, the centre back to 0.
void shiftStep(ShiftOptions& options, int tag);

}  // namespace q24
