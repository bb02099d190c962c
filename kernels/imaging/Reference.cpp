/*
 * Scalar reference versions of the window filters, compositing, colour twist and bit reduction.
 * The per-channel filters share perChannelWindow, which checks the pair, gathers each output
 * sample's bordered window and passes it to a per-filter lambda whose result is saturated to a
 * byte. The colour median gathers whole pixels instead. Compositing goes through compositeAll,
 * which clips to the common size and asks a callback for each pixel's two alphas. Reads and writes
 * go through storedChannel, so a channel-of selection redirects every work channel.
 */
#include "kernels/imaging/Reference.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "kernels/imaging/Arithmetic.h"
#include "kernels/imaging/BitReductionSupport.h"
#include "kernels/imaging/Internal.h"

namespace q24::imaging::reference {

namespace {

using detail::PairShape;

// The stored channel (0-based) that work channel c of an image reads.
int storedChannel(const Image& image, int c) {
  // A non-zero channelOf picks one stored channel, counted from 1, for every work channel; zero
  // maps work channel c to stored channel c.
  return channelOf(image) ? channelOf(image) - 1 : c;
}

void write(const Image& dst, const Area& da, int x, int y, int c, std::uint8_t v) {
  // Coordinates are relative to the destination area da, so x = 0, y = 0 is the area's first
  // pixel, not the image's.
  dst.row(da.y + y)[(da.x + x) * dst.channels + storedChannel(dst, c)] = v;
}

// For every output sample, `value` gets the window's samples of one channel
// in window order (stored rows upwards, then columns).
template <class Value>
Status perChannelWindow(const Image& src, const Image& dst, const KernelBox& box,
                        const Border& border, Value value) {
  PairShape shape;
  if (const Status s = detail::checkPair(src, dst, shape); s != Status::Ok) return s;
  // An empty box becomes a plain copy. This happens before any window is built, because the
  // median, max and min lambdas all need at least one sample.
  if (box.width == 0 || box.height == 0) return copy(src, dst);
  std::vector<int> window;
  for (int y = 0; y < shape.height; ++y) {
    for (int x = 0; x < shape.width; ++x) {
      for (int c = 0; c < shape.channels; ++c) {
        // The vector is reused across samples so its capacity survives, and clearing it leaves
        // exactly box.width * box.height values for each sample.
        window.clear();
        for (int j = 0; j < box.height; ++j)
          for (int i = 0; i < box.width; ++i)
            window.push_back(readWithBorder(src, shape.src.x + x + i - box.anchorX,
                                            shape.src.y + y + j - box.anchorY,
                                            storedChannel(src, c), border));
        // The lambda's result can leave the byte range (convolution sums, for example) and is
        // clamped here.
        write(dst, shape.dst, x, y, c, detail::saturate8(value(window)));
      }
    }
  }
  return Status::Ok;
}

// The sum is built in 64 bits so that large kernel values times byte samples cannot overflow;
// values must hold at least window.size() entries.
std::int64_t dot(const std::vector<int>& window, const std::int32_t* values) {
  std::int64_t sum = 0;
  for (std::size_t n = 0; n < window.size(); ++n) sum += std::int64_t(values[n]) * window[n];
  return sum;
}

}  // namespace

Status blur(const Image& src, const Image& dst, const KernelBox& box, const Border& border) {
  return perChannelWindow(src, dst, box, border, [](const std::vector<int>& w) {
    std::int64_t sum = 0;
    for (const int v : w) sum += v;
    // Mean of the window through detail::roundDiv. For example, a 3x1 window of 1, 2, 2 divides 5
    // by 3.
    return detail::roundDiv(sum, std::int64_t(w.size()));
  });
}

Status medianFilter(const Image& src, const Image& dst, const KernelBox& box,
                    const Border& border) {
  return perChannelWindow(src, dst, box, border, [](std::vector<int> w) {
    std::sort(w.begin(), w.end());
    // The window is taken by value, so sorting leaves the caller's buffer alone. For an even count
    // the upper middle value wins: 1, 3, 5, 7 gives 5.
    return w[w.size() / 2];
  });
}

Status maxFilter(const Image& src, const Image& dst, const KernelBox& box, const Border& border) {
  return perChannelWindow(src, dst, box, border, [](const std::vector<int>& w) {
    return *std::max_element(w.begin(), w.end());
  });
}

Status minFilter(const Image& src, const Image& dst, const KernelBox& box, const Border& border) {
  return perChannelWindow(src, dst, box, border, [](const std::vector<int>& w) {
    return *std::min_element(w.begin(), w.end());
  });
}

Status convolve2D(const Image& src, const Image& dst, const ConvKernel& kernel,
                  const Border& border) {
  const KernelBox box{kernel.width, kernel.height, kernel.anchorX, kernel.anchorY};
  return perChannelWindow(src, dst, box, border, [&](const std::vector<int>& w) {
    // A right shift of a signed sum rounds toward minus infinity, so -5 >> 1 is -3; saturation
    // then clamps negatives to 0.
    return dot(w, kernel.values.data()) >> kernel.shift;
  });
}

Status fixedFilter(const Image& src, const Image& dst, FixedFilter filter, const Border& border) {
  const FixedKernel fixed = fixedKernel(filter);
  // Fixed kernels are square and anchored at their centre: size 3 gives anchor 1, 1, so the window
  // spans x-1..x+1 and y-1..y+1.
  const KernelBox box{fixed.size, fixed.size, fixed.size / 2, fixed.size / 2};
  return perChannelWindow(src, dst, box, border, [&](const std::vector<int>& w) {
    return detail::roundDiv(dot(w, fixed.values.data()), fixed.divisor);
  });
}

Status colorMedianFilter(const Image& src, const Image& dst, const KernelBox& box,
                         const Border& border) {
  PairShape shape;
  if (const Status s = detail::checkPair(src, dst, shape); s != Status::Ok) return s;
  // Only three-channel pairs are accepted, because distances are taken over all three channels
  // together.
  if (shape.channels != 3) return Status::ChannelMismatch;
  if (box.width == 0 || box.height == 0) return copy(src, dst);
  std::vector<std::array<int, 3>> window;
  for (int y = 0; y < shape.height; ++y) {
    for (int x = 0; x < shape.width; ++x) {
      window.clear();
      for (int j = 0; j < box.height; ++j) {
        for (int i = 0; i < box.width; ++i) {
          std::array<int, 3> px{};
          for (int c = 0; c < 3; ++c)
            px[std::size_t(c)] = readWithBorder(src, shape.src.x + x + i - box.anchorX,
                                                shape.src.y + y + j - box.anchorY, c, border);
          window.push_back(px);
        }
      }
      // The result is the window pixel whose summed absolute channel differences to all window
      // pixels is least. Only a strictly smaller total replaces the best, so ties keep the
      // earliest pixel, and the output is always one of the input pixels. The cost is quadratic in
      // the window size.
      std::size_t best = 0;
      // -1 stands for no candidate yet, since real totals are never negative.
      long long least = -1;
      for (std::size_t p = 0; p < window.size(); ++p) {
        long long total = 0;
        for (const auto& q : window)
          for (int c = 0; c < 3; ++c)
            total += std::abs(window[p][std::size_t(c)] - q[std::size_t(c)]);
        if (least < 0 || total < least) {
          least = total;
          best = p;
        }
      }
      for (int c = 0; c < 3; ++c)
        write(dst, shape.dst, x, y, c, std::uint8_t(window[best][std::size_t(c)]));
    }
  }
  return Status::Ok;
}

namespace {

// Weights are in units of 255 * 255 = 65025, so two alphas multiplied together form one weight.
std::uint8_t composite(CompositeType type, int alphaA, int a, int alphaB, int b) {
  std::int64_t wa = 0;
  std::int64_t wb = 0;
  switch (type) {
    case CompositeType::Plus:
      // Plus weights each input by its own alpha over 255 and saturates. With both alphas at 255
      // and samples 200 and 100, the result clamps to 255.
      return detail::saturate8(
          detail::roundDiv(std::int64_t(alphaA) * a + std::int64_t(alphaB) * b, 255));
    case CompositeType::Over:
      // Over gives A its full alpha and gives B only what A leaves. With alphaA = 255, wb is 0 and
      // the result is a.
      wa = 255 * alphaA;
      wb = (255 - alphaA) * alphaB;
      break;
    case CompositeType::In:
      // In and Out leave wb at 0, so b never contributes to them.
      wa = alphaA * alphaB;
      break;
    case CompositeType::Out:
      wa = alphaA * (255 - alphaB);
      break;
    case CompositeType::Atop:
      wa = alphaA * alphaB;
      wb = (255 - alphaA) * alphaB;
      break;
    case CompositeType::Xor:
      wa = alphaA * (255 - alphaB);
      wb = (255 - alphaA) * alphaB;
      break;
  }
  // Brings the 65025-unit weighted sum back to a byte. For In with both alphas at 255, wa is 65025
  // and the result is exactly a.
  return detail::saturate8(detail::roundDiv(wa * a + wb * b, 65025));
}

std::uint8_t sampleAt(const Image& image, const Area& area, int x, int y, int c) {
  return image.row(area.y + y)[(area.x + x) * image.channels + storedChannel(image, c)];
}

template <class Alphas>
Status compositeAll(const Image& a, const Image& b, const Image& dst, CompositeType type,
                    std::vector<const Image*> alphaImages, Alphas alphas) {
  PairShape ad;
  PairShape bd;
  if (const Status s = detail::checkPair(a, dst, ad); s != Status::Ok) return s;
  if (const Status s = detail::checkPair(b, dst, bd); s != Status::Ok) return s;
  // The size shrinks to the smaller of both checked pairs and of every given alpha image's area.
  // This way no alpha image is read beyond its area.
  int width = std::min(ad.width, bd.width);
  int height = std::min(ad.height, bd.height);
  for (const Image* alpha : alphaImages) {
    // Null entries are skipped, which lets alphaComposite pass one absent alpha image.
    if (!alpha) continue;
    width = std::min(width, areaOf(*alpha).width);
    height = std::min(height, areaOf(*alpha).height);
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int alphaA = 0;
      int alphaB = 0;
      // The callback fills both alphas for this pixel. The colour channels then loop over the a
      // pair's channel count.
      alphas(x, y, alphaA, alphaB);
      for (int c = 0; c < ad.channels; ++c)
        write(dst, ad.dst, x, y, c,
              composite(type, alphaA, sampleAt(a, ad.src, x, y, c), alphaB,
                        sampleAt(b, bd.src, x, y, c)));
    }
  }
  return Status::Ok;
}

}  // namespace

Status alphaComposite(const Image& a, const Image& b, const Image& dst, CompositeType type,
                      const Image* alphaA, const Image* alphaB) {
  // At least one alpha image is required, because the absent one is derived from the other.
  if (!alphaA && !alphaB) return Status::BadArgument;
  return compositeAll(a, b, dst, type, {alphaA, alphaB}, [&](int x, int y, int& ma, int& mb) {
    auto read = [&](const Image* image) { return int(sampleAt(*image, areaOf(*image), x, y, 0)); };
    // Alphas are read from channel 0 of each alpha image's own area. With only alphaB, A's alpha
    // is 255 minus B's.
    ma = alphaA ? read(alphaA) : 255 - read(alphaB);
    // With only alphaA, B gets the complement: an alpha sample of 200 gives mb = 55.
    mb = alphaB ? read(alphaB) : 255 - ma;
  });
}

Status alphaCompositeC(const Image& a, const Image& b, const Image& dst, CompositeType type,
                       std::uint8_t alphaA, std::uint8_t alphaB) {
  // No alpha images are passed, so only the two image pairs limit the size.
  return compositeAll(a, b, dst, type, {}, [&](int, int, int& ma, int& mb) {
    ma = alphaA;
    mb = alphaB;
  });
}

Status applyColorTwist(const Image& src, const Image& dst, const ColorTwist& twist, int offset) {
  PairShape shape;
  if (const Status s = detail::checkPair(src, dst, shape); s != Status::Ok) return s;
  if (shape.channels != 3) return Status::ChannelMismatch;
  const int scale = twist.scale();
  for (int y = 0; y < shape.height; ++y) {
    for (int x = 0; x < shape.width; ++x) {
      std::int64_t in[3];
      for (int c = 0; c < 3; ++c) in[c] = sampleAt(src, shape.src, x, y, c);
      for (int c = 0; c < 3; ++c) {
        // Column 3 of row c is the constant term, added before the 3x3 product with the input
        // pixel.
        std::int64_t sum = twist.element(c, 3);
        for (int j = 0; j < 3; ++j) sum += std::int64_t(twist.element(c, j)) * in[j];
        // Rounds half up by adding half of 2^scale before shifting, so scale 2 turns 10 into (10 +
        // 2) >> 2 = 3. With scale 0 the integer sum is kept, and offset is added after scaling,
        // just before saturation.
        if (scale > 0) sum = (sum + (std::int64_t(1) << (scale - 1))) >> scale;
        write(dst, shape.dst, x, y, c, detail::saturate8(sum + offset));
      }
    }
  }
  return Status::Ok;
}

Status reduceBits(const Image& src, const Image& dst, int noise, Dither dither, int levels) {
  PairShape shape;
  if (const Status s = detail::checkPair(src, dst, shape); s != Status::Ok) return s;
  // Levels must lie within 2..256 and noise within 0..100; anything else fails before any pixel is
  // written.
  if (levels < 2 || levels > 256 || noise < 0 || noise > 100) return Status::BadArgument;
  const detail::BitQuantiser quantiser(levels);
  detail::BitNoise draws(noise, levels);
  const DiffusionKernel kernel = diffusionKernel(dither);
  const int k = shape.channels;
  // Errors for every sample of the area, plus room for shares that leave it.
  const int w = shape.width + 4;
  std::vector<std::int32_t> errors(std::size_t(shape.height + 2) * std::size_t(w) * std::size_t(k),
                                   0);
  auto error = [&](int x, int y, int c) -> std::int32_t& {
    return errors[(std::size_t(y) * std::size_t(w) + std::size_t(x + 2)) * std::size_t(k) +
                  std::size_t(c)];
  };
  for (int y = 0; y < shape.height; ++y) {
    for (int x = 0; x < shape.width; ++x) {
      for (int c = 0; c < k; ++c) {
        // Values are in 1/256 of a byte step: the sample times 256, plus the error carried to this
        // sample, plus a noise draw. The quantiser clamps this sum before a level is chosen.
        const std::int32_t v = quantiser.clampValue(256 * sampleAt(src, shape.src, x, y, c) +
                                                    error(x, y, c) + draws.draw());
        std::uint8_t level = quantiser.level(v);
        if (dither == Dither::Bayer)
          level = quantiser.bayerLevel(v, detail::bayerIndex(shape.src.x + x, shape.src.y + y));
        write(dst, shape.dst, x, y, c, level);
        // e is the quantisation error in the same units: v = 25700 with level 100 leaves e = 100.
        const std::int32_t e = v - 256 * level;
        for (const DiffusionTap& tap : kernel.taps)
          error(x + tap.dx, y + tap.dy, c) += e * tap.weight / kernel.divisor;
      }
    }
  }
  return Status::Ok;
}

}  // namespace q24::imaging::reference
