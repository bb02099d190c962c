/*
 * Marks scratches at strength 255 into a mask plane. drawScratches takes a count from the box area
 * and perArea, grows the shape's corners by half the pen size, and then draws random lines, discs
 * or squares, or the bars of a grid. Every random position comes from the shared generator.
 * scratchGridSpacing gives the grid kind its step.
 */
#include "kernels/paint/dabs/Scratches.h"

#include <algorithm>

#include "kernels/numerics/Rounding.h"
#include "kernels/surface/LineWalker.h"

namespace q24 {
namespace {

void disc(DrawingContext& c, int x, int row, int radius) {
  c.fillEllipse(x, row, radius, radius);
}

void discLine(DrawingContext& c, int x0, int row0, int x1, int row1, int radius) {
  walkLinePixels(x0, row0, x1, row1, [&](int x, int row) { disc(c, x, row, radius); });
}

void square(DrawingContext& c, int x, int row, int side) {
  c.fillRect(Rect{x, row, x + side, row + side});
}

}  // namespace

int scratchGridSpacing(int perArea) {
  if (perArea <= 0) return 0;
  // Example: 10 per area gives 20, and 3 gives 66.7, which rounds to 67. Above 400 the quotient
  // falls below 0.5 and rounds to 0.
  return int(nearest(200.0 / perArea));
}

void drawScratches(DrawingContext& mask, const ScratchBrush& brush, const Rect& box,
                   const Corners& area, RandomGenerator& rng) {
  if (brush.kind == ScratchKind::None) return;
  const int w = box.width();
  const int h = box.height();
  // perArea counts scratches per 10000 pixels of the box: 100 × 100 at 10 per area gives 10.
  const int n = int(nearest(double(w) * h * brush.perArea * 0.0001));
  const int grow = brush.penSize / 2;
  const Corners r{area.x0 - grow, area.row0 - grow, area.x1 + grow, area.row1 + grow};
  const int t = brush.thickness;
  mask.setColorIndex(255);

  switch (brush.kind) {
    case ScratchKind::None:
      return;
    case ScratchKind::LongLinesMesh:
      // Each long line joins a point near the low corner to one near the high corner. n / 2
      // truncates, so a count of 1 draws no line.
      for (int i = 0; i < n / 2; ++i) {
        const int ax = r.x0 + rng.random(w);
        const int ay = r.row0 + rng.random(h);
        const int bx = r.x1 - rng.random(w);
        const int by = r.row1 - rng.random(h);
        discLine(mask, ax, ay, bx, by, t / 2);
      }
      return;
    case ScratchKind::ShortLinesMesh: {
      // These are the inclusive extents of the grown area, unlike w and h, which come from the
      // box.
      const int rw = r.x1 - r.x0 + 1;
      const int rh = r.row1 - r.row0 + 1;
      for (int i = 0; i < n; ++i) {
        const int ax = r.x0 + rng.random(rw);
        const int ay = r.row0 + rng.random(rh);
        const int bx = ax + rng.random(brush.penSize);
        // Down the image is down the rows: the scratch slants to the lower right.
        const int by = ay - rng.random(brush.penSize);
        discLine(mask, ax, ay, bx, by, t / 2);
      }
      return;
    }
    case ScratchKind::MachineGun:
      for (int i = 0; i < n; ++i) {
        const int ax = r.x0 + rng.random(w);
        const int ay = r.row0 + rng.random(h);
        // Machine-gun discs use radius t, not t / 2 as the lines do.
        disc(mask, ax, ay, t);
        const int bx = r.x1 - rng.random(w);
        const int by = r.row1 - rng.random(h);
        disc(mask, bx, by, t);
      }
      return;
    case ScratchKind::RegularGrid: {
      const int g = scratchGridSpacing(brush.perArea);
      // A spacing of 0 would never advance the loops below.
      if (g < 1) return;
      const int k = t / 2;
      // The 64-bit counter keeps x += g from overflowing near the int limit.
      for (std::int64_t x = r.x0; x <= r.x1; x += g)
        mask.fillRect(Rect{int(x) - k, r.row0 - k, int(x) + k + 1, r.row1 + k + 1});
      for (std::int64_t row = r.row0; row <= r.row1; row += g)
        mask.fillRect(Rect{r.x0 - k, int(row) - k, r.x1 + k + 1, int(row) + k + 1});
      return;
    }
    case ScratchKind::SquaresMesh:
      for (int i = 0; i < n; ++i) {
        const int ax = r.x0 + rng.random(w);
        const int ay = r.row0 + rng.random(h);
        square(mask, ax, ay, t);
        const int bx = r.x1 - rng.random(w);
        const int by = r.row1 - rng.random(h);
        square(mask, bx, by, t);
      }
      return;
  }
}

}  // namespace q24
