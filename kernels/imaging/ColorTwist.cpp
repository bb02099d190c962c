#include "kernels/imaging/ColorTwist.h"

#include <limits>
#include <vector>

#include "kernels/imaging/Internal.h"
#include "kernels/numerics/Rounding.h"

namespace q24::imaging {

ColorTwist ColorTwist::fromReal(const std::array<double, 16>& elements, double factor, int scale) {
  std::array<std::int32_t, 16> integers{};
  for (std::size_t i = 0; i < integers.size(); ++i) {
    const std::int64_t v = nearest(elements[i] * factor);
    integers[i] = std::int32_t(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                        std::numeric_limits<std::int32_t>::max()));
  }
  return ColorTwist(integers, scale);
}

Status applyColorTwist(const Image& src, const Image& dst, const ColorTwist& twist, int offset) {
  detail::PairShape shape;
  if (const Status s = detail::checkPair(src, dst, shape); s != Status::Ok) return s;
  if (workChannels(src) != 3 || workChannels(dst) != 3) return Status::ChannelMismatch;
  if (twist.scale() < 0 || twist.scale() > 31) return Status::BadArgument;
  // Every product m * v is looked up: three tables per output channel, one
  // per input channel, with the offset and the rounding half in the bias.
  const int scale = twist.scale();
  const std::int64_t half = scale > 0 ? std::int64_t(1) << (scale - 1) : 0;
  std::vector<std::int64_t> table(9 * 256);
  std::array<std::int64_t, 3> bias{};
  for (int c = 0; c < 3; ++c) {
    for (int j = 0; j < 3; ++j) {
      std::int64_t* t = table.data() + (c * 3 + j) * 256;
      for (int v = 0; v < 256; ++v) t[v] = std::int64_t(twist.element(c, j)) * v;
    }
    bias[std::size_t(c)] = std::int64_t(twist.element(c, 3)) + half;
  }
  const std::int64_t* t = table.data();
  detail::forRowBands(shape.height, std::int64_t(shape.width) * 12, [&](int r0, int r1) {
    for (int r = r0; r < r1; ++r) {
      const std::uint8_t* a = detail::sampleRow(src, shape.src, r);
      std::uint8_t* d = detail::sampleRow(dst, shape.dst, r);
      for (int x = 0; x < shape.width; ++x, a += 3, d += 3) {
        const int b = a[0], g = a[1], red = a[2];
        const std::int64_t o0 = (t[b] + t[256 + g] + t[512 + red] + bias[0]) >> scale;
        const std::int64_t o1 = (t[768 + b] + t[1024 + g] + t[1280 + red] + bias[1]) >> scale;
        const std::int64_t o2 = (t[1536 + b] + t[1792 + g] + t[2048 + red] + bias[2]) >> scale;
        d[0] = detail::saturate8(o0 + offset);
        d[1] = detail::saturate8(o1 + offset);
        d[2] = detail::saturate8(o2 + offset);
      }
    }
  });
  return Status::Ok;
}

}  // namespace q24::imaging
