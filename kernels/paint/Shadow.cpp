/*
 * Lays a shadow under freshly painted pixels, then puts those pixels back on top. The mask over
 * the bounds is turned into an alpha image, scaled by the capacity and optionally blurred, and the
 * image over the same bounds is saved first. The shadow colour goes in through that alpha at the
 * offset position, and the saved pixels then go back through the unscaled mask.
 */
#include "kernels/paint/Shadow.h"

#include "kernels/imaging/Arithmetic.h"
#include "kernels/imaging/Composite.h"
#include "kernels/imaging/Filters.h"

namespace q24 {

namespace {

imaging::Roi roiOf(const Rect& r) {
  return {r.left, r.top, r.width(), r.height(), 0};
}

}  // namespace

void shadowStep(const PlaneView& image, const PlaneView& mask, Rect bounds,
                const ShadowSettings& s) {
  using namespace imaging;
  if (s.kind == ShadowKind::None || !image.valid()) return;
  // With blur the bounds grow by the blur size on every side, so the softened halo is not cut off
  // at the edge of the painted area.
  if (s.blur)
    bounds = {bounds.left - s.blurSize, bounds.top - s.blurSize, bounds.right + s.blurSize,
              bounds.bottom + s.blurSize};
  bounds = bounds.intersected(image.bounds());
  const int w = bounds.width();
  const int h = bounds.height();
  if (w < 1 || h < 1) return;

  const OwnedImage colour = allocateImage(w, h, 3);
  setColor(colour, s.colour[0], s.colour[1], s.colour[2]);
  const OwnedImage alpha = allocateImage(w, h, 1);
  copy(withRoi(imageOf(mask), roiOf(bounds)), alpha);
  // Capacity as a byte: 100 gives 255, and 50 gives 127 after integer division.
  multiplySScale(alpha, alpha, std::uint8_t(s.capacity * 255 / 100));
  if (s.blur) {
    const int anchor = (s.blurSize - 1) / 2;
    blur(alpha, alpha, {s.blurSize, s.blurSize, anchor, anchor}, Border::replicate());
  }
  // Snapshot of the pixels before the shadow lands; they are composited back last.
  const OwnedImage painted = allocateImage(w, h, 3);
  const Image target = imageOf(image);
  copy(withRoi(target, roiOf(bounds)), painted);

  // Positive Y moves the shadow down on screen, i.e. to lower stored rows.
  const Rect moved{bounds.left + s.offsetX, bounds.top - s.offsetY, bounds.right + s.offsetX,
                   bounds.bottom - s.offsetY};
  const Rect shown = moved.intersected(image.bounds());
  if (!shown.empty()) {
    // The shown part in the coordinates of the w by h alpha and colour images; bounds starting at
    // column 0 and moved by -4 give from.left = 0 - (-4) = 4.
    const Rect from{shown.left - moved.left, shown.top - moved.top, shown.right - moved.left,
                    shown.bottom - moved.top};
    const Image movedAlpha = withRoi(alpha, roiOf(from));
    const Image area = withRoi(target, roiOf(shown));
    alphaComposite(withRoi(colour, roiOf(from)), area, area, CompositeType::Plus, &movedAlpha);
  }
  const Image maskAlpha = withRoi(imageOf(mask), roiOf(bounds));
  const Image area = withRoi(target, roiOf(bounds));
  alphaComposite(painted, area, area,
                 s.kind == ShadowKind::Drop ? CompositeType::Plus : CompositeType::Over,
                 &maskAlpha);
}

}  // namespace q24
