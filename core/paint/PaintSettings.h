#pragma once

namespace q24 {

class App;

// The stored keys of the painting settings: "Colors" DPick, LPick, HPick and
// "Globals". Registered right after FPick and BPick.
void registerPaintSettings(App& app);

// Reset groups 0 (restrictions), 6 (transparency and channels) and 12 (shadow).
void registerPaintResetGroups(App& app);

void resetRestrictions(App& app);
void resetChannels(App& app);
void resetShadow(App& app);

}  // namespace q24
