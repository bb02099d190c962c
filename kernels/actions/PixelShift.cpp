/*
 * Combines each pixel of an image with a source pixel read from a backup copy, using one of the
 * combine modes; the source sits at a wrapped offset or, when both offsets are 0, at a neighbour
 * chosen by channel sum. prepareShift turns the options into a ShiftWork with a clamped mode, a
 * rounded bump scale and reduced offsets. shiftImageRow and shiftMergeRow then turn the runtime
 * mode into a template instantiation through withCombineMode, once per row. Sources are read from
 * the backup and never from the image being written, so in-place writes do not feed later pixels.
 * When no per-pixel setting is active, Normal and the bytewise modes run the row as two flat byte
 * runs, with SIMD for the modes that are single instructions.
 */
#include "kernels/actions/PixelShift.h"

#include <cstdlib>
#include <cstring>

#include <opencv2/core/hal/intrin.hpp>

#include "kernels/numerics/Rounding.h"
#include "kernels/paint/CombineKernels.h"

namespace q24 {
namespace {

using combine_detail::combineAs;
using combine_detail::withCombineMode;

// C++ % keeps the dividend's sign, so a negative remainder is lifted by one period: -7 % 3 = -1,
// then -1 + 3 = 2. The period must be positive, and the result always lies in [0, period).
int reduced(std::int64_t v, int period) {
  const std::int64_t r = v % period;
  return int(r < 0 ? r + period : r);
}

// Channel sum of a pixel.
int sumOf(const std::uint8_t* p) {
  // The sum lies in 0..765; the bytes promote to int, so it cannot overflow.
  return p[0] + p[1] + p[2];
}

// Modes whose byte result depends on the two bytes alone once the limits are
// 0..255: the plain pass runs them over whole rows of bytes.
constexpr bool isBytewise(CombineMode m) {
  using enum CombineMode;
  switch (m) {
    case Xor:
    case And:
    case Or:
    case Add:
    case Sub:
    case CAdd:
    case CSub:
    case Higher:
    case Lower:
    case Mean:
    case SAdd:
    case SSub:
    case Modulo:
      return true;
    // Normal is not listed; imageRowAs admits it to the plain pass separately, as a straight copy.
    default:
      return false;
  }
}

// The row can run as byte runs only when every pixel uses one fixed offset (so no zero-gradient
// neighbour search) and no pixel is skipped by a restriction. All channels must be written, and
// variation, mutation bits and limits must be neutral, so that each output byte depends only on
// its two input bytes.
bool plainPass(const ShiftWork& w) {
  const ChannelWriteSettings& c = w.combine.write;
  return !w.geometry.zeroGradient && !w.restriction.active() && c.allChannels() &&
         c.variation == 0 && c.mutationBits == 0 && !c.limits.active();
}

// out[j] = mode(pixel byte, source byte) over n bytes, the pixel byte first
// complemented and shifted when the pass asks (a table then).
// The modes that are single byte instructions, a register at a time;
// returns the bytes done.
template <CombineMode M>
int registerBytes(std::uint8_t* image, const std::uint8_t* source, int n) {
#if CV_SIMD
  using enum CombineMode;
  // These modes map onto one universal intrinsic each. The remaining bytewise modes return 0 here,
  // so bytewise does all their bytes in the scalar loop.
  constexpr bool simple =
      M == Add || M == Sub || M == Higher || M == Lower || M == Xor || M == And || M == Or;
  if constexpr (simple) {
    constexpr int lanes = cv::v_uint8::nlanes;
    int j = 0;
    // Only whole registers are processed; the tail is left to the caller. With 16 lanes and n =
    // 37, the loop does 32 bytes and returns 32.
    for (; j + lanes <= n; j += lanes) {
      const cv::v_uint8 p = cv::vx_load(image + j), c = cv::vx_load(source + j);
      cv::v_uint8 r;
      if constexpr (M == Add) r = p + c;  // saturating: clamped to 0..255
      // Like Add, the v_uint8 subtraction saturates, so a result below 0 becomes 0.
      if constexpr (M == Sub) r = p - c;
      if constexpr (M == Higher) r = cv::v_max(p, c);
      if constexpr (M == Lower) r = cv::v_min(p, c);
      if constexpr (M == Xor) r = p ^ c;
      if constexpr (M == And) r = p & c;
      if constexpr (M == Or) r = p | c;
      cv::v_store(image + j, r);
    }
    return j;
  }
#endif
  (void)image, (void)source, (void)n;
  // Without CV_SIMD, or for a mode that is not simple, no bytes are done here.
  return 0;
}

template <CombineMode M>
void bytewise(std::uint8_t* image, const std::uint8_t* source, int n,
              const std::array<std::uint8_t, 256>* prepared) {
  // The register loop has no lookup step, so it runs only when there is no table to apply to the
  // pixel byte first.
  if (!prepared) {
    const int done = registerBytes<M>(image, source, n);
    image += done;
    source += done;
    n -= done;
  }
  if (prepared) {
    for (int j = 0; j < n; ++j)
      image[j] = std::uint8_t(
          combine_detail::channelResult<M>((*prepared)[image[j]], source[j], 0, 255, 1));
    return;
  }
  // channelResult is given the limits 0 and 255, which is what plainPass guarantees.
  for (int j = 0; j < n; ++j)
    image[j] = std::uint8_t(combine_detail::channelResult<M>(image[j], source[j], 0, 255, 1));
}

template <CombineMode M>
void plainRow(const ShiftWork& w, std::uint8_t* image, const std::uint8_t* source) {
  // Columns [0, lr) take the source's last lr columns; the rest its first.
  const int width = w.geometry.width, lr = w.geometry.lr;
  // Example: width 5 and lr 2 give head = 6 bytes and rest = 9. Image columns 0 and 1 take source
  // columns 3 and 4, at byte 9 onwards, matching shiftSource's (x - lr) mod W.
  const std::size_t head = std::size_t(3 * lr), rest = std::size_t(3 * (width - lr));
  if constexpr (M == CombineMode::Normal) {
    std::memcpy(image, source + rest, head);
    std::memcpy(image + head, source, rest);
  } else {
    std::array<std::uint8_t, 256> table;
    // The table is built once per row, so each byte then costs one lookup instead of a
    // preparePixelChannel call.
    const bool prepares = w.combine.complement || w.combine.bitShift != 0;
    if (prepares)
      for (int v = 0; v < 256; ++v)
        table[std::size_t(v)] =
            std::uint8_t(preparePixelChannel(v, w.combine.complement, w.combine.bitShift));
    const std::array<std::uint8_t, 256>* prepared = prepares ? &table : nullptr;
    bytewise<M>(image, source + rest, int(head), prepared);
    bytewise<M>(image + head, source, int(rest), prepared);
  }
}

template <CombineMode M>
void imageRowAs(const ShiftWork& w, const PlaneView& image, const PlaneView& backup, int row,
                RandomGenerator& rng) {
  const ShiftGeometry& g = w.geometry;
  // The compile-time test stops other modes from instantiating plainRow; plainPass then decides at
  // run time.
  if constexpr (M == CombineMode::Normal || isBytewise(M)) {
    if (plainPass(w)) {
      // The backup row is (row - ud) mod height, the same row shiftSource computes, so both paths
      // read the same source.
      plainRow<M>(w, image.storedRow(row), backup.storedRow(reduced(row - g.ud, g.height)));
      return;
    }
  }
  std::uint8_t* pixels = image.storedRow(row);
  for (int x = 0; x < g.width; ++x) {
    std::uint8_t* p = pixels + 3 * x;
    // The restriction is tested on the image pixel, and pixels that fail it are left untouched.
    if (w.restriction.active() && !passesRestriction(w.restriction, p, rng)) continue;
    Bgr colour = bgrAt(shiftSource(g, backup, x, row));
    combineAs<M>(p, colour.data(), true, w.combine, rng);
  }
}

template <CombineMode M>
void mergeRowAs(const ShiftWork& w, const InPlaceMergeRow& r, const MergeSettings& merge,
                RandomGenerator& rng) {
  const BumpPlanes bump{r.weight, r.tile};
  const std::uint8_t* weights = r.weight.storedRow(r.row);
  std::uint8_t* masks = r.mask.storedRow(r.row);
  std::uint8_t* image = r.image.storedRow(r.row);
  const std::uint8_t* backup = r.backup.storedRow(r.row);
  for (int x = r.first; x < r.end; ++x) {
    const int weight = weights[x];
    // A pixel is skipped once its mask entry has reached its weight; with weight 0 every pixel is
    // skipped.
    if (masks[x] >= weight) continue;
    const std::uint8_t* b = backup + 3 * x;
    // Unlike the image pass, this restriction is tested on the backup pixel.
    if (w.restriction.active() && !passesRestriction(w.restriction, b, rng)) continue;
    Bgr colour = bgrAt(shiftSource(w.geometry, r.backup, x, r.row));
    if constexpr (M != CombineMode::Normal) {
      Bgr before = bgrAt(b);
      combineAs<M>(before.data(), colour.data(), false, w.combine, rng);
    }
    const MergeSite site{image + 3 * x, b, weight, masks + x, x, r.row};
    pixelMerge(merge, site, colour.data(), bump, rng);
  }
}

}  // namespace

int roundedBumpScale(double scale) {
  return int(nearest(scale));
}

ShiftGeometry shiftGeometry(std::int64_t lr, std::int64_t ud, bool lowest, int width, int height) {
  ShiftGeometry g;
  g.width = width;
  g.height = height;
  // width 0 gives lr 0 without calling reduced, which needs a positive period.
  g.lr = width > 0 ? reduced(lr, width) : 0;
  g.ud = height > 0 ? reduced(ud, height) : 0;
  // Zero gradient is tested on the raw offsets. lr equal to the width reduces to 0 but stays a
  // plain identity shift.
  g.zeroGradient = lr == 0 && ud == 0;
  g.lowest = lowest;
  return g;
}

const std::uint8_t* shiftSource(const ShiftGeometry& g, const PlaneView& backup, int x, int r) {
  if (!g.zeroGradient) {
    // One addition is enough because x and lr both lie in [0, width). With W = 3, lr = 2 and x =
    // 0, this gives 1.
    const int sx = x - g.lr < 0 ? x - g.lr + g.width : x - g.lr;
    const int sr = r - g.ud < 0 ? r - g.ud + g.height : r - g.ud;
    return backup.storedRow(sr) + 3 * sx;
  }
  const std::uint8_t* centre = backup.storedRow(r) + 3 * x;
  const int centreSum = sumOf(centre);
  // The neighbours wrap at the edges. With width 1, left and right are both 0, so the centre
  // column itself is compared.
  const int left = x == 0 ? g.width - 1 : x - 1, right = x + 1 == g.width ? 0 : x + 1;
  const int up = r + 1 == g.height ? 0 : r + 1, down = r == 0 ? g.height - 1 : r - 1;
  const int columns[3] = {left, x, right};
  const int rows[3] = {up, r, down};
  const std::uint8_t* best = nullptr;
  int bestDifference = 0;
  // Position i is row index i / 3 and column index i % 3; position 4 is the centre and is skipped.
  for (int i = 0; i < 9; ++i) {
    if (i == 4) continue;
    const std::uint8_t* p = backup.storedRow(rows[i / 3]) + 3 * columns[i % 3];
    const int d = std::abs(sumOf(p) - centreSum);
    // The first neighbour is always taken. Strict comparisons then keep the earliest position on
    // ties: the smallest difference for Highest, the largest for Lowest.
    const bool better = !best || (g.lowest ? d > bestDifference : d < bestDifference);
    if (better) {
      best = p;
      bestDifference = d;
    }
  }
  // Lowest returns the centre only when even the largest difference is 0, that is, when all eight
  // sums equal the centre's. Highest on a flat area returns position 0.
  return g.lowest && bestDifference == 0 ? centre : best;
}

ShiftWork prepareShift(const ShiftOptions& o, CombineSettings combine,
                       const RestrictionSettings& restriction, int width, int height) {
  ShiftWork w;
  // Out-of-range modes fall to the end modes: -3 becomes 0, and 99 becomes kCombineModes - 1.
  w.mode = CombineMode(std::clamp(o.mode, 0, kCombineModes - 1));
  combine.complement = o.complement;
  combine.bitShift = o.bitShift;
  // The scale is clamped before rounding: 5.0 becomes 4, and 0.75 becomes 1.
  combine.bumpScale = float(roundedBumpScale(std::clamp(o.bumpScale, 0.0, 4.0)));
  w.combine = combine;
  // Only exactly 1 selects Lowest; any other value means Highest.
  w.geometry = shiftGeometry(o.lr, o.ud, o.zeroGradient == 1, width, height);
  w.restriction = restriction;
  return w;
}

void shiftImageRow(const ShiftWork& w, const PlaneView& image, const PlaneView& backup, int row,
                   RandomGenerator& rng) {
  withCombineMode(w.mode, [&]<CombineMode M>() { imageRowAs<M>(w, image, backup, row, rng); });
}

void shiftMergeRow(const ShiftWork& w, const InPlaceMergeRow& row, const MergeSettings& merge,
                   RandomGenerator& rng) {
  withCombineMode(w.mode, [&]<CombineMode M>() { mergeRowAs<M>(w, row, merge, rng); });
}

}  // namespace q24
