/*
 * Tests DrawingContext on planes embedded in guard bytes, so any write outside the target shows.
 * The tests cover pixel placement in stored-row and blue-green-red order, and clipping of pixels,
 * ellipses, rectangles and lines at and beyond every edge. They also cover the exact shapes and
 * symmetries of small ellipses, extreme and negative radii, and the constructor's channel check.
 * Clipping is judged by comparing a shape drawn into a small plane with the same shape drawn,
 * shifted, into a plane large enough that nothing clips.
 */
#include "kernels/surface/DrawingContext.h"

#include <climits>
#include <functional>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace q24 {
namespace {

// This value differs from 0, which the inner plane starts at, and from every colour byte the tests
// draw (0x40, 0x80, 0xC0, 0xFF, 0x01).
constexpr std::uint8_t kGuard = 0xA7;
constexpr int kMargin = 3;

// A plane of width x height inside a larger one whose outer pixels and padding
// hold kGuard, so any write outside the inner plane shows.
class GuardedPlane {
 public:
  // The outer plane adds kMargin pixels on each side.
  GuardedPlane(int width, int height, int channels)
      : outer_(width + 2 * kMargin, height + 2 * kMargin, channels) {
    std::fill(outer_.data(), outer_.data() + outer_.view().byteSize(), kGuard);
    // The inner view keeps the outer view's stride and channels, so its rows step through the
    // outer rows. Only its start and size change.
    inner_ = outer_.view();
    inner_.data = outer_.view().storedRow(kMargin) + kMargin * channels;
    inner_.width = width;
    inner_.height = height;
    for (int y = 0; y < height; ++y)
      std::fill(inner_.storedRow(y), inner_.storedRow(y) + width * channels, 0);
  }
  const PlaneView& view() const { return inner_; }

  // Every byte up to the stride of each outer row is visited. A byte counts as inner only when its
  // row and pixel column (i / channels) fall inside the window and it is a pixel byte rather than
  // padding.
  bool guardIntact() const {
    const PlaneView& o = outer_.view();
    for (int y = 0; y < o.height; ++y)
      for (int i = 0; i < o.stride; ++i) {
        const int x = i / o.channels;
        const bool inner = y >= kMargin && y < kMargin + inner_.height && x >= kMargin &&
                           x < kMargin + inner_.width && i < o.width * o.channels;
        if (!inner && o.storedRow(y)[i] != kGuard) return false;
      }
    return true;
  }

 private:
  PlaneBuffer outer_;
  PlaneView inner_;
};

// The pixel bytes of a window of a plane, row by stored row.
std::vector<std::uint8_t> pixelBytes(const PlaneView& v, int x0 = 0, int y0 = 0, int w = -1,
                                     int h = -1) {
  // Negative sizes select the whole plane.
  if (w < 0) w = v.width;
  if (h < 0) h = v.height;
  std::vector<std::uint8_t> out;
  for (int y = y0; y < y0 + h; ++y)
    out.insert(out.end(), v.storedRow(y) + x0 * v.channels, v.storedRow(y) + (x0 + w) * v.channels);
  return out;
}

// Draws `draw(context, dx, dy)` once into a small guarded plane and once, moved
// by (kPad, kPad), into a big plane where nothing clips; the small plane must
// show exactly its window of the big one and nothing outside itself.
void expectClipsLikeTheUnclippedShape(int channels,
                                      const std::function<void(DrawingContext&, int offset)>& draw,
                                      const std::string& what) {
  // kPad is large enough to hold every shape used below. For example, the furthest ellipse, at
  // centre x -10 with radius 9, reaches x -19, which moves to 5.
  constexpr int kWidth = 7, kHeight = 5, kPad = 24;
  GuardedPlane small(kWidth, kHeight, channels);
  DrawingContext clipped(small.view());
  // Both contexts use the same colour, so their bytes can be compared directly.
  clipped.setColorRgb(0x00C08040);
  draw(clipped, 0);

  PlaneBuffer big(kWidth + 2 * kPad, kHeight + 2 * kPad, channels);
  DrawingContext whole(big.view());
  whole.setColorRgb(0x00C08040);
  draw(whole, kPad);

  EXPECT_TRUE(small.guardIntact()) << what;
  EXPECT_EQ(pixelBytes(small.view()), pixelBytes(big.view(), kPad, kPad, kWidth, kHeight)) << what;
}

TEST(DrawingContext, PixelsGoToStoredRowsInColourOrder) {
  PlaneBuffer rgb(4, 3, 3);
  DrawingContext c(rgb.view());
  // setColorRgb drops the top byte 0xFF.
  c.setColorRgb(0xFF112233u);
  c.putPixel(1, 0);
  const std::uint8_t* p = rgb.view().storedRow(0) + 3;
  EXPECT_EQ(p[0], 0x33);  // blue
  EXPECT_EQ(p[1], 0x22);  // green
  EXPECT_EQ(p[2], 0x11);  // red
  // In a 3-row plane, stored row 0 is image row 2.
  EXPECT_EQ(rgb.view().row(2), rgb.view().storedRow(0)) << "context row 0 is the bottom image row";

  PlaneBuffer grey(4, 3, 1);
  DrawingContext g(grey.view());
  g.setColorIndex(200);
  g.putPixel(3, 2);
  EXPECT_EQ(grey.view().storedRow(2)[3], 200);
  // For the same reason, image row 0 is stored row 2.
  EXPECT_EQ(grey.view().pixel(3, 0)[0], 200);
}

TEST(DrawingContext, PutPixelClipsAtEveryEdge) {
  for (const int channels : {1, 3}) {
    GuardedPlane plane(5, 4, channels);
    DrawingContext c(plane.view());
    c.setColorRgb(0xFFFFFF);
    // This covers every pixel plus a band of 3 or more pixels beyond each edge of the 5 x 4 plane.
    for (int y = -3; y <= 6; ++y)
      for (int x = -3; x <= 7; ++x) c.putPixel(x, y);
    // The extremes test contains()'s unsigned comparison, where a negative coordinate becomes a
    // large unsigned value.
    for (const int far : {INT_MIN, INT_MAX}) {
      c.putPixel(far, 0);
      c.putPixel(0, far);
    }
    EXPECT_TRUE(plane.guardIntact()) << channels;
    // Every inner pixel lies in the swept range, so every byte must be set.
    for (const std::uint8_t b : pixelBytes(plane.view())) EXPECT_EQ(b, 0xFF);
  }
}

TEST(DrawingContext, EllipsesAndRectanglesClipAtAndBeyondEveryEdge) {
  // The radii include a single pixel, a zero radius on either axis, and radius 9, which is wider
  // than the whole 7 x 5 plane.
  const int radii[][2] = {{0, 0}, {1, 1}, {3, 2}, {0, 4}, {5, 0}, {9, 9}};
  // The centres run from far enough outside that nothing lands, through the edges, to far outside
  // on the other side.
  const int centresX[] = {-10, -4, -1, 0, 3, 6, 7, 11};
  const int centresY[] = {-10, -3, -1, 0, 2, 4, 5, 8};
  for (const int channels : {1, 3}) {
    for (const auto& r : radii)
      for (const int cx : centresX)
        for (const int cy : centresY)
          expectClipsLikeTheUnclippedShape(
              channels,
              [&](DrawingContext& c, int o) { c.fillEllipse(cx + o, cy + o, r[0], r[1]); },
              "ellipse at " + std::to_string(cx) + "," + std::to_string(cy) + " radii " +
                  std::to_string(r[0]) + "," + std::to_string(r[1]));

    // The rectangles include inverted and zero-width ones, the exact plane, and ones lying just
    // past the right and bottom edges.
    const Rect rects[] = {{-5, -5, 2, 2},   {5, 3, 12, 9}, {-3, 1, 10, 3}, {2, -4, 4, 20},
                          {-9, -9, 20, 20}, {0, 0, 7, 5},  {7, 0, 9, 5},   {0, 5, 7, 6},
                          {4, 4, 2, 2},     {3, 3, 3, 4}};
    for (const Rect& rect : rects)
      expectClipsLikeTheUnclippedShape(
          channels,
          [&](DrawingContext& c, int o) {
            c.fillRect({rect.left + o, rect.top + o, rect.right + o, rect.bottom + o});
          },
          "rect " + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
              std::to_string(rect.right) + "," + std::to_string(rect.bottom));

    // In 16.16 fixed point, u is one pixel, so the line runs from pixel (-6, -2) to (13, 7), with
    // both ends outside the small plane.
    const std::int32_t u = 0x10000;
    expectClipsLikeTheUnclippedShape(
        channels,
        [&](DrawingContext& c, int o) {
          c.drawLine((o - 6) * u, (o - 2) * u, (o + 13) * u, (o + 7) * u);
        },
        "line");
  }
}

// The disc or ellipse drawn alone into an (2rx+3) x (2ry+3) plane, as text rows.
std::vector<std::string> ellipseRows(int rx, int ry) {
  // The plane leaves a one-pixel border on each side, which must stay empty.
  PlaneBuffer plane(2 * rx + 3, 2 * ry + 3, 1);
  DrawingContext c(plane.view());
  c.setColorIndex(1);
  c.fillEllipse(rx + 1, ry + 1, rx, ry);
  std::vector<std::string> rows;
  for (int y = 0; y < plane.height(); ++y) {
    std::string row;
    for (int x = 0; x < plane.width(); ++x) row += plane.view().storedRow(y)[x] ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST(DrawingContext, SmallDiscsHaveKnownShapes) {
  using Rows = std::vector<std::string>;
  // For radius 2, the corner pixels of the top and bottom rows fall outside the ellipse: row
  // offset 2 has half-width 1.
  EXPECT_EQ(ellipseRows(0, 0), (Rows{"...", ".#.", "..."}));
  EXPECT_EQ(ellipseRows(1, 1), (Rows{".....", ".###.", ".###.", ".###.", "....."}));
  EXPECT_EQ(ellipseRows(2, 2),
            (Rows{".......", "..###..", ".#####.", ".#####.", ".#####.", "..###..", "......."}));
  EXPECT_EQ(ellipseRows(0, 2), (Rows{"...", ".#.", ".#.", ".#.", ".#.", ".#.", "..."}));
  EXPECT_EQ(ellipseRows(2, 0), (Rows{".......", ".#####.", "......."}));
}

TEST(DrawingContext, EllipsesAreSymmetricAndConvex) {
  for (int rx = 0; rx <= 14; ++rx)
    for (int ry = 0; ry <= 14; ++ry) {
      const auto rows = ellipseRows(rx, ry);
      const int h = int(rows.size()), w = int(rows[0].size());
      for (int y = 0; y < h; ++y) {
        // This compares vertical symmetry first, then, on the next line, each row against its
        // mirror image.
        EXPECT_EQ(rows[y], rows[h - 1 - y]) << rx << "," << ry;
        EXPECT_EQ(rows[y], std::string(rows[y].rbegin(), rows[y].rend())) << rx << "," << ry;
      }
      // Row widths grow towards the centre row, which spans 2rx+1 pixels.
      for (int y = 1; y <= ry + 1; ++y)
        EXPECT_LE(std::count(rows[y - 1].begin(), rows[y - 1].end(), '#'),
                  std::count(rows[y].begin(), rows[y].end(), '#'));
      // Row ry + 1 holds the centre.
      EXPECT_EQ(std::count(rows[ry + 1].begin(), rows[ry + 1].end(), '#'), 2 * rx + 1);
      // A disc must also match its own transpose.
      if (rx == ry) {
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) EXPECT_EQ(rows[y][x], rows[x][y]) << "disc " << rx;
      }
    }
}

TEST(DrawingContext, ExtremeRadiiNeitherOverflowNorDrawWhenNegative) {
  GuardedPlane plane(6, 4, 3);
  DrawingContext c(plane.view());
  c.setColorRgb(0x010101);
  c.fillEllipse(2, 2, -1, 3);
  c.fillEllipse(2, 2, 3, -1);
  for (const std::uint8_t b : pixelBytes(plane.view())) EXPECT_EQ(b, 0);
  // The centre is far outside on both axes. The 64-bit row arithmetic yields no rows, so nothing
  // is drawn.
  c.fillEllipse(INT_MIN, INT_MAX, 0, 0);
  // With INT_MAX radii, the half-width arithmetic must not overflow, and the ellipse covers the
  // whole plane, setting every byte to 1.
  c.fillEllipse(3, 2, INT_MAX, INT_MAX);
  EXPECT_TRUE(plane.guardIntact());
  for (const std::uint8_t b : pixelBytes(plane.view())) EXPECT_EQ(b, 1);
}

TEST(DrawingContext, OnlyPlanesOfOneOrThreeChannels) {
  PlaneView fourChannels;
  fourChannels.channels = 4;
  // Four channels throw even though this view has no memory.
  EXPECT_THROW(DrawingContext{fourChannels}, std::invalid_argument);
  PlaneView noMemory;
  noMemory.channels = 1;
  noMemory.width = noMemory.height = 8;
  // Without memory, width and height stay 0, so every call below clips away.
  DrawingContext nothing(noMemory);
  nothing.putPixel(1, 1);
  nothing.fillRect({0, 0, 8, 8});
  nothing.fillEllipse(4, 4, 2, 2);
  EXPECT_EQ(nothing.bounds(), Rect{});
}

}  // namespace
}  // namespace q24
