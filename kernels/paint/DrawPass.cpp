/*
 * Runs a Draw fill over a whole image, row by row. The constructor decides once whether the byte
 * kernel applies and stores a row kernel for the mode: either the 48-byte pattern loop or
 * perPixelRow, which takes each pixel's colour from the texture, the clone or the current colour
 * and combines it with the write flag set. runAll applies the kernel to every stored row from the
 * bottom up. drawRowReference is the same per-pixel work dispatched through combine.
 */
#include "kernels/paint/DrawPass.h"

#include <algorithm>
#include <array>

#include "kernels/paint/CombineKernels.h"

namespace q24 {
namespace {

using combine_detail::combineAs;
using combine_detail::withCombineMode;

// The colour of pixel x on a row: the texture or clone pixel when the pass has
// one, else the current colour.
inline Bgr sourceColour(const DrawPassSettings& s, const Bgr& current, int x, int storedRow,
                        int y) {
  // A loaded texture takes precedence over the clone and is always anchored, never centred.
  if (s.texture.valid()) return bgrAt(textureAnchored(s.texture, x, storedRow));
  if (s.clone.valid()) return bgrAt(s.clone.pixel(x, y));
  return current;
}

template <CombineMode M>
void perPixelRow(const DrawPass& pass, int storedRow) {
  const DrawPassSettings& s = pass.settings();
  const PlaneView& image = pass.image();
  RandomGenerator& rng = pass.random();
  std::uint8_t* p = image.storedRow(storedRow);
  const int y = image.height - 1 - storedRow;
  const bool restricted = s.restriction.active();
  for (int x = 0; x < image.width; ++x, p += 3) {
    if (restricted && !passesRestriction(s.restriction, p, rng)) continue;
    // A fresh colour per pixel is needed because combineAs writes results into the colour's
    // channels that are not of interest.
    Bgr colour = sourceColour(s, s.colour, x, storedRow, y);
    combineAs<M>(p, colour.data(), true, s.combine, rng);
  }
}

// Modes that reduce to one byte operation when nothing random, shifted or
// limited is involved; written so the compiler turns the loop into vector code.
constexpr bool hasByteKernel(CombineMode m) {
  using enum CombineMode;
  // Each of these has a byte form under default conditions; the byte forms of Add and Sub saturate
  // at 0 and 255.
  return m == Normal || m == Xor || m == And || m == Or || m == Add || m == Sub || m == Higher ||
         m == Lower || m == Mean;
}

template <CombineMode M>
inline std::uint8_t byteOp(std::uint8_t p, std::uint8_t c) {
  using enum CombineMode;
  if constexpr (M == Normal) return c;
  if constexpr (M == Xor) return p ^ c;
  if constexpr (M == And) return p & c;
  if constexpr (M == Or) return p | c;
  // c is capped at 255 - p, so 200 + 100 gives 200 + 55 = 255 without overflow.
  if constexpr (M == Add) return std::uint8_t(p + std::min<std::uint8_t>(c, std::uint8_t(255 - p)));
  if constexpr (M == Sub) return std::uint8_t(p - std::min(p, c));
  if constexpr (M == Higher) return std::max(p, c);
  if constexpr (M == Lower) return std::min(p, c);
  if constexpr (M == Mean) {
    const unsigned s = unsigned(p) + c;
    // The same ties-to-even rule as meanOf: 3 + 4 = 7 gives 4.
    return std::uint8_t((s >> 1) + (s & 1 & (s >> 1)));
  }
  return p;
}

// 48 bytes: a whole number of pixels and of 16-byte vectors.
constexpr int kPatternBytes = 48;

struct BytePattern {
  alignas(16) std::array<std::uint8_t, kPatternBytes> colour{};
  alignas(16) std::array<std::uint8_t, kPatternBytes> keep{};  // 0xFF: channel not written
  std::uint8_t complement = 0;
};

template <CombineMode M>
void byteRow(std::uint8_t* row, int bytes, const BytePattern& pat) {
  int i = 0;
  // Because 48 is a multiple of 3, pattern byte j always lines up with channel j % 3 of the row.
  for (; i + kPatternBytes <= bytes; i += kPatternBytes) {
    std::uint8_t* q = row + i;
    for (int j = 0; j < kPatternBytes; ++j) {
      const std::uint8_t v = q[j];
      // XOR with 0xFF equals 255 - v, the same complement that preparePixelChannel applies.
      const std::uint8_t r =
          byteOp<M>(std::uint8_t(v ^ pat.complement), pat.colour[std::size_t(j)]);
      // A keep byte of 0xFF takes the original byte; 0 takes the result.
      q[j] = std::uint8_t((v & pat.keep[std::size_t(j)]) | (r & ~pat.keep[std::size_t(j)]));
    }
  }
  // The tail starts at a multiple of 48, so restarting the pattern at 0 keeps the channels
  // aligned.
  for (int j = 0; i < bytes; ++i, ++j) {
    const std::uint8_t v = row[i];
    const std::uint8_t r = byteOp<M>(std::uint8_t(v ^ pat.complement), pat.colour[std::size_t(j)]);
    row[i] = std::uint8_t((v & pat.keep[std::size_t(j)]) | (r & ~pat.keep[std::size_t(j)]));
  }
}

BytePattern patternOf(const DrawPassSettings& s) {
  BytePattern pat;
  for (int j = 0; j < kPatternBytes; ++j) {
    const std::size_t c = std::size_t(j % 3);
    pat.colour[std::size_t(j)] = s.colour[c];
    // Channels of interest get keep 0, so only they take the result.
    pat.keep[std::size_t(j)] = s.combine.write.channels[c] ? 0 : 0xFF;
  }
  pat.complement = s.combine.complement ? 0xFF : 0;
  return pat;
}

bool byteKernelApplies(const DrawPassSettings& s) {
  const ChannelWriteSettings& w = s.combine.write;
  // A bit shift that is a multiple of 32 leaves the pixel unshifted, as preparePixelChannel shows.
  // Texture, clone, restriction, variation, mutation and active limits each rule the kernel out.
  return hasByteKernel(s.mode) && !s.texture.valid() && !s.clone.valid() &&
         !s.restriction.active() && s.combine.bitShift % 32 == 0 && w.variation == 0 &&
         w.mutationBits == 0 && !w.limits.active();
}

}  // namespace

DrawPass::DrawPass(const DrawPassSettings& settings, const PlaneView& image, RandomGenerator& rng)
    : settings_(settings), image_(image), rng_(&rng) {
  // vectorised_ must be set before the lambda below reads it.
  vectorised_ = byteKernelApplies(settings_);
  rowKernel_ = withCombineMode(settings_.mode, [&]<CombineMode M>() -> RowKernel {
    // Modes without a byte form always take the per-pixel kernel.
    if constexpr (hasByteKernel(M)) {
      if (vectorised_)
        return [](const DrawPass& pass, int storedRow) {
          // Built per row: 96 bytes, against a row of thousands of pixels.
          const BytePattern pat = patternOf(pass.settings());
          // The row is treated as width * 3 bytes, with no per-pixel step.
          byteRow<M>(pass.image().storedRow(storedRow), pass.image().width * 3, pat);
        };
    }
    return &perPixelRow<M>;
  });
}

void DrawPass::runAll() const {
  // Rows run in stored order, which fixes the order of random draws for a seeded generator.
  for (int row = 0; row < image_.height; ++row) runRow(row);
}

void drawRowReference(const DrawPassSettings& s, const PlaneView& image, int storedRow,
                      RandomGenerator& rng) {
  std::uint8_t* p = image.storedRow(storedRow);
  const int y = image.height - 1 - storedRow;
  for (int x = 0; x < image.width; ++x, p += 3) {
    if (s.restriction.active() && !passesRestriction(s.restriction, p, rng)) continue;
    Bgr colour = sourceColour(s, s.colour, x, storedRow, y);
    // The run-time switch runs on every pixel here, where perPixelRow dispatches once for its
    // mode; the random draws come in the same order.
    combine(s.mode, p, colour.data(), true, s.combine, rng);
  }
}

}  // namespace q24
