#include "kernels/wholeimage/Quantise.h"

#include <cstddef>
#include <memory>
#include <new>

#include <libimagequant.h>

#include "kernels/wholeimage/PaletteMapping.h"

namespace q24::wholeimage {

namespace {

struct AttrDeleter {
  void operator()(liq_attr* p) const { liq_attr_destroy(p); }
};
struct ImageDeleter {
  void operator()(liq_image* p) const { liq_image_destroy(p); }
};
struct ResultDeleter {
  void operator()(liq_result* p) const { liq_result_destroy(p); }
};

// Row `row` of the quantiser's image (counted from the top, as PlaneView::row)
// as opaque RGBA.
void readRow(liq_color rowOut[], int row, int width, void* userInfo) {
  const PlaneView& image = *static_cast<const PlaneView*>(userInfo);
  const std::uint8_t* p = image.row(row);
  for (int x = 0; x < width; ++x, p += 3) rowOut[x] = liq_color{p[2], p[1], p[0], 255};
}

}  // namespace

bool reduceColors(const PlaneView& image, int n) {
  if (!image.valid() || image.channels != 3 || n < 2 || n > 256) return false;

  std::unique_ptr<liq_attr, AttrDeleter> attr(liq_attr_create());
  if (!attr) return false;
  if (liq_set_speed(attr.get(), 6) != LIQ_OK) return false;
  if (liq_set_max_colors(attr.get(), n) != LIQ_OK) return false;

  // The view outlives the quantiser's image, which reads it through readRow.
  PlaneView source = image;
  std::unique_ptr<liq_image, ImageDeleter> input(
      liq_image_create_custom(attr.get(), readRow, &source, image.width, image.height, 0.0));
  if (!input) return false;

  liq_result* rawResult = nullptr;
  if (liq_image_quantize(input.get(), attr.get(), &rawResult) != LIQ_OK || !rawResult) return false;
  std::unique_ptr<liq_result, ResultDeleter> result(rawResult);
  const liq_palette* chosen = liq_get_palette(result.get());
  if (!chosen || chosen->count == 0 || chosen->count > 256) return false;
  Palette palette{};
  for (unsigned i = 0; i < chosen->count; ++i)
    palette[i] = {chosen->entries[i].b, chosen->entries[i].g, chosen->entries[i].r};
  // Each pixel takes its nearest palette colour, as the palette mapping
  // does: the quantiser's own remapping costs more than choosing the palette.
  try {
    NearestPaletteCache cache;
    cache.prepare(palette, int(chosen->count));
    mapNearestRows(image, palette, int(chosen->count), 0, image.height, cache);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace q24::wholeimage
