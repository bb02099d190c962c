/*
 * Lays down one Draw-category pixel: sites whose mask has reached their weight, or whose backup
 * pixel fails the restriction, are skipped. The colour source picks the colour, which is combined
 * with a copy of the backup pixel (write cleared, so only the colour changes) and handed to
 * pixelMerge, mixedMerge or paletteMerge. drawMergeRegion either delegates one-colour Normal work
 * to mergeRegionPlain, or picks the mode once and runs mergeAs over every site with a non-zero
 * weight.
 */
#include "kernels/paint/DrawMerge.h"

#include "kernels/paint/CombineKernels.h"

namespace q24 {
namespace {

using combine_detail::combineAs;
using combine_detail::withCombineMode;

template <CombineMode M>
void mergeAs(const DrawMergeSettings& s, const MergeSite& site, const BumpPlanes& bump,
             RandomGenerator& rng) {
  // A site whose mask already reaches its weight is left alone, so a second pass over the same
  // pixel adds nothing.
  if (*site.mask >= site.weight) return;
  if (s.restriction.active() && !passesRestriction(s.restriction, site.backup, rng)) return;
  // The colour combined with the backup pixel; the pixel itself never changes.
  const auto combineWithBackup = [&](std::uint8_t* colour) {
    // The backup pixel is copied into b, so the combine's own writes never reach the backup plane;
    // Normal uses the colour as it is.
    if constexpr (M != CombineMode::Normal) {
      Bgr b = bgrAt(site.backup);
      combineAs<M>(b.data(), colour, false, s.combine, rng);
    }
  };
  const auto plain = [&](Bgr colour) {
    combineWithBackup(colour.data());
    pixelMerge(s.merge, site, colour.data(), bump, rng);
  };
  // Texture and clone addressing use y counted from the top, while sites carry stored (bottom-up)
  // rows.
  const int y = s.imageHeight - 1 - site.storedRow;
  switch (s.source) {
    case ColourSource::Mixed:
    case ColourSource::SolidMix:
      // Each of the two colours is combined with the backup separately before mixedMerge blends
      // them; the last flag selects the solid variant.
      if (!s.simpleBrush) {
        Bgr first = s.current;
        Bgr second = s.background;
        combineWithBackup(first.data());
        combineWithBackup(second.data());
        mixedMerge(s.merge, site, first.data(), second.data(), s.source == ColourSource::SolidMix,
                   bump, rng);
        return;
      }
      plain(s.current);
      return;
    case ColourSource::Foreground:
    case ColourSource::Background:
      // Both sources paint s.current: the Background case in the tests expects the current colour
      // plus the backup.
      plain(s.current);
      return;
    case ColourSource::PaletteBlend:
    case ColourSource::SolidPalette:
      // Without a palette nothing is painted. paletteMerge receives the combine step so it can
      // combine the record it picks.
      if (s.palette)
        paletteMerge(s.merge, site, s.palette, s.source == ColourSource::SolidPalette,
                     combineWithBackup, bump, rng);
      return;
    case ColourSource::TextureAligned:
    case ColourSource::TextureFixed:
      // With no texture loaded, the texture sources fall back to the current colour.
      if (!s.texture.valid()) {
        plain(s.current);
      } else if (s.source == ColourSource::TextureFixed) {
        plain(bgrAt(textureCentred(s.texture, site.column, y, s.strokeX, s.strokeY)));
      } else {
        plain(bgrAt(textureAnchored(s.texture, site.column, site.storedRow)));
      }
      return;
    case ColourSource::ImageAligned:
    case ColourSource::ImageFixed:
      // An invalid clone address (no clone point) leaves the pixel unpainted.
      if (s.clone.valid()) plain(bgrAt(s.clone.pixel(site.column, y)));
      return;
  }
}

// One colour for every pixel, laid down as it is: the plain merge's region
// pass does the same work with its per-weight tables.
bool mergesOneColourPlainly(const DrawMergeSettings& s) {
  // Any combine, restriction or bump would need per-pixel work that the plain region pass does not
  // do.
  if (s.mode != CombineMode::Normal || s.restriction.active() || s.merge.brush.bump) return false;
  switch (s.source) {
    case ColourSource::Foreground:
    case ColourSource::Background:
      return true;
    case ColourSource::Mixed:
    case ColourSource::SolidMix:
      return s.simpleBrush;
    case ColourSource::TextureAligned:
    case ColourSource::TextureFixed:
      return !s.texture.valid();
    default:
      return false;
  }
}

}  // namespace

void drawMergePixel(const DrawMergeSettings& s, const MergeSite& site, const BumpPlanes& bump,
                    RandomGenerator& rng) {
  withCombineMode(s.mode, [&]<CombineMode M>() { mergeAs<M>(s, site, bump, rng); });
}

void drawMergeRegion(const DrawMergeSettings& s, const PlaneView& image, const PlaneView& backup,
                     const PlaneView& weight, const PlaneView& mask, const PlaneView& tile,
                     const Rect& region, RandomGenerator& rng) {
  // The fast path must produce what the per-pixel step would, as the region test checks for the
  // plain sources.
  if (mergesOneColourPlainly(s)) {
    mergeRegionPlain(s.merge, image, backup, weight, mask, region, s.current.data(), rng);
    return;
  }
  // The region is clipped to the image first, so the rows and columns below stay in bounds.
  const Rect r = region.intersected(image.bounds());
  const BumpPlanes bump{weight, tile};
  withCombineMode(s.mode, [&]<CombineMode M>() {
    for (int row = r.top; row < r.bottom; ++row) {
      const std::uint8_t* w = weight.storedRow(row);
      for (int x = r.left; x < r.right; ++x) {
        // Zero-weight pixels draw no random numbers; drawMergePixel callers are expected to skip
        // them too, so the sequence matches.
        if (w[x] == 0) continue;
        const MergeSite site{image.storedRow(row) + 3 * x,
                             backup.storedRow(row) + 3 * x,
                             w[x],
                             mask.storedRow(row) + x,
                             x,
                             row};
        mergeAs<M>(s, site, bump, rng);
      }
    }
  });
}

}  // namespace q24
