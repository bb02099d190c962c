// The fixed-point warps against the double-precision reference: the same
// pixels written, and the same values wherever the exact value lies clear of
// a rounding half by more than the fixed-point sampler can be off (255/1024).

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernels/imaging/Reference.h"
#include "kernels/imaging/Sampler.h"
#include "kernels/imaging/Warp.h"
#include "kernels/imaging/WarpMaps.h"
#include "kernels/imaging/testing/ImageFixtures.h"
#include "kernels/numerics/Random.h"

namespace q24::imaging {
namespace {

using testing::randomImage;
using Source = std::function<bool(int, int, double&, double&)>;

// The most the fixed-point sampler's value may be off the exact one. A channel whose exact value
// has a fraction within this of one half may round either way. For example, 40.62 is 0.12 from the
// half and is allowed to differ by one, but 40.9 is 0.4 away and must match exactly.
constexpr double kOffAtMost = 255.0 / 1024;

// Each interpolation, with and without smoothed edges: the tests that loop over this array run all
// six.
constexpr Resampling kResamplings[] = {
    {Interpolation::Nearest, false}, {Interpolation::Linear, false}, {Interpolation::Cubic, false},
    {Interpolation::Nearest, true},  {Interpolation::Linear, true},  {Interpolation::Cubic, true},
};

// Source and destination shapes: small, channel of interest with regions,
// grey, and big enough for several tiles and threads.
struct Layout {
  int srcWidth;
  int srcHeight;
  int dstWidth;
  int dstHeight;
  int channels;
  int channel;  // of interest, 0 = all
  bool regions;
};
// The last layout, a 150x120 source, is the one the edge-turn test picks by index; its shifts
// (149.5, 119.5 for the half turn) are set for that size.
constexpr Layout kLayouts[] = {
    {23, 19, 29, 21, 3, 0, false},
    {31, 17, 26, 27, 3, 2, true},
    {20, 25, 22, 18, 1, 0, true},
    {150, 120, 170, 140, 3, 0, false},
};

// The owned images hold the bytes that get cloned and compared; the views carry the region and
// channel that the warps and the sampler are given.
struct Pair {
  OwnedImage src;
  OwnedImage dst;
  Image srcView;
  Image dstView;
};

// The destination is filled with random bytes as well, so bytes a warp leaves alone differ from
// zero and must come out the same from both warps. With regions, a 31x17 source gets Roi{2, 1, 27,
// 14}.
Pair makePair(const Layout& l, std::uint64_t seed) {
  Pair p{randomImage(l.srcWidth, l.srcHeight, l.channels, seed),
         randomImage(l.dstWidth, l.dstHeight, l.channels, seed + 1000),
         {},
         {}};
  const std::optional<Roi> srcRoi =
      l.regions ? std::optional<Roi>(Roi{2, 1, l.srcWidth - 4, l.srcHeight - 3, 0}) : std::nullopt;
  const std::optional<Roi> dstRoi =
      l.regions ? std::optional<Roi>(Roi{1, 3, l.dstWidth - 3, l.dstHeight - 4, 0}) : std::nullopt;
  p.srcView = testing::withRegion(p.src.image(), srcRoi, l.channel);
  p.dstView = testing::withRegion(p.dst.image(), dstRoi, l.channel);
  return p;
}

// Gives the clone the original view's region, so both warps write the same area of identical
// copies.
Image sameView(const Image& like, const OwnedImage& owner) {
  Image view = owner.image();
  view.roi = like.roi;
  return view;
}

// Runs the fast warp and the reference on copies of the destination and
// holds them to each other and to the exact values.
::testing::AssertionResult matchesReference(const Pair& p, Resampling r, const Source& source,
                                            const std::function<Status(const Image&)>& fast,
                                            const std::function<Status(const Image&)>& reference) {
  // Whole clones, so bytes outside the region are compared too and must stay as they were.
  const OwnedImage fastOut = cloneImage(p.dst);
  const OwnedImage referenceOut = cloneImage(p.dst);
  if (fast(sameView(p.dstView, fastOut)) != Status::Ok ||
      reference(sameView(p.dstView, referenceOut)) != Status::Ok)
    return ::testing::AssertionFailure() << "a warp failed";
  // The bytes whose exact value lies near a half may differ by one.
  const Image& before = p.dstView;
  // Flags are indexed by byte offset from the destination's data, and the final loop uses the same
  // offsets in both clones.
  std::vector<bool> nearHalf(before.byteSize(), false);
  // The double-precision sampler: blend gives each channel's exact mixed value before rounding.
  const detail::Sampler sampler(p.srcView, r);
  const Area da = areaOf(before);
  const int step = detail::sampleStep(before);
  // A step of 1 means interleaved channels, so the next pixel lies sampler.channels() bytes on (3
  // for RGB). Otherwise the pixel step is the step between channel samples.
  const int pixelStep = step == 1 ? sampler.channels() : step;
  for (int y = 0; y < da.height; ++y) {
    for (int x = 0; x < da.width; ++x) {
      const std::uint8_t* d = detail::sampleRow(before, da, y) + std::ptrdiff_t(x) * pixelStep;
      double u = 0;
      double v = 0;
      double mixed[3];
      // Pixels with no source point, or none the sampler can blend, are skipped. Neither warp may
      // change them, so any difference there fails.
      if (!source(x, y, u, v) || !sampler.blend(u, v, d, step, mixed)) continue;
      for (int c = 0; c < sampler.channels(); ++c) {
        // For example, mixed 12.62 gives |0.62 - 0.5| = 0.12, which is at most 0.249, so the byte
        // is flagged; 12.9 gives 0.4 and is not flagged.
        if (std::abs(mixed[c] - std::floor(mixed[c]) - 0.5) <= kOffAtMost)
          nearHalf[std::size_t(d + c * step - before.data)] = true;
      }
    }
  }
  for (std::size_t i = 0; i < before.byteSize(); ++i) {
    const int a = fastOut.image().data[i];
    const int b = referenceOut.image().data[i];
    // A flagged byte passes with fast 13 and reference 12, but fails with 14 against 12. An
    // unflagged byte must match exactly.
    if (a != b && !(nearHalf[i] && std::abs(a - b) == 1))
      return ::testing::AssertionFailure()
             << "byte " << i << " (row " << i / before.stride << "): fast " << a << ", reference "
             << b << ", before " << int(before.data[i]);
  }
  return ::testing::AssertionSuccess();
}

// Only the source shape is printed, so a failure in two layouts with equal sources is told apart
// by the other details streamed after it.
std::string describe(const Layout& l, Resampling r, std::uint64_t seed) {
  std::ostringstream s;
  s << l.srcWidth << "x" << l.srcHeight << "x" << l.channels << " c" << l.channel << " interp "
    << int(r.interpolation) << (r.smoothEdges ? " smooth" : "") << " seed " << seed;
  return s.str();
}

// Scales g.next() by 2147483647 onto the range: a value of half that gives the midpoint, 0 for the
// range -180 to 180.
double uniform(RandomGenerator& g, double low, double high) {
  return low + (high - low) * (g.next() / 2147483647.0);
}

TEST(ImagingWarpPrecision, RotationMatchesTheReference) {
  for (const Layout& l : kLayouts) {
    for (const Resampling r : kResamplings) {
      // Seed 4 always turns by a quarter instead of a random angle.
      for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        const Pair p = makePair(l, seed);
        // The generator is derived from the seed, so a failing case reruns the same: seed 1 gives
        // 8.
        RandomGenerator g(seed * 7 + 1);
        // Quarter turns too: their points fall exactly on pixel centres.
        const double angle = seed == 4 ? 90 : uniform(g, -180, 180);
        // The shift comes from a random centre inside the destination, so the turned image covers
        // part of it.
        const Shift shift =
            rotateShift(uniform(g, 0, l.dstWidth), uniform(g, 0, l.dstHeight), angle);
        EXPECT_TRUE(matchesReference(
            p, r, detail::RotationSource(angle, shift),
            [&](const Image& dst) { return rotate(p.srcView, dst, angle, shift, r); },
            [&](const Image& dst) { return reference::rotate(p.srcView, dst, angle, shift, r); }))
            << describe(l, r, seed) << " angle " << angle;
      }
    }
  }
}

// Nearest turns whose points fall on pixel edges, give or take a rounding
// either way (quarter and half turns by half-pixel shifts), or near them:
// each pixel taken must be the rule's, whichever side of the edge it is.
TEST(ImagingWarpPrecision, NearestRotationOnPixelEdgesMatchesTheReference) {
  struct Turn {
    double angle;
    Shift shift;
  };
  // The last turn sits 1e-9 off the half-pixel, so its points land just beside an edge rather than
  // on it.
  constexpr Turn kTurns[] = {
      {90, {140.5, -0.5}}, {-90, {0.5, 150.5}}, {180, {149.5, 119.5}},
      {0, {0.5, -0.5}},    {45, {30.5, -20.5}}, {30, {1e-9, 0.5 - 1e-9}},
  };
  const Layout& l = kLayouts[3];
  for (const Turn& t : kTurns) {
    for (const bool smooth : {false, true}) {
      const Resampling r{Interpolation::Nearest, smooth};
      // One fixed seed, so every turn and edge mode sees the same images.
      const Pair p = makePair(l, 5);
      EXPECT_TRUE(matchesReference(
          p, r, detail::RotationSource(t.angle, t.shift),
          [&](const Image& dst) { return rotate(p.srcView, dst, t.angle, t.shift, r); },
          [&](const Image& dst) { return reference::rotate(p.srcView, dst, t.angle, t.shift, r); }))
          << describe(l, r, 5) << " angle " << t.angle;
    }
  }
}

TEST(ImagingWarpPrecision, RemapMatchesTheReference) {
  for (const Layout& l : kLayouts) {
    for (const Resampling r : kResamplings) {
      for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        const Pair p = makePair(l, seed);
        RandomGenerator g(seed * 11 + 3);
        // A random affine map with a wobble, a few undefined and far points.
        const double a[6] = {uniform(g, 0.5, 1.5),  uniform(g, -0.5, 0.5), uniform(g, -3, 3),
                             uniform(g, -0.5, 0.5), uniform(g, 0.5, 1.5),  uniform(g, -3, 3)};
        // The wobble, up to 3 pixels, bends the rows, so points along a row do not lie on a line.
        const double wobble = uniform(g, 0, 3);
        const Area da = areaOf(p.dstView);
        OwnedImage xMap = allocateFloatImage(da.width, da.height);
        OwnedImage yMap = allocateFloatImage(da.width, da.height);
        for (int y = 0; y < da.height; ++y) {
          for (int x = 0; x < da.width; ++x) {
            float u = float(a[0] * x + a[1] * y + a[2] + wobble * std::sin(y / 5.0));
            float v = float(a[3] * x + a[4] * y + a[5] + wobble * std::sin(x / 7.0));
            // Three picks out of the range change the point: 0 makes it undefined, 1 sends it far
            // out, 2 rounds u onto a whole pixel; the rest keep the affine point.
            const int pick = g.random(50);
            if (pick == 0) u = NAN;
            // 1e9 lies far beyond any source limit, even with smoothed edges.
            if (pick == 1) v = 1e9f;
            if (pick == 2) u = float(std::round(u));  // on a pixel centre or a limit
            xMap.image().floatRow(y)[x] = u;
            yMap.image().floatRow(y)[x] = v;
          }
        }
        EXPECT_TRUE(matchesReference(
            p, r, detail::RemapSource(xMap.image(), yMap.image()),
            [&](const Image& dst) { return remap(p.srcView, xMap, yMap, dst, r); },
            [&](const Image& dst) { return reference::remap(p.srcView, xMap, yMap, dst, r); }))
            << describe(l, r, seed);
      }
    }
  }
}

// Map points on the source area's limits, a float step either side of them
// and of the sorting's margins, and half a pixel out: every kind of point the
// float sorting meets, against the reference.
TEST(ImagingWarpPrecision, RemapAtTheSourceLimitsMatchesTheReference) {
  // The added 1x1 source makes both limits of an axis fall within one pixel, 70 points wide over 9
  // rows.
  const Layout layouts[] = {kLayouts[0], kLayouts[1], kLayouts[2], {1, 1, 70, 9, 3, 0, false}};
  for (const Layout& l : layouts) {
    const Pair p = makePair(l, 9);
    const Area sa = areaOf(p.srcView);
    const Area da = areaOf(p.dstView);
    // The same 1/2^20 that PointClassifier adds to its slack as its margin.
    const double margin = 1.0 / (1 << 20);
    const auto around = [&](int pixels) {
      std::vector<float> points;
      // For a width of 23 the limits are -1, -0.5, 0, 22, 22.5 and 23. These are the centre limits
      // and the half-pixel nearest limits on both sides.
      for (const double limit : {-1.0, -0.5, 0.0, pixels - 1.0, pixels - 0.5, double(pixels)}) {
        for (const double off : {-margin, 0.0, margin, 1e-9}) {
          const float f = float(limit + off);
          // Each limit and offset with its float neighbours: 6 limits times 4 offsets times 3
          // gives 72 points per axis.
          points.insert(points.end(),
                        {std::nextafter(f, -INFINITY), f, std::nextafter(f, INFINITY)});
        }
      }
      return points;
    };
    const std::vector<float> us = around(sa.width);
    const std::vector<float> vs = around(sa.height);
    OwnedImage xMap = allocateFloatImage(da.width, da.height);
    OwnedImage yMap = allocateFloatImage(da.width, da.height);
    RandomGenerator g(17);
    for (int y = 0; y < da.height; ++y) {
      for (int x = 0; x < da.width; ++x) {
        // One axis on a limit, the other on a limit or inside.
        const bool onU = g.random(2) == 0;
        float u = float(uniform(g, 0, sa.width - 1));
        float v = float(uniform(g, 0, sa.height - 1));
        if (onU || g.random(2)) u = us[std::size_t(g.random(int(us.size())))];
        if (!onU || g.random(2)) v = vs[std::size_t(g.random(int(vs.size())))];
        xMap.image().floatRow(y)[x] = u;
        yMap.image().floatRow(y)[x] = v;
      }
    }
    for (const Resampling r : kResamplings) {
      EXPECT_TRUE(matchesReference(
          p, r, detail::RemapSource(xMap.image(), yMap.image()),
          [&](const Image& dst) { return remap(p.srcView, xMap, yMap, dst, r); },
          [&](const Image& dst) { return reference::remap(p.srcView, xMap, yMap, dst, r); }))
          << describe(l, r, 9);
    }
  }
}

// A random convex quadrangle near the corners of a width x height rectangle.
Quadrangle randomQuad(RandomGenerator& g, int width, int height) {
  // Retries until the quadrangle is convex. Each try moves every corner by up to 30% of the width
  // and height: for a width of 23, by up to 6.6 pixels.
  for (;;) {
    const double w = width - 1;
    const double h = height - 1;
    const Point2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    Quadrangle q;
    for (int k = 0; k < 4; ++k)
      q[k] = {corners[k].x + uniform(g, -0.3, 0.3) * w, corners[k].y + uniform(g, -0.3, 0.3) * h};
    if (detail::convex(q)) return q;
  }
}

TEST(ImagingWarpPrecision, QuadrangleWarpsMatchTheReference) {
  using QuadWarp =
      Status (*)(const Image&, const Image&, const Quadrangle&, WarpDirection, Resampling);
  struct Warp {
    QuadWarp fast;
    QuadWarp reference;
    bool perspective;
  };
  // Each fast warp is paired with its reference; perspective chooses the projective exact points
  // for the check.
  const Warp warps[] = {{warpPerspectiveQ, reference::warpPerspectiveQ, true},
                        {warpBilinearQ, reference::warpBilinearQ, false}};
  for (const Warp& warp : warps) {
    for (const WarpDirection direction : {WarpDirection::RectToQuad, WarpDirection::QuadToRect}) {
      for (const Layout& l : kLayouts) {
        for (const Resampling r : kResamplings) {
          for (std::uint64_t seed = 1; seed <= 3; ++seed) {
            const Pair p = makePair(l, seed);
            RandomGenerator g(seed * 13 + 5);
            // The quadrangle lies in the destination for RectToQuad and in the source for
            // QuadToRect, so it is placed around that image's area.
            const Area around =
                areaOf(direction == WarpDirection::RectToQuad ? p.dstView : p.srcView);
            const Quadrangle quad = randomQuad(g, around.width, around.height);
            // The exact points come from the same mapping as the warp, so near-half flags are
            // computed on the points the warps are held to.
            Source source;
            if (warp.perspective)
              source =
                  detail::QuadSource<detail::Projective>(p.srcView, p.dstView, quad, direction, r);
            else
              source =
                  detail::QuadSource<detail::Bilinear>(p.srcView, p.dstView, quad, direction, r);
            EXPECT_TRUE(matchesReference(
                p, r, source,
                [&](const Image& dst) { return warp.fast(p.srcView, dst, quad, direction, r); },
                [&](const Image& dst) {
                  return warp.reference(p.srcView, dst, quad, direction, r);
                }))
                << describe(l, r, seed) << (warp.perspective ? " perspective" : " bilinear")
                << " direction " << int(direction);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace q24::imaging
