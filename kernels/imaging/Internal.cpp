/*
 * Shared pieces of the imaging operations: OpenCV headers over an Image's own memory, checks on
 * source and destination pairs, and border-aware row reads and writes. fetchRow alone resolves
 * coordinates outside the image. stageSource uses it to build a padded copy row by row, and
 * RowWindow keeps a rolling set of fetched rows for kernels that move down one row at a time.
 */
#include "kernels/imaging/Internal.h"

#include <cstring>

namespace q24::imaging::detail {

cv::Mat wholeMat(const Image& image) {
  const int type = image.depth == Depth::F32 ? CV_32FC(image.channels) : CV_8UC(image.channels);
  // The stride becomes the matrix step, so padded rows are read correctly, such as a 5-pixel RGB
  // row of 15 bytes stored in 16.
  return cv::Mat(image.height, image.width, type, image.data, std::size_t(image.stride));
}

cv::Mat areaMat(const Image& image) {
  const Area a = areaOf(image);
  return wholeMat(image)(cv::Rect(a.x, a.y, a.width, a.height));
}

bool overlaps(const Image& a, const Image& b) {
  const std::uint8_t* aEnd = a.data + a.byteSize();
  const std::uint8_t* bEnd = b.data + b.byteSize();
  return a.data < bEnd && b.data < aEnd;
}

Status checkPair(const Image& src, const Image& dst, PairShape& shape) {
  if (const Status s = checkImage(src); s != Status::Ok) return s;
  if (const Status s = checkImage(dst); s != Status::Ok) return s;
  if (workChannels(src) != workChannels(dst)) return Status::ChannelMismatch;
  shape.src = areaOf(src);
  shape.dst = areaOf(dst);
  // The pair is worked on over the smaller of the two areas in each direction, so a 4x3 source
  // with a 6x2 destination gives 4x2.
  shape.width = std::min(shape.src.width, shape.dst.width);
  shape.height = std::min(shape.src.height, shape.dst.height);
  shape.channels = workChannels(src);
  return Status::Ok;
}

StagedSource stageSource(const Image& src, const Reach& reach, const Border& border,
                         bool oneChannel) {
  const Area a = areaOf(src);
  const int width = a.width + reach.left + reach.right;
  const int height = a.height + reach.below + reach.above;
  const int coi = channelOf(src);
  const bool extract = oneChannel && coi != 0;
  StagedSource staged;
  staged.owned = OwnedImage(width, height, extract ? 1 : src.channels, src.depth);
  Image read = withoutRoi(src);
  if (extract) read.roi = Roi{0, 0, src.width, src.height, coi};
  for (int y = 0; y < height; ++y)
    fetchRow(read, a.y - reach.below + y, a.x - reach.left, width, border,
             staged.owned.image().row(y));
  staged.image = staged.owned.image();
  // For a 10x4 area and a reach of 1 on every side, the copy is 12x6 and its region starts at (1,
  // 1). An extracted copy has only one channel, so its channel becomes 0.
  staged.image.roi = Roi{reach.left, reach.below, a.width, a.height, extract ? 0 : coi};
  return staged;
}

void fetchRow(const Image& src, int y, int x, int count, const Border& border, std::uint8_t* out) {
  const int k = workChannels(src);
  const int offset = channelOf(src) == 0 ? 0 : channelOf(src) - 1;
  const int by = borderIndex(y, src.height, border.kind);
  if (by < 0) {
    std::memset(out, border.value, std::size_t(count) * std::size_t(k));
    return;
  }
  const std::uint8_t* row = src.row(by);
  const int ch = src.channels;
  // i0..i1 is the part of the request that lies inside the row. For width 5, x = -2 and count 9:
  // i0 = 2 and i1 = 7, so outputs 2..6 copy columns 0..4 and outputs 0, 1, 7 and 8 go through the
  // border rule. A request wholly off the row gives i0 == i1.
  const int i0 = std::clamp(-x, 0, count);
  const int i1 = std::clamp(src.width - x, i0, count);
  auto edgePixel = [&](int i) {
    const int bx = borderIndex(x + i, src.width, border.kind);
    std::uint8_t* o = out + std::ptrdiff_t(i) * k;
    if (bx < 0) {
      std::memset(o, border.value, std::size_t(k));
    } else if (k == ch) {
      std::memcpy(o, row + std::ptrdiff_t(bx) * ch, std::size_t(k));
    } else {
      o[0] = row[std::ptrdiff_t(bx) * ch + offset];
    }
  };
  for (int i = 0; i < i0; ++i) edgePixel(i);
  if (i1 == i0) {
    // Nothing of the row itself is wanted.
  } else if (k == ch) {
    std::memcpy(out + std::ptrdiff_t(i0) * k, row + std::ptrdiff_t(x + i0) * ch,
                std::size_t(i1 - i0) * std::size_t(k));
  } else {
    const std::uint8_t* p = row + std::ptrdiff_t(x + i0) * ch + offset;
    for (int i = i0; i < i1; ++i, p += ch) out[i] = *p;
  }
  for (int i = i1; i < count; ++i) edgePixel(i);
}

void storeRow(const Image& dst, int y, int x, int count, const std::uint8_t* in) {
  const int ch = dst.channels;
  std::uint8_t* row = dst.row(y) + std::ptrdiff_t(x) * ch;
  if (channelOf(dst) == 0) {
    std::memcpy(row, in, std::size_t(count) * std::size_t(ch));
    return;
  }
  std::uint8_t* p = row + channelOf(dst) - 1;
  for (int i = 0; i < count; ++i, p += ch) *p = in[i];
}

RowWindow::RowWindow(const Image& src, int x, int width, const Reach& reach, const Border& border)
    : src_(src),
      border_(border),
      x0_(x - reach.left),
      pixels_(width + reach.left + reach.right),
      below_(reach.below),
      rows_(reach.below + reach.above + 1),
      rowBytes_(std::size_t(pixels_) * std::size_t(workChannels(src))),
      buffer_(rowBytes_ * std::size_t(rows_)) {}

void RowWindow::fetch(int slot, int y) {
  fetchRow(src_, y, x0_, pixels_, border_, buffer_.data() + std::size_t(slot) * rowBytes_);
}

void RowWindow::moveTo(int y) {
  if (started_ && y == y_ + 1) {
    // The lowest row leaves; its slot takes the new top row.
    fetch(first_, y - below_ + rows_ - 1);
    first_ = (first_ + 1) % rows_;
  } else {
    first_ = 0;
    for (int j = 0; j < rows_; ++j) fetch(j, y - below_ + j);
  }
  y_ = y;
  started_ = true;
}

}  // namespace q24::imaging::detail
