#include "kernels/actions/Warps.h"

#include <opencv2/core/utility.hpp>

#include <cmath>
#include <cstring>
#include <vector>

#include "kernels/imaging/SpanSampler.h"
#include "kernels/imaging/Warp.h"

namespace q24::warp {
namespace {

constexpr int kSpan = 256;
constexpr double kUnit = 1 << imaging::span::kPositionBits;

// A position in the sampler's fixed point. The sampler clamps to the image,
// so anything beyond a pixel outside it (NaN included) may be cut short here.
inline std::int32_t toFixed(double p, double high) {
  return std::int32_t(std::lrint(std::fmin(std::fmax(p, -1.0), high) * kUnit));
}

// Rows first..end of a region on every core; each band gets its own buffers.
template <class Band>
void inRowBands(int first, int end, std::int64_t pixelsPerRow, Band&& band) {
  const int rows = end - first;
  if (rows <= 0) return;
  if (rows < 16 || std::int64_t(rows) * pixelsPerRow < (1 << 15)) {
    band(first, end);
    return;
  }
  cv::parallel_for_(
      cv::Range(first, end), [&](const cv::Range& r) { band(r.start, r.end); },
      std::min(64.0, rows / 8.0));
}

// One span's positions, the kept pixels (twirls leave some alone) and samples.
struct SpanBuffers {
  std::int32_t u[kSpan];
  std::int32_t v[kSpan];
  std::uint8_t moved[kSpan];
  std::uint8_t samples[3 * kSpan];
  bool allMoved = true;
};

void writeSpan(const Blend& blend, const SpanBuffers& b, std::uint8_t* dst, int n) {
  if (blend.plain() && b.allMoved) {
    std::memcpy(dst, b.samples, std::size_t(3 * n));
    return;
  }
  const std::int64_t t = blend.transparency;
  const std::int64_t keep = (std::int64_t(1) << 22) - t;
  for (int i = 0; i < n; ++i) {
    if (!b.moved[i]) continue;
    for (int c = 0; c < 3; ++c) {
      if (!blend.channels[std::size_t(c)]) continue;
      std::uint8_t& out = dst[3 * i + c];
      const std::int64_t mixed = (b.samples[3 * i + c] * keep + t * out) >> 22;
      out = std::uint8_t(clampToLimits(int(mixed), blend.limits.lo[std::size_t(c)],
                                       blend.limits.hi[std::size_t(c)]));
    }
  }
}

// Fills the positions of pixels x0..x0+n-1 of row r.
class PositionRows {
 public:
  PositionRows(int kind, const Frame& f, double s, const Rect& region)
      : kind_(kind), frame_(f), region_(region) {
    withSource(kind, f, s, [&](const auto& source) { setUp(source); });
  }

  void fill(int r, int x0, int n, SpanBuffers& b) const {
    const double highX = frame_.width, highY = frame_.height;
    b.allMoved = true;
    switch (kind_) {
      case kMove:
      case kSmear: {
        const double p = rowWeight(r);
        const double du = move_.dx * p, dv = move_.dr * p;
        for (int i = 0; i < n; ++i) {
          const double q = columnTable_[std::size_t(x0 + i - region_.left)];
          b.u[i] = toFixed(x0 + i - du * q, highX);
          b.v[i] = toFixed(r - dv * q, highY);
        }
        break;
      }
      case kRipples:
      case kLongRipple:
      case kBalloon:
      case kDoubleBalloon: {
        const double w = wave_.rowWave(r);
        const double du = wave_.dxs * w, dv = wave_.drs * w;
        for (int i = 0; i < n; ++i) {
          const double c = columnTable_[std::size_t(x0 + i - region_.left)];
          b.u[i] = toFixed(x0 + i - du * c, highX);
          b.v[i] = toFixed(r - dv * c, highY);
        }
        break;
      }
      case kSplash:
      case kBlob:
      case kBlub:
        for (int i = 0; i < n; ++i) {
          double u, v;
          radial_(x0 + i, r, u, v);
          b.u[i] = toFixed(u, highX);
          b.v[i] = toFixed(v, highY);
        }
        break;
      default:
        for (int i = 0; i < n; ++i) {
          double u, v;
          b.moved[i] = twirl_(x0 + i, r, u, v);
          b.allMoved = b.allMoved && b.moved[i];
          b.u[i] = b.moved[i] ? toFixed(u, highX) : 0;
          b.v[i] = b.moved[i] ? toFixed(v, highY) : 0;
        }
        break;
    }
    if (kind_ < kInsideTwirl) std::memset(b.moved, 1, std::size_t(n));
  }

 private:
  void setUp(const MoveSource& m) {
    move_ = m;
    // Column weights Q, computed once for the region's columns.
    for (int x = region_.left; x < region_.right; ++x) {
      const double ec = x >= m.xe ? m.right : m.left;
      columnTable_.push_back(ec > 0 ? std::max((ec - std::abs(x - m.xe)) / ec, 0.0) : 0.0);
    }
  }
  void setUp(const WaveSource& w) {
    wave_ = w;
    for (int x = region_.left; x < region_.right; ++x) columnTable_.push_back(w.columnWave(x));
  }
  void setUp(const RadialSource& r) { radial_ = r; }
  void setUp(const TwirlSource& t) { twirl_ = t; }

  double rowWeight(int r) const {
    const double er = r >= move_.re ? move_.up : move_.down;
    return er > 0 ? std::max((er - std::abs(r - move_.re)) / er, 0.0) : 0.0;
  }

  int kind_;
  Frame frame_;
  Rect region_;
  MoveSource move_{};
  WaveSource wave_{};
  RadialSource radial_{};
  TwirlSource twirl_{};
  std::vector<double> columnTable_;
};

}  // namespace

bool dragWarp(const DragSettings& settings, const Drag& drag, const PlaneView& image,
              const PlaneView& backup) {
  if (!isDragKind(settings.kind) || !image.valid() || image.channels != 3) return false;
  const Frame frame(drag);
  const Rect region = dragRegion(settings.kind, frame, settings.factor);
  if (region.empty()) return false;
  const PositionRows positions(settings.kind, frame, settings.factor, region);
  const imaging::span::Plane source{backup.data, backup.stride, backup.width, backup.height};
  inRowBands(region.top, region.bottom, region.width(), [&](int r0, int r1) {
    SpanBuffers buffers;
    for (int r = r0; r < r1; ++r) {
      std::uint8_t* row = image.storedRow(r);
      for (int x0 = region.left; x0 < region.right; x0 += kSpan) {
        const int n = std::min(kSpan, region.right - x0);
        positions.fill(r, x0, n, buffers);
        imaging::span::sampleClamped(source, settings.antialias, buffers.u, buffers.v, n,
                                     buffers.samples);
        writeSpan(settings.blend, buffers, row + std::ptrdiff_t(3) * x0, n);
      }
    }
  });
  return true;
}

RemapSource remapSource(const RemapSettings& settings, const Drag& drag) {
  const Frame f(drag);
  const auto replaced = [](double g) { return std::abs(g) < 0.01 ? 1.0 : g; };
  const double s = settings.factor;
  return {settings.kind,
          s,
          settings.wavesHorizontal,
          int(std::floor(std::min(f.length, 1e9))) + 1,
          replaced(drag.xe - drag.xs),
          replaced(drag.ye - drag.ys),
          std::max(1.0, std::floor((f.width - 1) / 2.0)),
          std::max(1.0, std::floor((f.height - 1) / 2.0)),
          f.xs,
          f.rs};
}

void RemapSource::operator()(int x, int r, RandomGenerator& random, float& u, float& v) const {
  switch (kind) {
    case kDisorder: {
      const double across = (count - random.random(2 * count)) * s;
      const double up = (count - random.random(2 * count)) * s;
      u = float(x + across);
      v = float(r + up);
      return;
    }
    case kMotion: {
      const double w = random.random(count) * s;
      const double slope = std::abs(gx) / std::abs(gy);
      u = float(gx >= 0 ? x - w * slope : x + w * slope);
      v = float(gy >= 0 ? r + w : r - w);
      return;
    }
    case kWaves: {
      const double gxs = gx * s, gys = gy * s;
      u = float(horizontal ? x + std::sin(r / gys) * gxs : x);
      v = float(horizontal ? r : r + std::sin(x / gxs) * gys);
      return;
    }
    default: {
      const double w = random.random(count) * s;
      const double sign = kind == kExpolode ? -1 : 1;
      u = float(x + sign * w * (x - xs) / halfWidth);
      v = float(r + sign * w * (r - rs) / halfHeight);
      return;
    }
  }
}

bool remapWarp(const RemapSettings& settings, const Drag& drag, const PlaneView& image,
               const PlaneView& backup, RandomGenerator& random) {
  if (!isRemapKind(settings.kind) || !image.valid() || image.channels != 3) return false;
  if (drag.xs == drag.xe && drag.ys == drag.ye) return false;
  const RemapSource source = remapSource(settings, drag);
  const bool all = settings.channels[0] && settings.channels[1] && settings.channels[2];
  if (settings.backFilled) {
    for (int r = 0; r < image.height; ++r) {
      std::uint8_t* p = image.storedRow(r);
      for (int x = 0; x < image.width; ++x, p += 3)
        for (int c = 0; c < 3; ++c)
          if (settings.channels[std::size_t(c)]) p[c] = settings.background[std::size_t(c)];
    }
  }
  const std::uint64_t drawsPerRow = std::uint64_t(source.drawsPerPixel()) * image.width;
  const imaging::Image whole = imaging::imageOf(backup);
  const imaging::Resampling linear{imaging::Interpolation::Linear, false};
  inRowBands(0, image.height, image.width, [&](int r0, int r1) {
    RandomGenerator draws = random;
    draws.discard(drawsPerRow * std::uint64_t(r0));
    std::vector<float> mapX(std::size_t(image.width)), mapY(std::size_t(image.width));
    for (int r = r0; r < r1; ++r) {
      for (int x = 0; x < image.width; ++x)
        source(x, r, draws, mapX[std::size_t(x)], mapY[std::size_t(x)]);
      const imaging::Image dst = imaging::rgbHeader(image.storedRow(r), image.width, 1);
      const imaging::Image mx = imaging::floatHeader(mapX.data(), image.width, 1);
      const imaging::Image my = imaging::floatHeader(mapY.data(), image.width, 1);
      if (all) {
        imaging::remap(whole, mx, my, dst, linear);
        continue;
      }
      for (int c = 0; c < 3; ++c)
        if (settings.channels[std::size_t(c)])
          imaging::remap(imaging::withChannel(whole, c + 1), mx, my,
                         imaging::withChannel(dst, c + 1), linear);
    }
  });
  random.discard(drawsPerRow * std::uint64_t(image.height));
  return true;
}

}  // namespace q24::warp
