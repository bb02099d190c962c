/*
 * Checks adjustPixel against hand-worked values: a table of cases for every kind, neutral settings
 * over every grey, and the channel limits. The adjust helper takes and returns colours as R,G,B
 * and reverses them around adjustPixel, since stored pixels are blue, green, red.
 */
#include "kernels/actions/ColourAdjust.h"

#include <gtest/gtest.h>

#include <array>

namespace q24 {
namespace {

using Rgb = std::array<int, 3>;

// (R, G, B) in and out, as people write colours.
Rgb adjust(const AdjustOptions& o, Rgb in, const ChannelLimits& limits = {}) {
  const AdjustWork w = prepareAdjust(o, limits);
  const std::uint8_t before[3] = {std::uint8_t(in[2]), std::uint8_t(in[1]), std::uint8_t(in[0])};
  std::uint8_t after[3];
  adjustPixel(w, before, after);
  return {after[2], after[1], after[0]};
}

AdjustOptions options(AdjustKind kind, bool maxMode, int a1, int a2, int a3) {
  // lock stays false. The amounts are the first, second and third sliders.
  return {int(kind), maxMode, false, {a1, a2, a3}};
}

Rgb grey(int v) {
  return {v, v, v};
}

struct Case {
  const char* what;
  AdjustKind kind;
  bool maxMode;
  std::array<int, 3> amounts;
  Rgb in;
  Rgb out;
};

TEST(ColourAdjust, TheFormulasGiveTheWrittenValues) {
  using K = AdjustKind;
  // Worked examples. Brightness max +10 on 100 is 100 + 25.5 → 125; max −10 floors 74.5 to 74.
  // Stretch max +10 on 100 is 100 + 25.5 − 12.75 → 112. Gamma 0 (2.7) on 128 gives 198. MinMedMax
  // and LMH steps fall at or below the exact percentage, because k is truncated.
  const Case cases[] = {
      {"brightness +50", K::Brightness, false, {50, 50, 50}, grey(100), grey(150)},
      {"brightness -33", K::Brightness, false, {-33, -33, -33}, grey(100), grey(67)},
      {"the shift floors", K::Brightness, false, {-1, -1, -1}, grey(1), grey(0)},
      {"brightness max +10", K::Brightness, true, {10, 10, 10}, grey(100), grey(125)},
      {"brightness max -10", K::Brightness, true, {-10, -10, -10}, grey(100), grey(74)},
      {"per channel", K::Brightness, false, {50, 0, -50}, grey(100), {150, 100, 50}},
      {"stretch +50 high", K::ColorStretch, false, {50, 50, 50}, grey(200), grey(236)},
      {"stretch +50 low", K::ColorStretch, false, {50, 50, 50}, grey(50), grey(11)},
      {"stretch +50 middle", K::ColorStretch, false, {50, 50, 50}, grey(128), grey(128)},
      {"stretch -50", K::ColorStretch, false, {-50, -50, -50}, grey(100), grey(113)},
      {"stretch max +10", K::ColorStretch, true, {10, 10, 10}, grey(100), grey(112)},
      {"stretch max -50", K::ColorStretch, true, {-50, -50, -50}, grey(200), grey(136)},
      {"minmedmax", K::MinMedMax, false, {10, 20, 30}, {200, 100, 50}, {214, 119, 69}},
      {"minmedmax floors", K::MinMedMax, false, {10, 20, 30}, {50, 100, 200}, {54, 119, 255}},
      {"minmedmax max", K::MinMedMax, true, {10, 20, 30}, {100, 100, 50}, {100, 100, 75}},
      {"minmedmax max 2", K::MinMedMax, true, {10, 20, 30}, {100, 50, 50}, {176, 50, 50}},
      {"minmedmax black", K::MinMedMax, true, {10, 20, 30}, grey(0), grey(0)},
      {"minmedmax white", K::MinMedMax, true, {-10, -20, -30}, grey(255), grey(255)},
      {"lmh max high", K::Lmh, true, {10, 20, 30}, {200, 100, 50}, {255, 176, 126}},
      {"lmh max low", K::Lmh, true, {10, 20, 30}, {80, 40, 20}, {105, 65, 45}},
      {"lmh green's step", K::Lmh, false, {10, 20, 30}, {120, 40, 20}, {127, 47, 27}},
      {"hsv hue", K::Hsv, true, {10, 0, 0}, {200, 100, 50}, {200, 190, 50}},
      {"hsv saturation", K::Hsv, false, {0, -50, 0}, {200, 100, 50}, {200, 150, 125}},
      {"hsv value", K::Hsv, false, {0, 0, 20}, {200, 100, 50}, {240, 120, 60}},
      {"hsv nothing", K::Hsv, false, {0, 0, 0}, {200, 100, 50}, {200, 100, 50}},
      {"hue 360 is red", K::Hsv, true, {100, 0, 0}, {255, 0, 0}, {255, 0, 0}},
      {"hue past 360", K::Hsv, true, {50, 0, 0}, {60, 120, 240}, {240, 60, 60}},
      {"hsv grey", K::Hsv, true, {100, 100, 100}, grey(77), grey(77)},
      {"gamma 0", K::Gamma, false, {0, 0, 0}, grey(128), grey(198)},
      {"gamma -100", K::Gamma, false, {-100, -100, -100}, grey(128), grey(8)},
      {"gamma 100", K::Gamma, true, {100, 100, 100}, grey(128), grey(223)},
      {"gamma 0 low", K::Gamma, false, {0, 0, 0}, {64, 1, 0}, {153, 33, 0}},
      {"gamma -100 high", K::Gamma, false, {-100, -100, -100}, grey(254), grey(250)},
  };
  // Each failure message names its case.
  for (const Case& c : cases)
    EXPECT_EQ(adjust(options(c.kind, c.maxMode, c.amounts[0], c.amounts[1], c.amounts[2]), c.in),
              c.out)
        << c.what;
}

TEST(ColourAdjust, NeutralSettingsLeaveEveryValue) {
  for (int v = 0; v < 256; v += 1) {
    EXPECT_EQ(adjust(options(AdjustKind::Brightness, false, 0, 0, 0), grey(v)), grey(v)) << v;
    // gammaOf(-68) is 1, the identity curve.
    EXPECT_EQ(adjust(options(AdjustKind::Gamma, false, -68, -68, -68), grey(v)), grey(v)) << v;
    // HSV keeps greys for any amounts; positive a tests max mode, the others current mode.
    for (int a : {-100, 37, 100})
      EXPECT_EQ(adjust(options(AdjustKind::Hsv, a > 0, a, a, a), grey(v)), grey(v)) << v;
  }
}

TEST(ColourAdjust, NewValuesStayWithinTheLimits) {
  ChannelLimits limits;
  limits.hi = {200, 200, 200};
  // Max mode +100 adds 255 to 10; the top limit 200 holds the result.
  EXPECT_EQ(adjust(options(AdjustKind::Brightness, true, 100, 100, 100), grey(10), limits),
            grey(200));
  limits.lo = {30, 30, 30};
  // The minimum, red 10, gets a step of −255 and the bottom limit lifts it to 30. Green and blue
  // have zero amounts and stay.
  EXPECT_EQ(adjust(options(AdjustKind::MinMedMax, true, -100, 0, 0), {10, 50, 90}, limits),
            Rgb({30, 50, 90}));
  limits.lo = {0, 0, 250};  // red's bottom above its top: red gives 0
  // Zero LMH amounts change nothing, so only red's crossed limits alter the pixel.
  EXPECT_EQ(adjust(options(AdjustKind::Lmh, false, 0, 0, 0), {120, 40, 20}, limits),
            Rgb({0, 40, 20}));
}

}  // namespace
}  // namespace q24
