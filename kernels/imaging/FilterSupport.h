#pragma once

// The frame shared by the neighbourhood operations: checks, the plain copy of
// an empty kernel, a private source copy when source and destination
// overlap, row bands for our own kernels, and OpenCV calls over our memory.

#include <opencv2/core.hpp>

#include "kernels/imaging/Filters.h"
#include "kernels/imaging/Internal.h"

namespace q24::imaging::detail {

// A part of the output area: columns x .. x+width-1, rows rowBegin .. rowEnd-1.
struct OutputPart {
  int x = 0;
  int width = 0;
  int rowBegin = 0;
  int rowEnd = 0;
};

// checkPair plus the kernel: sizes not negative, the anchor inside a non-empty kernel.
Status prepareNeighbourhood(const Image& src, const Image& dst, const KernelBox& box,
                            PairShape& shape);

// Computes output rows r0..r1-1 of `part` from the source area `sa` into the
// destination area `da`.
using BandFunction = void (*)(const Image& src, const Area& sa, const Image& dst, const Area& da,
                              const OutputPart& part, int r0, int r1, const KernelBox& box,
                              const Border& border);

// One part of the output, in row bands on OpenCV's threads.
void runOwnPart(const Image& src, const Area& sa, const Image& dst, const Area& da,
                const OutputPart& part, const KernelBox& box, const Border& border,
                BandFunction band);

// The whole operation with our own kernel.
Status runOwnFilter(const Image& src, const Image& dst, const KernelBox& box, const Border& border,
                    BandFunction band);

constexpr int cvBorderOf(const Border& border) {
  return border.kind == BorderKind::Replicate ? cv::BORDER_REPLICATE : cv::BORDER_CONSTANT;
}

// Calls call(in, out, cvBorder, borderValue) with OpenCV headers over the
// source area (a sub-matrix, so OpenCV reads the real pixels around it) and
// the destination area. The wrap border, a source channel of interest and
// overlapping images go through a padded private copy of the source; a
// destination channel of interest through a 1-channel result copied in.
template <class Call>
Status runOpenCv(const Image& src, const Image& dst, const PairShape& shape, const Reach& reach,
                 const Border& border, Call&& call) {
  const cv::Rect common(0, 0, shape.width, shape.height);
  StagedSource staged;
  Image in = src;
  if (border.kind == BorderKind::Wrap || channelOf(src) != 0 || overlaps(src, dst)) {
    staged = stageSource(src, reach, border, true);
    in = staged.image;
  }
  const cv::Mat inMat = areaMat(in)(common);
  if (channelOf(dst) != 0) {
    cv::Mat result(shape.height, shape.width, CV_8UC1);
    call(inMat, result, cvBorderOf(border), double(border.value));
    for (int y = 0; y < shape.height; ++y)
      storeRow(dst, shape.dst.y + y, shape.dst.x, shape.width, result.ptr(y));
    return Status::Ok;
  }
  cv::Mat out = areaMat(dst)(common);
  const std::uint8_t* before = out.data;
  call(inMat, out, cvBorderOf(border), double(border.value));
  CV_Assert(out.data == before);  // OpenCV wrote into our memory, not a new matrix
  return Status::Ok;
}

}  // namespace q24::imaging::detail
