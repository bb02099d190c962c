#include "kernels/wholeimage/Quantise.h"

#include <cstddef>
#include <memory>
#include <new>

#include <libimagequant.h>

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
  const std::size_t width = std::size_t(image.width);
  const std::size_t height = std::size_t(image.height);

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
  if (liq_set_dithering_level(result.get(), 0.0f) != LIQ_OK) return false;

  std::unique_ptr<std::uint8_t[]> indices(new (std::nothrow) std::uint8_t[width * height]);
  std::unique_ptr<std::uint8_t*[]> rows(new (std::nothrow) std::uint8_t*[height]);
  if (!indices || !rows) return false;
  for (std::size_t y = 0; y < height; ++y) rows[y] = indices.get() + y * width;
  if (liq_write_remapped_image_rows(result.get(), input.get(), rows.get()) != LIQ_OK) return false;

  const liq_palette* palette = liq_get_palette(result.get());
  if (!palette || palette->count == 0 || palette->count > 256) return false;
  std::uint8_t bgr[256][3] = {};
  for (unsigned i = 0; i < palette->count; ++i) {
    bgr[i][0] = palette->entries[i].b;
    bgr[i][1] = palette->entries[i].g;
    bgr[i][2] = palette->entries[i].r;
  }
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t* index = rows[y];
    std::uint8_t* p = image.row(int(y));
    for (std::size_t x = 0; x < width; ++x, p += 3) {
      const std::uint8_t* entry = bgr[index[x]];
      p[0] = entry[0];
      p[1] = entry[1];
      p[2] = entry[2];
    }
  }
  return true;
}

}  // namespace q24::wholeimage
