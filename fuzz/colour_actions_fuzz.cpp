// "Adjust colors" and "Color manipulation" on random pages: any block words,
// limits, channel switches, variation, mutation, restriction and brush, any
// pixels, weights and mask levels, through the whole-image row and the merge
// row of both categories. Every channel a pass may write ends either as it
// was or within its limits (0 where the limits are degenerate).
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/FuzzBytes.h"
#include "kernels/actions/ColourAdjust.h"
#include "kernels/actions/ColourExchange.h"
#include "kernels/planes/Plane.h"

namespace {

// A channel that changed must lie within lo..hi, or be 0 when lo is not below hi. For example,
// with lo = hi = 10, only an unchanged value or 0 passes, so a result of 10 fails.
bool allowed(int before, int after, int c, const q24::ChannelLimits& l) {
  const int lo = l.lo[std::size_t(c)], hi = l.hi[std::size_t(c)];
  if (after == before) return true;
  return lo < hi ? after >= lo && after <= hi : after == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Reads past the input give 0, so an empty input still runs, on a 1 x 1 page with every word and
  // switch zero.
  FuzzBytes in{data, size};
  // Wide enough for a full SIMD register of pixels and a tail.
  const int width = in.next(1, 48), height = in.next(1, 4);
  q24::AdjustOptions adjust{
      in.word(), in.byte() & 1 ? true : false, false, {in.word(), in.word(), in.word()}};
  q24::ColorsOptions colors{in.word(),
                            in.word(),
                            std::uint32_t(in.word()),
                            std::uint32_t(in.word()),
                            std::uint32_t(in.word()),
                            std::uint32_t(in.word())};
  q24::ChannelLimits limits;
  for (int c = 0; c < 3; ++c) {
    limits.lo[std::size_t(c)] = std::uint8_t(in.byte());
    limits.hi[std::size_t(c)] = std::uint8_t(in.byte());
  }
  q24::InPlaceSettings s;
  // Bits 0, 1 and 2 each switch one channel. For example, 5 enables channels 0 and 2, and channel
  // 1 must then come out unchanged.
  const int channels = in.byte();
  s.write.channels = {(channels & 1) != 0, (channels & 2) != 0, (channels & 4) != 0};
  s.write.variation = in.next(0, 100);
  s.write.mutationBits = in.next(0, 8);
  s.write.limits = limits;
  s.restriction.mode = in.next(0, 16);
  s.restriction.epsilon = in.next(0, 128);
  q24::MergeSettings merge;
  merge.write = s.write;
  // The shift takes one byte to 0..255 << 15, so the largest value is 8355840.
  merge.brush.capacity = in.next(0, 255) << 15;
  merge.brush.invert = in.byte() & 1;
  merge.brush.chalk = in.next(0, 3);

  q24::PlaneBuffer image(width, height, 3), backup(width, height, 3);
  q24::PlaneBuffer weight(width, height, 1), mask(width, height, 1);
  for (int y = 0; y < height; ++y) {
    for (int i = 0; i < 3 * width; ++i) image.view().storedRow(y)[i] = std::uint8_t(in.byte());
    for (int x = 0; x < width; ++x) {
      weight.view().storedRow(y)[x] = std::uint8_t(in.byte());
      mask.view().storedRow(y)[x] = std::uint8_t(in.byte());
    }
  }
  // The backup keeps the random pixels. Each pass restarts the image from it, and verify measures
  // every change against it.
  backup.copyFrom(image);
  q24::PlaneBuffer levels(width, height, 1);
  // The levels keep the random mask, so every pass starts from the same mask bytes.
  levels.copyFrom(mask);
  // One generator serves all four passes, so later passes see a different random stream than the
  // first.
  q24::RandomGenerator rng(in.word());

  const q24::AdjustWork a = q24::prepareAdjust(adjust, limits);
  const q24::ColorsWork k = q24::prepareColors(colors, {255, 255, 255}, {0, 0, 0}, limits);
  // Every byte of every row is checked, with its channel taken as the position modulo 3.
  const auto verify = [&] {
    for (int y = 0; y < height; ++y)
      for (int i = 0; i < 3 * width; ++i) {
        const int c = i % 3;
        const int before = backup.view().storedRow(y)[i], after = image.view().storedRow(y)[i];
        fuzzCheck(s.write.channels[std::size_t(c)] ? allowed(before, after, c, limits)
                                                   : after == before);
      }
  };
  // Passes 0 and 1 run the whole-image rows of the two categories. Passes 2 and 3 run their merge
  // rows over the full width of each row.
  for (int pass = 0; pass < 4; ++pass) {
    image.copyFrom(backup);
    mask.copyFrom(levels);
    for (int y = 0; y < height; ++y) {
      const q24::InPlaceMergeRow r{
          image.view(), backup.view(), weight.view(), mask.view(), {}, y, 0, width};
      switch (pass) {
        case 0:
          q24::adjustImageRow(a, image.view(), backup.view(), y, s, rng);
          break;
        case 1:
          q24::colorsImageRow(k, image.view(), backup.view(), y, s, rng);
          break;
        case 2:
          q24::adjustMergeRow(a, r, merge, s.restriction, rng);
          break;
        default:
          q24::colorsMergeRow(k, r, merge, rng);
          break;
      }
    }
    verify();
  }
  return 0;
}
