/*
 * Copies the paint panel's channel and restriction options into the working fields once per action
 * or stroke. The other functions then build the kernels' settings structs from those working
 * fields and the app's colours. prepareActionSettings must run first, since channelWriteOf and
 * restrictionOf read `work`, not the options. combineSettingsOf and mergeSettingsOf nest the
 * channel-write settings.
 */
#include "core/paint/ActionPrep.h"

#include "core/app/App.h"
#include "kernels/actions/PixelShift.h"
#include "kernels/numerics/FixedPoint.h"
#include "kernels/paint/Bgr.h"

namespace q24 {

void prepareActionSettings(App& app) {
  const ChannelOptions& c = app.paint.channels;
  ActionWorking& w = app.paint.work;
  // The percentage is turned into the fixed-point form the kernels use.
  w.transparency = percentToFixed(c.transparency);
  w.channels = c.channels;
  w.variation = c.pixelVary;
  // For example, a mutation of 50 % gives 50 * 8 / 100 = 4 bits.
  w.mutationBits = mutationBitsOf(c.mutation);
  w.restrictionMode = app.paint.restriction.mode;
  w.epsilon = app.paint.restriction.epsilon;
  // The retouch jitter's colour pick and the category's region filter are
  // cleared here as well once those exist.
  app.paint.drawWork.outlineInBackground = false;
}

ChannelWriteSettings channelWriteOf(const App& app) {
  const ActionWorking& w = app.paint.work;
  ChannelWriteSettings s;
  s.channels = w.channels;
  s.variation = w.variation;
  s.mutationBits = w.mutationBits;
  // The colour limits are converted to Bgr at each call, so they follow the current colours rather
  // than the prepared values.
  s.limits.lo = bgrOf(app.colors.lowerLimit);
  s.limits.hi = bgrOf(app.colors.upperLimit);
  return s;
}

RestrictionSettings restrictionOf(const App& app) {
  RestrictionSettings r;
  r.mode = app.paint.work.restrictionMode;
  r.epsilon = app.paint.work.epsilon;
  r.foreground = bgrOf(app.colors.foreground);
  r.background = bgrOf(app.colors.background);
  r.rangeLow = bgrOf(app.colors.restrictLow);
  r.rangeHigh = bgrOf(app.colors.restrictHigh);
  return r;
}

CombineSettings combineSettingsOf(const App& app) {
  const DrawWorking& d = app.paint.drawWork;
  CombineSettings s;
  s.complement = d.complement;
  s.bitShift = d.bitShift;
  s.divisor = bgrOf(app.colors.multiply);
  s.background = bgrOf(app.colors.background);
  // The bump scale is rounded before being narrowed to float.
  s.bumpScale = float(roundedBumpScale(app.actions.blocks.shift.bumpScale));
  s.write = channelWriteOf(app);
  return s;
}

MergeBrush mergeBrushOf(const BrushRecord& b) {
  MergeBrush m;
  m.capacity = b.capacity;
  m.chalk = b.chalk;
  // Nonzero record flags become true.
  m.invert = b.invert != 0;
  m.invertLevel = b.invertLevel;
  m.bump = b.bump != 0;
  m.bumpScale = b.bumpScale;
  m.shiftLeftRight = b.shiftLeftRight;
  m.shiftUpDown = b.shiftUpDown;
  m.roughness = b.roughness;
  m.threshold = b.threshold;
  return m;
}

MergeSettings mergeSettingsOf(const App& app) {
  return {channelWriteOf(app), mergeBrushOf(app.brush.current.record)};
}

}  // namespace q24
