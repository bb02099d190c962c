#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "kernels/actions/WarpGeometry.h"
#include "kernels/numerics/Random.h"
#include "kernels/paint/Limits.h"
#include "kernels/planes/Plane.h"

// "Warp image": the drag warps (kinds 0-11), sampled from the backup plane
// into the image plane, and the remap warps (14-16, 18, 19).
namespace q24::warp {

// How a drag warp writes its samples: per enabled channel
// (sample * (2^22 - t) + t * current) >> 22, within the limits.
struct Blend {
  std::array<bool, 3> channels{true, true, true};  // blue, green, red
  ChannelLimits limits;
  std::int64_t transparency = 0;  // t, 0..2^22

  // Samples go straight in: every channel, no transparency, no limits.
  bool plain() const {
    return channels[0] && channels[1] && channels[2] && transparency == 0 && !limits.active();
  }
};

struct DragSettings {
  int kind = kMove;
  double factor = 1;  // s
  bool antialias = true;
  Blend blend;
};

// One drag warp from `backup` into `image` (same size, 3 channels). False when
// the drag is empty for the kind, or its points or factor unusable (not
// finite or beyond 10^7, a negative factor): nothing was written.
bool dragWarp(const DragSettings& settings, const Drag& drag, const PlaneView& image,
              const PlaneView& backup);

struct RemapSettings {
  int kind = kDisorder;
  double factor = 0.125;  // s
  bool wavesHorizontal = false;
  bool backFilled = false;
  std::array<std::uint8_t, 3> background{0, 0, 0};  // blue, green, red
  std::array<bool, 3> channels{true, true, true};
};

// One remap warp; the random kinds draw from `random` row by row from stored
// row 0, column by column (Disorder: the column's draw before the row's), on
// any number of threads, and leave it as one thread would. False when E = S
// or the points or the factor (which must be above 0) are unusable.
bool remapWarp(const RemapSettings& settings, const Drag& drag, const PlaneView& image,
               const PlaneView& backup, RandomGenerator& random);

// The remap warps' source of pixel (x, r) given its draws, in (x, r).
struct RemapSource {
  int kind;
  double s;
  bool horizontal;
  int count;          // c = floor(L) + 1
  double gx, gy;      // the screen direction, near-zero components replaced by 1
  double halfWidth;   // floor((W - 1) / 2), at least 1
  double halfHeight;  // floor((H - 1) / 2), at least 1
  double xs, rs;
  // Vertical waves: each column's row shift, worked out once per warp.
  std::vector<double> columnShift;

  int drawsPerPixel() const { return kind == kDisorder ? 2 : kind == kWaves ? 0 : 1; }
  // Pixels x0..x0+n-1 of row r, drawing in that order.
  void fill(int r, int x0, int n, RandomGenerator& random, float* u, float* v) const;
  void operator()(int x, int r, RandomGenerator& random, float& u, float& v) const {
    fill(r, x, 1, random, &u, &v);
  }
};
RemapSource remapSource(const RemapSettings& settings, const Drag& drag);

}  // namespace q24::warp
