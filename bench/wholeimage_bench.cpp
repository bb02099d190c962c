// The whole-image commands' passes on a 4000 x 3000 page: each reads the
// backup plane and writes the image plane (the negative and the grey twist
// work the image in place), and the commit copies the image back into the
// backup. Each BM_Whole<X> has its peer BM_Whole<X>_Peer: memcpy for the
// commit, otherwise the OpenCV call that does the same work on the same
// memory through cv::Mat headers.

#include <algorithm>
#include <cmath>
#include <cstring>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "kernels/imaging/Arithmetic.h"
#include "kernels/imaging/ColorTwist.h"
#include "kernels/imaging/Geometry.h"
#include "kernels/numerics/Random.h"
#include "kernels/planes/Plane.h"

namespace q24::imaging {
namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
// The small plane is the resize target, three quarters of the page in each direction.
constexpr int kSmallWidth = 3000;
constexpr int kSmallHeight = 2250;
// The angle is in degrees; only the peer converts it to radians, for its matrix.
constexpr double kAngle = 30;
// This colour fills the destination before each rotation, in the plane's own channel order.
constexpr std::uint8_t kBackground[3] = {40, 90, 200};

// Photo-like content: smooth shading, a few hard-edged shapes and fine grain,
// seeded so every run times the same bytes.
void paintPhoto(PlaneBuffer& plane, std::uint64_t seed) {
  RandomGenerator random(seed);
  // There are six phases, one sine phase (0..2) and one cosine phase (3..5) for each channel.
  double phase[6];
  for (double& p : phase) p = random.random(6283) / 1000.0;
  for (int y = 0; y < plane.height(); ++y) {
    std::uint8_t* row = plane.view().storedRow(y);
    for (int x = 0; x < plane.width(); ++x) {
      // The disc has radius 700 around (1300, 1700) and the box spans x 2600..3600, y 400..1200,
      // both with exclusive edges; they do not overlap.
      const bool disc = (x - 1300) * (x - 1300) + (y - 1700) * (y - 1700) < 700 * 700;
      const bool box = x > 2600 && x < 3600 && y > 400 && y < 1200;
      for (int c = 0; c < 3; ++c) {
        // Shading is 128 ± 70 with a period per channel; for c = 0, x is divided by 310 and y by
        // 270.
        double v = 128 + 70 * std::sin(x / (310.0 + 40 * c) + phase[c]) *
                             std::cos(y / (270.0 + 30 * c) + phase[c + 3]);
        // Inside the disc the value is damped and shifted per channel; a mid value of 128 becomes
        // 0.6 × 128 + 90 = 166.8 for c = 0.
        if (disc) v = 0.6 * v + 90 - 30 * c;
        if (box) v = 255 - v;
        v += random.random(25) - 12;
        // Clamping before the cast keeps out-of-range values at 0 or 255 instead of letting them
        // wrap.
        row[3 * x + c] = std::uint8_t(std::clamp(v, 0.0, 255.0));
      }
    }
  }
}

// The small plane is never painted; only the resize benchmarks write to it.
struct Page {
  PlaneBuffer image{kWidth, kHeight, 3};
  PlaneBuffer backup{kWidth, kHeight, 3};
  PlaneBuffer small{kSmallWidth, kSmallHeight, 3};
  Page() {
    paintPhoto(backup, 24);
    image.copyFrom(backup);
  }
};
// The page is shared by all benchmarks: the negative, grey and rotate benchmarks rewrite image,
// and the commit copies image over backup, so later benchmarks read whatever those runs left
// behind.
Page& page() {
  static Page p;
  return p;
}

cv::Mat matOf(const PlaneBuffer& p) {
  return cv::Mat(p.height(), p.width(), CV_8UC3, p.data(), std::size_t(p.stride()));
}

// Any status other than Ok marks the benchmark as errored with one fixed message, which does not
// name the failing call.
void check(Status status, benchmark::State& state) {
  if (status != Status::Ok) state.SkipWithError("imaging call failed");
}

// Each iteration counts image's byteSize as bytes processed, even for the resizes that write
// small, so every benchmark's rate is measured against the same page size.
template <class Call>
void run(benchmark::State& state, Call&& call) {
  for (auto _ : state) {
    call();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) *
                          std::int64_t(page().image.view().byteSize()));
}

void BM_WholeCommit(benchmark::State& state) {
  Page& p = page();
  run(state, [&] { p.backup.copyFrom(p.image); });
}
void BM_WholeCommit_Peer(benchmark::State& state) {
  Page& p = page();
  // Both planes have the same dimensions, so a single memcpy of image's byteSize fills backup.
  run(state, [&] { std::memcpy(p.backup.data(), p.image.data(), p.image.view().byteSize()); });
}

void mirrorOurs(benchmark::State& state, MirrorAxis axis) {
  Page& p = page();
  run(state,
      [&] { check(mirror(imageOf(p.backup.view()), imageOf(p.image.view()), axis), state); });
}
// cv::flip with code 0 reverses the rows and with 1 reverses the columns; here they are paired
// with Horizontal and Vertical respectively.
void mirrorPeer(benchmark::State& state, int code) {
  Page& p = page();
  run(state, [&] {
    cv::Mat out = matOf(p.image);
    cv::flip(matOf(p.backup), out, code);
  });
}
void BM_WholeFlip(benchmark::State& state) {
  mirrorOurs(state, MirrorAxis::Horizontal);
}
void BM_WholeFlip_Peer(benchmark::State& state) {
  mirrorPeer(state, 0);
}
void BM_WholeMirror(benchmark::State& state) {
  mirrorOurs(state, MirrorAxis::Vertical);
}
void BM_WholeMirror_Peer(benchmark::State& state) {
  mirrorPeer(state, 1);
}

// XOR with 255 inverts every byte in place, with image as both source and destination, just as the
// peer's bitwise_not does; for example, 40 becomes 215.
void BM_WholeNegative(benchmark::State& state) {
  Page& p = page();
  const Image image = imageOf(p.image.view());
  run(state, [&] { check(xorS(image, image, 255), state); });
}
void BM_WholeNegative_Peer(benchmark::State& state) {
  Page& p = page();
  run(state, [&] {
    cv::Mat image = matOf(p.image);
    cv::bitwise_not(image, image);
  });
}

void resizeOurs(benchmark::State& state, Interpolation interpolation) {
  Page& p = page();
  run(state, [&] {
    check(resize(imageOf(p.backup.view()), imageOf(p.small.view()), {interpolation, false}), state);
  });
}
void resizePeer(benchmark::State& state, int code) {
  Page& p = page();
  run(state, [&] {
    cv::Mat out = matOf(p.small);
    // Passing out.size() with zero scale factors makes cv::resize take its size from small, and
    // because out already has that size and type, it writes into small's memory.
    cv::resize(matOf(p.backup), out, out.size(), 0, 0, code);
  });
}
void BM_WholeResizeNearest(benchmark::State& state) {
  resizeOurs(state, Interpolation::Nearest);
}
void BM_WholeResizeNearest_Peer(benchmark::State& state) {
  resizePeer(state, cv::INTER_NEAREST);
}
void BM_WholeResizeLinear(benchmark::State& state) {
  resizeOurs(state, Interpolation::Linear);
}
void BM_WholeResizeLinear_Peer(benchmark::State& state) {
  resizePeer(state, cv::INTER_LINEAR);
}
void BM_WholeResizeCubic(benchmark::State& state) {
  resizeOurs(state, Interpolation::Cubic);
}
void BM_WholeResizeCubic_Peer(benchmark::State& state) {
  resizePeer(state, cv::INTER_CUBIC);
}
void BM_WholeResizeSuper(benchmark::State& state) {
  resizeOurs(state, Interpolation::SuperSampling);
}
void BM_WholeResizeSuper_Peer(benchmark::State& state) {
  resizePeer(state, cv::INTER_AREA);
}

// The command clears the image to the background colour, then turns the
// backup into it about the page's centre.
void rotateOurs(benchmark::State& state, Interpolation interpolation) {
  Page& p = page();
  // This is the centre of the pixel grid, (3999 / 2, 2999 / 2) = (1999.5, 1499.5).
  const double cx = (kWidth - 1) / 2.0;
  const double cy = (kHeight - 1) / 2.0;
  const Shift shift = rotateShift(cx, cy, kAngle);
  const Image image = imageOf(p.image.view());
  run(state, [&] {
    // The clear and the rotation are timed together, as the command does both.
    check(setColor(image, kBackground[0], kBackground[1], kBackground[2]), state);
    check(rotate(imageOf(p.backup.view()), image, kAngle, shift, {interpolation, false}), state);
  });
}
// rotate() maps destination p' to source R(-angle)(p' - shift); the same
// inverse map for warpAffine.
void rotatePeer(benchmark::State& state, int code) {
  Page& p = page();
  const double cx = (kWidth - 1) / 2.0;
  const double cy = (kHeight - 1) / 2.0;
  const Shift shift = rotateShift(cx, cy, kAngle);
  const double a = kAngle * CV_PI / 180;
  const double c = std::cos(a);
  const double s = std::sin(a);
  // With 30 degrees, c ≈ 0.866 and s = 0.5; the first two columns are R(-angle) and the last
  // column is -R(-angle)·shift, so m·p' = R(-angle)(p' - shift).
  const cv::Matx23d m(c, s, -(c * shift.x + s * shift.y), -s, c, s * shift.x - c * shift.y);
  run(state, [&] {
    cv::Mat out = matOf(p.image);
    // The peer also clears first, and BORDER_TRANSPARENT leaves at the background every pixel that
    // maps outside the backup.
    out.setTo(cv::Scalar(kBackground[0], kBackground[1], kBackground[2]));
    cv::warpAffine(matOf(p.backup), out, m, out.size(), code | cv::WARP_INVERSE_MAP,
                   cv::BORDER_TRANSPARENT);
  });
}
void BM_WholeRotateNearest(benchmark::State& state) {
  rotateOurs(state, Interpolation::Nearest);
}
void BM_WholeRotateNearest_Peer(benchmark::State& state) {
  rotatePeer(state, cv::INTER_NEAREST);
}
void BM_WholeRotateLinear(benchmark::State& state) {
  rotateOurs(state, Interpolation::Linear);
}
void BM_WholeRotateLinear_Peer(benchmark::State& state) {
  rotatePeer(state, cv::INTER_LINEAR);
}
void BM_WholeRotateCubic(benchmark::State& state) {
  rotateOurs(state, Interpolation::Cubic);
}
void BM_WholeRotateCubic_Peer(benchmark::State& state) {
  rotatePeer(state, cv::INTER_CUBIC);
}

// Grey as the colour commands make it: every output channel a third of each
// input channel (0.33 in 1/2^31).
void BM_WholeGrey(benchmark::State& state) {
  constexpr std::int32_t c = 708669596;
  // With each of the three inputs weighted 0.33, a pixel of all 255s becomes about 3 × 0.33 × 255
  // ≈ 252 in every channel.
  const ColorTwist grey({c, c, c, 0, c, c, c, 0, c, c, c, 0, 0, 0, 0, 0}, 31);
  const Image image = imageOf(page().image.view());
  run(state, [&] { check(applyColorTwist(image, image, grey), state); });
}
void BM_WholeGrey_Peer(benchmark::State& state) {
  // The one-channel buffer is allocated once outside the loop, so only the conversions are timed.
  cv::Mat grey(kHeight, kWidth, CV_8UC1);
  run(state, [&] {
    cv::Mat image = matOf(page().image);
    // BGR2GRAY weights the channels unequally, so the peer's bytes differ from the twist's output;
    // only the time is compared.
    cv::cvtColor(image, grey, cv::COLOR_BGR2GRAY);
    cv::cvtColor(grey, image, cv::COLOR_GRAY2BGR);
  });
}
// This times the reduction to grey alone, without widening the result back to three channels.
void BM_WholeGrey_PeerGrayOnly(benchmark::State& state) {
  cv::Mat grey(kHeight, kWidth, CV_8UC1);
  run(state, [&] { cv::cvtColor(matOf(page().image), grey, cv::COLOR_BGR2GRAY); });
}

// Every whole-image benchmark reports wall time in milliseconds.
#define Q24_WHOLE(name) BENCHMARK(name)->UseRealTime()->Unit(benchmark::kMillisecond)

Q24_WHOLE(BM_WholeCommit);
Q24_WHOLE(BM_WholeCommit_Peer);
Q24_WHOLE(BM_WholeFlip);
Q24_WHOLE(BM_WholeFlip_Peer);
Q24_WHOLE(BM_WholeMirror);
Q24_WHOLE(BM_WholeMirror_Peer);
Q24_WHOLE(BM_WholeNegative);
Q24_WHOLE(BM_WholeNegative_Peer);
Q24_WHOLE(BM_WholeResizeNearest);
Q24_WHOLE(BM_WholeResizeNearest_Peer);
Q24_WHOLE(BM_WholeResizeLinear);
Q24_WHOLE(BM_WholeResizeLinear_Peer);
Q24_WHOLE(BM_WholeResizeCubic);
Q24_WHOLE(BM_WholeResizeCubic_Peer);
Q24_WHOLE(BM_WholeResizeSuper);
Q24_WHOLE(BM_WholeResizeSuper_Peer);
Q24_WHOLE(BM_WholeRotateNearest);
Q24_WHOLE(BM_WholeRotateNearest_Peer);
Q24_WHOLE(BM_WholeRotateLinear);
Q24_WHOLE(BM_WholeRotateLinear_Peer);
Q24_WHOLE(BM_WholeRotateCubic);
Q24_WHOLE(BM_WholeRotateCubic_Peer);
Q24_WHOLE(BM_WholeGrey);
Q24_WHOLE(BM_WholeGrey_Peer);
Q24_WHOLE(BM_WholeGrey_PeerGrayOnly);

}  // namespace
}  // namespace q24::imaging
