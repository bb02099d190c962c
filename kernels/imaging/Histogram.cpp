/*
 * Builds per-channel level counts of 8-bit images and applies per-channel 256-entry byte tables to
 * them. computeHistograms counts the levels of each worked channel over the image's area.
 * histogramEqualize turns each histogram into a cumulative table, and contrastStretch saturates
 * the caller's level tables to bytes. Both hand their tables to lookUp, which checks the image
 * pair and replaces every sample of the area with its channel's table entry. levelTableFromKeys
 * builds such level tables piecewise from keys, start values and slopes.
 */
#include "kernels/imaging/Histogram.h"

#include <vector>

#include "kernels/imaging/Internal.h"

namespace q24::imaging {

namespace {

// dst = tables[c][src] for every sample.
Status lookUp(const Image& src, const Image& dst,
              const std::vector<std::array<std::uint8_t, 256>>& tables) {
  detail::PairShape shape;
  // Any status other than Ok from the pair check is returned before a table is read, so nothing is
  // written for a rejected pair.
  if (const Status s = detail::checkPair(src, dst, shape); s != Status::Ok) return s;
  const int k = shape.channels;
  const int sa = detail::sampleStep(src);
  const int sd = detail::sampleStep(dst);
  // Each output sample depends only on the input sample at the same index, so when src and dst are
  // the same image each sample is read before it is overwritten.
  detail::forRowBands(shape.height, std::int64_t(shape.width) * k, [&](int r0, int r1) {
    for (int r = r0; r < r1; ++r) {
      const std::uint8_t* a = detail::sampleRow(src, shape.src, r);
      std::uint8_t* d = detail::sampleRow(dst, shape.dst, r);
      for (int x = 0; x < shape.width; ++x)
        for (int c = 0; c < k; ++c)
          d[(x * k + c) * sd] = tables[std::size_t(c)][a[(x * k + c) * sa]];
    }
  });
  return Status::Ok;
}

}  // namespace

Status computeHistograms(const Image& src, std::span<Histogram> histograms) {
  if (const Status s = checkImage(src); s != Status::Ok) return s;
  const int k = workChannels(src);
  // Fewer histograms than worked channels is rejected before any is cleared; entries beyond k are
  // left untouched.
  if (histograms.size() < std::size_t(k)) return Status::BadArgument;
  for (int c = 0; c < k; ++c) histograms[std::size_t(c)].fill(0);
  const Area a = areaOf(src);
  const int step = detail::sampleStep(src);
  for (int r = 0; r < a.height; ++r) {
    const std::uint8_t* p = detail::sampleRow(src, a, r);
    for (int x = 0; x < a.width; ++x)
      for (int c = 0; c < k; ++c) ++histograms[std::size_t(c)][p[(x * k + c) * step]];
  }
  return Status::Ok;
}

Status histogramEqualize(const Image& src, const Image& dst,
                         std::span<const Histogram> histograms) {
  // With an invalid source k is 0, so no histogram is required and lookUp's pair check decides the
  // status; the table vector keeps at least one entry.
  const int k = src.valid() ? workChannels(src) : 0;
  if (histograms.size() < std::size_t(k)) return Status::BadArgument;
  std::vector<std::array<std::uint8_t, 256>> tables(std::size_t(std::max(k, 1)));
  for (int c = 0; c < k; ++c) {
    const Histogram& h = histograms[std::size_t(c)];
    std::int64_t total = 0;
    for (const std::uint32_t n : h) total += n;
    std::int64_t below = 0;
    for (int v = 0; v < 256; ++v) {
      below += h[std::size_t(v)];
      // Example: levels 10, 10, 20, 30 give N = 4 and C(10) = 2, so level 10 maps to 255 * 2 / 4 =
      // 127.5, rounded to 128; an all-zero histogram gives the identity table.
      tables[std::size_t(c)][std::size_t(v)] =
          total == 0 ? std::uint8_t(v) : std::uint8_t(detail::roundDiv(255 * below, total));
    }
  }
  return lookUp(src, dst, tables);
}

Status contrastStretch(const Image& src, const Image& dst, std::span<const LevelTable> tables) {
  const int k = src.valid() ? workChannels(src) : 0;
  if (tables.size() < std::size_t(k)) return Status::BadArgument;
  std::vector<std::array<std::uint8_t, 256>> bytes(std::size_t(std::max(k, 1)));
  // Saturating once per table entry keeps lookUp's per-sample loop a plain byte copy; 300 becomes
  // 255 and -5 becomes 0.
  for (int c = 0; c < k; ++c)
    for (int v = 0; v < 256; ++v)
      bytes[std::size_t(c)][std::size_t(v)] =
          detail::saturate8(tables[std::size_t(c)][std::size_t(v)]);
  return lookUp(src, dst, bytes);
}

LevelTable levelTableFromKeys(std::span<const int> keys, std::span<const int> values,
                              std::span<const int> factors) {
  LevelTable table;
  for (int v = 0; v < 256; ++v) table[std::size_t(v)] = v;
  // n segments need n + 1 keys, so an empty key list, or fewer values or factors than segments,
  // limits n; levels outside the segments keep the identity.
  const std::size_t n =
      std::min({keys.size() > 0 ? keys.size() - 1 : 0, values.size(), factors.size()});
  for (std::size_t i = 0; i < n; ++i) {
    // Each segment is clamped to 0..255; a segment whose next key is not above its own writes
    // nothing, and a later segment overwrites the levels it shares with an earlier one.
    for (int v = std::max(keys[i], 0); v < std::min(keys[i + 1], 256); ++v)
      table[std::size_t(v)] = values[i] + factors[i] * (v - keys[i]);
  }
  return table;
}

}  // namespace q24::imaging
