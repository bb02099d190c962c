/*
 * Tests ViewGeometry's floor-based mapping from view pixels to image pixels, and the extent,
 * centring, scroll limits and colour read-out built on it. A square image and viewport from the
 * geometry helper stand in for both axes. Most expected numbers follow from floor(v / scale) and
 * ceil(width * scale).
 */
#include "core/view/ViewGeometry.h"

#include <gtest/gtest.h>

#include "core/pages/PageRecord.h"

namespace q24 {
namespace {

ViewGeometry geometry(double zoom, int imageWidth, int viewWidth = 1000, bool centered = false) {
  ViewGeometry g;
  g.zoom = zoom;
  g.imageWidth = g.imageHeight = imageWidth;
  g.viewWidth = g.viewHeight = viewWidth;
  g.centered = centered;
  return g;
}

TEST(ViewGeometry, EveryDisplayedViewPixelShowsAnImagePixelAndNoOtherDoes) {
  // The zooms include values off the usual steps, such as 5.25, 33, 333, 3198, and the step limits
  // 1600 and 2000, to cover uneven scales.
  for (double zoom : {5.25, 6.25, 10.0, 12.5, 33.0, 50.0, 100.0, 333.0, 1600.0, 2000.0, 3198.0})
    for (int width : {1, 7, 30, 4000}) {
      const ViewGeometry g = geometry(zoom, width);
      const int shown = g.displayWidth();
      ASSERT_GE(shown, 0);
      if (shown > 0) {
        EXPECT_GE(g.imageColumn(0), 0) << zoom << " " << width;
        EXPECT_LT(g.imageColumn(shown - 1), width) << zoom << " " << width;
        // Below 100% the last shown view pixel can fall before the last image column, for example
        // column 3984 of 4000 at 6.25%.
        if (zoom >= 100) {
          EXPECT_EQ(g.imageColumn(shown - 1), width - 1) << zoom << " " << width;
        }
      }
      // The first view pixel past the shown extent already lies beyond the image.
      EXPECT_GE(g.imageColumn(shown), width) << zoom << " " << width;
      EXPECT_LT(g.imageColumn(-1), 0);
    }
}

// View pixel v shows image pixel floor(v / scale): pixel 0 is reachable at
// every zoom.
TEST(ViewGeometry, EachViewPixelShowsTheImagePixelItStartsIn) {
  struct Case {
    double zoom;
    int view;
    int image;
  };
  // At 25% each view pixel jumps 4 columns, so view 24 shows 96. At 300% three view pixels share a
  // column, so view 2 still shows 0 and view 3 shows 1.
  for (const Case c : {Case{25, 0, 0}, Case{25, 1, 4}, Case{25, 24, 96}, Case{50, 0, 0},
                       Case{50, 3, 6}, Case{100, 0, 0}, Case{100, 57, 57}, Case{300, 0, 0},
                       Case{300, 2, 0}, Case{300, 3, 1}, Case{300, 299, 99}})
    EXPECT_EQ(geometry(c.zoom, 100).imageColumn(c.view), c.image) << c.zoom << " " << c.view;
  EXPECT_EQ(geometry(25, 100).displayWidth(), 25);
  EXPECT_EQ(geometry(300, 100).displayWidth(), 300);
  EXPECT_EQ(geometry(6.25, 4000).displayWidth(), 250);
  EXPECT_EQ(geometry(6.25, 4000).imageColumn(249), 3984);
  EXPECT_EQ(geometry(1600, 4000).displayWidth(), 64000);
}

TEST(ViewGeometry, CentringPlacesOnlyASmallerImageInTheMiddle) {
  ViewGeometry small = geometry(200, 30, 101, true);
  small.originX = 17;
  EXPECT_EQ(small.offsetX(), 20);
  EXPECT_EQ(small.imageColumn(20), 0);
  EXPECT_EQ(small.imageColumn(19), -1);

  ViewGeometry large = geometry(200, 300, 101, true);
  large.originX = 17;
  EXPECT_EQ(large.offsetX(), -17);
  // The offset is -17, so view 0 sits 17 view pixels into the image, which is floor(17 / 2) =
  // column 8.
  EXPECT_EQ(large.imageColumn(0), 8);
  // 300 pixels at 200% give 600 shown, minus the 101-pixel viewport, so 499.
  EXPECT_EQ(large.maxOriginX(), 499);
  // Column 8.5 at 200% is 17 view pixels in, which the -17 offset brings back to 0.
  EXPECT_EQ(large.viewX(8.5), 0);
}

TEST(ViewGeometry, DisplayedColourIsThePixelOrTheViewBackground) {
  PageRecord page;
  page.image = PlaneBuffer(3, 2, 3);
  std::uint8_t* p = page.image.view().pixel(2, 1);
  p[0] = 1;  // blue
  p[1] = 2;
  p[2] = 3;  // red
  // Bytes stored as blue 1, green 2, red 3 come back as 0x010203.
  EXPECT_EQ(displayedColor(page, 2, 1).windows, 0x010203u);
  for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}})
    EXPECT_EQ(displayedColor(page, x, y).windows, kViewBackground);
}

}  // namespace
}  // namespace q24
