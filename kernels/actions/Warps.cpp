/*
 * Warps a three-channel image in place, reading from a separate backup plane, in two families.
 * Drag warps take span positions from PositionRows, sample the backup with clamping over the
 * stretch of moved pixels and blend the samples into the image. Remap warps fill float maps row by
 * row from RemapSource, sometimes drawing from a random generator, and copy linear samples of the
 * points that land inside the backup. Both split their rows into bands, each with its own buffers,
 * through inRowBands. The remap bands skip ahead in copies of the generator, so the result does
 * not depend on how the rows are split.
 */
#include "kernels/actions/Warps.h"

#include <opencv2/core/utility.hpp>

#include <cmath>
#include <cstring>
#include <vector>

#include "kernels/actions/WarpPositions.h"
#include "kernels/imaging/SpanSampler.h"

namespace q24::warp {
namespace {

// One pixel in the sampler's fixed point; remap positions are scaled by it.
constexpr double kUnit = 1 << imaging::span::kPositionBits;

// Rows first..end of a region on every core; each band gets its own buffers.
template <class Band>
void inRowBands(int first, int end, std::int64_t pixelsPerRow, Band&& band) {
  const int rows = end - first;
  if (rows <= 0) return;
  // Small jobs run on the calling thread. A job is small if it has under 16 rows or under 2^15
  // pixels, so 100 rows of 300 pixels (30000) stay serial.
  if (rows < 16 || std::int64_t(rows) * pixelsPerRow < (1 << 15)) {
    band(first, end);
    return;
  }
  // The third argument asks for about one stripe per 8 rows, and at most 64 stripes.
  cv::parallel_for_(
      cv::Range(first, end), [&](const cv::Range& r) { band(r.start, r.end); },
      std::min(64.0, rows / 8.0));
}

void writeSpan(const Blend& blend, const SpanPositions& b, const std::uint8_t* samples,
               std::uint8_t* dst, int n) {
  if (blend.plain()) {
    // Runs of moved pixels go over whole.
    for (int i = 0; i < n;) {
      if (!b.moved[i]) {
        ++i;
        continue;
      }
      int end = i + 1;
      while (end < n && b.moved[end]) ++end;
      std::memcpy(dst + 3 * i, samples + 3 * i, std::size_t(3 * (end - i)));
      i = end;
    }
    return;
  }
  // Transparency is a 22-bit fraction: the sample is weighted 2^22 - t and the old value t. With t
  // = 2^21, a sample of 200 and an old value of 100 give 150, which is then clamped to the
  // channel's limits.
  const std::int64_t t = blend.transparency;
  const std::int64_t keep = (std::int64_t(1) << 22) - t;
  for (int i = 0; i < n; ++i) {
    // Unmoved pixels and disabled channels keep the image's value.
    if (!b.moved[i]) continue;
    for (int c = 0; c < 3; ++c) {
      if (!blend.channels[std::size_t(c)]) continue;
      std::uint8_t& out = dst[3 * i + c];
      const std::int64_t mixed = (samples[3 * i + c] * keep + t * out) >> 22;
      out = std::uint8_t(clampToLimits(int(mixed), blend.limits.lo[std::size_t(c)],
                                       blend.limits.hi[std::size_t(c)]));
    }
  }
}

// One row of a remap warp: every point whose source lies inside the backup
// (its whole area, edges included) takes the linear sample, halves up, in the
// enabled channels; the others keep what the image has.
void remapRow(const imaging::span::Plane& plane, const std::array<bool, 3>& channels,
              const float* mapX, const float* mapY, std::uint8_t* row, int width) {
  const double highX = plane.width - 1, highY = plane.height - 1;
  const bool all = channels[0] && channels[1] && channels[2];
  std::int32_t u[kSpan], v[kSpan];
  std::uint8_t samples[3 * kSpan];
  for (int x0 = 0; x0 < width;) {
    // A run of points inside, at most a span long.
    const auto inside = [&](int x) {
      const double px = mapX[x], py = mapY[x];
      return px >= 0 && px <= highX && py >= 0 && py <= highY;
    };
    if (!inside(x0)) {
      ++x0;
      continue;
    }
    int n = 0;
    for (; x0 + n < width && n < kSpan && inside(x0 + n); ++n) {
      // Inside points are non-negative, so adding 0.5 before truncating rounds to nearest, with
      // halves going up.
      u[n] = std::int32_t(mapX[x0 + n] * kUnit + 0.5);
      v[n] = std::int32_t(mapY[x0 + n] * kUnit + 0.5);
    }
    imaging::span::sampleInside(plane, u, v, n, samples);
    std::uint8_t* dst = row + std::ptrdiff_t(3) * x0;
    if (all) {
      std::memcpy(dst, samples, std::size_t(3 * n));
    } else {
      for (int i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c)
          if (channels[std::size_t(c)]) dst[3 * i + c] = samples[3 * i + c];
    }
    // The run ended at an outside point, at a span's end or at the row's end, and x0 moves past
    // it.
    x0 += n;
  }
}

// Drag points far beyond any page change nothing more; NaN and infinities
// are refused before they can reach an integer conversion.
bool usableDrag(const Drag& d) {
  constexpr double kFar = 1e7;
  // The negated test also refuses NaN, which fails every comparison.
  for (const double v : {d.xs, d.ys, d.xe, d.ye})
    if (!(std::abs(v) <= kFar)) return false;
  return true;
}

}  // namespace

bool dragWarp(const DragSettings& settings, const Drag& drag, const PlaneView& image,
              const PlaneView& backup) {
  if (!isDragKind(settings.kind) || !image.valid() || image.channels != 3 || !usableDrag(drag) ||
      !(settings.factor >= 0 && std::isfinite(settings.factor)))
    return false;
  const Frame frame(drag);
  const Rect region = dragRegion(settings.kind, frame, settings.factor);
  if (region.empty()) return false;
  // Positions and their tables are built once here and read by every band.
  const PositionRows positions(settings.kind, frame, settings.factor, region);
  const imaging::span::Plane source{backup.data, backup.stride, backup.width, backup.height};
  inRowBands(region.top, region.bottom, region.width(), [&](int r0, int r1) {
    SpanPositions span;
    std::uint8_t samples[3 * kSpan];
    // A column of spans at a time: a turned or warped read stays within a
    // patch of the backup small enough to stay cached.
    for (int x0 = region.left; x0 < region.right; x0 += kSpan) {
      const int n = std::min(kSpan, region.right - x0);
      for (int r = r0; r < r1; ++r) {
        positions.fill(r, x0, n, span);
        // Only the stretch from the first moved pixel to the last is sampled.
        int first = 0;
        int end = n;
        if (!span.allMoved) {
          while (first < n && !span.moved[first]) ++first;
          while (end > first && !span.moved[end - 1]) --end;
          // A span with no moved pixel is skipped, and the image is left as it is.
          if (first == end) continue;
        }
        // Samples are offset by first, so sample i lines up with pixel i in writeSpan. writeSpan
        // reads only moved pixels, and all of them lie within first..end.
        imaging::span::sampleClamped(source, settings.antialias, span.u + first, span.v + first,
                                     end - first, samples + std::ptrdiff_t(3) * first);
        writeSpan(settings.blend, span, samples, image.storedRow(r) + std::ptrdiff_t(3) * x0, n);
      }
    }
  });
  return true;
}

RemapSource remapSource(const RemapSettings& settings, const Drag& drag) {
  const Frame f(drag);
  // Drag components under 0.01 in size become 1, since gx and gy later divide the wave arguments
  // and the motion slope.
  const auto replaced = [](double g) { return std::abs(g) < 0.01 ? 1.0 : g; };
  const double s = settings.factor;
  // count is the drag length (capped at 1e9) floored, plus one, so it is at least 1 as Modulo
  // needs. The half sizes are at least 1 because they divide.
  RemapSource source{settings.kind,
                     s,
                     settings.wavesHorizontal,
                     int(std::floor(std::min(f.length, 1e9))) + 1,
                     replaced(drag.xe - drag.xs),
                     replaced(drag.ye - drag.ys),
                     std::max(1.0, std::floor((f.width - 1) / 2.0)),
                     std::max(1.0, std::floor((f.height - 1) / 2.0)),
                     f.xs,
                     f.rs,
                     {}};
  // Vertical waves tabulate each column's shift once over the frame width; fill computes columns
  // beyond that width directly.
  if (source.kind == kWaves && !source.horizontal) {
    source.columnShift.resize(std::size_t(std::max(0, f.width)));
    for (int x = 0; x < f.width; ++x)
      source.columnShift[std::size_t(x)] = std::sin(x / (source.gx * s)) * (source.gy * s);
  }
  return source;
}

namespace {

// n mod d for any 32-bit n by two multiplications (d >= 1), for draws
// taken modulo one count a million times over.
class Modulo {
 public:
  // m_ is floor((2^64-1)/d)+1. The low 64 bits of m_*n hold n's fraction of d, and multiplying
  // that by d and keeping the top 64 bits gives the remainder. For d = 3 and n = 7, low is
  // (2^64+14)/3, and times 3, shifted down, gives 1. For d = 1, m_ wraps to 0 and every result is
  // 0. n is read as an unsigned 32-bit value.
  explicit Modulo(std::uint32_t d) : m_(~std::uint64_t(0) / d + 1), d_(d) {}
  std::int32_t of(std::int32_t n) const {
    const std::uint64_t low = m_ * std::uint32_t(n);
    __extension__ using Wide = unsigned __int128;
    return std::int32_t((Wide(low) * d_) >> 64);
  }

 private:
  std::uint64_t m_;
  std::uint32_t d_;
};

}  // namespace

void RemapSource::fill(int r, int x0, int n, RandomGenerator& random, float* u, float* v) const {
  switch (kind) {
    case kDisorder: {
      // Two draws per pixel. Each offset is count minus a remainder modulo 2*count, so count = 5
      // gives -4..5 before scaling by s.
      const Modulo twice{std::uint32_t(2 * count)};
      for (int i = 0; i < n; ++i) {
        const double across = (count - twice.of(random.next())) * s;
        const double up = (count - twice.of(random.next())) * s;
        u[i] = float(x0 + i + across);
        v[i] = float(r + up);
      }
      return;
    }
    case kMotion: {
      const Modulo once{std::uint32_t(count)};
      // One draw per pixel picks a distance from 0 to count-1, times s. The step moves slope
      // pixels across per row, across against gx's sign and up with gy's sign.
      const double slope = std::abs(gx) / std::abs(gy);
      const double across = gx >= 0 ? -slope : slope, up = gy >= 0 ? 1 : -1;
      for (int i = 0; i < n; ++i) {
        const double w = once.of(random.next()) * s;
        u[i] = float(x0 + i + w * across);
        v[i] = float(r + w * up);
      }
      return;
    }
    case kWaves: {
      const double gxs = gx * s, gys = gy * s;
      // Horizontal waves shift a whole row by one sine of the row index and draw nothing.
      const double rowShift = horizontal ? std::sin(r / gys) * gxs : 0;
      for (int i = 0; i < n; ++i) {
        const int x = x0 + i;
        const double columnWave = horizontal ? 0
                                  : std::size_t(x) < columnShift.size()
                                      ? columnShift[std::size_t(x)]
                                      : std::sin(x / gxs) * gys;
        u[i] = float(horizontal ? x + rowShift : x);
        v[i] = float(r + columnWave);
      }
      return;
    }
    default: {
      const Modulo once{std::uint32_t(count)};
      const double sign = kind == kExpolode ? -1 : 1;
      // The source lies along the pixel's offset from (xs, rs) over the half sizes, scaled by one
      // draw times s. kExpolode flips the sign.
      const double up = sign * (r - rs) / halfHeight;
      for (int i = 0; i < n; ++i) {
        const int x = x0 + i;
        const double w = once.of(random.next()) * s;
        u[i] = float(x + w * (sign * (x - xs) / halfWidth));
        v[i] = float(r + w * up);
      }
      return;
    }
  }
}

bool remapWarp(const RemapSettings& settings, const Drag& drag, const PlaneView& image,
               const PlaneView& backup, RandomGenerator& random) {
  if (!isRemapKind(settings.kind) || !image.valid() || image.channels != 3 || !usableDrag(drag) ||
      !(settings.factor > 0 && std::isfinite(settings.factor)))
    return false;
  // A zero-length drag is refused.
  if (drag.xs == drag.xe && drag.ys == drag.ye) return false;
  const RemapSource source = remapSource(settings, drag);
  // The image is filled before sampling, so points whose source falls outside the backup show the
  // background in the enabled channels.
  if (settings.backFilled) {
    for (int r = 0; r < image.height; ++r) {
      std::uint8_t* p = image.storedRow(r);
      for (int x = 0; x < image.width; ++x, p += 3)
        for (int c = 0; c < 3; ++c)
          if (settings.channels[std::size_t(c)]) p[c] = settings.background[std::size_t(c)];
    }
  }
  // Draws are counted in 64 bits, since draws per row times row index can pass 2^32.
  const std::uint64_t drawsPerRow = std::uint64_t(source.drawsPerPixel()) * image.width;
  const imaging::span::Plane plane{backup.data, backup.stride, backup.width, backup.height};
  inRowBands(0, image.height, image.width, [&](int r0, int r1) {
    // Each band copies the generator and skips the draws of the rows above it. This gives a row
    // the same draws under any banding, provided each row takes exactly drawsPerRow draws.
    RandomGenerator draws = random;
    draws.discard(drawsPerRow * std::uint64_t(r0));
    std::vector<float> mapX(std::size_t(image.width)), mapY(std::size_t(image.width));
    for (int r = r0; r < r1; ++r) {
      source.fill(r, 0, image.width, draws, mapX.data(), mapY.data());
      remapRow(plane, settings.channels, mapX.data(), mapY.data(), image.storedRow(r), image.width);
    }
  });
  // The caller's generator moves past every row's draws, as one serial pass would have moved it.
  random.discard(drawsPerRow * std::uint64_t(image.height));
  return true;
}

}  // namespace q24::warp
