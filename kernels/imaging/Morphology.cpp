#include "kernels/imaging/Morphology.h"

#include <vector>

#include <opencv2/imgproc.hpp>

#include "kernels/imaging/Arithmetic.h"
#include "kernels/imaging/FilterSupport.h"
#include "kernels/imaging/Internal.h"

namespace q24::imaging {

namespace {

constexpr detail::Reach kOne{1, 1, 1, 1};

const cv::Mat& square() {
  static const cv::Mat element = cv::Mat::ones(3, 3, CV_8U);
  return element;
}

// One erosion or dilation from `in` (its area) into `out` (its area).
Status step(const Image& in, const Image& out, bool dilation, const Border& border) {
  detail::PairShape shape;
  if (const Status s = detail::checkPair(in, out, shape); s != Status::Ok) return s;
  if (shape.width == 0 || shape.height == 0) return Status::Ok;
  return detail::runOpenCv(
      in, out, shape, kOne, border, [&](const cv::Mat& a, cv::Mat& b, int cvBorder, double value) {
        if (dilation) {
          cv::dilate(a, b, square(), cv::Point(1, 1), 1, cvBorder, cv::Scalar::all(value));
        } else {
          cv::erode(a, b, square(), cv::Point(1, 1), 1, cvBorder, cv::Scalar::all(value));
        }
      });
}

// A working image for the steps between the first and the last: the area
// and a ring of one pixel kept inside the image (the whole image for the wrap
// border, whose reads land anywhere). Its edges are the image's edges
// wherever the ring was cut, so border reads see the current pixels; its ring
// holds the real pixels around the area. The area itself is written by every
// step before it is read, so only the ring is filled here.
OwnedImage workingCopy(const Image& src, const Border& border, Roi& area) {
  const Area a = areaOf(src);
  Area e{0, 0, src.width, src.height};
  if (border.kind != BorderKind::Wrap) {
    const int x0 = std::max(0, a.x - 1);
    const int y0 = std::max(0, a.y - 1);
    e = {x0, y0, std::min(src.width, a.x + a.width + 1) - x0,
         std::min(src.height, a.y + a.height + 1) - y0};
  }
  OwnedImage copy = OwnedImage::uninitialised(e.width, e.height, workChannels(src));
  Image whole = src;
  whole.roi = Roi{0, 0, src.width, src.height, channelOf(src)};
  const int k = workChannels(src);
  const int left = a.x - e.x;
  const int right = e.x + e.width - (a.x + a.width);
  for (int y = 0; y < e.height; ++y) {
    std::uint8_t* row = copy.image().row(y);
    const int sy = e.y + y;
    if (sy < a.y || sy >= a.y + a.height) {
      detail::fetchRow(whole, sy, e.x, e.width, border, row);
      continue;
    }
    if (left > 0) detail::fetchRow(whole, sy, e.x, left, border, row);
    if (right > 0)
      detail::fetchRow(whole, sy, a.x + a.width, right, border,
                       row + std::ptrdiff_t(e.width - right) * k);
  }
  area = Roi{left, a.y - e.y, a.width, a.height, 0};
  return copy;
}

Status morph(const Image& src, const Image& dst, const std::vector<bool>& dilations,
             const Border& border) {
  detail::PairShape shape;
  if (const Status s = detail::checkPair(src, dst, shape); s != Status::Ok) return s;
  if (dilations.empty()) return copy(src, dst);
  if (dilations.size() == 1) return step(src, dst, dilations[0], border);
  // Whole images of one size: after the first step the destination is the
  // current image everywhere, so the others run on it in place, as OpenCV's
  // own opening does.
  const bool whole = shape.src.x == 0 && shape.src.y == 0 && shape.dst.x == 0 && shape.dst.y == 0 &&
                     src.width == dst.width && src.height == dst.height &&
                     shape.width == src.width && shape.height == src.height &&
                     channelOf(src) == 0 && channelOf(dst) == 0 &&
                     border.kind != BorderKind::Wrap && !detail::overlaps(src, dst);
  if (whole) {
    if (const Status s = step(src, dst, dilations[0], border); s != Status::Ok) return s;
    cv::Mat current = detail::wholeMat(dst);
    for (std::size_t n = 1; n < dilations.size(); ++n) {
      if (dilations[n]) {
        cv::dilate(current, current, square(), cv::Point(1, 1), 1, detail::cvBorderOf(border),
                   cv::Scalar::all(border.value));
      } else {
        cv::erode(current, current, square(), cv::Point(1, 1), 1, detail::cvBorderOf(border),
                  cv::Scalar::all(border.value));
      }
    }
    return Status::Ok;
  }
  // The first step reads the source and the last writes the destination; the
  // steps between alternate between two working copies.
  Roi area;
  OwnedImage buffers[2] = {workingCopy(src, border, area),
                           dilations.size() > 2 ? workingCopy(src, border, area) : OwnedImage()};
  for (OwnedImage& b : buffers) b.setRoi(area);
  const Image* current = &src;
  for (std::size_t n = 0; n < dilations.size(); ++n) {
    const bool last = n + 1 == dilations.size();
    const Image& target = last ? dst : buffers[n % 2].image();
    if (const Status s = step(*current, target, dilations[n], border); s != Status::Ok) return s;
    current = &target;
  }
  return Status::Ok;
}

std::vector<bool> steps(int iterations, bool firstDilation, bool thenOther) {
  std::vector<bool> sequence;
  const int n = std::max(0, iterations);
  sequence.insert(sequence.end(), std::size_t(n), firstDilation);
  if (thenOther) sequence.insert(sequence.end(), std::size_t(n), !firstDilation);
  return sequence;
}

}  // namespace

Status erode(const Image& src, const Image& dst, int iterations, const Border& border) {
  return morph(src, dst, steps(iterations, false, false), border);
}

Status dilate(const Image& src, const Image& dst, int iterations, const Border& border) {
  return morph(src, dst, steps(iterations, true, false), border);
}

Status open(const Image& src, const Image& dst, int iterations, const Border& border) {
  return morph(src, dst, steps(iterations, false, true), border);
}

Status close(const Image& src, const Image& dst, int iterations, const Border& border) {
  return morph(src, dst, steps(iterations, true, true), border);
}

}  // namespace q24::imaging
