#pragma once

#include "kernels/paint/ChannelWrite.h"
#include "kernels/paint/CombineModes.h"
#include "kernels/paint/PixelMerge.h"
#include "kernels/paint/Restriction.h"

namespace q24 {

class App;
struct BrushRecord;

// The shared preparation before every action and stroke: transparency,
// channels, variation, mutation bits and restriction into the working values.
void prepareActionSettings(App& app);

// Mutation percent -> bits 0..8 (12 % gives 0, 13 % gives 1).
constexpr int mutationBitsOf(int percent) {
  return percent * 8 / 100;
}
static_assert(mutationBitsOf(12) == 0 && mutationBitsOf(13) == 1 && mutationBitsOf(100) == 8);

// The kernels' settings from the working values (after prepareActionSettings).
ChannelWriteSettings channelWriteOf(const App& app);
RestrictionSettings restrictionOf(const App& app);
// The combine settings of the Draw working fields.
CombineSettings combineSettingsOf(const App& app);
MergeBrush mergeBrushOf(const BrushRecord& brush);
MergeSettings mergeSettingsOf(const App& app);

}  // namespace q24
