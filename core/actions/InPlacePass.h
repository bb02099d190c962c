#pragma once

#include <memory>

#include "core/actions/ActionEngine.h"
#include "core/pages/PageRecord.h"
#include "kernels/actions/InPlaceRows.h"
#include "kernels/numerics/Random.h"

namespace q24 {

class App;

// What every in-place pass reads from the App when it is prepared.
struct InPlaceContext {
  PageRecord& page;
  InPlaceSettings settings;
  MergeSettings merge;
  PlaneView tile;  // the active background tile, for the bump step
};
InPlaceContext inPlaceContextOf(App& app);

// The pass of an in-place category: a prepared work record and its two row
// kernels, one for the whole image and one for the merge step.
template <class Work>
class InPlacePass final : public ActionPass {
 public:
  using ImageRowFn = void (*)(const Work&, const PlaneView&, const PlaneView&, int,
                              const InPlaceSettings&, RandomGenerator&);
  using MergeRowFn = void (*)(const Work&, const InPlaceMergeRow&, const MergeSettings&,
                              const RestrictionSettings&, RandomGenerator&);

  // `readsNeighbours`: a row reads other backup rows than its own, so rows
  // are committed only after the pass.
  InPlacePass(const InPlaceContext& context, Work work, ImageRowFn imageRowFn,
              MergeRowFn mergeRowFn, bool readsNeighbours = false)
      : c_(context),
        work_(std::move(work)),
        imageRow_(imageRowFn),
        mergeRow_(mergeRowFn),
        readsNeighbours_(readsNeighbours) {}

  void imageRow(int row) override;
  bool rowLocal() const override { return !readsNeighbours_; }
  bool parallelRows() const override { return c_.settings.drawsNoRandom(); }
  void mergeRow(const RegionRow& r) override;

 private:
  InPlaceContext c_;
  Work work_;
  ImageRowFn imageRow_;
  MergeRowFn mergeRow_;
  bool readsNeighbours_;
};

// Strokes of an in-place category: the press prepares the category's pass
// once, and each dab box goes through its merge step.
void inPlaceStrokeSetup(App& app, int x, int y);
void inPlaceStrokeMerge(App& app, const Rect& box);

// ---------------------------------------------------------------------------

InPlaceMergeRow inPlaceMergeRowOf(const InPlaceContext& c, const RegionRow& r);

template <class Work>
void InPlacePass<Work>::imageRow(int row) {
  imageRow_(work_, c_.page.image.view(), c_.page.backup.view(), row, c_.settings, programRandom());
}

template <class Work>
void InPlacePass<Work>::mergeRow(const RegionRow& r) {
  mergeRow_(work_, inPlaceMergeRowOf(c_, r), c_.merge, c_.settings.restriction, programRandom());
}

}  // namespace q24
