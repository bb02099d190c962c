/*
 * Compares the optimised row paths and each SIMD kernel set with the per-pixel reference functions
 * over one long row. The settings mix random amounts, both modes, random limits (sometimes with a
 * bottom above the top) and random foreground and background colours. Fixed seeds make every
 * failure repeat.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kernels/actions/ColourSimd.h"
#include "kernels/actions/testing/ColourReference.h"
#include "kernels/numerics/Random.h"

namespace q24 {
namespace {

// A row of pixels long enough to cross block boundaries: every grey, the
// corners of the cube, then random colours.
std::vector<std::uint8_t> testRow(RandomGenerator& rng, int randomPixels) {
  std::vector<std::uint8_t> row;
  // The row is 256 greys, then 8 corners, then random pixels; 20000 random pixels make a row of
  // 20264.
  for (int v = 0; v < 256; ++v)
    row.insert(row.end(), {std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)});
  for (int corner = 0; corner < 8; ++corner)
    for (int c = 0; c < 3; ++c) row.push_back((corner >> c & 1) ? 255 : 0);
  for (int i = 0; i < 3 * randomPixels; ++i) row.push_back(std::uint8_t(rng.random(256)));
  return row;
}

ChannelLimits randomLimits(RandomGenerator& rng) {
  ChannelLimits l;
  // Half the draws keep the default limits.
  if (rng.random(2) == 0) return l;
  for (std::size_t c = 0; c < 3; ++c) {
    l.lo[c] = std::uint8_t(rng.random(120));
    // lo spans 0..119 and hi spans 100..255, so some channels get a bottom above the top.
    l.hi[c] = std::uint8_t(100 + rng.random(156));  // sometimes below the bottom
  }
  return l;
}

int randomAmount(RandomGenerator& rng) {
  const int edges[] = {-100, -68, -1, 0, 1, 100};
  // One draw in three picks an edge amount, such as −68 for neutral gamma; the rest spread evenly
  // over −100..100.
  return rng.random(3) == 0 ? edges[rng.random(6)] : rng.random(201) - 100;
}

// One stored row over packed pixels.
PlaneView rowView(const std::uint8_t* pixels, int width) {
  // Makes a one-row plane of 3-byte pixels. The last value rounds 3 × width up to a multiple of
  // four, so width 10 gives 32.
  return {const_cast<std::uint8_t*>(pixels), width, 1, 3, (3 * width + 3) / 4 * 4};
}

template <class Reference, class Row>
void expectSameRow(const std::vector<std::uint8_t>& row, Reference&& reference, Row&& rowKernel,
                   const std::string& what) {
  const int width = int(row.size() / 3);
  std::vector<std::uint8_t> fast(row.size());
  rowKernel(fast.data(), row.data(), width);
  // ASSERT stops at the first mismatching channel and prints that pixel's stored bytes.
  for (int x = 0; x < width; ++x) {
    std::uint8_t expected[3];
    reference(&row[std::size_t(3 * x)], expected);
    for (int c = 0; c < 3; ++c)
      ASSERT_EQ(int(fast[std::size_t(3 * x + c)]), int(expected[c]))
          << what << " pixel " << int(row[3 * x]) << "," << int(row[3 * x + 1]) << ","
          << int(row[3 * x + 2]) << " channel " << c;
  }
}

TEST(ColourKernels, AdjustMatchesThePlainFormulas) {
  RandomGenerator rng(7);
  const std::vector<std::uint8_t> row = testRow(rng, 20000);
  for (int kind = 0; kind < kAdjustKinds; ++kind)
    for (int trial = 0; trial < 24; ++trial) {
      // Odd trials use "Max %" mode.
      const AdjustOptions o{
          kind, trial % 2 == 1, false, {randomAmount(rng), randomAmount(rng), randomAmount(rng)}};
      const AdjustWork w = prepareAdjust(o, randomLimits(rng));
      expectSameRow(
          row,
          [&](const std::uint8_t* in, std::uint8_t* out) {
            actions::reference::adjustPixel(w, in, out);
          },
          [&](std::uint8_t* out, const std::uint8_t* in, int width) {
            // The output row goes in as the image and the input row as the backup.
            adjustImageRow(w, rowView(out, width), rowView(in, width), 0, InPlaceSettings{},
                           programRandom());
          },
          std::string(adjustKindName(kind)) + (o.maxMode ? " max" : " current") + " " +
              std::to_string(o.amounts[0]) + "/" + std::to_string(o.amounts[1]) + "/" +
              std::to_string(o.amounts[2]));
    }
}

TEST(ColourKernels, ColorManipulationMatchesThePlainRules) {
  RandomGenerator rng(11);
  const std::vector<std::uint8_t> row = testRow(rng, 5000);
  const auto colour = [&] { return std::uint32_t(rng.random(1 << 24)); };
  const auto bgr = [&] {
    return Bgr{std::uint8_t(rng.random(256)), std::uint8_t(rng.random(256)),
               std::uint8_t(rng.random(256))};
  };
  for (int op = 0; op < kColourOperations; ++op)
    for (int trial = 0; trial < 12; ++trial) {
      // One trial in three uses tolerance 0, the rest 0..255; all four option colours are random.
      const ColorsOptions o{
          op, rng.random(3) == 0 ? 0 : rng.random(256), colour(), colour(), colour(), colour()};
      // Some pixels of the row are the foreground or the background.
      const Bgr fg = trial % 3 == 0 ? Bgr{255, 255, 255} : bgr();
      // Every third trial uses white and black, which the row's corners match exactly. The next
      // uses one colour for both, and the last two random colours.
      const Bgr bg = trial % 3 == 0 ? Bgr{0, 0, 0} : trial % 3 == 1 ? fg : bgr();
      const ColorsWork w = prepareColors(o, fg, bg, randomLimits(rng));
      expectSameRow(
          row,
          [&](const std::uint8_t* in, std::uint8_t* out) {
            actions::reference::colorsPixel(w, o, in, out);
          },
          [&](std::uint8_t* out, const std::uint8_t* in, int width) {
            colorsImageRow(w, rowView(out, width), rowView(in, width), 0, InPlaceSettings{},
                           programRandom());
          },
          colourOperationName(op));
    }
}

// Every SIMD build this processor runs, not only the one the passes choose.
TEST(ColourKernels, EverySimdBuildMatchesThePlainFormulas) {
  std::vector<const colour_simd::Kernels*> sets{&colour_simd::baselineKernels()};
  // The baseline set always runs; the AVX2 set is added only when avx2Kernels returns one.
  if (const colour_simd::Kernels* wide = colour_simd::avx2Kernels()) sets.push_back(wide);
  RandomGenerator rng(5);
  const std::vector<std::uint8_t> row = testRow(rng, 3000);
  const int width = int(row.size() / 3);
  std::vector<std::uint8_t> out(row.size());
  // Only the first done pixels are compared, since a kernel leaves the rest to the scalar loop.
  // out is reused, so bytes past done may be left from earlier kernels.
  const auto compare = [&](int done, auto&& reference, const std::string& what) {
    for (int x = 0; x < done; ++x) {
      std::uint8_t expected[3];
      reference(&row[std::size_t(3 * x)], expected);
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(int(out[std::size_t(3 * x + c)]), int(expected[c])) << what << " pixel " << x;
    }
  };
  for (const colour_simd::Kernels* k : sets) {
    for (int trial = 0; trial < 30; ++trial) {
      // Kind 0 is overwritten below with each SIMD-backed kind.
      const AdjustOptions o{
          0, trial % 2 == 1, false, {randomAmount(rng), randomAmount(rng), randomAmount(rng)}};
      const ChannelLimits limits = randomLimits(rng);
      const std::pair<AdjustKind, colour_simd::AdjustKernel> kinds[] = {
          {AdjustKind::MinMedMax, k->minMedMax},
          {AdjustKind::Lmh, k->lmh},
          {AdjustKind::Hsv, k->hsv}};
      for (const auto& [kind, kernel] : kinds) {
        AdjustOptions ok = o;
        ok.kind = int(kind);
        const AdjustWork w = prepareAdjust(ok, limits);
        // The kernel is called directly, without withOp or the scalar tail.
        const int done = kernel(colour_simd::simdArgsOf(w), row.data(), out.data(), width);
        compare(
            done,
            [&](const std::uint8_t* in, std::uint8_t* px) {
              actions::reference::adjustPixel(w, in, px);
            },
            std::string(k->name) + " " + adjustKindName(int(kind)));
      }
      // Operation 11 is MinMax, whose kernel needs only the bounds.
      const ColorsOptions co{11};
      const ColorsWork cw = prepareColors(co, {}, {}, limits);
      const int done = k->minMax(cw.bounds, row.data(), out.data(), width);
      compare(
          done,
          [&](const std::uint8_t* in, std::uint8_t* px) {
            actions::reference::colorsPixel(cw, co, in, px);
          },
          std::string(k->name) + " MinMax");
    }
  }
}

}  // namespace
}  // namespace q24
