/*
 * Per-sample copy, fill and arithmetic over an Image's working area. mapSamples and mapSamples2
 * validate images with checkPair and split rows into bands with forRowBands. They then run mapRow
 * or mapRow2 on each row with a lambda, and the public operations are thin wrappers around them.
 * copy sends float and 1-bit images to their own loops and uses memmove for contiguous byte rows.
 * set, setColor and setFloat fill the area directly.
 */
#include "kernels/imaging/Arithmetic.h"

#include <cstring>

#include "kernels/imaging/Internal.h"

namespace q24::imaging {

namespace {

using detail::sampleRow;
using detail::sampleStep;

// One row: dst = f(src). Counts and steps arrive by value, so the byte stores
// cannot alias them and the contiguous loop vectorises.
template <class F>
inline void mapRow(const std::uint8_t* a, std::uint8_t* d, int n, int sa, int sd, F f) {
  // In place, both sides use one pointer, so the loop needs no overlap check.
  if (a == d && sa == 1 && sd == 1) {  // in place: one pointer, nothing to check
    for (int i = 0; i < n; ++i) d[i] = f(d[i]);
  } else if (sa == 1 && sd == 1) {
    for (int i = 0; i < n; ++i) d[i] = f(a[i]);
  } else {
    // Sample steps other than 1 mean every step-th byte is used, e.g. one channel of a
    // multi-channel row.
    for (int i = 0; i < n; ++i) d[i * sd] = f(a[i * sa]);
  }
}

template <class F>
inline void mapRow2(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* d, int n, int sa,
                    int sb, int sd, F f) {
  // When dst is the same buffer as b, or as a, only that one pointer is read and written, keeping
  // the loop a single-stream update.
  if (b == d && sa == 1 && sb == 1 && sd == 1) {
    for (int i = 0; i < n; ++i) d[i] = f(a[i], d[i]);
  } else if (a == d && sa == 1 && sb == 1 && sd == 1) {
    for (int i = 0; i < n; ++i) d[i] = f(d[i], b[i]);
  } else if (sa == 1 && sb == 1 && sd == 1) {
    for (int i = 0; i < n; ++i) d[i] = f(a[i], b[i]);
  } else {
    for (int i = 0; i < n; ++i) d[i * sd] = f(a[i * sa], b[i * sb]);
  }
}

// dst = f(src) over the common area.
template <class F>
Status mapSamples(const Image& src, const Image& dst, F f) {
  detail::PairShape shape;
  if (const Status s = detail::checkPair(src, dst, shape); s != Status::Ok) return s;
  // n counts samples per row, width times channels, not pixels.
  const int n = shape.width * shape.channels;
  const int sa = sampleStep(src);
  const int sd = sampleStep(dst);
  detail::forRowBands(shape.height, n, [&](int r0, int r1) {
    for (int r = r0; r < r1; ++r)
      mapRow(sampleRow(src, shape.src, r), sampleRow(dst, shape.dst, r), n, sa, sd, f);
  });
  return Status::Ok;
}

// dst = f(a, b) over the common area of three images.
template <class F>
Status mapSamples2(const Image& a, const Image& b, const Image& dst, F f) {
  detail::PairShape ad;
  detail::PairShape bd;
  if (const Status s = detail::checkPair(a, dst, ad); s != Status::Ok) return s;
  if (const Status s = detail::checkPair(b, dst, bd); s != Status::Ok) return s;
  // The processed area is the smaller of the two pairs, e.g. a–dst 100 wide and b–dst 80 wide give
  // 80.
  const int width = std::min(ad.width, bd.width);
  const int height = std::min(ad.height, bd.height);
  const int n = width * ad.channels;
  const int sa = sampleStep(a);
  const int sb = sampleStep(b);
  const int sd = sampleStep(dst);
  detail::forRowBands(height, n, [&](int r0, int r1) {
    for (int r = r0; r < r1; ++r)
      mapRow2(sampleRow(a, ad.src, r), sampleRow(b, bd.src, r), sampleRow(dst, ad.dst, r), n, sa,
              sb, sd, f);
  });
  return Status::Ok;
}

// Copies between float images sample by sample (4 bytes each).
Status copyFloat(const Image& src, const Image& dst) {
  if (const Status s = checkImage(src, Depth::F32); s != Status::Ok) return s;
  if (const Status s = checkImage(dst, Depth::F32); s != Status::Ok) return s;
  if (workChannels(src) != workChannels(dst)) return Status::ChannelMismatch;
  const Area as = areaOf(src);
  const Area ad = areaOf(dst);
  const int width = std::min(as.width, ad.width);
  const int height = std::min(as.height, ad.height);
  const int k = workChannels(src);
  // channelOf is one-based with 0 meaning every channel, so a chosen channel c becomes offset c -
  // 1.
  const int cs = channelOf(src) ? channelOf(src) - 1 : 0;
  const int cd = channelOf(dst) ? channelOf(dst) - 1 : 0;
  for (int r = 0; r < height; ++r) {
    const float* a = src.floatRow(as.y + r) + std::ptrdiff_t(as.x) * src.channels + cs;
    float* d = dst.floatRow(ad.y + r) + std::ptrdiff_t(ad.x) * dst.channels + cd;
    // Only when both sides work on all their channels are the pixels of a row contiguous floats.
    if (k == src.channels && k == dst.channels) {
      // memmove tolerates overlap between source and destination rows.
      std::memmove(d, a, sizeof(float) * std::size_t(width) * std::size_t(k));
    } else {
      // Copies one float per pixel, stepping by each image's own channel count.
      for (int i = 0; i < width; ++i) d[i * dst.channels] = a[i * src.channels];
    }
  }
  return Status::Ok;
}

bool bitAt(const Image& image, int x, int y) {
  // Most significant bit first: x = 0 is bit 7 of byte 0, and x = 9 is bit 6 of byte 1.
  return (image.row(y)[x >> 3] >> (7 - (x & 7))) & 1;
}

Status copyBits(const Image& src, const Image& dst) {
  if (const Status s = checkImage(src, Depth::Bit1); s != Status::Ok) return s;
  if (const Status s = checkImage(dst, Depth::Bit1); s != Status::Ok) return s;
  const Area as = areaOf(src);
  const Area ad = areaOf(dst);
  const int width = std::min(as.width, ad.width);
  const int height = std::min(as.height, ad.height);
  for (int r = 0; r < height; ++r) {
    for (int i = 0; i < width; ++i) {
      const int x = ad.x + i;
      std::uint8_t& byte = dst.row(ad.y + r)[x >> 3];
      const std::uint8_t bit = std::uint8_t(0x80u >> (x & 7));
      // Each bit is set or cleared on its own, so neighbouring pixels in the same byte keep their
      // values. This also handles source and destination areas that start at different bit
      // offsets.
      byte = bitAt(src, as.x + i, as.y + r) ? byte | bit : byte & ~bit;
    }
  }
  return Status::Ok;
}

}  // namespace

Status copy(const Image& src, const Image& dst) {
  // Float is tested first, so a float/1-bit pair goes to copyFloat, whose checks require both
  // images to be float.
  if (src.depth == Depth::F32 || dst.depth == Depth::F32) return copyFloat(src, dst);
  if (src.depth == Depth::Bit1 || dst.depth == Depth::Bit1) return copyBits(src, dst);
  detail::PairShape shape;
  if (const Status s = detail::checkPair(src, dst, shape); s != Status::Ok) return s;
  // With contiguous samples on both sides each row is one memmove; otherwise the identity lambda
  // runs through the strided path.
  if (sampleStep(src) == 1 && sampleStep(dst) == 1) {
    const std::size_t bytes = std::size_t(shape.width) * std::size_t(shape.channels);
    for (int r = 0; r < shape.height; ++r)
      std::memmove(sampleRow(dst, shape.dst, r), sampleRow(src, shape.src, r), bytes);
    return Status::Ok;
  }
  return mapSamples(src, dst, [](std::uint8_t v) { return v; });
}

Status set(const Image& dst, int value) {
  if (const Status s = checkImage(dst); s != Status::Ok) return s;
  const std::uint8_t v = detail::saturate8(value);
  const Area a = areaOf(dst);
  const int step = sampleStep(dst);
  const int n = a.width * workChannels(dst);
  for (int r = 0; r < a.height; ++r) {
    std::uint8_t* d = sampleRow(dst, a, r);
    if (step == 1) {
      std::memset(d, v, std::size_t(n));
    } else {
      for (int i = 0; i < n; ++i) d[i * step] = v;
    }
  }
  return Status::Ok;
}

Status setColor(const Image& dst, std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
  if (const Status s = checkImage(dst); s != Status::Ok) return s;
  const std::uint8_t color[3] = {blue, green, red};
  // One channel, or one chosen channel, takes one value from blue, green, red by channel index.
  // Channel 3 gives red, and a single-channel image gets blue.
  if (dst.channels == 1 || channelOf(dst) != 0)
    return set(dst, color[channelOf(dst) ? channelOf(dst) - 1 : 0]);
  const Area a = areaOf(dst);
  // An empty area returns before row 0 is touched.
  if (a.empty()) return Status::Ok;
  std::uint8_t* first = sampleRow(dst, a, 0);
  // Builds the first row pixel by pixel, then copies that row to every other row, which assumes
  // three contiguous channels.
  for (int i = 0; i < a.width; ++i) std::memcpy(first + 3 * i, color, 3);
  for (int r = 1; r < a.height; ++r)
    std::memcpy(sampleRow(dst, a, r), first, std::size_t(a.width) * 3);
  return Status::Ok;
}

Status setFloat(const Image& dst, float value) {
  if (const Status s = checkImage(dst, Depth::F32); s != Status::Ok) return s;
  const Area a = areaOf(dst);
  const int coi = channelOf(dst);
  for (int r = 0; r < a.height; ++r) {
    float* d = dst.floatRow(a.y + r) + std::ptrdiff_t(a.x) * dst.channels;
    if (coi == 0) {
      std::fill(d, d + std::ptrdiff_t(a.width) * dst.channels, value);
    } else {
      for (int i = 0; i < a.width; ++i) d[i * dst.channels + coi - 1] = value;
    }
  }
  return Status::Ok;
}

Status xorS(const Image& src, const Image& dst, std::uint8_t value) {
  return mapSamples(src, dst, [value](std::uint8_t v) { return std::uint8_t(v ^ value); });
}

Status addS(const Image& src, const Image& dst, int value) {
  // The offset is clamped to ±255 and the sum to 0..255, e.g. 200 + 100 gives 255 and 30 - 100
  // gives 0.
  const int add = std::clamp(value, -255, 255);
  return mapSamples(
      src, dst, [add](std::uint8_t v) { return std::uint8_t(std::clamp(int(v) + add, 0, 255)); });
}

Status subtract(const Image& a, const Image& b, const Image& dst) {
  // Saturating subtraction: 10 - 30 gives 0, never a wrapped value.
  return mapSamples2(
      a, b, dst, [](std::uint8_t x, std::uint8_t y) { return std::uint8_t(x > y ? x - y : 0); });
}

Status multiplyScale(const Image& a, const Image& b, const Image& dst) {
  return mapSamples2(a, b, dst,
                     [](std::uint8_t x, std::uint8_t y) { return detail::mulDiv255(x, y); });
}

Status multiplySScale(const Image& src, const Image& dst, std::uint8_t value) {
  return mapSamples(src, dst, [value](std::uint8_t x) { return detail::mulDiv255(x, value); });
}

}  // namespace q24::imaging
