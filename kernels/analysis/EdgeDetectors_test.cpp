#include "kernels/analysis/EdgeDetectors.h"

#include <gtest/gtest.h>

#include "kernels/analysis/testing/EdgeFixtures.h"
#include "kernels/analysis/testing/EdgeReference.h"

namespace q24::analysis {
namespace {

using testing::blackOrWhite;
using testing::flatPage;
using testing::isWhite;
using testing::paint;
using testing::randomPage;
using testing::samePixels;

TEST(EdgeDetectors, DefaultThresholdFollowsDetectorAndOptions) {
  struct Case {
    EdgeParams params;
    int expected;
  };
  const Case cases[] = {
      {{.detector = EdgeDetector::ShenCastan}, 3},
      {{.detector = EdgeDetector::SobelHorizontal}, 16},
      {{.detector = EdgeDetector::SobelVertical}, 16},
      {{.detector = EdgeDetector::LaplaceGauss3}, 32},
      {{.detector = EdgeDetector::LaplaceGauss5}, 64},
      {{.detector = EdgeDetector::Contour7}, 32},
      {{.detector = EdgeDetector::Difference, .differenceSmoothing = DifferenceSmoothing::Rigid},
       8},
      {{.detector = EdgeDetector::Difference, .differenceSmoothing = DifferenceSmoothing::Gauss3},
       6},
      {{.detector = EdgeDetector::Difference, .differenceSmoothing = DifferenceSmoothing::Blur}, 6},
      {{.detector = EdgeDetector::LaplaceMedian, .laplacian5 = false}, 8},
      {{.detector = EdgeDetector::LaplaceMedian, .laplacian5 = true}, 48},
      {{.detector = EdgeDetector::HiPassBlur, .highPass5 = false}, 8},
      {{.detector = EdgeDetector::HiPassBlur, .highPass5 = true}, 32},
  };
  for (const Case& c : cases)
    EXPECT_EQ(defaultThreshold(c.params), c.expected) << testing::describe(c.params);
}

// The horizontal Sobel filter's first kernel row meets the stored row below,
// so it answers a rise towards the bottom of the screen; the zero border
// above the image makes a bright top row an edge of its own.
TEST(EdgeDetectors, SobelHorizontalFindsTheEdgeOnScreen) {
  struct Case {
    std::uint8_t top, bottom;  // screen rows 0-3 and 4-7
    std::vector<int> whiteRows;
  };
  const Case cases[] = {{0, 200, {3, 4}}, {200, 0, {0}}};
  for (const Case& c : cases) {
    const PlaneBuffer source = flatPage(8, 8, c.bottom);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x) paint(source, x, y, c.top);
    const PlaneBuffer edges(8, 8, 3);
    EdgeParams params{.detector = EdgeDetector::SobelHorizontal, .threshold = 16};
    ASSERT_TRUE(detectEdges(source.view(), edges.view(), params, {}));
    for (int y = 0; y < 8; ++y) {
      const bool expected =
          std::find(c.whiteRows.begin(), c.whiteRows.end(), y) != c.whiteRows.end();
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(isWhite(edges, x, y), expected) << int(c.top) << " above: " << x << "," << y;
    }
  }
}

// The 7x7 contour kernel sums to -1, and at the border its outer ring meets
// zeros before its inner block does, so flat pages stay black everywhere.
TEST(EdgeDetectors, Contour7IsBlackOnFlatPages) {
  const int sizes[][2] = {{1, 1}, {2, 9}, {10, 12}};
  for (const auto& size : sizes) {
    for (const std::uint8_t grey : {std::uint8_t(1), std::uint8_t(200), std::uint8_t(255)}) {
      const PlaneBuffer source = flatPage(size[0], size[1], grey);
      const PlaneBuffer edges = flatPage(size[0], size[1], 77);
      EdgeParams params{.detector = EdgeDetector::Contour7, .threshold = 0};
      ASSERT_TRUE(detectEdges(source.view(), edges.view(), params, {}));
      EXPECT_EQ(testing::whiteCount(edges), 0)
          << size[0] << "x" << size[1] << " grey " << int(grey);
      EXPECT_TRUE(blackOrWhite(edges));
    }
  }
}

TEST(EdgeDetectors, GiveBlackOrWhiteAndNeverWriteTheSource) {
  const PlaneBuffer source = randomPage(13, 11, 5);
  const PlaneBuffer original = randomPage(13, 11, 5);
  for (const EdgeParams& params : testing::everyDetectorAndOption()) {
    const PlaneBuffer edges = flatPage(13, 11, 77);
    ASSERT_TRUE(detectEdges(source.view(), edges.view(), params, {})) << testing::describe(params);
    EXPECT_TRUE(blackOrWhite(edges)) << testing::describe(params);
    EXPECT_TRUE(samePixels(source, original)) << testing::describe(params);
  }
}

// The banded, fused passes against every step done whole and plain; sizes
// with one row, bands of several rows and rows longer than the vector loops.
TEST(EdgeDetectors, MatchThePlainStepsForEverySize) {
  const int sizes[][2] = {{1, 1}, {2, 9}, {45, 70}, {131, 3}};
  ChannelLimits limits;
  limits.lo = {10, 0, 50};
  limits.hi = {200, 255, 40};  // red degenerate: always 0
  for (const auto& size : sizes) {
    const PlaneBuffer source = randomPage(size[0], size[1], std::uint64_t(size[0] * 7 + size[1]));
    for (EdgeParams params : testing::everyDetectorAndOption()) {
      if (params.detector == EdgeDetector::ShenCastan) continue;
      for (const int threshold : {params.threshold, 1, 100}) {
        params.threshold = threshold;
        for (const ChannelLimits& l : {ChannelLimits{}, limits}) {
          const PlaneBuffer fast(size[0], size[1], 3);
          const PlaneBuffer plain(size[0], size[1], 3);
          ASSERT_TRUE(detectEdges(source.view(), fast.view(), params, l));
          reference::detectEdges(source.view(), plain.view(), params, l);
          ASSERT_TRUE(samePixels(fast, plain))
              << size[0] << "x" << size[1] << " " << testing::describe(params);
        }
      }
    }
  }
}

// Upper-left +20 and lower-right -20 tie in magnitude: the upper-left
// neighbour comes first, and a negative difference clamps to black.
TEST(EdgeDetectors, DifferenceTiesGoToTheUpperNeighbours) {
  struct Case {
    std::uint8_t upperLeft, lowerRight;
    bool centreWhite;
  };
  const Case cases[] = {{120, 80, true}, {80, 120, false}};
  for (const Case& c : cases) {
    const PlaneBuffer source = flatPage(3, 3, 100);
    paint(source, 0, 0, c.upperLeft);
    paint(source, 2, 2, c.lowerRight);
    const PlaneBuffer edges(3, 3, 3);
    EdgeParams params{.detector = EdgeDetector::Difference, .threshold = 8};
    ASSERT_TRUE(detectEdges(source.view(), edges.view(), params, {}));
    EXPECT_EQ(isWhite(edges, 1, 1), c.centreWhite) << int(c.upperLeft);
  }
}

TEST(EdgeDetectors, ThresholdIsStrictlyAboveOneHundredTimesTheLevel) {
  // At 16, against 1600: blue 145 weighs 1595, blue 146 1606, and red 35
  // with blue 50 exactly 1600. A long row takes the vector loop; the second
  // row is random, for the plain version.
  struct Colour {
    std::uint8_t b, g, r;
    bool white;
  };
  const Colour colours[] = {{145, 0, 0, false}, {146, 0, 0, true}, {50, 0, 35, false}};
  const PlaneBuffer image = randomPage(301, 2, 9);
  for (int x = 0; x < 301; ++x) {
    const Colour& c = colours[x % 3];
    std::uint8_t* p = image.view().storedRow(0) + 3 * x;
    p[0] = c.b;
    p[1] = c.g;
    p[2] = c.r;
  }
  const PlaneBuffer plain(301, 2, 3);
  copyPlane(image.view(), plain.view());
  thresholdToBlackWhite(image.view(), 16);
  reference::threshold(plain.view(), 16);
  EXPECT_TRUE(samePixels(image, plain));
  for (int x = 0; x < 301; ++x)
    EXPECT_EQ(image.view().storedRow(0)[3 * x], colours[x % 3].white ? 255 : 0) << x;
}

TEST(EdgeDetectors, MismatchedPlanesAreRefused) {
  const PlaneBuffer source = randomPage(6, 5, 1);
  const PlaneBuffer grey(6, 5, 1);
  struct Case {
    PlaneView destination;
    const char* what;
  };
  const PlaneBuffer narrower = flatPage(5, 5, 77);
  const PlaneBuffer shorter = flatPage(6, 4, 77);
  const Case cases[] = {{narrower.view(), "narrower"},
                        {shorter.view(), "shorter"},
                        {grey.view(), "one channel"},
                        {source.view(), "the source itself"}};
  const PlaneBuffer before = randomPage(6, 5, 1);
  for (const EdgeParams& params : testing::everyDetectorAndOption()) {
    for (const Case& c : cases)
      EXPECT_FALSE(detectEdges(source.view(), c.destination, params, {})) << c.what;
    EXPECT_FALSE(detectEdges(grey.view(), grey.view(), params, {}));
  }
  EXPECT_EQ(testing::whiteCount(narrower), 0);
  EXPECT_EQ(narrower.view().storedRow(0)[0], 77);
  EXPECT_EQ(shorter.view().storedRow(3)[0], 77);
  EXPECT_TRUE(samePixels(source, before));
}

}  // namespace
}  // namespace q24::analysis
