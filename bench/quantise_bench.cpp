// The whole-image colour reduction on a 4000 x 3000 photo-like plane:
// BM_ReduceColors256 through reduceColors (rows handed to libimagequant one
// at a time from the B,G,R plane, the result written back as B,G,R) beside
// BM_ReduceColors256_Peer, the same libimagequant calls on an RGBA buffer made
// beforehand. BM_NearestPalette maps the plane onto 256 of its own colours
// row by row, as the palette command does; it has no peer.

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <libimagequant.h>

#include "kernels/numerics/Random.h"
#include "kernels/planes/Plane.h"
#include "kernels/wholeimage/PaletteMapping.h"
#include "kernels/wholeimage/Quantise.h"

namespace q24::wholeimage {
namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Smooth gradients in each channel plus seeded noise of +-12.
PlaneBuffer makePhoto() {
  PlaneBuffer plane(kWidth, kHeight, 3);
  RandomGenerator noise(2024);
  for (int y = 0; y < kHeight; ++y) {
    std::uint8_t* p = plane.view().row(y);
    for (int x = 0; x < kWidth; ++x, p += 3) {
      const double u = x / double(kWidth), v = y / double(kHeight);
      const double channels[3] = {
          120 + 90 * std::sin(3.1 * u + 1.7 * v),
          128 + 100 * std::cos(2.3 * u - 2.9 * v) * v,
          110 + 80 * std::sin(5.0 * v) + 40 * u,
      };
      for (int c = 0; c < 3; ++c) {
        const double value = channels[c] + noise.random(25) - 12;
        p[c] = std::uint8_t(value < 0 ? 0 : value > 255 ? 255 : value);
      }
    }
  }
  return plane;
}

const PlaneBuffer& photo() {
  static const PlaneBuffer plane = makePhoto();
  return plane;
}

PlaneBuffer& work() {
  static PlaneBuffer plane(kWidth, kHeight, 3);
  return plane;
}

void restoreWork() {
  std::memcpy(work().data(), photo().data(), photo().view().byteSize());
}

void BM_ReduceColors256(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    restoreWork();
    state.ResumeTiming();
    if (!reduceColors(work().view(), 256)) state.SkipWithError("reduceColors failed");
    benchmark::ClobberMemory();
  }
}

const std::vector<liq_color>& photoRgba() {
  static const std::vector<liq_color> rgba = [] {
    std::vector<liq_color> out(std::size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
      const std::uint8_t* p = photo().view().row(y);
      for (int x = 0; x < kWidth; ++x, p += 3)
        out[std::size_t(y) * kWidth + std::size_t(x)] = liq_color{p[2], p[1], p[0], 255};
    }
    return out;
  }();
  return rgba;
}

void BM_ReduceColors256_Peer(benchmark::State& state) {
  const std::vector<liq_color>& rgba = photoRgba();
  for (auto _ : state) {
    state.PauseTiming();
    restoreWork();  // as on the other side, so both see the same caches
    state.ResumeTiming();
    liq_attr* attr = liq_attr_create();
    bool ok = attr && liq_set_speed(attr, 6) == LIQ_OK && liq_set_max_colors(attr, 256) == LIQ_OK;
    liq_image* image =
        ok ? liq_image_create_rgba(attr, rgba.data(), kWidth, kHeight, 0.0) : nullptr;
    liq_result* result = nullptr;
    ok = image && liq_image_quantize(image, attr, &result) == LIQ_OK && result &&
         liq_set_dithering_level(result, 0.0f) == LIQ_OK;
    if (ok) {
      std::unique_ptr<std::uint8_t[]> indices(new std::uint8_t[std::size_t(kWidth) * kHeight]);
      std::unique_ptr<std::uint8_t*[]> rows(new std::uint8_t*[kHeight]);
      for (int y = 0; y < kHeight; ++y)
        rows[std::size_t(y)] = indices.get() + std::size_t(y) * kWidth;
      ok = liq_write_remapped_image_rows(result, image, rows.get()) == LIQ_OK;
      benchmark::DoNotOptimize(indices.get());
    }
    if (result) liq_result_destroy(result);
    if (image) liq_image_destroy(image);
    if (attr) liq_attr_destroy(attr);
    if (!ok) state.SkipWithError("libimagequant failed");
    benchmark::ClobberMemory();
  }
}

// 256 colours picked from the photo at seeded positions.
Palette photoPalette() {
  Palette palette{};
  RandomGenerator pick(7);
  for (PaletteEntry& e : palette) {
    const std::uint8_t* p = photo().view().pixel(pick.random(kWidth), pick.random(kHeight));
    e = {p[0], p[1], p[2]};
  }
  return palette;
}

void BM_NearestPalette(benchmark::State& state) {
  const Palette palette = photoPalette();
  for (auto _ : state) {
    state.PauseTiming();
    restoreWork();
    state.ResumeTiming();
    NearestPaletteCache cache;
    for (int y = 0; y < kHeight; ++y) mapNearestRows(work().view(), palette, 256, y, y + 1, cache);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_ReduceColors256)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReduceColors256_Peer)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NearestPalette)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace q24::wholeimage
