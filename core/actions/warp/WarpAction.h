#pragma once

#include <QString>
#include <span>

#include "core/actions/ActionEngine.h"
#include "core/actions/warp/WarpOptions.h"
#include "core/settings/ParamDecl.h"

namespace q24 {

class App;

inline constexpr int kWarpCategory = 4;
inline constexpr const char* kWavesMenu = "WarpWaves_pop";

// "5.   Warp image": its block is App::actions.blocks.warp. The panel binds
// the first rows (kind, "Antialias", "BackFilled"); strength and preset per
// kind, the waves direction and the batch drag follow.
std::span<const ParamDecl> warpParams();
std::span<const ParamDecl> warpPanelParams();
void* warpBlock(App& app);
const CategoryEngine* warpEngine();

// The list texts of the twenty kinds.
std::span<const char* const> warpKindTexts();

// The page of `WarpBook` a kind shows: 0 strength (`Warp_p1`), 1 quadrangle,
// 2 empty (with "BackFilled" for "Waves"), 3 elements, 4 mesh.
int warpBookPage(int kind);

// The strength a kind warps with: its preset's (200, 100, 50) or, with
// "Custom", its own.
int warpStrength(const WarpOptions& options, int kind);

// WarpLineClick: after a kind or preset change and when the panel opens. The
// view's popup follows the kind (the waves popup for "Waves", none
// otherwise) and the control-point kinds get their page objects back.
void warpLineClick(App& app);
// Warp_rbtsClick: presets 0..2 set the shown strength, "Custom" brings the
// kind's own back.
void warpPresetClick(App& app, int preset);
// Editing `Warp_ed1` under "Custom" stores the kind's strength.
void warpStrengthEdited(App& app, int strength);
// The waves popup's items (tag 0 vertical, 1 horizontal).
void warpWavesClick(App& app, int tag);

// The batch command's arguments: kinds driven by control points are refused,
// and a strength without a preset makes the kind's preset "Custom".
bool warpBatchArguments(App& app, QStringList& arguments, QString& error);

// The view popup the warp kind brings (empty: none).
QString warpToolMenu(const App& app);

}  // namespace q24
