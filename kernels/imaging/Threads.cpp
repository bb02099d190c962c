/*
 * Keeps the imaging layer's thread count in OpenCV's setting, never below one.
 */
#include "kernels/imaging/Threads.h"

#include <algorithm>

#include <opencv2/core.hpp>

namespace q24::imaging {

void limitThreads(int threads) {
  cv::setNumThreads(std::max(1, threads));
}

int threadCount() {
  return std::max(1, cv::getNumThreads());
}

}  // namespace q24::imaging
