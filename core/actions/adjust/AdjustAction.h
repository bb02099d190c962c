#pragma once

#include <QString>
#include <array>
#include <span>

#include "core/actions/ActionEngine.h"
#include "core/settings/ParamDecl.h"
#include "kernels/actions/ColourAdjust.h"

namespace q24 {

class App;

// "2.   Adjust colors": its block is App::actions.blocks.adjust.
std::span<const ParamDecl> adjustParams();
void* adjustBlock(App& app);
const CategoryEngine* adjustEngine();

// The panel's rules. The three reset buttons' captions for a kind.
std::array<const char*, 3> adjustButtonCaptions(int kind);
// "Current %" and "Max %" mean nothing to Gamma.
bool adjustShowsModes(int kind);
// The label under a slider: the amount, or for Gamma its gamma ("2.70").
QString adjustAmountText(int kind, int amount);
// A slider (0..2) moved to `amount`; with "Lock" all three move.
void setAdjustAmount(AdjustOptions& options, int slider, int amount);
// A reset button: its slider to 0, or all three with "Lock".
void resetAdjustAmount(AdjustOptions& options, int slider);

}  // namespace q24
