#pragma once

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "core/actions/ProgressLine.h"
#include "kernels/imaging/Threads.h"

namespace q24 {

// Runs perRow(row) for rows 0..rows-1 on the imaging layer's threads, for passes whose rows
// do not depend on each other and draw no random numbers: helper threads take
// rows from a shared counter, and the calling thread takes rows too, showing
// the progress line and looking for Esc before each of its own. Esc stops
// every thread at its next row, so each row is wholly done or not at all.
// False when Esc stopped it.
template <class PerRow>
bool runRowsInBands(App& app, int rows, PerRow&& perRow) {
  const int helpers = imaging::threadCount() - 1;
  if (helpers == 0 || rows < 64) return runRowsWithProgress(app, rows, perRow);
  ProgressLine progress(app, rows);
  std::atomic<int> next{0};
  std::atomic<int> done{0};
  std::atomic<bool> stop{false};
  const auto takeRows = [&] {
    for (int row; !stop.load(std::memory_order_relaxed) && (row = next.fetch_add(1)) < rows;) {
      perRow(row);
      done.fetch_add(1, std::memory_order_relaxed);
    }
  };
  // Row 0 of the progress line swallows an Esc that was down at the start.
  bool stopped = !progress.beginRow(0);
  std::vector<std::thread> threads;
  if (!stopped)
    for (int i = 0; i < helpers; ++i) threads.emplace_back(takeRows);
  while (!stopped) {
    const int row = next.fetch_add(1);
    if (row >= rows) break;
    perRow(row);
    done.fetch_add(1, std::memory_order_relaxed);
    if (!progress.beginRow(std::max(1, done.load(std::memory_order_relaxed)))) stopped = true;
  }
  stop = stopped;
  for (std::thread& t : threads) t.join();
  return !stopped;
}

}  // namespace q24
