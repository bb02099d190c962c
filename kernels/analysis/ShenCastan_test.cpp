/*
 * Tests the shenCastan edge detector on synthetic pages from the fixture helpers. Flat pages must
 * give no white pixels, and a white square must give a closed outline near its border. Extreme
 * parameters on tiny pages must still give a pure black-and-white result. The outside helper
 * flood-fills black pixels from the top-left corner, and the square test uses it to prove the
 * outline separates the centre from the corner.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kernels/analysis/EdgeDetectors.h"
#include "kernels/analysis/testing/EdgeFixtures.h"

namespace q24::analysis {
namespace {

using testing::blackOrWhite;
using testing::flatPage;
using testing::isWhite;
using testing::paint;
using testing::whiteCount;

TEST(ShenCastan, FlatPagesAreBlack) {
  const int sizes[][2] = {{1, 1}, {3, 2}, {40, 31}};
  for (const auto& size : sizes) {
    for (const std::uint8_t grey : {std::uint8_t(0), std::uint8_t(93), std::uint8_t(255)}) {
      const PlaneBuffer source = flatPage(size[0], size[1], grey);
      // The destination starts at grey 77, which is neither black nor white, so any pixel the
      // detector leaves unwritten makes blackOrWhite fail.
      const PlaneBuffer edges = flatPage(size[0], size[1], 77);
      ASSERT_TRUE(shenCastan(source.view(), edges.view(), EdgeParams{}));
      EXPECT_TRUE(blackOrWhite(edges));
      EXPECT_EQ(whiteCount(edges), 0) << size[0] << "x" << size[1] << " grey " << int(grey);
    }
  }
}

// Black pixels reachable from (0, 0) through black side neighbours.
std::vector<bool> outside(const PlaneBuffer& edges) {
  const int w = edges.width(), h = edges.height();
  // seen is also the result: it ends true only for pixels reached. White pixels, and black pixels
  // shut off by a white outline, stay false. The page must have at least one pixel, since index 0
  // is used unchecked.
  std::vector<bool> seen(std::size_t(w * h), false);
  // Depth-first with a stack. The start pixel is marked without checking its colour, which is fine
  // where it is used because (0, 0) is far from the square and must be black.
  std::vector<int> pending = {0};
  seen[0] = true;
  while (!pending.empty()) {
    const int p = pending.back();
    pending.pop_back();
    // Recovers coordinates from the flat index, e.g. w = 100 and p = 250 give x = 50, y = 2.
    const int x = p % w, y = p / w;
    // Only side neighbours are followed, so a white outline that steps diagonally still blocks the
    // fill. An 8-connected outline therefore counts as closed.
    const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (const auto& n : next) {
      if (n[0] < 0 || n[0] >= w || n[1] < 0 || n[1] >= h) continue;
      const int q = n[1] * w + n[0];
      if (!seen[std::size_t(q)] && !isWhite(edges, n[0], n[1])) {
        seen[std::size_t(q)] = true;
        pending.push_back(q);
      }
    }
  }
  return seen;
}

// A white 40x40 square (columns and rows 30..69) on a black 100x100 page:
// a closed outline within 2 pixels of the square's border, black elsewhere.
TEST(ShenCastan, SquareGivesAClosedOutlineOnItsBorder) {
  const PlaneBuffer source = flatPage(100, 100, 0);
  for (int y = 30; y < 70; ++y)
    for (int x = 30; x < 70; ++x) paint(source, x, y, 255);
  struct Case {
    int smoothing, window, thinning;
    bool hysteresis;
  };
  // Fields in order smoothing, window, thinning, hysteresis. The list covers full thinning, full
  // smoothing, the smallest two-sided window (2), a window larger than the page, and runs without
  // hysteresis.
  const Case cases[] = {{90, 7, 0, true}, {90, 7, 0, false},  {90, 7, 100, true}, {100, 7, 0, true},
                        {50, 2, 0, true}, {90, 100, 0, true}, {90, 7, 50, false}};
  for (const Case& c : cases) {
    // A three-channel page the same size as the source.
    const PlaneBuffer edges(100, 100, 3);
    EdgeParams params{.smoothing = c.smoothing,
                      .window = c.window,
                      .thinning = c.thinning,
                      .hysteresis = c.hysteresis};
    ASSERT_TRUE(shenCastan(source.view(), edges.view(), params));
    const std::string what = testing::describe(params);
    ASSERT_TRUE(blackOrWhite(edges)) << what;
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 100; ++x) {
        // The square's border runs along 30 and 69, so the allowed band is 28..71 minus the inner
        // 32..67: two pixels either side of the border. For example, (29, 50) lies in the band,
        // while (50, 50) and (10, 10) do not.
        const bool nearBorder =
            x >= 28 && x <= 71 && y >= 28 && y <= 71 && !(x >= 32 && x <= 67 && y >= 32 && y <= 67);
        if (!nearBorder) {
          EXPECT_FALSE(isWhite(edges, x, y)) << what << " at " << x << "," << y;
        }
      }
    }
    // The centre pixel (flat index 5050) is outside the band, so it must be black. If the fill
    // from (0, 0) reaches it, there is a gap in the outline.
    EXPECT_FALSE(outside(edges)[50 * 100 + 50]) << what << ": the outline is open";
  }
}

// Edge values of every parameter on the smallest pages: defined results.
TEST(ShenCastan, ExtremeParametersOnTinyPagesStayDefined) {
  // 3x2 and 2x3 check both orientations of a page only one pixel short of a two-sided window.
  const int sizes[][2] = {{1, 1}, {3, 2}, {2, 3}};
  for (const auto& size : sizes) {
    // A fixed seed makes the random page the same on every run.
    const PlaneBuffer source = testing::randomPage(size[0], size[1], 11);
    for (const int smoothing : {0, 1, 100})
      for (const int window : {0, 1, 2, 100})
        for (const int thinning : {0, 100})
          for (const int threshold : {0, 255})
            for (const bool hysteresis : {true, false}) {
              const PlaneBuffer edges = flatPage(size[0], size[1], 77);
              EdgeParams params{.smoothing = smoothing,
                                .window = window,
                                .thinning = thinning,
                                .hysteresis = hysteresis,
                                .threshold = threshold};
              // ASSERT stops the test at the first failing combination, so later ones are not
              // reported.
              ASSERT_TRUE(shenCastan(source.view(), edges.view(), params));
              ASSERT_TRUE(blackOrWhite(edges)) << testing::describe(params);
              // Without smoothing the Laplacian is zero; a window of one
              // pixel has no second side.
              if (smoothing == 0 || window < 2) {
                EXPECT_EQ(whiteCount(edges), 0) << testing::describe(params);
              }
            }
  }
}

}  // namespace
}  // namespace q24::analysis
