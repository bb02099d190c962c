#pragma once

// Helpers shared by the operation files of the imaging layer; not for callers.

#include <algorithm>
#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

#include "kernels/imaging/Border.h"
#include "kernels/imaging/Image.h"

namespace q24::imaging::detail {

// An OpenCV header over the whole image's memory (no copy).
cv::Mat wholeMat(const Image& image);
// The region of interest as a sub-matrix of wholeMat(): OpenCV filters then
// read real pixels around it, as ours do.
cv::Mat areaMat(const Image& image);

// True when the pixel memory of the two images may overlap.
bool overlaps(const Image& a, const Image& b);

// Runs body(firstRow, endRow) over 0..rows-1, in bands on OpenCV's threads
// when the work is big enough to pay for them. Bands of at least 32 rows (at
// most 64 of them) keep each band's setup small and still let a thread that
// is held up elsewhere take fewer of them.
template <class Body>
void forRowBands(int rows, std::int64_t workPerRow, Body&& body) {
  if (rows <= 0) return;
  if (std::int64_t(rows) * workPerRow < (1 << 16) || rows < 64) {
    body(0, rows);
    return;
  }
  const double bands = std::min(64, rows / 32);
  cv::parallel_for_(
      cv::Range(0, rows), [&](const cv::Range& r) { body(r.start, r.end); }, bands);
}

// How far a neighbourhood reaches from its anchor: columns to the left and
// right, stored rows below (smaller indices) and above.
struct Reach {
  int left = 0;
  int right = 0;
  int below = 0;
  int above = 0;
};
constexpr Reach kernelReach(int width, int height, int anchorX, int anchorY) {
  return {anchorX, width - 1 - anchorX, anchorY, height - 1 - anchorY};
}

// Checks a source and a destination of 8-bit pixels with matching channel
// counts; on success `width` and `height` are the common size of their areas.
struct PairShape {
  Area src;
  Area dst;
  int width = 0;
  int height = 0;
  int channels = 0;  // channels worked on per pixel
};
Status checkPair(const Image& src, const Image& dst, PairShape& shape);

// A private copy of what a neighbourhood operation reads from `src`: its area
// grown by `reach` on every side, filled by fetchRow (real pixels inside the
// image, the border rule beyond it), so that no read leaves the copy. `image`
// describes the copy with the original area as its region. With `oneChannel`
// the channel of interest is extracted into a 1-channel copy.
struct StagedSource {
  OwnedImage owned;
  Image image;
};
StagedSource stageSource(const Image& src, const Reach& reach, const Border& border,
                         bool oneChannel);

// Source row y (any integer), columns x .. x+count-1 (any integers), written
// to `out` as packed pixels of workChannels(src) bytes: inside the image the
// real pixels, beyond its edges the border rule.
void fetchRow(const Image& src, int y, int x, int count, const Border& border, std::uint8_t* out);
// Writes `count` packed pixels of workChannels(dst) bytes to row y from column x.
void storeRow(const Image& dst, int y, int x, int count, const std::uint8_t* in);

// The first sample of row i of an image's area (the channel of interest's
// byte, or the pixel's first byte) and the distance between the samples worked
// on: the pixel size with a channel of interest, else 1.
inline std::uint8_t* sampleRow(const Image& image, const Area& area, int i) {
  const int coi = channelOf(image);
  return image.row(area.y + i) + std::ptrdiff_t(area.x) * image.channels + (coi ? coi - 1 : 0);
}
inline int sampleStep(const Image& image) {
  return channelOf(image) ? image.channels : 1;
}

// The source rows a kernel sees for one output row, as padded copies (border
// rule beyond the image, real pixels elsewhere) of the columns
// x - reach.left .. x + width - 1 + reach.right. Moving down one output row
// fetches one new row.
class RowWindow {
 public:
  RowWindow(const Image& src, int x, int width, const Reach& reach, const Border& border);
  // The rows for the output row whose anchor sits on source row y.
  void moveTo(int y);
  void next() { moveTo(y_ + 1); }
  // Row j of the kernel (0 = the lowest stored row, y - reach.below).
  const std::uint8_t* row(int j) const {
    return buffer_.data() + std::size_t((first_ + j) % rows_) * rowBytes_;
  }
  int pixels() const { return pixels_; }  // width + reach.left + reach.right

 private:
  void fetch(int slot, int y);

  const Image& src_;
  Border border_;
  int x0_;
  int pixels_;
  int below_;
  int rows_;
  std::size_t rowBytes_;
  std::vector<std::uint8_t> buffer_;
  int first_ = 0;
  int y_ = 0;
  bool started_ = false;
};

// Saturating conversions to one byte.
constexpr std::uint8_t saturate8(std::int64_t v) {
  return std::uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Floor division for a positive divisor.
constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t d) {
  const std::int64_t q = a / d;
  return (a % d != 0 && a < 0) ? q - 1 : q;
}

// a / d rounded to nearest with halves rounded up, for a positive divisor.
constexpr std::int64_t roundDiv(std::int64_t a, std::int64_t d) {
  return floorDiv(2 * a + d, 2 * d);
}
static_assert(roundDiv(5, 2) == 3 && roundDiv(-5, 2) == -2 && roundDiv(392, 2) == 196);

// round(x / 255) with halves up, exact for 0 <= x <= 65662.
constexpr std::uint32_t divide255(std::uint32_t x) {
  return (x + 128 + ((x + 128) >> 8)) >> 8;
}
static_assert(divide255(255 * 255) == 255 && divide255(127) == 0 && divide255(128) == 1);

// a * b / 255 rounded the same way, in 16-bit steps the compiler vectorises.
constexpr std::uint8_t mulDiv255(std::uint8_t a, std::uint8_t b) {
  const std::uint16_t t = std::uint16_t(a * b + 128);
  return std::uint8_t(std::uint16_t(t + (t >> 8)) >> 8);
}
static_assert(mulDiv255(255, 255) == 255 && mulDiv255(200, 128) == 100);

}  // namespace q24::imaging::detail
