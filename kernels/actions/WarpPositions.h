#pragma once

#include <cstdint>
#include <vector>

#include "kernels/actions/WarpGeometry.h"

namespace q24::warp {

inline constexpr int kSpan = 256;

// One span's source positions in the sampler's fixed point, and which of its
// pixels move at all (the twirls leave some alone).
struct SpanPositions {
  std::int32_t u[kSpan];
  std::int32_t v[kSpan];
  std::uint8_t moved[kSpan];
  bool allMoved = true;
};

// A smooth function of the distance from S,
// tabulated at steps fine enough that linear interpolation keeps the
// positions within 2^-14 pixel; `usable()` is false when that would take more
// than `limit` steps, and the caller computes the function itself.
class DistanceTable {
 public:
  DistanceTable() = default;
  // `curvature` bounds the values' second derivative, `lever` how far an
  // error in a value moves a position.
  template <class Fn>
  DistanceTable(double maxDistance, double curvature, double lever, double limit, Fn&& fn);

  bool usable() const { return !values_.empty(); }
  // The values at n distances.
  void lookUp(const double* d, int n, double* out) const;
  const std::vector<double>& values() const { return values_; }
  double perUnit() const { return perUnit_; }

 private:
  std::vector<double> values_;
  double perUnit_ = 0;
};

// Two tables of the same steps (the twirl's cosine and sine) side by side:
// an entry holds both values and their rises to the next entry, so that one
// read serves a distance. Values are those of the tables they come from.
class TablePair {
 public:
  struct alignas(32) Entry {
    double first, firstRise;
    double second, secondRise;
  };
  TablePair() = default;
  TablePair(const DistanceTable& first, const DistanceTable& second);

  bool usable() const { return !entries_.empty(); }
  // Both values at n distances.
  void lookUp(const double* d, int n, double* first, double* second) const;
  const Entry* entries() const { return entries_.data(); }
  double perUnit() const { return perUnit_; }

 private:
  std::vector<Entry> entries_;
  double perUnit_ = 0;
};

// The builds of the twirl rows: plain, and one for AVX2 machines; both give
// the same positions.
enum class PositionBuild : std::uint8_t { Plain, Avx2 };
bool runsHere(PositionBuild build);

// The positions of a drag kind's region, span by span. Kinds whose source
// depends on the distance from S read it from tables made once per warp.
class PositionRows {
 public:
  PositionRows(int kind, const Frame& f, double s, const Rect& region);
  // Pixels x0..x0+n-1 (n <= kSpan) of row r.
  void fill(int r, int x0, int n, SpanPositions& p) const;
  // The same with a given build, which must run here.
  void fill(PositionBuild build, int r, int x0, int n, SpanPositions& p) const;

 private:
  void setUp(const MoveSource& m);
  void setUp(const WaveSource& w);
  void setUp(const RadialSource& r);
  void setUp(const TwirlSource& t);
  double tableLimit() const;

  int kind_;
  Frame frame_;
  Rect region_;
  MoveSource move_{};
  WaveSource wave_{};
  RadialSource radial_{};
  TwirlSource twirl_{};
  std::vector<double> columnTable_;
  DistanceTable table_;               // the radial factor
  TablePair turnTable_;               // the twirl's cosine and sine
  double turnCos_ = 1, turnSin_ = 0;  // the Outside twirl's turn inside R
};

}  // namespace q24::warp
