#include "kernels/analysis/IsefSmoothing.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "kernels/analysis/EdgeSupport.h"

namespace q24::analysis::detail {

namespace {

// Columns per strip of the column pass: one strip's running sums stay in the
// cache while it walks all rows.
constexpr int kStrip = 64;
// Rows of the row pass run side by side.
constexpr int kRowGroup = 8;

// 1 / sum of b^|k - i| over k = 0..n-1, for every i: the filter's weight
// inside a run of n samples.
std::vector<float> inverseWeights(int n, float b) {
  std::vector<double> causal(static_cast<std::size_t>(n));
  std::vector<float> inverse(static_cast<std::size_t>(n));
  double run = 0;
  for (int i = 0; i < n; ++i) causal[std::size_t(i)] = run = 1 + b * run;
  run = 0;
  for (int i = n - 1; i >= 0; --i) {
    run = 1 + b * run;
    // Both runs count sample i itself.
    inverse[std::size_t(i)] = float(1 / (causal[std::size_t(i)] + run - 1));
  }
  return inverse;
}

// The causal run r1[i] = x[i] + b r1[i-1] and the anticausal one r2 give the
// filter as r1[i] + r2[i] - x[i] = r1[i] + b r2[i+1]. Rows of n samples,
// `Rows` at once so that their independent runs overlap in the pipeline.
template <int Rows>
void smoothRows(const std::uint8_t* in, int n, float b, const float* inverse, float* causal,
                float* out) {
  float run[Rows] = {};
  for (int i = 0; i < n; ++i) {
    for (int r = 0; r < Rows; ++r) {
      run[r] = float(in[r * n + i]) + b * run[r];
      causal[r * n + i] = run[r];
    }
  }
  for (int r = 0; r < Rows; ++r) run[r] = 0;
  for (int i = n - 1; i >= 0; --i) {
    for (int r = 0; r < Rows; ++r) {
      out[r * n + i] = (causal[r * n + i] + b * run[r]) * inverse[i];
      run[r] = float(in[r * n + i]) + b * run[r];
    }
  }
}

void smoothStrip(const float* rows, const std::uint8_t* luminance, int width, int height, int x0,
                 int x1, float b, const float* inverse, std::uint8_t* positive) {
  const int n = x1 - x0;
  std::vector<float> causal(std::size_t(n) * std::size_t(height));
  std::vector<float> run(static_cast<std::size_t>(n), 0.0f);
  for (int y = 0; y < height; ++y) {
    const float* in = rows + std::size_t(y) * std::size_t(width) + x0;
    float* c = causal.data() + std::size_t(y) * std::size_t(n);
    for (int i = 0; i < n; ++i) c[i] = run[i] = in[i] + b * run[i];
  }
  std::fill(run.begin(), run.end(), 0.0f);
  for (int y = height - 1; y >= 0; --y) {
    const std::size_t at = std::size_t(y) * std::size_t(width) + std::size_t(x0);
    const float* in = rows + at;
    const float* c = causal.data() + std::size_t(y) * std::size_t(n);
    const std::uint8_t* lum = luminance + at;
    std::uint8_t* out = positive + at;
    const float w = inverse[y];
    for (int i = 0; i < n; ++i) {
      const float smoothed = (c[i] + b * run[i]) * w;
      run[i] = in[i] + b * run[i];
      out[i] = smoothed > float(lum[i]) ? 1 : 0;
    }
  }
}

}  // namespace

void isefPositiveSide(const std::uint8_t* luminance, int width, int height, float b,
                      std::uint8_t* positive) {
  const std::vector<float> inverseX = inverseWeights(width, b);
  const std::vector<float> inverseY = inverseWeights(height, b);
  std::vector<float> rows(std::size_t(width) * std::size_t(height));
  forBands(height, 32, [&](int y0, int y1) {
    std::vector<float> causal(std::size_t(kRowGroup) * std::size_t(width));
    int y = y0;
    for (; y + kRowGroup <= y1; y += kRowGroup) {
      const std::size_t at = std::size_t(y) * std::size_t(width);
      smoothRows<kRowGroup>(luminance + at, width, b, inverseX.data(), causal.data(),
                            rows.data() + at);
    }
    for (; y < y1; ++y) {
      const std::size_t at = std::size_t(y) * std::size_t(width);
      smoothRows<1>(luminance + at, width, b, inverseX.data(), causal.data(), rows.data() + at);
    }
  });
  const int strips = (width + kStrip - 1) / kStrip;
  forBands(strips, 1, [&](int s0, int s1) {
    for (int s = s0; s < s1; ++s)
      smoothStrip(rows.data(), luminance, width, height, s * kStrip,
                  std::min(width, (s + 1) * kStrip), b, inverseY.data(), positive);
  });
}

}  // namespace q24::analysis::detail
