#include "kernels/imaging/Filters.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "kernels/imaging/Arithmetic.h"
#include "kernels/imaging/FilterSupport.h"
#include "kernels/imaging/Internal.h"

namespace q24::imaging {

namespace {

using detail::Reach;
using detail::RowWindow;

// ---- box blur ------------------------------------------------------------

// Window sums along a row of K-channel column sums: each step adds the
// entering column and drops the leaving one, the K sums kept in registers
// (through memory the chain would wait on every store).
template <int K>
void runningSum(const std::int32_t* columns, int window, int width, std::int32_t* sums) {
  std::int32_t s[K] = {};
  for (int i = 0; i < window; ++i)
    for (int c = 0; c < K; ++c) s[c] += columns[i * K + c];
  for (int c = 0; c < K; ++c) sums[c] = s[c];
  const std::int32_t* entering = columns + window * K;
  for (int x = 1; x < width; ++x) {
    for (int c = 0; c < K; ++c) {
      s[c] += entering[(x - 1) * K + c] - columns[(x - 1) * K + c];
      sums[x * K + c] = s[c];
    }
  }
}

void blurBand(const Image& src, const Area& sa, const Image& dst, const Area& da,
              const detail::OutputPart& part, int r0, int r1, const KernelBox& box,
              const Border& border) {
  const int k = workChannels(src);
  const Reach reach = detail::kernelReach(box.width, box.height, box.anchorX, box.anchorY);
  RowWindow window(src, sa.x + part.x, part.width, reach, border);
  const int columns = window.pixels() * k;
  const int samples = part.width * k;
  const int n = box.width * box.height;
  std::vector<std::int32_t> columnSum(std::size_t(columns), 0);
  std::vector<std::int32_t> sum(static_cast<std::size_t>(samples));
  std::vector<std::uint8_t> out(static_cast<std::size_t>(samples));
  // Beyond 1024 samples the float reciprocal is no longer proven exact.
  const bool floatDivide = n <= 1024;
  const float inverse = 1.0f / float(n);
  const float half = 0.5f + 1.0f / float(4 * n);

  for (int r = r0; r < r1; ++r) {
    if (r == r0) {
      window.moveTo(sa.y + r);
      for (int j = 0; j < box.height; ++j) {
        const std::uint8_t* row = window.row(j);
        for (int t = 0; t < columns; ++t) columnSum[t] += row[t];
      }
    } else {
      const std::uint8_t* leaving = window.row(0);
      for (int t = 0; t < columns; ++t) columnSum[t] -= leaving[t];
      window.next();
      const std::uint8_t* entering = window.row(box.height - 1);
      for (int t = 0; t < columns; ++t) columnSum[t] += entering[t];
    }
    if (box.width <= 8) {
      for (int t = 0; t < samples; ++t) sum[t] = columnSum[t];
      for (int i = 1; i < box.width; ++i) {
        const std::int32_t* c = columnSum.data() + i * k;
        for (int t = 0; t < samples; ++t) sum[t] += c[t];
      }
    } else if (k == 3) {
      runningSum<3>(columnSum.data(), box.width, part.width, sum.data());
    } else {
      runningSum<1>(columnSum.data(), box.width, part.width, sum.data());
    }
    if (floatDivide) {
      // floor(sum / n + 0.5 + 1/(4n)) in float is exactly (2 sum + n) div 2n
      // for n <= 1024 (checked for every sum), and it vectorises.
      for (int t = 0; t < samples; ++t) out[t] = std::uint8_t(int(float(sum[t]) * inverse + half));
    } else {
      for (int t = 0; t < samples; ++t) out[t] = std::uint8_t(detail::roundDiv(sum[t], n));
    }
    detail::storeRow(dst, da.y + r, da.x + part.x, part.width, out.data());
  }
}

// ---- median ----------------------------------------------------------------

// One channel of one output row by the sliding histogram: the window moves
// one column at a time, its leaving column is taken out and its entering
// column put in, and the median is walked from its last value.
void medianRow(const RowWindow& window, const KernelBox& box, int k, int c, int width,
               std::uint8_t* out) {
  std::array<std::int32_t, 256> histogram{};
  const int rank = box.width * box.height / 2;
  for (int j = 0; j < box.height; ++j) {
    const std::uint8_t* row = window.row(j);
    for (int i = 0; i < box.width; ++i) ++histogram[row[i * k + c]];
  }
  int median = 0;
  int below = 0;  // samples smaller than `median`
  while (below + histogram[median] <= rank) below += histogram[median++];
  out[c] = std::uint8_t(median);
  for (int x = 1; x < width; ++x) {
    const int leaving = (x - 1) * k + c;
    const int entering = (x + box.width - 1) * k + c;
    for (int j = 0; j < box.height; ++j) {
      const std::uint8_t* row = window.row(j);
      const int v = row[leaving];
      --histogram[v];
      if (v < median) --below;
      const int w = row[entering];
      ++histogram[w];
      if (w < median) ++below;
    }
    while (below > rank) below -= histogram[--median];
    while (below + histogram[median] <= rank) below += histogram[median++];
    out[x * k + c] = std::uint8_t(median);
  }
}

// Up to this many samples a window's median is picked out directly; the
// histogram only pays for itself beyond.
constexpr int kSmallWindow = 25;

void medianRowBySelection(const RowWindow& window, const KernelBox& box, int k, int c, int width,
                          std::uint8_t* out) {
  std::array<std::uint8_t, kSmallWindow> samples;
  const int n = box.width * box.height;
  for (int x = 0; x < width; ++x) {
    int m = 0;
    for (int j = 0; j < box.height; ++j) {
      const std::uint8_t* row = window.row(j) + x * k + c;
      for (int i = 0; i < box.width; ++i) samples[std::size_t(m++)] = row[i * k];
    }
    std::nth_element(samples.begin(), samples.begin() + n / 2, samples.begin() + n);
    out[x * k + c] = samples[std::size_t(n / 2)];
  }
}

void medianBand(const Image& src, const Area& sa, const Image& dst, const Area& da,
                const detail::OutputPart& part, int r0, int r1, const KernelBox& box,
                const Border& border) {
  const int k = workChannels(src);
  RowWindow window(src, sa.x + part.x, part.width,
                   detail::kernelReach(box.width, box.height, box.anchorX, box.anchorY), border);
  std::vector<std::uint8_t> out(std::size_t(part.width) * std::size_t(k));
  const int n = box.width * box.height;
  for (int r = r0; r < r1; ++r) {
    window.moveTo(sa.y + r);
    for (int c = 0; c < k; ++c) {
      if (n <= kSmallWindow) {
        medianRowBySelection(window, box, k, c, part.width, out.data());
      } else {
        medianRow(window, box, k, c, part.width, out.data());
      }
    }
    detail::storeRow(dst, da.y + r, da.x + part.x, part.width, out.data());
  }
}

// ---- colour median ------------------------------------------------------------

// The 3x3 window, one output row at a time. The distance of two window
// positions depends only on their rows and the column difference, so each
// such distance is computed once per source column (21 arrays) and summed
// into the nine positions' totals (36 pairs); all loops run along the row.
class ColorMedian3x3 {
 public:
  explicit ColorMedian3x3(int width)
      : width_(width),
        count_(width + 2),
        planes_(std::size_t(9) * std::size_t(count_)),
        distances_(std::size_t(21) * std::size_t(count_)),
        totals_(std::size_t(9) * std::size_t(width)),
        least_(std::size_t(width)),
        best_(std::size_t(width)) {}

  void row(const RowWindow& window, std::uint8_t* out) {
    // Locals, so that the byte stores below cannot be taken to change them.
    const int width = width_;
    const int count = count_;
    for (int j = 0; j < 3; ++j) {
      const std::uint8_t* r = window.row(j);
      for (int c = 0; c < 3; ++c) {
        std::int16_t* p = plane(j, c);
        for (int x = 0; x < count; ++x) p[x] = r[3 * x + c];
      }
    }
    // Same row, column difference 1 or 2; rows j1 < j2, difference -2..2.
    for (int j = 0; j < 3; ++j)
      for (int d = 1; d <= 2; ++d) fillDistance(sameRow(j, d), j, j, d);
    for (int pair = 0; pair < 3; ++pair)
      for (int d = -2; d <= 2; ++d)
        fillDistance(crossRow(pair, d), kPairRows[pair][0], kPairRows[pair][1], d);
    std::fill(totals_.begin(), totals_.end(), 0);
    for (int p = 0; p < 9; ++p) {
      for (int q = p + 1; q < 9; ++q) {
        const int jp = p / 3, ip = p % 3, jq = q / 3, iq = q % 3;
        const std::uint16_t* d =
            (jp == jq ? sameRow(jp, iq - ip) : crossRow(pairIndex(jp, jq), iq - ip)) + ip;
        std::uint16_t* tp = total(p);
        std::uint16_t* tq = total(q);
        for (int x = 0; x < width; ++x) {
          tp[x] = std::uint16_t(tp[x] + d[x]);
          tq[x] = std::uint16_t(tq[x] + d[x]);
        }
      }
    }
    std::fill(best_.begin(), best_.end(), 0);
    std::copy(total(0), total(0) + width, least_.begin());
    std::uint16_t* least = least_.data();
    std::uint8_t* best = best_.data();
    for (int p = 1; p < 9; ++p) {
      const std::uint16_t* t = total(p);
      for (int x = 0; x < width; ++x) {
        const bool smaller = t[x] < least[x];
        least[x] = smaller ? t[x] : least[x];
        best[x] = smaller ? std::uint8_t(p) : best[x];
      }
    }
    for (int x = 0; x < width; ++x) {
      const int p = best_[x];
      const std::uint8_t* px = window.row(p / 3) + 3 * (x + p % 3);
      out[3 * x] = px[0];
      out[3 * x + 1] = px[1];
      out[3 * x + 2] = px[2];
    }
  }

 private:
  static constexpr int kPairRows[3][2] = {{0, 1}, {0, 2}, {1, 2}};
  static constexpr int pairIndex(int j1, int j2) { return j1 == 0 ? j2 - 1 : 2; }

  std::int16_t* plane(int j, int c) { return planes_.data() + std::size_t(j * 3 + c) * count_; }
  std::uint16_t* sameRow(int j, int d) {
    return distances_.data() + std::size_t(j * 2 + d - 1) * count_;
  }
  std::uint16_t* crossRow(int pair, int d) {
    return distances_.data() + std::size_t(6 + pair * 5 + d + 2) * count_;
  }
  std::uint16_t* total(int p) { return totals_.data() + std::size_t(p) * width_; }

  // out[x] = distance(row j1 at x, row j2 at x + d) where both exist.
  void fillDistance(std::uint16_t* out, int j1, int j2, int d) {
    const int x0 = std::max(0, -d);
    const int x1 = std::min(count_, count_ - d);
    const std::int16_t* a[3] = {plane(j1, 0), plane(j1, 1), plane(j1, 2)};
    const std::int16_t* b[3] = {plane(j2, 0) + d, plane(j2, 1) + d, plane(j2, 2) + d};
    for (int x = x0; x < x1; ++x)
      out[x] = std::uint16_t(std::abs(a[0][x] - b[0][x]) + std::abs(a[1][x] - b[1][x]) +
                             std::abs(a[2][x] - b[2][x]));
  }

  int width_;
  int count_;
  std::vector<std::int16_t> planes_;
  std::vector<std::uint16_t> distances_;
  std::vector<std::uint16_t> totals_;
  std::vector<std::uint16_t> least_;
  std::vector<std::uint8_t> best_;
};

// Any window: per channel c the summed distance from a value v to the
// window's samples, S_c(v), follows from the channel's histogram in one scan
// (S_c(v + 1) = S_c(v) + 2 * count(<= v) - n), so each window pixel's total is
// three table reads.
void colorMedianRowGeneral(const RowWindow& window, const KernelBox& box, int width,
                           std::uint8_t* out) {
  const int n = box.width * box.height;
  std::array<std::array<std::int32_t, 256>, 3> histogram{};
  std::array<std::int32_t, 3> sum{};
  std::array<std::array<std::int32_t, 256>, 3> distance;
  auto account = [&](const std::uint8_t* px, int sign) {
    for (int c = 0; c < 3; ++c) {
      histogram[c][px[c]] += sign;
      sum[c] += sign * px[c];
    }
  };
  for (int j = 0; j < box.height; ++j)
    for (int i = 0; i < box.width; ++i) account(window.row(j) + 3 * i, 1);
  for (int x = 0; x < width; ++x) {
    if (x > 0) {
      for (int j = 0; j < box.height; ++j) {
        account(window.row(j) + 3 * (x - 1), -1);
        account(window.row(j) + 3 * (x + box.width - 1), 1);
      }
    }
    for (int c = 0; c < 3; ++c) {
      std::int32_t s = sum[c];
      std::int32_t atMost = 0;
      for (int v = 0; v < 256; ++v) {
        distance[c][v] = s;
        atMost += histogram[c][v];
        s += 2 * atMost - n;
      }
    }
    const std::uint8_t* best = nullptr;
    std::int32_t least = 0;
    for (int j = 0; j < box.height; ++j) {
      const std::uint8_t* px = window.row(j) + 3 * x;
      for (int i = 0; i < box.width; ++i, px += 3) {
        const std::int32_t t = distance[0][px[0]] + distance[1][px[1]] + distance[2][px[2]];
        if (!best || t < least) {
          best = px;
          least = t;
        }
      }
    }
    std::copy(best, best + 3, out + 3 * x);
  }
}

void colorMedianBand(const Image& src, const Area& sa, const Image& dst, const Area& da,
                     const detail::OutputPart& part, int r0, int r1, const KernelBox& box,
                     const Border& border) {
  RowWindow window(src, sa.x + part.x, part.width,
                   detail::kernelReach(box.width, box.height, box.anchorX, box.anchorY), border);
  std::vector<std::uint8_t> out(std::size_t(part.width) * 3);
  const bool small = box.width == 3 && box.height == 3;
  ColorMedian3x3 kernel(small ? part.width : 0);
  for (int r = r0; r < r1; ++r) {
    window.moveTo(sa.y + r);
    if (small) {
      kernel.row(window, out.data());
    } else {
      colorMedianRowGeneral(window, box, part.width, out.data());
    }
    detail::storeRow(dst, da.y + r, da.x + part.x, part.width, out.data());
  }
}

// ---- min and max -------------------------------------------------------------

Status rankFilter(const Image& src, const Image& dst, const KernelBox& box, const Border& border,
                  bool maximum) {
  detail::PairShape shape;
  if (const Status s = detail::prepareNeighbourhood(src, dst, box, shape); s != Status::Ok)
    return s;
  if (box.width == 0 || box.height == 0) return copy(src, dst);
  if (shape.width == 0 || shape.height == 0) return Status::Ok;
  const Reach reach = detail::kernelReach(box.width, box.height, box.anchorX, box.anchorY);
  const cv::Mat kernel = cv::Mat::ones(box.height, box.width, CV_8U);
  const cv::Point anchor(box.anchorX, box.anchorY);
  return detail::runOpenCv(
      src, dst, shape, reach, border,
      [&](const cv::Mat& in, cv::Mat& out, int cvBorder, double value) {
        if (maximum) {
          cv::dilate(in, out, kernel, anchor, 1, cvBorder, cv::Scalar::all(value));
        } else {
          cv::erode(in, out, kernel, anchor, 1, cvBorder, cv::Scalar::all(value));
        }
      });
}

}  // namespace

Status blur(const Image& src, const Image& dst, const KernelBox& box, const Border& border) {
  return detail::runOwnFilter(src, dst, box, border, blurBand);
}

Status medianFilter(const Image& src, const Image& dst, const KernelBox& box,
                    const Border& border) {
  // Square 3x3 and 5x5 windows centred on the anchor go to OpenCV's median,
  // which replicates the edge of the matrix it is given instead of reading on:
  // it is right wherever the window lies inside the source area. The frame
  // around that (r pixels wide) is redone from padded copies of its strips,
  // which hold the real pixels and the border as our rule has them.
  const bool centredSquare = box.width == box.height && (box.width == 3 || box.width == 5) &&
                             box.anchorX == box.width / 2 && box.anchorY == box.height / 2;
  if (!centredSquare) return detail::runOwnFilter(src, dst, box, border, medianBand);
  detail::PairShape shape;
  if (const Status s = detail::prepareNeighbourhood(src, dst, box, shape); s != Status::Ok)
    return s;
  const int r = box.width / 2;
  if (channelOf(src) != 0 || channelOf(dst) != 0 || detail::overlaps(src, dst) ||
      shape.width <= 2 * r || shape.height <= 2 * r)
    return detail::runOwnFilter(src, dst, box, border, medianBand);
  const cv::Rect common(0, 0, shape.width, shape.height);
  cv::Mat out = detail::areaMat(dst)(common);
  cv::medianBlur(detail::areaMat(src)(common), out, box.width);
  const cv::Rect frame[] = {
      {0, 0, shape.width, r},
      {0, shape.height - r, shape.width, r},
      {0, r, r, shape.height - 2 * r},
      {shape.width - r, r, r, shape.height - 2 * r},
  };
  const detail::Reach reach{r, r, r, r};
  for (const cv::Rect& part : frame) {
    Image strip = src;
    strip.roi = Roi{shape.src.x + part.x, shape.src.y + part.y, part.width, part.height, 0};
    const detail::StagedSource padded = detail::stageSource(strip, reach, border, false);
    cv::Mat result;
    if (part.height > part.width) {
      // OpenCV's 5x5 median is slow on tall narrow matrices; a square window
      // has the same median turned on its side.
      cv::Mat turned;
      cv::transpose(detail::wholeMat(padded.image), turned);
      cv::medianBlur(turned, turned, box.width);
      cv::transpose(turned, result);
    } else {
      cv::medianBlur(detail::wholeMat(padded.image), result, box.width);
    }
    result(cv::Rect(r, r, part.width, part.height)).copyTo(out(part));
  }
  return Status::Ok;
}

Status colorMedianFilter(const Image& src, const Image& dst, const KernelBox& box,
                         const Border& border) {
  if (checkImage(src) == Status::Ok && checkImage(dst) == Status::Ok &&
      (workChannels(src) != 3 || workChannels(dst) != 3))
    return Status::ChannelMismatch;
  return detail::runOwnFilter(src, dst, box, border, colorMedianBand);
}

Status maxFilter(const Image& src, const Image& dst, const KernelBox& box, const Border& border) {
  return rankFilter(src, dst, box, border, true);
}

Status minFilter(const Image& src, const Image& dst, const KernelBox& box, const Border& border) {
  return rankFilter(src, dst, box, border, false);
}

}  // namespace q24::imaging
