/*
 * Tests the warp kernels against worked numbers and against the one-pixel-at-a-time reference. On
 * the ramp plane each pixel's blue and green hold its own column and row, so a written pixel shows
 * where its sample came from. The drag tests cover sources, regions, empty drags, transparency and
 * limits. The fast path is held to reference::dragWarp over random pages and drags, and the AVX2
 * position rows to the plain ones. The remap tests check the source formulas, the order and range
 * of the random draws, and that the threaded warp leaves the generator as one serial thread would.
 */
#include "kernels/actions/Warps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

#include "kernels/actions/WarpPositions.h"
#include "kernels/actions/testing/WarpReference.h"
#include "kernels/numerics/FixedPoint.h"

namespace q24::warp {
namespace {

// 100 keeps every column and row index below 256, so the ramp's blue and green store the
// coordinates exactly.
constexpr int kSize = 100;

// Blue = column, green = row counted upward, red = 7.
PlaneBuffer rampPlane() {
  PlaneBuffer plane(kSize, kSize, 3);
  for (int r = 0; r < kSize; ++r)
    for (int x = 0; x < kSize; ++x) {
      std::uint8_t* p = plane.view().storedRow(r) + 3 * x;
      p[0] = std::uint8_t(x);
      p[1] = std::uint8_t(r);
      p[2] = 7;
    }
  return plane;
}

// A drag given with rows counted upward.
Drag upwardDrag(double xs, double rs, double xe, double re, int size = kSize) {
  // Drag fields are {width, height, xs, ys, xe, ye}, with rows flipped by size - 1 - row;
  // upwardDrag(50, 50, 60, 97) gives {100, 100, 50, 49, 60, 2}.
  return {size, size, xs, size - 1 - rs, xe, size - 1 - re};
}

struct Source {
  double u, v;
};

// The reference's source of pixel (x, r), or nothing when the pixel is left alone.
std::optional<Source> sourceOf(int kind, int strength, const Drag& drag, int x, int r) {
  // Only the geometry matters here, so a default Blend is passed; the factor comes from the kind's
  // strength as dragWarp would get it.
  const DragSettings settings{kind, warpFactor(kind, strength), true, {}};
  std::optional<Source> found;
  // Every moved pixel is visited and only the queried one is kept; nothing is found when the pixel
  // is outside the region or a twirl leaves it unmoved.
  reference::forEachSource(settings, drag, [&](int px, int pr, double u, double v) {
    if (px == x && pr == r) found = Source{u, v};
  });
  return found;
}

TEST(Warps, FactorsFollowTheKindsBase) {
  // The Waves checks at strengths 1 and 1000 show that its factor stays at 0.25 whatever the
  // strength.
  EXPECT_DOUBLE_EQ(warpFactor(kSmear, 50), 1);
  for (int kind = kRipples; kind <= kBlub; ++kind)
    EXPECT_DOUBLE_EQ(warpFactor(kind, 100), 0.3183098861837907) << kind;
  EXPECT_DOUBLE_EQ(warpFactor(kDisorder, 100), 0.125);
  EXPECT_DOUBLE_EQ(warpFactor(kWaves, 1), 0.25);
  EXPECT_DOUBLE_EQ(warpFactor(kWaves, 1000), 0.25);
  EXPECT_DOUBLE_EQ(warpFactor(kMove, 500), 1);
}

TEST(Warps, DragSourcesMatchWorkedExamples) {
  struct Case {
    const char* what;
    int kind;
    int strength;
    Drag drag;
    int x, r;
    double u, v;
  };
  const Drag move = upwardDrag(50, 50, 60, 97);
  const Drag right = upwardDrag(50, 50, 60, 50);
  const Drag up{kSize, kSize, 50, 50, 50, 40};  // screen rows: straight up
  // Expected sources are in the coordinates forEachSource reports, to three decimals, hence the
  // 5e-4 tolerance; the bottom row and left column cases read themselves.
  const Case cases[] = {
      {"Move: E reads S", kMove, 100, move, 60, 97, 50, 50},
      {"Move inside", kMove, 100, move, 55, 70, 48.385, 38.909},
      {"Move top row", kMove, 100, move, 60, 99, 56.667, 83.333},
      {"Move bottom row", kMove, 100, move, 30, 0, 30, 0},
      {"Move left column", kMove, 100, move, 0, 80, 0, 80},
      {"Smear", kSmear, 50, upwardDrag(40, 40, 43, 44), 44, 45, 42.08, 42.44},
      {"Ripples", kRipples, 100, upwardDrag(20, 30, 30, 30), 22, 37, 20.900, 37},
      {"Blob", kBlob, 100, right, 55, 50, 53.875, 50},
      {"Blub", kBlub, 100, right, 55, 50, 56.125, 50},
      {"Splash", kSplash, 100, right, 53, 54, 53.450, 54.600},
      {"Inside twirl", kInsideTwirl, 100, up, 51, 49, 50.156, 48.012},
      {"Full twirl", kFullTwirl, 100, up, 51, 49, 50.022, 48.000},
      {"Outside twirl", kOutsideTwirl, 100, up, 70, 49, 55.176, 29.681},
  };
  // The ramp is the unchanging backup; each case warps a fresh copy, so earlier cases cannot leak
  // into later ones.
  const PlaneBuffer ramp = rampPlane();
  for (const Case& c : cases) {
    const std::optional<Source> s = sourceOf(c.kind, c.strength, c.drag, c.x, c.r);
    ASSERT_TRUE(s) << c.what;
    EXPECT_NEAR(s->u, c.u, 5e-4) << c.what;
    EXPECT_NEAR(s->v, c.v, 5e-4) << c.what;
    // On the ramp the antialiased sample of (u, v) is (nearest(u), nearest(v)).
    PlaneBuffer image = rampPlane();
    const DragSettings settings{c.kind, warpFactor(c.kind, c.strength), true, {}};
    ASSERT_TRUE(dragWarp(settings, c.drag, image.view(), ramp.view())) << c.what;
    const std::uint8_t* p = image.view().storedRow(c.r) + 3 * c.x;
    // Bilinear sampling of the ramp between columns x0 and x0+1 gives exactly u, so blue is
    // nearbyint(u): u = 48.385 writes 48, and green likewise gives v.
    EXPECT_EQ(p[0], std::nearbyint(c.u)) << c.what;
    EXPECT_EQ(p[1], std::nearbyint(c.v)) << c.what;
  }
}

TEST(Warps, RegionsOfTheKinds) {
  struct Case {
    const char* what;
    int kind;
    double s;
    Drag drag;
    Rect region;
  };
  const Drag across = upwardDrag(50, 50, 60, 50), up = upwardDrag(50, 50, 50, 60);
  // Rects are {left, top, right, bottom} with right and bottom exclusive. Smear: E's column 43 and
  // L = 5 give columns 43 - 5 to 43 + 5, so 38 to right 49. Blob: S's column 50 and R = 10 give
  // 40..60 inclusive, right 61.
  const Case cases[] = {
      {"Smear: E +- ceil(L s)", kSmear, 1, upwardDrag(40, 40, 43, 44), {38, 39, 49, 50}},
      {"Balloon across", kBalloon, 1, across, {40, 45, 60, 55}},
      {"Balloon up", kBalloon, 1, up, {45, 40, 55, 60}},
      {"Balloon, odd L: the centre row ties to even",
       kBalloon,
       1,
       upwardDrag(20, 30, 25, 30),
       {15, 27, 25, 32}},
      {"Double balloon across", kDoubleBalloon, 1, across, {40, 35, 60, 65}},
      {"Double balloon up", kDoubleBalloon, 1, up, {35, 40, 65, 60}},
      {"Blob: S +- ceil(R), both ends in", kBlob, 1, across, {40, 40, 61, 61}},
      {"Blub clamped at the corner", kBlub, 1, upwardDrag(3, 3, 13, 3), {0, 0, 14, 14}},
      {"Inside twirl", kInsideTwirl, 1, {kSize, kSize, 50, 50, 50, 40}, {40, 39, 61, 60}},
      {"Long ripple: all", kLongRipple, 1, across, {0, 0, kSize, kSize}},
      {"Splash: all", kSplash, 1, across, {0, 0, kSize, kSize}},
      {"Full twirl: all", kFullTwirl, 1, {kSize, kSize, 50, 50, 50, 40}, {0, 0, kSize, kSize}},
  };
  for (const Case& c : cases) EXPECT_EQ(dragRegion(c.kind, Frame(c.drag), c.s), c.region) << c.what;
  // Long ripple's wavelength follows the page size; Ripples' follows the drag, which is 10 long
  // here.
  EXPECT_DOUBLE_EQ(waveSource(kLongRipple, Frame(across), 1).lambda,
                   kSize / (2 * std::numbers::pi));
  EXPECT_DOUBLE_EQ(waveSource(kRipples, Frame(across), 1).lambda, 10 / std::numbers::pi);
}

TEST(Warps, EmptyDragsChangeNothing) {
  const Drag right{kSize, kSize, 50, 50, 70, 50};
  const Drag tiny{kSize, kSize, 50, 50, 50.5, 50.5};
  struct Case {
    int kind;
    Drag drag;
  };
  const Case cases[] = {{kMove, tiny},         {kSmear, tiny},        {kBalloon, tiny},
                        {kBlob, tiny},         {kInsideTwirl, right}, {kFullTwirl, right},
                        {kOutsideTwirl, right}};
  for (const Case& c : cases) {
    PlaneBuffer image = rampPlane(), backup = rampPlane();
    // The image is filled with 1, 2, 3 so any write shows; storedRow(50)[150] is the blue of pixel
    // 50 on row 50.
    image.fill(1, 2, 3);
    EXPECT_FALSE(dragWarp({c.kind, 1, true, {}}, c.drag, image.view(), backup.view())) << c.kind;
    EXPECT_EQ(image.view().storedRow(50)[150], 1) << c.kind;
  }
  PlaneBuffer image = rampPlane(), backup = rampPlane();
  // The default remap settings with S equal to E must refuse the warp.
  EXPECT_FALSE(
      remapWarp({}, {kSize, kSize, 5, 5, 5, 5}, image.view(), backup.view(), programRandom()));
}

TEST(Warps, AnOutsideTwirlReachingTheFarthestCornerChangesNothing) {
  // R = 80 is beyond the farthest corner's distance from S at (50, 50), about 70.7, so no pixel
  // lies outside the twirl.
  const Drag drag{kSize, kSize, 50, 50, 50, 50 - 80};  // R beyond D
  EXPECT_TRUE(dragRegion(kOutsideTwirl, Frame(drag), 1).empty());
}

TEST(Warps, WaveRemapsFollowTheScreenDirection) {
  const Drag drag{kSize, kSize, 10, 10, 30, 20};
  RandomGenerator unused;
  float u = 0, v = 0;
  RemapSettings vertical{.kind = kWaves, .factor = 0.25};
  // Vertical waves move only v and horizontal waves only u; each check keeps the other coordinate
  // equal to the pixel's own.
  remapSource(vertical, drag)(5, 7, unused, u, v);
  EXPECT_NEAR(v, 9.104, 5e-4);
  EXPECT_EQ(u, 5);
  RemapSettings horizontal = vertical;
  horizontal.wavesHorizontal = true;
  remapSource(horizontal, drag)(5, 7, unused, u, v);
  EXPECT_NEAR(u, 6.675, 5e-4);
  EXPECT_EQ(v, 7);
}

TEST(Warps, HorizontalMotionTakesOneForTheVerticalMagnitude) {
  const RemapSource s =
      remapSource({.kind = kMotion, .factor = 0.125}, {kSize, kSize, 10, 10, 30, 10});
  // A horizontal drag of length 20 has a zero vertical component, replaced by 1; the count is
  // floor(20) + 1 = 21.
  EXPECT_EQ(s.gy, 1);
  EXPECT_EQ(s.count, 21);
}

TEST(Warps, RandomRemapsDrawTheirOffsetsModuloTheCount) {
  const Drag drag{kSize, kSize, 10, 10, 10 + 70000, 10};  // c = 70001
  RandomGenerator random(123), check(123);
  std::vector<float> u(500), v(500);
  // With c = 70001, Disorder draws random(2c) for the column and then for the row, giving x + c -
  // draw; check replays the same seed in that order.
  remapSource({.kind = kDisorder, .factor = 1}, drag).fill(4, 0, 500, random, u.data(), v.data());
  for (int x = 0; x < 500; ++x) {
    ASSERT_EQ(u[std::size_t(x)], float(x + 70001 - check.random(140002))) << x;
    ASSERT_EQ(v[std::size_t(x)], float(4 + 70001 - check.random(140002))) << x;
  }
  // Motion continues from the same generators and draws once per pixel, random(c), adding it to
  // the row only; matching again proves Disorder drew exactly 1000 numbers.
  remapSource({.kind = kMotion, .factor = 1}, drag).fill(4, 0, 500, random, u.data(), v.data());
  for (int x = 0; x < 500; ++x) ASSERT_EQ(v[std::size_t(x)], float(4 + check.random(70001))) << x;
}

// Image 100 everywhere, backup 200: every sample is 200 over a current 100.
TEST(Warps, SamplesBlendByTransparencyWithinTheEnabledChannels) {
  struct Case {
    std::int64_t t;
    std::array<bool, 3> channels;
    std::array<int, 3> expected;
  };
  // With 200 sampled over 100, half transparency gives (200·2^21 + 2^21·100) >> 22 = 150, a third
  // gives 167, full keeps 100; with only red enabled, blue and green stay 100.
  const Case cases[] = {
      {0, {true, true, true}, {200, 200, 200}},
      {percentToFixed(50), {true, true, true}, {150, 150, 150}},
      {percentToFixed(33), {true, true, true}, {167, 167, 167}},
      {percentToFixed(100), {true, true, true}, {100, 100, 100}},
      {0, {false, false, true}, {100, 100, 200}},
  };
  for (const Case& c : cases) {
    PlaneBuffer image(20, 20, 3), backup(20, 20, 3);
    image.fill(100);
    backup.fill(200);
    Blend blend;
    blend.channels = c.channels;
    blend.transparency = c.t;
    ASSERT_TRUE(
        dragWarp({kMove, 1, true, blend}, {20, 20, 5, 5, 9, 12}, image.view(), backup.view()));
    const std::uint8_t* p = image.view().pixel(9, 12);
    EXPECT_EQ((std::array<int, 3>{p[0], p[1], p[2]}), c.expected) << c.t;
  }
}

TEST(Warps, LimitsBoundTheWrittenChannels) {
  PlaneBuffer image(20, 20, 3), backup(20, 20, 3);
  backup.fill(200);
  Blend blend;
  blend.limits.hi = {150, 255, 255};
  blend.limits.lo = {0, 0, 210};
  ASSERT_TRUE(
      dragWarp({kMove, 1, false, blend}, {20, 20, 5, 5, 9, 12}, image.view(), backup.view()));
  const std::uint8_t* p = image.view().pixel(9, 12);
  // Blue's upper limit 150 caps 200, red's lower limit 210 lifts it, and green keeps 200.
  EXPECT_EQ((std::array<int, 3>{p[0], p[1], p[2]}), (std::array<int, 3>{150, 200, 210}));
}

// Every drag kind, random images and drags (far outside too), antialias on
// and off: the fast path equals the reference wherever the exact sample lies
// clear of a rounding half, and is within 1 elsewhere.
TEST(Warps, FastPathEqualsTheReference) {
  // A fixed seed makes any failing trial repeat.
  std::mt19937 gen(20261213);
  // An exact bilinear value within 255/1024 of a half counts as near a rounding half and may round
  // either way.
  const double slack = 255.0 / 1024;
  // The last trials take pages large enough for the radial kinds and the
  // twirls to read their factors from distance tables.
  for (int trial = 0; trial < 252; ++trial) {
    const bool large = trial >= 240;
    // Trials 240 to 251 run the six kinds from kSplash onward on 300×200 pages; the others cycle
    // all 12 kinds on pages from 1 to 48 wide and high.
    const int kind = large ? kSplash + trial % 6 : trial % 12;
    const int w = large ? 300 : 1 + int(gen() % 48), h = large ? 200 : 1 + int(gen() % 48);
    PlaneBuffer backup(w, h, 3);
    for (int r = 0; r < h; ++r)
      for (int i = 0; i < 3 * w; ++i) backup.view().storedRow(r)[i] = std::uint8_t(gen());
    // Points run from -20 to past the page, so drags may start or end outside it; floor makes them
    // whole.
    std::uniform_real_distribution<double> place(-20, large ? 320 : 70);
    const Drag drag{w,
                    h,
                    std::floor(place(gen)),
                    std::floor(place(gen)),
                    std::floor(place(gen)),
                    std::floor(place(gen))};
    // Kind follows trial % 12 and antialiasing flips every 12 trials, so each kind is tried both
    // ways.
    DragSettings settings{kind, warpFactor(kind, 1 + int(gen() % 400)), trial % 24 < 12, {}};
    // Every fifth trial adds a blend: random transparency, green always on, blue and red at
    // random, and a lower limit of 20 on blue.
    if (trial % 5 == 0) {
      settings.blend.transparency = percentToFixed(gen() % 101);
      settings.blend.channels = {bool(gen() & 1), true, bool(gen() & 1)};
      settings.blend.limits.lo = {20, 0, 0};
    }
    PlaneBuffer fast(w, h, 3), slow(w, h, 3);
    // Both outputs start as the backup, so the pixels the warp leaves alone must match too.
    fast.copyFrom(backup);
    slow.copyFrom(backup);
    const bool ranFast = dragWarp(settings, drag, fast.view(), backup.view());
    const bool ranSlow = reference::dragWarp(settings, drag, slow.view(), backup.view());
    ASSERT_EQ(ranFast, ranSlow) << trial;
    // Off by up to 1 where the exact sample lies near a rounding half (any
    // neighbour where nearest meets a half position); equal everywhere else,
    // the pixels the warp leaves alone included.
    std::vector<int> allowed(std::size_t(3 * w * h), 0);
    reference::forEachSource(settings, drag, [&](int x, int r, double u, double v) {
      for (int c = 0; c < 3; ++c) {
        int& slackHere = allowed[std::size_t(3 * (r * w + x) + c)];
        // Antialiased, an exact value near a half may be off by 1. Nearest, a u or v within 1/1024
        // of a half may pick another neighbour, so any difference up to 255 is allowed.
        if (settings.antialias) {
          const double exact = reference::sampleValue(backup.view(), true, u, v, c);
          slackHere = std::abs(exact - std::floor(exact) - 0.5) <= slack ? 1 : 0;
        } else {
          const auto offHalf = [](double p) { return std::abs(p - std::floor(p) - 0.5); };
          slackHere = offHalf(u) <= 1.0 / 1024 || offHalf(v) <= 1.0 / 1024 ? 255 : 0;
        }
      }
    });
    for (int r = 0; r < h; ++r)
      for (int i = 0; i < 3 * w; ++i) {
        const int got = fast.view().storedRow(r)[i], want = slow.view().storedRow(r)[i];
        // allowed is indexed 3·(r·w + x) + c, the same as 3·r·w + i for the stored byte i of row
        // r.
        ASSERT_LE(std::abs(got - want), allowed[std::size_t(3 * r * w + i)])
            << "trial " << trial << " kind " << kind << " at " << i / 3 << "," << r;
      }
  }
}

// The twirls' AVX2 rows against the plain ones, on pages large enough for
// the tables: the same positions and moved pixels, span by span.
TEST(Warps, TwirlPositionBuildsAgree) {
  // The AVX2 build can only run on processors that have it.
  if (!runsHere(PositionBuild::Avx2)) GTEST_SKIP() << "no AVX2 here";
  struct Case {
    int kind;
    Drag drag;
  };
  const Case cases[] = {
      {kInsideTwirl, {400, 300, 200, 150, 200, 60}},
      {kOutsideTwirl, {400, 300, 200, 150, 260, 110}},
      {kOutsideTwirl, {400, 300, 10.5, 290, 100, 200}},
      {kFullTwirl, {400, 300, 123, 77, 140, 20}},
      {kFullTwirl, {400, 300, -50, 350, 20, 250}},
  };
  for (const Case& c : cases) {
    const Frame frame(c.drag);
    const Rect region = dragRegion(c.kind, frame, 1);
    ASSERT_FALSE(region.empty()) << c.kind;
    const PositionRows rows(c.kind, frame, 1, region);
    for (int r = region.top; r < region.bottom; ++r) {
      // Spans of every length mod 4, and whole ones.
      for (int x0 = region.left, k = 0; x0 < region.right; ++k) {
        // n alternates between a whole kSpan and 37 + k, clipped to the region's end, so many
        // lengths mod 4 and the region's last span are tried.
        const int n = std::min({kSpan, region.right - x0, k % 2 ? kSpan : 37 + k});
        SpanPositions plain;
        SpanPositions avx2;
        rows.fill(PositionBuild::Plain, r, x0, n, plain);
        rows.fill(PositionBuild::Avx2, r, x0, n, avx2);
        // Both builds must give bit-identical positions and moved flags, not merely close ones.
        ASSERT_EQ(plain.allMoved, avx2.allMoved) << c.kind << " row " << r << " x0 " << x0;
        for (int i = 0; i < n; ++i) {
          ASSERT_EQ(plain.u[i], avx2.u[i]) << c.kind << " at " << x0 + i << "," << r;
          ASSERT_EQ(plain.v[i], avx2.v[i]) << c.kind << " at " << x0 + i << "," << r;
          ASSERT_EQ(plain.moved[i], avx2.moved[i]) << c.kind << " at " << x0 + i << "," << r;
        }
        x0 += n;
      }
    }
  }
}

// Random remap kinds draw row by row from stored row 0 whatever the threads.
TEST(Warps, RemapDrawsAreThoseOfOneThread) {
  constexpr int w = 300, h = 200;
  PlaneBuffer backup(w, h, 3);
  std::mt19937 gen(5);
  for (int r = 0; r < h; ++r)
    for (int i = 0; i < 3 * w; ++i) backup.view().storedRow(r)[i] = std::uint8_t(gen());
  for (const int kind : {kDisorder, kMotion, kExpolode, kImplode}) {
    const RemapSettings settings{.kind = kind, .factor = 0.5};
    const Drag drag{w, h, 100, 80, 130, 60};
    PlaneBuffer image(w, h, 3);
    image.copyFrom(backup);
    // The warp and the serial replay both start from seed 77, so their final states can be
    // compared.
    RandomGenerator random(77);
    ASSERT_TRUE(remapWarp(settings, drag, image.view(), backup.view(), random));

    // One thread, straight from the formulas: maps first, then one remap.
    RandomGenerator serial(77);
    const RemapSource source = remapSource(settings, drag);
    for (int r = 0; r < h; ++r)
      for (int x = 0; x < w; ++x) {
        float u = 0, v = 0;
        source(x, r, serial, u, v);
        // Only pixels whose source lies on the page are checked here.
        if (u < 0 || v < 0 || u > w - 1 || v > h - 1) continue;
        for (int c = 0; c < 3; ++c) {
          const double want = reference::sampleValue(backup.view(), true, u, v, c);
          // The kernel's rounded byte must lie within 0.75 of the exact bilinear value.
          ASSERT_LE(std::abs(image.view().storedRow(r)[3 * x + c] - want), 0.75)
              << kind << " at " << x << "," << r;
        }
      }
    // Equal states show the threaded warp drew exactly the numbers one thread would, and no
    // others.
    EXPECT_EQ(random.state(), serial.state()) << kind;
  }
}

TEST(Warps, BackFilledFillsOnlyTheEnabledChannelsAndRedOnlyRemapsRed) {
  PlaneBuffer backup = rampPlane(), image = rampPlane();
  // A factor of 3 on Expolode sends some sources off the page, where back filling writes the
  // background.
  RemapSettings settings{.kind = kExpolode, .factor = 3, .backFilled = true};
  settings.background = {9, 8, 6};
  settings.channels = {false, false, true};
  RandomGenerator random(3);
  ASSERT_TRUE(remapWarp(settings, upwardDrag(50, 50, 90, 50), image.view(), backup.view(), random));
  int remapped = 0, background = 0;
  for (int r = 0; r < kSize; ++r)
    for (int x = 0; x < kSize; ++x) {
      const std::uint8_t* p = image.view().storedRow(r) + 3 * x;
      ASSERT_EQ(p[0], x);
      ASSERT_EQ(p[1], r);
      // Blue and green are disabled, so they keep the ramp's coordinates; red is either the ramp's
      // 7 or the background's 6.
      ASSERT_TRUE(p[2] == 7 || p[2] == 6) << int(p[2]);
      (p[2] == 7 ? remapped : background)++;
    }
  // Sources inside the page bring its red; those outside keep the background.
  EXPECT_GT(remapped, 0);
  EXPECT_GT(background, 0);
}

}  // namespace
}  // namespace q24::warp
