/*
 * Test helpers for the edge detectors. They build small three-channel PlaneBuffer pages, random or
 * flat, and set or read single pixels. They give gtest assertion results for "all black or white"
 * and "same bytes", and a one-line parameter description for failure messages.
 * everyDetectorAndOption lists parameter sets covering each detector's options, each with its
 * default threshold.
 */
#pragma once

// Small pages for the edge detector tests.

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "kernels/analysis/EdgeDetectors.h"
#include "kernels/numerics/Random.h"
#include "kernels/planes/Plane.h"

namespace q24::analysis::testing {

inline PlaneBuffer randomPage(int width, int height, std::uint64_t seed) {
  PlaneBuffer page(width, height, 3);
  // Seeded, so the same seed always gives the same page.
  RandomGenerator generator(seed);
  for (int y = 0; y < height; ++y)
    for (int i = 0; i < 3 * width; ++i)
      page.view().storedRow(y)[i] = std::uint8_t(generator.random(256));
  return page;
}

inline PlaneBuffer flatPage(int width, int height, std::uint8_t grey) {
  PlaneBuffer page(width, height, 3);
  page.fill(grey);
  return page;
}

// Sets the pixel at screen column x, screen row y (0 = top).
inline void paint(const PlaneBuffer& page, int x, int y, std::uint8_t grey) {
  // Writes all three bytes of the pixel with the same grey.
  std::memset(page.view().pixel(x, y), grey, 3);
}

inline bool isWhite(const PlaneBuffer& page, int x, int y) {
  const std::uint8_t* p = page.view().pixel(x, y);
  // Only exact (255, 255, 255) counts, so (254, 255, 255) is not white.
  return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

// Every pixel (0, 0, 0) or (255, 255, 255).
inline ::testing::AssertionResult blackOrWhite(const PlaneBuffer& page) {
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      const std::uint8_t* p = page.view().pixel(x, y);
      // Rejects the first pixel whose bytes differ or are neither 0 nor 255, and reports its
      // coordinates and all three bytes.
      if (p[0] != p[1] || p[1] != p[2] || (p[0] != 0 && p[0] != 255))
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << int(p[0])
                                             << "," << int(p[1]) << "," << int(p[2]);
    }
  }
  return ::testing::AssertionSuccess();
}

inline int whiteCount(const PlaneBuffer& page) {
  int n = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) n += isWhite(page, x, y);
  return n;
}

// All pixel bytes equal (padding not compared).
inline ::testing::AssertionResult samePixels(const PlaneBuffer& a, const PlaneBuffer& b) {
  // Walks a's size, so b must have at least a's rows and row bytes.
  for (int y = 0; y < a.height(); ++y)
    for (int i = 0; i < 3 * a.width(); ++i)
      if (a.view().storedRow(y)[i] != b.view().storedRow(y)[i])
        return ::testing::AssertionFailure()
               << "stored row " << y << " byte " << i << ": " << int(a.view().storedRow(y)[i])
               << " vs " << int(b.view().storedRow(y)[i]);
  return ::testing::AssertionSuccess();
}

inline std::string describe(const EdgeParams& p) {
  std::ostringstream s;
  // Enum fields are printed as integers, and the two 5x5 choices appear as L5/L3 and H5/H3.
  s << "detector " << int(p.detector) << " threshold " << p.threshold << " smoothing "
    << p.smoothing << " window " << p.window << " thinning " << p.thinning << " hysteresis "
    << p.hysteresis << " difference " << int(p.differenceSmoothing) << "/" << p.differenceBlur
    << " median " << p.medianKernel << (p.laplacian5 ? " L5" : " L3") << " high-pass "
    << p.highPassBlur << (p.highPass5 ? " H5" : " H3");
  return s.str();
}

// Every detector with each of its option combinations.
inline std::vector<EdgeParams> everyDetectorAndOption() {
  std::vector<EdgeParams> all;
  auto add = [&](EdgeParams p) {
    // The threshold is set last, from the otherwise complete parameters, so each entry gets the
    // default that fits its own detector and options.
    p.threshold = defaultThreshold(p);
    all.push_back(p);
  };
  // Default-detector parameters over 2 hysteresis and 3 thinning values: 6 entries. With the 5
  // fixed detectors, 3 plus 3 difference entries, 6 median and 6 high-pass entries, the list holds
  // 29.
  for (const bool hysteresis : {true, false})
    for (const int thinning : {0, 60, 100}) {
      EdgeParams p;
      p.hysteresis = hysteresis;
      p.thinning = thinning;
      add(p);
    }
  for (const EdgeDetector d :
       {EdgeDetector::SobelHorizontal, EdgeDetector::SobelVertical, EdgeDetector::LaplaceGauss3,
        EdgeDetector::LaplaceGauss5, EdgeDetector::Contour7}) {
    EdgeParams p;
    p.detector = d;
    add(p);
  }
  for (const DifferenceSmoothing s :
       {DifferenceSmoothing::Rigid, DifferenceSmoothing::Gauss3, DifferenceSmoothing::Gauss5})
    add({.detector = EdgeDetector::Difference, .differenceSmoothing = s});
  // Box sizes 3, 4 and 9 include the even size 4.
  for (const int k : {3, 4, 9})
    add({.detector = EdgeDetector::Difference,
         .differenceSmoothing = DifferenceSmoothing::Blur,
         .differenceBlur = k});
  for (const bool five : {false, true})
    for (const int m : {3, 4, 15})
      add({.detector = EdgeDetector::LaplaceMedian, .laplacian5 = five, .medianKernel = m});
  for (const bool five : {false, true})
    for (const int k : {3, 4, 15})
      add({.detector = EdgeDetector::HiPassBlur, .highPass5 = five, .highPassBlur = k});
  return all;
}

}  // namespace q24::analysis::testing
