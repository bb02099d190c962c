#pragma once

#include <cstdint>

#include "core/paint/strokes/StrokeState.h"

namespace q24 {

class App;

// Capacity fades in steps of about 1 % of full scale.
inline constexpr std::int32_t kCapacityFadeUnit = 41943;

// A free-hand run for `value` fading towards `target` in `steps` steps of
// `unit`. "Fade in" items start at the target and grow back to the value;
// `start` receives the value the stroke starts with. Values stay at or above
// `floor`.
FadeRun startFadeRun(FadeKind kind, std::int32_t value, std::int32_t target, int steps,
                     std::int32_t unit, std::int32_t floor, std::int32_t& start);
// One segment's change: towards the end of the run; at the end the "and back"
// items turn round, the others stay.
void advanceFadeRun(FadeRun& run, std::int32_t& value);

// At a free-hand press: both runs from the brush's fading fields.
void beginFading(App& app);
// After every free-hand or retouch segment.
void fadingStep(App& app);
// At the release: pen size and capacity of the stroke start come back.
void endFading(App& app);

// Whether the brush fades size or capacity.
bool brushFades(const BrushRecord& brush);
// "Line" with a fading brush: the stroke state's segment as single dabs whose
// size and capacity change along the line at the step rhythm. False when
// nothing fades (no fading, or a line of length 0).
bool drawFadedLine(App& app);

}  // namespace q24
