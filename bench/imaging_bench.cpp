// The imaging layer on 4000 x 3000 planes. Each BM_<op> has its peer
// BM_<op>_Peer: the OpenCV call it wraps, OpenCV's nearest equivalent of an
// operation we compute ourselves, memcpy of the same plane for the
// bandwidth-bound operations, or the plain scalar reference.

#include <cmath>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "kernels/imaging/Arithmetic.h"
#include "kernels/imaging/BitReduction.h"
#include "kernels/imaging/ColorTwist.h"
#include "kernels/imaging/Composite.h"
#include "kernels/imaging/Convolution.h"
#include "kernels/imaging/Filters.h"
#include "kernels/imaging/Geometry.h"
#include "kernels/imaging/Morphology.h"
#include "kernels/imaging/Reference.h"
#include "kernels/imaging/SpanSampler.h"
#include "kernels/imaging/Warp.h"
#include "kernels/numerics/Random.h"

namespace q24::imaging {
namespace {

// Every plane in this file is 4000 x 3000; the resize destination is the only one of another size.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Fills a plane with pseudo-random bytes from a fixed seed, so each run times the same pixels. The
// uint8_t cast keeps bits 7 to 14 of each 64-bit draw.
OwnedImage makeRandom(int channels, std::uint64_t seed) {
  OwnedImage image = allocateImage(kWidth, kHeight, channels);
  RandomGenerator generator(seed);
  for (int y = 0; y < kHeight; ++y) {
    std::uint8_t* row = image.image().row(y);
    for (int i = 0; i < kWidth * channels; ++i) row[i] = std::uint8_t(generator.next() >> 7);
  }
  return image;
}

// Shared planes, made once: two colour images, a grey one and a destination.
const Image& imageA() {
  // Function-local statics are built on first use, so the fill is paid once, outside any timing
  // loop. Seeds 1, 2 and 3 keep the three inputs different from one another.
  static const OwnedImage image = makeRandom(3, 1);
  return image;
}
const Image& imageB() {
  static const OwnedImage image = makeRandom(3, 2);
  return image;
}
const Image& grey() {
  static const OwnedImage image = makeRandom(1, 3);
  return image;
}
const Image& target() {
  // Every benchmark writes into this one plane, so between runs it holds whatever the previous
  // call left; no benchmark reads its contents back.
  static const OwnedImage image = allocateImage(kWidth, kHeight, 3);
  return image;
}

// Wraps the existing pixels without copying them. Passing the stride as the step keeps any row
// padding, and CV_8UC(channels) sets the channel count.
cv::Mat matOf(const Image& image) {
  return cv::Mat(image.height, image.width, CV_8UC(image.channels), image.data,
                 std::size_t(image.stride));
}

// A non-Ok status reports the benchmark as an error instead of a timing.
void check(Status status, benchmark::State& state) {
  if (status != Status::Ok) state.SkipWithError("imaging call failed");
}

template <class Call>
void run(benchmark::State& state, Call&& call) {
  // ClobberMemory stops the compiler from treating the call's stores as dead, so the work cannot
  // be optimised out of the loop.
  for (auto _ : state) {
    call();
    benchmark::ClobberMemory();
  }
  // Throughput is always counted as the source plane's bytes, 36,000,000 per iteration, even for
  // resize, whose output is smaller. Rates therefore compare input bandwidth.
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(imageA().byteSize()));
}

// ---- bandwidth-bound: peers are memcpy of the same plane ----

void memcpyPeer(benchmark::State& state) {
  // target has the same width, height and channels as imageA, so one memcpy of imageA's byte size
  // covers it. This is the floor for any pass that reads and writes one plane.
  run(state, [] { std::memcpy(target().data, imageA().data, imageA().byteSize()); });
}

void BM_Copy(benchmark::State& state) {
  run(state, [&] { check(copy(imageA(), target()), state); });
}
void BM_Set(benchmark::State& state) {
  run(state, [&] { check(setColor(target(), 1, 2, 3), state); });
}
void BM_XorS(benchmark::State& state) {
  // XOR with 255 inverts every byte, so each pixel becomes 255 minus itself.
  run(state, [&] { check(xorS(imageA(), target(), 255), state); });
}
void BM_AlphaCompositeC(benchmark::State& state) {
  run(state, [&] {
    check(alphaCompositeC(imageA(), imageB(), target(), CompositeType::Plus, 128, 127), state);
  });
}
void BM_AlphaComposite(benchmark::State& state) {
  run(state, [&] {
    // The grey plane goes in by pointer as a third, single-channel input beside the two colour
    // planes.
    check(alphaComposite(imageA(), imageB(), target(), CompositeType::Plus, &grey()), state);
  });
}
void BM_MultiplyScale(benchmark::State& state) {
  run(state, [&] { check(multiplyScale(imageA(), imageB(), target()), state); });
}

// ---- through OpenCV: peers are the same OpenCV call on the same memory ----

constexpr KernelBox kBox3{3, 3, 1, 1};

void BM_MaxFilter(benchmark::State& state) {
  // The last two fields of kBox3 match the peer's anchor cv::Point(1, 1), the centre of the 3 x 3
  // box.
  run(state, [&] { check(maxFilter(imageA(), target(), kBox3, Border::constant(0)), state); });
}
void BM_MaxFilter_Peer(benchmark::State& state) {
  run(state, [] {
    // out aliases target's memory. OpenCV writes into it only because its size and type already
    // match the result; any mismatch would make the Mat reallocate, and target would then stay
    // untouched.
    cv::Mat out = matOf(target());
    // Dilation with an all-ones 3 x 3 element is a 3 x 3 maximum. The explicit border value 0
    // matches Border::constant(0).
    cv::dilate(matOf(imageA()), out, cv::Mat::ones(3, 3, CV_8U), cv::Point(1, 1), 1,
               cv::BORDER_CONSTANT, cv::Scalar::all(0));
  });
}
void BM_MinFilter(benchmark::State& state) {
  run(state, [&] { check(minFilter(imageA(), target(), kBox3, Border::replicate()), state); });
}
void BM_MinFilter_Peer(benchmark::State& state) {
  run(state, [] {
    cv::Mat out = matOf(target());
    // Erosion with an all-ones element is the minimum filter. BORDER_REPLICATE pairs with
    // Border::replicate().
    cv::erode(matOf(imageA()), out, cv::Mat::ones(3, 3, CV_8U), cv::Point(1, 1), 1,
              cv::BORDER_REPLICATE);
  });
}
void BM_Open(benchmark::State& state) {
  run(state, [&] { check(open(imageA(), target(), 1, Border::constant(0)), state); });
}
void BM_Open_Peer(benchmark::State& state) {
  run(state, [] {
    cv::Mat out = matOf(target());
    // The peer is one erosion followed by one dilation with the same 3 x 3 element and a zero
    // constant border.
    cv::morphologyEx(matOf(imageA()), out, cv::MORPH_OPEN, cv::Mat::ones(3, 3, CV_8U),
                     cv::Point(1, 1), 1, cv::BORDER_CONSTANT, cv::Scalar::all(0));
  });
}
void BM_Median(benchmark::State& state) {
  run(state, [&] { check(medianFilter(imageA(), target(), kBox3, Border::constant(0)), state); });
}
void BM_Median_Peer(benchmark::State& state) {
  run(state, [] {
    cv::Mat out = matOf(target());
    cv::medianBlur(matOf(imageA()), out, 3);
  });
}
void BM_Median5(benchmark::State& state) {
  run(state, [&] {
    // A 5 x 5 box anchored at (2, 2), its centre, paired with the peer's kernel size 5.
    check(medianFilter(imageA(), target(), {5, 5, 2, 2}, Border::constant(0)), state);
  });
}
void BM_Median5_Peer(benchmark::State& state) {
  run(state, [] {
    cv::Mat out = matOf(target());
    cv::medianBlur(matOf(imageA()), out, 5);
  });
}

// Resize the plane to 3000 x 2250 (shrinking, so super-sampling applies).
const Image& smaller() {
  // 3000 x 2250 is three quarters of 4000 x 3000 on each axis, so the aspect ratio is kept and
  // every resize is a shrink.
  static const OwnedImage image = allocateImage(3000, 2250, 3);
  return image;
}
void resizeOurs(benchmark::State& state, Interpolation interpolation) {
  run(state, [&] { check(resize(imageA(), smaller(), {interpolation, false}), state); });
}
void resizePeer(benchmark::State& state, int cvInterpolation) {
  run(state, [&] {
    cv::Mat out = matOf(smaller());
    // Passing a non-empty size with both scale factors 0 makes OpenCV derive the factors from the
    // two sizes, 0.75 on each axis here.
    cv::resize(matOf(imageA()), out, out.size(), 0, 0, cvInterpolation);
  });
}
void BM_ResizeLinear(benchmark::State& state) {
  resizeOurs(state, Interpolation::Linear);
}
void BM_ResizeLinear_Peer(benchmark::State& state) {
  resizePeer(state, cv::INTER_LINEAR);
}
void BM_ResizeCubic(benchmark::State& state) {
  resizeOurs(state, Interpolation::Cubic);
}
void BM_ResizeCubic_Peer(benchmark::State& state) {
  resizePeer(state, cv::INTER_CUBIC);
}
void BM_ResizeSuper(benchmark::State& state) {
  resizeOurs(state, Interpolation::SuperSampling);
}
void BM_ResizeSuper_Peer(benchmark::State& state) {
  // INTER_AREA is OpenCV's area-averaging mode, its counterpart to super-sampling when shrinking.
  resizePeer(state, cv::INTER_AREA);
}

// ---- our own kernels: peers are OpenCV's nearest equivalent ----

void BM_Blur(benchmark::State& state) {
  run(state, [&] { check(blur(imageA(), target(), kBox3, Border::constant(0)), state); });
}
void BM_Blur_Peer(benchmark::State& state) {
  run(state, [] {
    cv::Mat out = matOf(target());
    // cv::blur is a normalised box mean, the same 3 x 3 box with the same centre anchor and a
    // constant border.
    cv::blur(matOf(imageA()), out, cv::Size(3, 3), cv::Point(1, 1), cv::BORDER_CONSTANT);
  });
}
void BM_Blur15(benchmark::State& state) {
  // A 15 x 15 box anchored at its centre (7, 7); both sides replicate the edge.
  run(state, [&] { check(blur(imageA(), target(), {15, 15, 7, 7}, Border::replicate()), state); });
}
void BM_Blur15_Peer(benchmark::State& state) {
  run(state, [] {
    cv::Mat out = matOf(target());
    cv::blur(matOf(imageA()), out, cv::Size(15, 15), cv::Point(7, 7), cv::BORDER_REPLICATE);
  });
}
void BM_Convolve2D(benchmark::State& state) {
  // The 49 integer weights, row by row, peak at 16 in the centre and sum to 140. The 3, 3 pair
  // matches the peer's anchor. The kernel is static, so it is built once and not timed.
  static const ConvKernel gaussian = createConvKernel(
      7, 7, 3, 3, std::vector<std::int32_t>{1, 1, 2, 2, 2, 1, 1, 1,  2, 2, 4, 2, 2, 1, 2, 2, 4,
                                            8, 4, 2, 2, 2, 4, 8, 16, 8, 4, 2, 2, 2, 4, 8, 4, 2,
                                            2, 1, 2, 2, 4, 2, 2, 1,  1, 1, 2, 2, 2, 1, 1},
      7);
  run(state, [&] { check(convolve2D(imageA(), target(), gaussian, Border::constant(0)), state); });
}
void BM_Convolve2D_Peer(benchmark::State& state) {
  run(state, [] {
    cv::Mat out = matOf(target());
    // The peer uses a uniform 7 x 7 float kernel, so it times the same number of taps rather than
    // the same weights. A ddepth of -1 keeps 8-bit output.
    cv::filter2D(matOf(imageA()), out, -1, cv::Mat::ones(7, 7, CV_32F) / 128.0f, cv::Point(3, 3), 0,
                 cv::BORDER_CONSTANT);
  });
}
void BM_FixedFilter(benchmark::State& state) {
  run(state, [&] {
    check(fixedFilter(imageA(), target(), FixedFilter::SobelVertical, Border::constant(0)), state);
  });
}
void BM_FixedFilter_Peer(benchmark::State& state) {
  // The 3 x 3 Sobel kernel is built before the loop, so only filter2D is timed.
  const cv::Mat sobel = (cv::Mat_<float>(3, 3) << -1, 0, 1, -2, 0, 2, -1, 0, 1);
  run(state, [&] {
    cv::Mat out = matOf(target());
    cv::filter2D(matOf(imageA()), out, -1, sobel, cv::Point(1, 1), 0, cv::BORDER_CONSTANT);
  });
}
void BM_Mirror(benchmark::State& state) {
  run(state, [&] { check(mirror(imageA(), target(), MirrorAxis::Vertical), state); });
}
void BM_Mirror_Peer(benchmark::State& state) {
  run(state, [] {
    cv::Mat out = matOf(target());
    // flipCode 1 reverses each row, mirroring left to right.
    cv::flip(matOf(imageA()), out, 1);
  });
}
void BM_Rotate(benchmark::State& state) {
  const Resampling linear{Interpolation::Linear, false};
  // (2000, 1500) is the centre of the plane. The peer builds its matrix about the same point with
  // the angle negated.
  run(state,
      [&] { check(rotate(imageA(), target(), 30, rotateShift(2000, 1500, 30), linear), state); });
}
void BM_Rotate_Peer(benchmark::State& state) {
  const cv::Mat m = cv::getRotationMatrix2D(cv::Point2f(2000, 1500), -30, 1);
  run(state, [&] {
    cv::Mat out = matOf(target());
    // BORDER_TRANSPARENT leaves destination pixels untouched wherever the source position falls
    // outside the image.
    cv::warpAffine(matOf(imageA()), out, m, out.size(), cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
  });
}
// Per-pixel float source coordinates. Each coordinate is shifted by up to 3.3 pixels by a sine of
// the other coordinate, with a period of 80 pi, about 251 pixels. At r = 0 the sine is 0, so x
// equals c exactly.
struct RemapMaps {
  OwnedImage x = allocateFloatImage(kWidth, kHeight);
  OwnedImage y = allocateFloatImage(kWidth, kHeight);
  RemapMaps() {
    for (int r = 0; r < kHeight; ++r) {
      for (int c = 0; c < kWidth; ++c) {
        x.image().floatRow(r)[c] = float(c + 3.3 * std::sin(r / 40.0));
        y.image().floatRow(r)[c] = float(r + 3.3 * std::sin(c / 40.0));
      }
    }
  }
};
// Built once and shared by Remap, its peer and the span positions, so every one of them samples
// identical coordinates.
const RemapMaps& maps() {
  static const RemapMaps m;
  return m;
}
void BM_Remap(benchmark::State& state) {
  const Resampling linear{Interpolation::Linear, false};
  run(state, [&] { check(remap(imageA(), maps().x, maps().y, target(), linear), state); });
}
void BM_Remap_Peer(benchmark::State& state) {
  // The float map planes are wrapped as CV_32F without copying, before the loop, so only cv::remap
  // is timed.
  const cv::Mat mx(kHeight, kWidth, CV_32F, maps().x.image().data,
                   std::size_t(maps().x.image().stride));
  const cv::Mat my(kHeight, kWidth, CV_32F, maps().y.image().data,
                   std::size_t(maps().y.image().stride));
  run(state, [&] {
    cv::Mat out = matOf(target());
    cv::remap(matOf(imageA()), out, mx, my, cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
  });
}
// Corners run top-left, top-right, bottom-right, bottom-left, the same order as the peer's from
// points, so pairing them index by index gives the rectangle-to-quadrangle map.
const Quadrangle kQuad = {Point2{300, 100}, Point2{3700, 400}, Point2{3900, 2900},
                          Point2{100, 2700}};
void BM_WarpPerspectiveQ(benchmark::State& state) {
  const Resampling linear{Interpolation::Linear, false};
  run(state, [&] {
    check(warpPerspectiveQ(imageA(), target(), kQuad, WarpDirection::RectToQuad, linear), state);
  });
}
void BM_WarpPerspectiveQ_Peer(benchmark::State& state) {
  // The corners use the last pixel index (width - 1, height - 1), not the width and height
  // themselves.
  const cv::Point2f from[] = {{0, 0}, {kWidth - 1, 0}, {kWidth - 1, kHeight - 1}, {0, kHeight - 1}};
  cv::Point2f to[4];
  for (int i = 0; i < 4; ++i) to[i] = cv::Point2f(float(kQuad[i].x), float(kQuad[i].y));
  const cv::Mat m = cv::getPerspectiveTransform(from, to);
  run(state, [&] {
    cv::Mat out = matOf(target());
    cv::warpPerspective(matOf(imageA()), out, m, out.size(), cv::INTER_LINEAR,
                        cv::BORDER_TRANSPARENT);
  });
}

void BM_WarpBilinearQ(benchmark::State& state) {
  const Resampling linear{Interpolation::Linear, false};
  run(state, [&] {
    check(warpBilinearQ(imageA(), target(), kQuad, WarpDirection::RectToQuad, linear), state);
  });
}
// OpenCV has no bilinear quadrangle warp; its perspective warp of the same
// quadrangle is the nearest thing.
void BM_WarpBilinearQ_Peer(benchmark::State& state) {
  // Registered under its own name, but this does exactly the work of BM_WarpPerspectiveQ_Peer.
  BM_WarpPerspectiveQ_Peer(state);
}
void BM_RotateCubicSmooth(benchmark::State& state) {
  const Resampling cubicSmooth = *Resampling::fromCode(18);
  run(state, [&] {
    check(rotate(imageA(), target(), 30, rotateShift(2000, 1500, 30), cubicSmooth), state);
  });
}
void BM_RotateCubicSmooth_Peer(benchmark::State& state) {
  const cv::Mat m = cv::getRotationMatrix2D(cv::Point2f(2000, 1500), -30, 1);
  run(state, [&] {
    cv::Mat out = matOf(target());
    cv::warpAffine(matOf(imageA()), out, m, out.size(), cv::INTER_CUBIC, cv::BORDER_TRANSPARENT);
  });
}

// The span sampler at the remap benchmark's positions, a row per call on
// OpenCV's threads as a caller's warp would run it; peer: OpenCV's remap with
// the edge replicated.
struct SpanPositions {
  // 16.16 fixed-point copies of the remap maps, stored row-major at r * kWidth + c. For example,
  // 10.25 becomes 671744. The largest coordinate, about 4003.3, gives about 262,360,000, well
  // inside int32; small negative values near -3.3 also occur.
  std::vector<std::int32_t> u = std::vector<std::int32_t>(std::size_t(kWidth) * kHeight);
  std::vector<std::int32_t> v = std::vector<std::int32_t>(std::size_t(kWidth) * kHeight);
  SpanPositions() {
    for (int r = 0; r < kHeight; ++r) {
      for (int c = 0; c < kWidth; ++c) {
        const std::size_t i = std::size_t(r) * kWidth + c;
        u[i] = std::int32_t(std::lround(maps().x.image().floatRow(r)[c] * 65536.0));
        v[i] = std::int32_t(std::lround(maps().y.image().floatRow(r)[c] * 65536.0));
      }
    }
  }
};
// The first call also builds maps(), because the constructor reads it.
const SpanPositions& spanPositions() {
  static const SpanPositions p;
  return p;
}
void BM_SpanSampler(benchmark::State& state) {
  const Image& src = imageA();
  const span::Plane plane{src.data, src.stride, src.width, src.height};
  const SpanPositions& p = spanPositions();
  run(state, [&] {
    // OpenCV splits the rows into ranges across its threads. Each row writes only its own target
    // row, so ranges never overlap.
    cv::parallel_for_(cv::Range(0, kHeight), [&](const cv::Range& rows) {
      for (int r = rows.start; r < rows.end; ++r) {
        const std::size_t i = std::size_t(r) * kWidth;
        // Row r's positions start at r * kWidth in both arrays, and kWidth samples fill one output
        // row.
        span::sampleClamped(plane, true, p.u.data() + i, p.v.data() + i, kWidth, target().row(r));
      }
    });
  });
}
void BM_SpanSampler_Peer(benchmark::State& state) {
  const cv::Mat mx(kHeight, kWidth, CV_32F, maps().x.image().data,
                   std::size_t(maps().x.image().stride));
  const cv::Mat my(kHeight, kWidth, CV_32F, maps().y.image().data,
                   std::size_t(maps().y.image().stride));
  run(state, [&] {
    cv::Mat out = matOf(target());
    // Replicating the edge is the remap counterpart to clamped sampling.
    cv::remap(matOf(imageA()), out, mx, my, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
  });
}

// ---- hand-written hot kernels: peers are the naive scalar versions ----

void BM_ColorMedian(benchmark::State& state) {
  run(state,
      [&] { check(colorMedianFilter(imageA(), target(), kBox3, Border::constant(0)), state); });
}
void BM_ColorMedian_Peer(benchmark::State& state) {
  run(state, [&] {
    // The scalar reference takes the same arguments, so the two outputs can be compared directly.
    check(reference::colorMedianFilter(imageA(), target(), kBox3, Border::constant(0)), state);
  });
}
const ColorTwist& twist() {
  // The 16 values read as four groups of four. Each of the first three groups gives one channel
  // 0.8 and the other two 0.1, summing to 1.0; the last group is 0, 0, 0, 1.
  static const ColorTwist t = ColorTwist::fromReal(
      {0.8, 0.1, 0.1, 0, 0.1, 0.8, 0.1, 0, 0.1, 0.1, 0.8, 0, 0, 0, 0, 1}, 2147483645.8525164, 31);
  return t;
}
void BM_ColorTwist(benchmark::State& state) {
  run(state, [&] { check(applyColorTwist(imageA(), target(), twist()), state); });
}
void BM_ColorTwist_Peer(benchmark::State& state) {
  run(state, [&] { check(reference::applyColorTwist(imageA(), target(), twist()), state); });
}
void BM_ReduceBits(benchmark::State& state) {
  run(state, [&] { check(reduceBits(imageA(), target(), 0, Dither::FloydSteinberg, 4), state); });
}
void BM_ReduceBits_Peer(benchmark::State& state) {
  run(state, [&] {
    check(reference::reduceBits(imageA(), target(), 0, Dither::FloydSteinberg, 4), state);
  });
}

// UseRealTime reports wall-clock time, so work spread over OpenCV's worker threads counts as
// elapsed time.
#define Q24_PAIR(name)                                                \
  BENCHMARK(BM_##name)->Unit(benchmark::kMillisecond)->UseRealTime(); \
  BENCHMARK(BM_##name##_Peer)->Unit(benchmark::kMillisecond)->UseRealTime();
// The one memcpyPeer function is registered once per operation, under each operation's
// BM_<name>_Peer name, so every bandwidth-bound result gets its own peer row.
#define Q24_MEMCPY_PAIR(name)                                         \
  BENCHMARK(BM_##name)->Unit(benchmark::kMillisecond)->UseRealTime(); \
  BENCHMARK(memcpyPeer)->Name("BM_" #name "_Peer")->Unit(benchmark::kMillisecond)->UseRealTime();

Q24_MEMCPY_PAIR(Copy)
Q24_MEMCPY_PAIR(Set)
Q24_MEMCPY_PAIR(XorS)
Q24_MEMCPY_PAIR(AlphaCompositeC)
Q24_MEMCPY_PAIR(AlphaComposite)
Q24_MEMCPY_PAIR(MultiplyScale)
Q24_PAIR(MaxFilter)
Q24_PAIR(MinFilter)
Q24_PAIR(Open)
Q24_PAIR(Median)
Q24_PAIR(Median5)
Q24_PAIR(ResizeLinear)
Q24_PAIR(ResizeCubic)
Q24_PAIR(ResizeSuper)
Q24_PAIR(Blur)
Q24_PAIR(Blur15)
Q24_PAIR(Convolve2D)
Q24_PAIR(FixedFilter)
Q24_PAIR(Mirror)
Q24_PAIR(Rotate)
Q24_PAIR(Remap)
Q24_PAIR(WarpPerspectiveQ)
Q24_PAIR(WarpBilinearQ)
Q24_PAIR(RotateCubicSmooth)
Q24_PAIR(SpanSampler)
Q24_PAIR(ColorMedian)
Q24_PAIR(ColorTwist)
Q24_PAIR(ReduceBits)

}  // namespace
}  // namespace q24::imaging
