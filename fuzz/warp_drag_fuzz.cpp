// The drag warps on random pages: any kind, strength, press and release (far
// outside the page too), antialias, channels, limits and transparency. The
// fast path must equal the one-pixel-at-a-time reference wherever the exact
// sample lies clear of a rounding half, and be within 1 elsewhere. The remap
// warps run on the same pages with "BackFilled" and channel switches.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "fuzz/FuzzBytes.h"
#include "kernels/actions/Warps.h"
#include "kernels/actions/testing/WarpReference.h"

namespace {

double offHalf(double p) {
  return std::abs(p - std::floor(p) - 0.5);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace q24::warp;
  FuzzBytes in{data, size};
  const int width = in.wide(1, 64), height = in.wide(1, 64);
  int kind = in.wide(0, kKinds - 1);
  const int strength = in.wide(1, 1000);
  // Mostly near the page, sometimes far beyond it.
  const auto place = [&](int extent) {
    return in.byte() < 32 ? double(in.wide(0, 65535) * 6 - 200000)
                          : double(in.wide(-8, extent + 8));
  };
  const Drag drag{width, height, place(width), place(height), place(width), place(height)};
  const int switches = in.byte();
  DragSettings settings{kind, warpFactor(kind, strength), (switches & 1) != 0, {}};
  settings.blend.channels = {(switches & 2) != 0, (switches & 4) != 0, (switches & 8) != 0};
  settings.blend.transparency = std::int64_t(in.wide(0, 100)) * (1 << 22) / 100;
  for (int c = 0; c < 3; ++c) {
    settings.blend.limits.lo[std::size_t(c)] = std::uint8_t(in.byte());
    settings.blend.limits.hi[std::size_t(c)] = std::uint8_t(in.byte() | 0x80);
  }
  q24::PlaneBuffer backup(width, height, 3);
  for (int r = 0; r < height; ++r)
    for (int i = 0; i < 3 * width; ++i) backup.view().storedRow(r)[i] = std::uint8_t(in.byte());
  q24::PlaneBuffer fast(width, height, 3), slow(width, height, 3);
  fast.copyFrom(backup);
  slow.copyFrom(backup);

  if (isRemapKind(kind)) {
    RemapSettings remap{
        kind,      warpFactor(kind, strength), (switches & 16) != 0, (switches & 32) != 0,
        {9, 8, 7}, settings.blend.channels};
    q24::RandomGenerator random(std::uint64_t(in.byte()));
    remapWarp(remap, drag, fast.view(), backup.view(), random);
    return 0;
  }
  if (!isDragKind(kind)) kind = kMove;
  settings.kind = kind;
  settings.factor = warpFactor(kind, strength);
  fuzzCheck(dragWarp(settings, drag, fast.view(), backup.view()) ==
            reference::dragWarp(settings, drag, slow.view(), backup.view()));
  // Off by up to 1 where the exact sample lies near a rounding half (any
  // neighbour where nearest meets a half position); equal everywhere else.
  std::vector<int> allowed(std::size_t(3 * width * height), 0);
  reference::forEachSource(settings, drag, [&](int x, int r, double u, double v) {
    for (int c = 0; c < 3; ++c) {
      int& slack = allowed[std::size_t(3 * (r * width + x) + c)];
      if (settings.antialias) {
        const double exact = reference::sampleValue(backup.view(), true, u, v, c);
        slack = offHalf(exact) <= 255.0 / 1024 ? 1 : 0;
      } else {
        slack = offHalf(u) <= 1.0 / 1024 || offHalf(v) <= 1.0 / 1024 ? 255 : 0;
      }
    }
  });
  for (int r = 0; r < height; ++r)
    for (int i = 0; i < 3 * width; ++i)
      fuzzCheck(std::abs(fast.view().storedRow(r)[i] - slow.view().storedRow(r)[i]) <=
                allowed[std::size_t(3 * r * width + i)]);
  return 0;
}
