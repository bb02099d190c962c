#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

#include "kernels/analysis/EdgeDetectors.h"
#include "kernels/analysis/EdgeSupport.h"
#include "kernels/analysis/IsefSmoothing.h"

// The Shen-Castan detector: ISEF smoothing, zero crossings of the
// band-limited Laplacian, the adaptive gradient, thresholds from the
// gradient histogram, hysteresis and thinning.
namespace q24::analysis {

namespace {

// Gradients are kept in 1/64 of a grey level.
constexpr int kGradientScale = 64;
constexpr int kGradientLevels = 255 * kGradientScale + 1;

using Histogram = std::vector<std::int64_t>;

struct Maps {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> luminance;
  std::vector<std::uint8_t> positive;   // 1 where smoothed > luminance
  std::vector<std::uint16_t> gradient;  // at zero crossings, else 0
  std::size_t at(int x, int y) const {
    return std::size_t(y) * std::size_t(width) + std::size_t(x);
  }
};

// A zero crossing lies on the positive side, next to a negative pixel that
// is brighter: on a true edge the Laplacian falls from + to - towards the
// brighter side (the others are the false crossings of ridges and noise).
// Marks the crossings of row y with 1. A missing neighbour is replaced by the
// pixel itself, which is never brighter than itself.
void markCrossings(const Maps& m, int y, std::uint8_t* out) {
  const std::size_t w = std::size_t(m.width);
  const std::uint8_t* pos = m.positive.data() + m.at(0, y);
  const std::uint8_t* lum = m.luminance.data() + m.at(0, y);
  const std::uint8_t* posAbove = y + 1 < m.height ? pos + w : pos;
  const std::uint8_t* lumAbove = y + 1 < m.height ? lum + w : lum;
  const std::uint8_t* posBelow = y > 0 ? pos - w : pos;
  const std::uint8_t* lumBelow = y > 0 ? lum - w : lum;
  auto crossing = [&](int x, int left, int right) -> std::uint8_t {
    const std::uint8_t v = lum[x];
    const bool brighterNegative =
        (!pos[left] & (lum[left] > v)) | (!pos[right] & (lum[right] > v)) |
        (!posAbove[x] & (lumAbove[x] > v)) | (!posBelow[x] & (lumBelow[x] > v));
    return std::uint8_t(pos[x] & brighterNegative);
  };
  const int last = m.width - 1;
  out[0] = crossing(0, 0, std::min(1, last));
  for (int x = 1; x < last; ++x) out[x] = crossing(x, x - 1, x + 1);
  if (last > 0) out[last] = crossing(last, last - 1, last);
}

// Window sums of the luminance, of the positive pixels and of the luminance
// on them, for the rows y - reach .. y + reach of every column.
struct ColumnSums {
  std::vector<std::int32_t> all, count, positive;
  explicit ColumnSums(int width)
      : all(std::size_t(width), 0), count(std::size_t(width), 0), positive(std::size_t(width), 0) {}
  // Adds row y of the maps with weight `sign` (1 or -1).
  void add(const Maps& m, int y, std::int32_t sign) {
    const std::uint8_t* __restrict lum = m.luminance.data() + m.at(0, y);
    const std::uint8_t* __restrict pos = m.positive.data() + m.at(0, y);
    std::int32_t* __restrict a = all.data();
    std::int32_t* __restrict c = count.data();
    std::int32_t* __restrict p = positive.data();
    const int width = m.width;
    for (int x = 0; x < width; ++x) {
      const std::int32_t v = sign * std::int32_t(lum[x]);
      a[x] += v;
      c[x] += sign * std::int32_t(pos[x]);
      p[x] += pos[x] ? v : 0;
    }
  }
};

// |mean of the negative side - mean of the positive side| in the window, in
// 1/64 grey levels, rounded; 0 when a side has no pixels.
std::uint16_t sideDifference(std::int64_t all, std::int64_t pixels, std::int64_t positiveSum,
                             std::int64_t positiveCount) {
  const std::int64_t negativeCount = pixels - positiveCount;
  if (positiveCount == 0 || negativeCount == 0) return 0;
  const std::int64_t negativeSum = all - positiveSum;
  std::int64_t numerator = negativeSum * positiveCount - positiveSum * negativeCount;
  if (numerator < 0) numerator = -numerator;
  const std::int64_t denominator = positiveCount * negativeCount;
  return std::uint16_t((2 * kGradientScale * numerator + denominator) / (2 * denominator));
}

// The adaptive gradient of every zero crossing over a window reaching
// `reach` pixels each way, and the histogram of the non-zero ones.
void adaptiveGradient(Maps& m, int reach, Histogram& histogram) {
  std::mutex merge;
  detail::forBands(m.height, 64, [&](int y0, int y1) {
    Histogram local(kGradientLevels, 0);
    ColumnSums sums(m.width);
    // Running sums along the row may wrap; their differences, the window
    // sums, are far below 2^32 and come out exact.
    std::vector<std::uint32_t> prefixAll(std::size_t(m.width) + 1, 0);
    std::vector<std::uint32_t> prefixCount(prefixAll.size(), 0);
    std::vector<std::uint32_t> prefixPositive(prefixAll.size(), 0);
    std::vector<std::uint8_t> isCrossing(static_cast<std::size_t>(m.width));
    std::vector<int> crossings;
    for (int y = std::max(0, y0 - reach); y <= std::min(m.height - 1, y0 + reach); ++y)
      sums.add(m, y, 1);
    for (int y = y0; y < y1; ++y) {
      if (y > y0) {
        if (y + reach < m.height) sums.add(m, y + reach, 1);
        if (y - reach - 1 >= 0) sums.add(m, y - reach - 1, -1);
      }
      std::uint16_t* out = m.gradient.data() + m.at(0, y);  // zero from its allocation
      crossings.clear();
      markCrossings(m, y, isCrossing.data());
      for (int x = 0; x < m.width; ++x)
        if (isCrossing[std::size_t(x)]) crossings.push_back(x);
      if (crossings.empty()) continue;
      for (int x = 0; x < m.width; ++x) {
        prefixAll[x + 1] = prefixAll[x] + std::uint32_t(sums.all[x]);
        prefixCount[x + 1] = prefixCount[x] + std::uint32_t(sums.count[x]);
        prefixPositive[x + 1] = prefixPositive[x] + std::uint32_t(sums.positive[x]);
      }
      const int rows = std::min(m.height - 1, y + reach) - std::max(0, y - reach) + 1;
      for (const int x : crossings) {
        const int a = std::max(0, x - reach);
        const int b = std::min(m.width - 1, x + reach) + 1;
        const std::uint16_t g =
            sideDifference(prefixAll[b] - prefixAll[a], std::int64_t(rows) * (b - a),
                           prefixPositive[b] - prefixPositive[a], prefixCount[b] - prefixCount[a]);
        out[x] = g;
        if (g > 0) ++local[g];
      }
    }
    const std::lock_guard<std::mutex> lock(merge);
    for (int g = 0; g < kGradientLevels; ++g) histogram[std::size_t(g)] += local[std::size_t(g)];
  });
}

// The gradient at or above which a crossing is a sure edge: the smallest
// value with at least `ratio` of the non-zero gradients at or below it.
// 0 when there is none.
int highThreshold(const Histogram& histogram, int threshold) {
  std::int64_t total = 0;
  for (int g = 1; g < kGradientLevels; ++g) total += histogram[std::size_t(g)];
  if (total == 0) return 0;
  // ratio = (255 - threshold) / 255, as a count of samples (at least one).
  const std::int64_t wanted = std::max<std::int64_t>(1, ((255 - threshold) * total + 254) / 255);
  std::int64_t seen = 0;
  for (int g = 1; g < kGradientLevels; ++g) {
    seen += histogram[std::size_t(g)];
    if (seen >= wanted) return g;
  }
  return kGradientLevels - 1;
}

// 2 on sure edges, 1 on candidates hysteresis may join to them, else 0.
std::vector<std::uint8_t> classify(const Maps& m, int high, bool hysteresis) {
  const int low = std::max(1, high / 2);
  std::vector<std::uint8_t> marks(m.gradient.size());
  for (std::size_t p = 0; p < marks.size(); ++p) {
    const int g = m.gradient[p];
    marks[p] = g >= high ? 2 : (hysteresis && g >= low) ? 1 : 0;
  }
  return marks;
}

// Candidates 8-connected to a sure edge through candidates become edges.
void hysteresis(const Maps& m, std::vector<std::uint8_t>& marks) {
  std::vector<std::size_t> pending;
  for (std::size_t p = 0; p < marks.size(); ++p)
    if (marks[p] == 2) pending.push_back(p);
  while (!pending.empty()) {
    const std::size_t p = pending.back();
    pending.pop_back();
    const int x = int(p % std::size_t(m.width));
    const int y = int(p / std::size_t(m.width));
    for (int j = std::max(0, y - 1); j <= std::min(m.height - 1, y + 1); ++j) {
      for (int i = std::max(0, x - 1); i <= std::min(m.width - 1, x + 1); ++i) {
        const std::size_t q = m.at(i, j);
        if (marks[q] == 1) {
          marks[q] = 2;
          pending.push_back(q);
        }
      }
    }
  }
}

// An edge pixel stays unless an edge neighbour's gradient times
// thinning / 100 exceeds its own.
bool survivesThinning(const Maps& m, const std::vector<std::uint8_t>& marks, int x, int y,
                      int thinning) {
  const std::int64_t own = std::int64_t(m.gradient[m.at(x, y)]) * 100;
  for (int j = std::max(0, y - 1); j <= std::min(m.height - 1, y + 1); ++j)
    for (int i = std::max(0, x - 1); i <= std::min(m.width - 1, x + 1); ++i)
      if (marks[m.at(i, j)] == 2 && own < std::int64_t(thinning) * m.gradient[m.at(i, j)])
        return false;
  return true;
}

void drawEdges(const Maps& m, const std::vector<std::uint8_t>& marks, int thinning,
               const PlaneView& destination) {
  detail::forBands(m.height, 64, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      std::uint8_t* out = destination.storedRow(y);
      const std::uint8_t* mark = marks.data() + m.at(0, y);
      for (int x = 0; x < m.width; ++x) {
        bool edge = mark[x] == 2;
        if (thinning > 0 && edge) edge = survivesThinning(m, marks, x, y, thinning);
        const std::uint8_t v = std::uint8_t(-int(edge));
        out[3 * x] = v;
        out[3 * x + 1] = v;
        out[3 * x + 2] = v;
      }
    }
  });
}

}  // namespace

bool shenCastan(const PlaneView& source, const PlaneView& destination, const EdgeParams& params) {
  if (!source.valid() || !destination.valid() || source.channels != 3 ||
      destination.channels != 3 || source.width != destination.width ||
      source.height != destination.height)
    return false;
  try {
    Maps m;
    m.width = source.width;
    m.height = source.height;
    const std::size_t pixels = std::size_t(m.width) * std::size_t(m.height);
    m.luminance.resize(pixels);
    m.positive.resize(pixels);
    m.gradient.resize(pixels);
    detail::forBands(m.height, 64, [&](int y0, int y1) {
      for (int y = y0; y < y1; ++y)
        detail::luminanceRow(source.storedRow(y), m.width, m.luminance.data() + m.at(0, y));
    });
    const float b = float(std::clamp(params.smoothing, 0, 100)) * 0.01f;
    detail::isefPositiveSide(m.luminance.data(), m.width, m.height, b, m.positive.data());
    Histogram histogram(kGradientLevels, 0);
    adaptiveGradient(m, std::clamp(params.window, 0, 100) / 2, histogram);
    const int high = highThreshold(histogram, std::clamp(params.threshold, 0, 255));
    std::vector<std::uint8_t> marks;
    if (high > 0) {
      marks = classify(m, high, params.hysteresis);
      if (params.hysteresis) hysteresis(m, marks);
    } else {
      marks.assign(pixels, 0);
    }
    drawEdges(m, marks, std::clamp(params.thinning, 0, 100), destination);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace q24::analysis
