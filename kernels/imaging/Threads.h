#pragma once

namespace q24::imaging {

// The threads a pass of the imaging layer may run on, the calling one
// included. Batch runs that already keep every core busy with one process
// per file set 1.
void limitThreads(int threads);
int threadCount();

}  // namespace q24::imaging
