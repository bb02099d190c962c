#pragma once

#include <cstdint>

#include "kernels/numerics/Random.h"
#include "kernels/paint/ColourSources.h"
#include "kernels/paint/CombineModes.h"
#include "kernels/paint/Restriction.h"
#include "kernels/planes/Plane.h"

namespace q24 {

// The Draw category's pass over the whole image: each pixel that passes the
// restriction is combined in place with the current colour, or with the
// texture or clone-source pixel when one is given.
struct DrawPassSettings {
  CombineMode mode = CombineMode::Normal;
  CombineSettings combine;
  RestrictionSettings restriction;
  Bgr colour{255, 255, 255};
  // At most one of these is used: a valid texture (anchored at the bottom-left
  // corner), else a valid clone address, else `colour`.
  PlaneView texture;
  CloneAddress clone;
};

// Chooses the row kernel once; then runRow() per stored row, so the caller
// can report progress and stop between rows.
class DrawPass {
 public:
  DrawPass(const DrawPassSettings& settings, const PlaneView& image, RandomGenerator& rng);

  void runRow(int storedRow) const { rowKernel_(*this, storedRow); }
  void runAll() const;
  // True when the pass runs a vectorised kernel rather than the per-pixel one.
  bool vectorised() const { return vectorised_; }

  const DrawPassSettings& settings() const { return settings_; }
  const PlaneView& image() const { return image_; }
  RandomGenerator& random() const { return *rng_; }

 private:
  using RowKernel = void (*)(const DrawPass&, int storedRow);

  DrawPassSettings settings_;
  PlaneView image_;
  RandomGenerator* rng_;
  RowKernel rowKernel_;
  bool vectorised_ = false;
};

// The pass over one stored row, pixel by pixel through combine(): the
// reference the row kernels are tested against.
void drawRowReference(const DrawPassSettings& settings, const PlaneView& image, int storedRow,
                      RandomGenerator& rng);

}  // namespace q24
