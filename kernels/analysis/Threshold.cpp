/*
 * Turns three-channel rows into pure black or white by a weighted luminance test, and computes a
 * one-byte luminance per pixel. thresholdToBlackWhite hands rows out in bands through forBands;
 * each row goes to thresholdRow. thresholdRow copies up to 256 pixels aside and lets blackOrWhite
 * write the result back over the row. The weights 11, 59 and 30 on bytes 0, 1 and 2 sum to 100, so
 * limits and divisors are scaled by 100.
 */
#include "kernels/analysis/EdgeDetectors.h"

#include <algorithm>
#include <cstring>

#include "kernels/analysis/EdgeSupport.h"

namespace q24::analysis {

namespace detail {

namespace {

// Pixels thresholded per step of thresholdRow, copied aside first so that
// reading and writing never alias (which keeps the loop vectorisable).
constexpr int kPixels = 256;

[[gnu::target_clones("avx2", "default")]] void blackOrWhite(const std::uint8_t* __restrict in,
                                                            std::uint8_t* __restrict out, int n,
                                                            int limit) {
  for (int x = 0; x < n; ++x) {
    // weighted ranges 0..25500 and is compared with 100 * threshold, so a pixel turns white only
    // when its luminance is strictly above the threshold. With threshold 128, grey 128 gives 12800
    // and turns black. Threshold 255 makes every pixel black.
    const int weighted = 11 * in[3 * x] + 59 * in[3 * x + 1] + 30 * in[3 * x + 2];
    const std::uint8_t v = weighted > limit ? 255 : 0;
    out[3 * x] = v;
    out[3 * x + 1] = v;
    out[3 * x + 2] = v;
  }
}

}  // namespace

void thresholdRow(std::uint8_t* row, int width, int threshold) {
  std::uint8_t copy[3 * kPixels];
  for (int x = 0; x < width; x += kPixels) {
    // The last chunk is shorter, e.g. width 600 gives chunks of 256, 256 and 88 pixels.
    const int n = std::min(kPixels, width - x);
    std::memcpy(copy, row + 3 * x, std::size_t(3 * n));
    // The copy is the input and the row is the output, so the __restrict promise to blackOrWhite
    // holds.
    blackOrWhite(copy, row + 3 * x, n, 100 * threshold);
  }
}

void luminanceRow(const std::uint8_t* bgr, int width, std::uint8_t* out) {
  for (int x = 0; x < width; ++x, bgr += 3)
    out[x] = std::uint8_t((11 * bgr[0] + 59 * bgr[1] + 30 * bgr[2] + 50) / 100);
}

}  // namespace detail

void thresholdToBlackWhite(const PlaneView& image, int threshold) {
  // Views that are invalid or not three-channel are returned from unchanged, with no error.
  if (!image.valid() || image.channels != 3) return;
  // Each row is read and written only by itself, so bands can be processed independently.
  detail::forBands(image.height, 64, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) detail::thresholdRow(image.storedRow(y), image.width, threshold);
  });
}

}  // namespace q24::analysis
