/*
 * Implements the 3x3 neighbourhood filters. Each kind has a per-pixel rule that computes every
 * channel in 64 bits from nine neighbour bytes, then clamps it to the channel limits. The row
 * entry points read all neighbours from the backup plane. They fix the kind as a template argument
 * once per call and hand that row operation to the in-place image or merge row code. Linear with
 * inactive limits and small sums takes a byte path over interior columns, SIMD first. Dislocate
 * builds displacement maps and remaps the backup bilinearly.
 */
#include "kernels/actions/Filter3x3.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "kernels/actions/ColourSimd.h"
#include "kernels/imaging/Warp.h"

namespace q24 {
namespace {

using K = FilterKind;

// Indexed by FilterKind value, so the order must follow the enum.
constexpr const char* kKindNames[kFilterKinds] = {"Linear", "Cl. color", "Difference",
                                                  "MinMax", "ArithBool", "Dislocate"};

// Nine coefficients in position order, then Bias, Div and kind; the tests address presets by
// index, e.g. 4 is Emboss horizontal and 25..28 are the Dislocate ones.
constexpr Filter3x3Preset kPresets[] = {
    {"Soften", {1, 1, 1, 1, 9, 1, 1, 1, 1}, 0, 17, K::Linear},
    {"Blur", {1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, 9, K::Linear},
    {"Sharpen", {-1, -1, -1, -1, 12, -1, -1, -1, -1}, 0, 4, K::Linear},
    {"Sharpen +", {-1, -1, -1, -1, 9, -1, -1, -1, -1}, 0, 1, K::Linear},
    {"Emboss horizontal", {-1, -1, -1, 0, 0, 0, 1, 1, 1}, 128, 1, K::Linear},
    {"Emboss vertical", {-1, 0, 1, -1, 0, 1, -1, 0, 1}, 128, 1, K::Linear},
    {"Sobel edges horizontal", {-1, -2, -1, 0, 0, 0, 1, 2, 1}, 0, 1, K::Linear},
    {"Sobel edges vertical", {-1, 0, 1, -2, 0, 2, -1, 0, 1}, 0, 1, K::Linear},
    {"Top hat", {-1, -2, -1, -2, 12, -2, -1, -2, -1}, 0, 1, K::Linear},
    {"Grease", {1, 1, 1, 1, -7, 1, 1, 1, 1}, 0, 1, K::Linear},
    {"Closest color", {1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, 9, K::ClosestColour},
    {"Focus", {-1, 1, -1, 1, 1, 1, -1, 1, -1}, 0, 1, K::ClosestColour},
    {"Unfocus", {1, -1, 1, -1, 1, -1, 1, -1, 1}, 0, 1, K::ClosestColour},
    {"Graver up", {2, 2, 2, 2, 2, 2, 2, 2, 2}, 128, 1, K::Difference},
    {"Graver down", {-2, -2, -2, -2, -2, -2, -2, -2, -2}, 128, 1, K::Difference},
    {"Durer horizontal", {2, 2, 2, -2, 1, -2, 2, 2, 2}, 128, 1, K::Difference},
    {"Durer vertical", {2, -2, 2, 2, 1, 2, 2, -2, 2}, 128, 1, K::Difference},
    {"MinMax", {1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, 1, K::MinMax},
    {"Contour difference", {-1, -1, -1, -1, -1, -1, -1, -1, -1}, 0, 1, K::Difference},
    {"Bevel horizontal", {1, 1, 1, 0, 0, 0, -1, -1, -1}, 0, 1, K::ClosestColour},
    {"Bevel vertical", {1, 0, -1, 1, 0, -1, 1, 0, -1}, 0, 1, K::ClosestColour},
    {"Nylon raster", {3, -3, 3, -3, 4, -3, 3, -3, 3}, 0, 1, K::MinMax},
    {"Pencil scratch", {5, 5, 5, 5, 2, 5, 5, 5, 5}, 0, 1, K::ArithBool},
    {"Full multiply", {10, 10, 10, 10, 10, 10, 10, 10, 10}, 0, 1, K::ArithBool},
    {"Metal plate", {7, 7, 7, 7, 7, 7, 7, 7, 7}, 0, 1, K::ArithBool},
    {"Glassy effect", {1, 1, 1, 1, 90, 1, 1, 1, 1}, 0, 1, K::Dislocate},
    {"Soft diagonal smudge", {0, -1, 2, -1, 4, -1, 2, -1, 0}, 0, 1, K::Dislocate},
    {"Hard diagonal smudge", {0, -5, 10, -5, 10, -5, 10, -5, 0}, 0, 1, K::Dislocate},
    {"Diagonal disorder", {-10, 0, 10, 0, 0, 0, 10, 0, -10}, 0, 1, K::Dislocate},
};

static_assert(std::size(kPresets) == 29);

std::int64_t abs64(std::int64_t v) {
  return v < 0 ? -v : v;
}

int limited(std::int64_t v, const ChannelLimits& l, int c) {
  return clampWideToLimits(v, l.lo[std::size_t(c)], l.hi[std::size_t(c)]);
}

// The "ArithBool" operation op(k, a, b).
std::int64_t arith(std::int64_t k, std::int64_t a, std::int64_t b, int lo, int hi, int scaling) {
  // A negative k applies operation |k| to the inverted neighbour, so k = -2 gives a & (255 - b).
  if (k < 0) b = 255 - b;
  const auto clamp = [&](std::int64_t v) { return std::int64_t(clampToLimits(int(v), lo, hi)); };
  switch (abs64(k)) {
    case 0:
      return a;
    case 1:
      return a ^ b;
    case 2:
      return a & b;
    case 3:
      return a | b;
    case 4:
      return clamp(a + b);
    case 5:
      return clamp(abs64(a - b));
    case 6:
      return wrapToLimits(int(a + b), lo, hi);
    case 7:
      return wrapToLimits(int(a - b), lo, hi);
    case 8:
      return swapToLimits(int(a + b), lo, hi);
    case 9:
      return swapToLimits(int(a - b), lo, hi);
    case 10:
      // Scaling 0 counts as 1; a 200, b 100, scaling 255 gives 20000 / 255 = 78.
      return clamp(a * b / (scaling == 0 ? 1 : scaling));
    case 11:
      return b == 0 ? a : clamp(a % b);
    default:
      return a;
  }
}

// The unclamped value of channel c from nine neighbour values in position order; c matters only to
// ArithBool's foreground, scaling and limits.
template <FilterKind Kind>
std::int64_t channelValue(const Filter3x3Work& w, const int* n, int c) {
  const auto& k = w.k;
  if constexpr (Kind == K::Linear) {
    std::int64_t s = 0;
    for (int i = 0; i < 9; ++i) s += n[i] * k[std::size_t(i)];
    // Division truncates toward zero: -3 / 2 is -1.
    return s / w.div + w.bias;
  } else if constexpr (Kind == K::ClosestColour) {
    std::int64_t s = 0;
    for (int i = 0; i < 9; ++i) s += n[i] * k[std::size_t(i)];
    // The neighbour nearest |sum / Div| wins, and ties keep the lower position because only a
    // strictly closer one replaces best.
    const std::int64_t m = abs64(s / w.div);
    int best = 0;
    for (int i = 1; i < 9; ++i)
      if (abs64(n[i] - m) < abs64(n[best] - m)) best = i;
    return w.bias + n[best];
  } else if constexpr (Kind == K::Difference) {
    // Scanning the outer positions in order, best becomes centre - v whenever ||v| - |centre||
    // exceeds |best|, and stays 0 if none does. Durer horizontal on flat 77: position 0 gives 77 -
    // 154 = -77, the later ones only tie, so the result is 128 - 77 = 51.
    const std::int64_t centre = n[4] * k[4];
    std::int64_t best = 0;
    for (int i = 0; i < 9; ++i) {
      if (i == 4) continue;
      const std::int64_t v = n[i] * k[std::size_t(i)];
      if (abs64(best) < abs64(abs64(v) - abs64(centre))) best = centre - v;
    }
    return best / w.div + w.bias;
  } else if constexpr (Kind == K::MinMax) {
    std::int64_t s = 0, sumK = 0;
    // lo and hi move only on strict comparisons, so on a flat area both stay at position 0, whose
    // term is then taken out twice.
    int lo = 0, hi = 0;
    for (int i = 0; i < 9; ++i) {
      s += n[i] * k[std::size_t(i)];
      sumK += k[std::size_t(i)];
      if (n[i] < n[lo]) lo = i;
      if (n[i] > n[hi]) hi = i;
    }
    const std::int64_t numerator = s - n[hi] * k[std::size_t(hi)] - n[lo] * k[std::size_t(lo)];
    const std::int64_t denominator = sumK - k[std::size_t(hi)] - k[std::size_t(lo)];
    // h divides the sum without the lo and hi terms by the remaining weights, or keeps that sum
    // when those weights add to 0.
    const std::int64_t h = denominator == 0 ? numerator : numerator / denominator;
    // Takes the extreme farther from h, and n[lo] on a tie: lo 10, hi 100, h 40 gives 100.
    const std::int64_t t = h - n[lo] < n[hi] - h ? n[hi] : n[lo];
    return t / w.div + w.bias;
  } else {
    // Starts from the foreground, applies k[4] with the centre, then the other eight in position
    // order, each result feeding the next. Pencil scratch on flat 77 with a white foreground: 255
    // & 77 = 77, then |a - 77| alternates 0, 77 and ends at 0.
    const int lo = w.limits.lo[std::size_t(c)], hi = w.limits.hi[std::size_t(c)];
    const int scaling = w.scaling[std::size_t(c)];
    std::int64_t a = arith(k[4], w.foreground[std::size_t(c)], n[4], lo, hi, scaling);
    for (int i = 0; i < 9; ++i)
      if (i != 4) a = arith(k[std::size_t(i)], a, n[i], lo, hi, scaling);
    return a / w.div + w.bias;
  }
}

template <FilterKind Kind>
void pixelAs(const Filter3x3Work& w, const std::uint8_t* const n[9], std::uint8_t* out) {
  for (int c = 0; c < 3; ++c) {
    int v[9];
    for (int i = 0; i < 9; ++i) v[i] = n[i][c];
    out[c] = std::uint8_t(limited(channelValue<Kind>(w, v, c), w.limits, c));
  }
}

// The columns and rows a row's neighbourhoods read.
struct Reach {
  int left, right;  // of column x
  const std::uint8_t* rows[3];
};

// Below 0 gives width - 1 with wrap, else 0; at or past width gives 0 with wrap, else width - 1.
// rowAt applies it to rows.
inline int neighbourColumn(int x, int width, bool wrap) {
  if (x < 0) return wrap ? width - 1 : 0;
  if (x >= width) return wrap ? 0 : width - 1;
  return x;
}

inline const std::uint8_t* rowAt(const PlaneView& p, int r, bool wrap) {
  return p.storedRow(neighbourColumn(r, p.height, wrap));
}

// Linear over whole rows of bytes: the channels are interleaved, so a byte's
// neighbours to the left and right are 3 bytes away. Only where the sums fit
// 32 bits and the limits are 0..255; the caller checks.
// `out` holds the bytes from `base` on.
void linearBytes(const Filter3x3Work& w, const std::uint8_t* above, const std::uint8_t* centre,
                 const std::uint8_t* below, int from, int to, std::uint8_t* out, int base) {
  // spread * 255 bounds |S|, so the SIMD kernel's 16-bit sums cannot overflow; Sobel's spread 8
  // gives 2040. Otherwise the scalar loop does the whole range.
  std::int64_t spread = 0;
  for (std::int64_t k : w.k) spread += abs64(k);
  if (spread * 255 < 32768) {
    colour_simd::LinearRows rows{{},   std::int32_t(w.div), std::int32_t(w.bias), above, centre,
                                 below};
    for (int i = 0; i < 9; ++i) rows.k[i] = std::int16_t(w.k[std::size_t(i)]);
    // The kernel returns the byte index it reached after whole registers, and the loop below
    // finishes the rest.
    from = colour_simd::kernels().linear3x3(rows, from, to, out);
  }
  std::int32_t k[9];
  for (int i = 0; i < 9; ++i) k[i] = std::int32_t(w.k[std::size_t(i)]);
  const std::int32_t bias = std::int32_t(w.bias);
  const double div = double(w.div);
  const bool divides = w.div != 1;
  for (int j = from; j < to; ++j) {
    // j - 3 and j + 3 are the same channel of the left and right pixel; the caller keeps [from,
    // to) on interior columns, so the reads stay inside the row.
    const std::int32_t s = k[0] * above[j - 3] + k[1] * above[j] + k[2] * above[j + 3] +
                           k[3] * centre[j - 3] + k[4] * centre[j] + k[5] * centre[j + 3] +
                           k[6] * below[j - 3] + k[7] * below[j] + k[8] * below[j + 3];
    // A double quotient of 32-bit integers truncates to the integer quotient.
    const std::int32_t q = divides ? std::int32_t(double(s) / div) : s;
    const std::int32_t v = q + bias;
    out[j - base] = std::uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
  }
}

bool fitsBytes(const Filter3x3Work& w) {
  if (w.kind != K::Linear || w.limits.active()) return false;
  std::int64_t sum = 0;
  for (std::int64_t k : w.k) sum += abs64(k);
  // Bounds |S| + |bias| well inside 32 bits; coefficients near 1 << 28 fail this and take the
  // per-pixel rule.
  return sum * 255 + abs64(w.bias) < INT32_MAX / 2;
}

// Fills out with n pixels of row from column x0, 3 bytes each, reading only the backup; rows[0] is
// stored row row + 1, as positions 0..2 require.
template <FilterKind Kind>
void coloursAs(const Filter3x3Work& w, const PlaneView& backup, int row, int x0, int n,
               std::uint8_t* out) {
  const int width = backup.width;
  const std::uint8_t* rows[3] = {rowAt(backup, row + 1, w.wrap), backup.storedRow(row),
                                 rowAt(backup, row - 1, w.wrap)};
  int first = x0, end = x0 + n;
  if constexpr (Kind == K::Linear) {
    if (fitsBytes(w) && width >= 3) {
      // The interior columns as bytes, the edge columns below.
      const int from = std::max(x0, 1), to = std::min(x0 + n, width - 1);
      if (from < to) {
        linearBytes(w, rows[0], rows[1], rows[2], 3 * from, 3 * to, out, 3 * x0);
        for (int x = x0; x < end; ++x) {
          if (x >= from && x < to) continue;
          const std::uint8_t* p[9];
          neighbours(backup, x, row, w.wrap, p);
          pixelAs<Kind>(w, p, out + 3 * (x - x0));
        }
        return;
      }
    }
  }
  for (int x = first; x < end; ++x) {
    const int l = neighbourColumn(x - 1, width, w.wrap), r = neighbourColumn(x + 1, width, w.wrap);
    const std::uint8_t* p[9];
    for (int i = 0; i < 3; ++i) {
      p[3 * i] = rows[i] + 3 * l;
      p[3 * i + 1] = rows[i] + 3 * x;
      p[3 * i + 2] = rows[i] + 3 * r;
    }
    pixelAs<Kind>(w, p, out + 3 * (x - x0));
  }
}

// Dislocate: the maps of the n pixels from x0, then the backup remapped into
// `out` (which starts as the backup pixels, so a source outside the image
// leaves the pixel as it is), clamped to the limits.
void dislocateColours(const Filter3x3Work& w, const PlaneView& backup, int row, int x0, int n,
                      std::uint8_t* out) {
  // Chunks of kPixelBlock keep the maps on the stack.
  float mapX[kPixelBlock], mapY[kPixelBlock];
  for (int start = 0; start < n; start += kPixelBlock) {
    const int count = std::min(kPixelBlock, n - start);
    for (int i = 0; i < count; ++i) {
      const int x = x0 + start + i;
      const std::uint8_t* p[9];
      neighbours(backup, x, row, w.wrap, p);
      const Displacement d = dislocation(w, p);
      // The absolute source position in the backup is the pixel's column and stored row plus its
      // displacement.
      mapX[i] = float(x) + d.dx;
      mapY[i] = float(row) + d.dy;
    }
    std::uint8_t* dst = out + 3 * start;
    std::memcpy(dst, backup.storedRow(row) + 3 * (x0 + start), std::size_t(3 * count));
    // Bilinear remap from the whole backup through the count x 1 maps into this chunk of out.
    imaging::remap(imaging::imageOf(backup), imaging::floatHeader(mapX, count, 1),
                   imaging::floatHeader(mapY, count, 1), imaging::rgbHeader(dst, count, 1),
                   imaging::Resampling{imaging::Interpolation::Linear, false});
    for (int i = 0; i < 3 * count; ++i) dst[i] = std::uint8_t(limited(dst[i], w.limits, i % 3));
  }
}

// Fixes the kind as a template argument once per call, so the per-pixel loops carry no switch.
// body receives a (row, x0, n, out) operation that holds w by reference.
template <class Body>
void withKind(const Filter3x3Work& w, const PlaneView& backup, Body&& body) {
  const auto rowOp = [&]<FilterKind Kind>() {
    return [&w, backup](int row, int x0, int n, std::uint8_t* out) {
      if constexpr (Kind == K::Dislocate)
        dislocateColours(w, backup, row, x0, n, out);
      else
        coloursAs<Kind>(w, backup, row, x0, n, out);
    };
  };
  // A kind outside the enum runs nothing; prepareFilter3x3 clamps kind into range.
  switch (w.kind) {
    case K::Linear:
      return body(rowOp.template operator()<K::Linear>());
    case K::ClosestColour:
      return body(rowOp.template operator()<K::ClosestColour>());
    case K::Difference:
      return body(rowOp.template operator()<K::Difference>());
    case K::MinMax:
      return body(rowOp.template operator()<K::MinMax>());
    case K::ArithBool:
      return body(rowOp.template operator()<K::ArithBool>());
    case K::Dislocate:
      return body(rowOp.template operator()<K::Dislocate>());
  }
}

}  // namespace

const char* filterKindName(int kind) {
  return kind >= 0 && kind < kFilterKinds ? kKindNames[kind] : "";
}

std::span<const Filter3x3Preset> filter3x3Presets() {
  return kPresets;
}

void loadFilter3x3Preset(Filter3x3Options& o, int preset) {
  if (preset < 0 || preset >= int(std::size(kPresets))) return;
  const Filter3x3Preset& p = kPresets[preset];
  o.k = p.k;
  o.bias = p.bias;
  o.div = p.div;
  o.kind = int(p.kind);
  o.preset = preset;
}

Filter3x3Work prepareFilter3x3(const Filter3x3Options& o, Bgr foreground, Bgr scaling,
                               const ChannelLimits& limits) {
  Filter3x3Work w;
  for (std::size_t i = 0; i < 9; ++i) w.k[i] = o.k[i];
  w.bias = o.bias;
  // Div 0 counts as 1, so nothing divides by zero: -3 with Div 0 and Bias 10 gives 7.
  w.div = o.div == 0 ? 1 : o.div;
  w.kind = FilterKind(std::clamp(o.kind, 0, kFilterKinds - 1));
  w.wrap = o.wrap;
  w.foreground = foreground;
  w.scaling = scaling;
  w.limits = limits;
  // These weights sum to 1 when Div is 1 and to 0.99999 otherwise; Dislocate uses Div only through
  // this choice.
  w.weights = w.div == 1 ? std::array<float, 3>{0.11f, 0.59f, 0.30f}
                         : std::array<float, 3>{0.33333f, 0.33333f, 0.33333f};
  return w;
}

// Pointers to the blue bytes of the nine neighbours, positions 0..2 from stored row r + 1, with
// columns and rows clamped or wrapped at the borders.
void neighbours(const PlaneView& plane, int x, int r, bool wrap, const std::uint8_t* n[9]) {
  const int l = neighbourColumn(x - 1, plane.width, wrap);
  const int rt = neighbourColumn(x + 1, plane.width, wrap);
  const std::uint8_t* rows[3] = {rowAt(plane, r + 1, wrap), plane.storedRow(r),
                                 rowAt(plane, r - 1, wrap)};
  for (int i = 0; i < 3; ++i) {
    n[3 * i] = rows[i] + 3 * l;
    n[3 * i + 1] = rows[i] + 3 * x;
    n[3 * i + 2] = rows[i] + 3 * rt;
  }
}

void filter3x3Pixel(const Filter3x3Work& w, const std::uint8_t* const n[9], std::uint8_t* out) {
  switch (w.kind) {
    case K::Linear:
      return pixelAs<K::Linear>(w, n, out);
    case K::ClosestColour:
      return pixelAs<K::ClosestColour>(w, n, out);
    case K::Difference:
      return pixelAs<K::Difference>(w, n, out);
    case K::MinMax:
      return pixelAs<K::MinMax>(w, n, out);
    case K::ArithBool:
      return pixelAs<K::ArithBool>(w, n, out);
    case K::Dislocate:
      // Dislocate needs a remap over the whole backup, so here the centre colour is kept.
      std::memcpy(out, n[4], 3);
      return;
  }
}

// Per channel, each neighbour byte scaled to 0..1 is weighted by its coefficient. gx and gy
// combine the weighted values, and the channel weights sum them into one displacement.
Displacement dislocation(const Filter3x3Work& w, const std::uint8_t* const n[9]) {
  Displacement d;
  for (int c = 0; c < 3; ++c) {
    float v[9];
    for (int i = 0; i < 9; ++i) v[i] = float(n[i][c]) / 255.0f * float(w.k[std::size_t(i)]);
    float gx = (v[0] - v[8]) - (v[2] - v[6]) + (v[3] - v[5]);
    float gy = (v[8] - v[0]) - (v[1] - v[7]) - (v[2] - v[6]);
    // A zero centre leaves the gradient unscaled instead of erasing it.
    if (v[4] != 0) {
      gx *= v[4];
      gy *= v[4];
    }
    d.dx += w.weights[std::size_t(c)] * gx;
    d.dy += w.weights[std::size_t(c)] * gy;
  }
  return d;
}

void filter3x3ImageRow(const Filter3x3Work& w, const PlaneView& image, const PlaneView& backup,
                       int row, const InPlaceSettings& s, RandomGenerator& rng) {
  withKind(w, backup, [&](const auto& op) { inPlaceImageRow(op, image, row, s, rng); });
}

void filter3x3MergeRow(const Filter3x3Work& w, const InPlaceMergeRow& row,
                       const MergeSettings& merge, const RestrictionSettings& restriction,
                       RandomGenerator& rng) {
  withKind(w, row.backup,
           [&](const auto& op) { inPlaceMergeRow(op, row, merge, restriction, true, rng); });
}

}  // namespace q24
