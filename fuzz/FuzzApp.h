#pragma once

// The headless application the command fuzzers share: one per process, with
// one page and undo saving off; the imaging layer on the fuzzing thread
// alone (small pages gain nothing from helpers).
#include <opencv2/core/utility.hpp>

#include "core/app/App.h"
#include "core/app/NullPort.h"
#include "core/pages/PageOps.h"
#include "core/pages/undo/Undo.h"
#include "fuzz/FuzzBytes.h"

inline q24::App& fuzzApplication() {
  static q24::NullPort port;
  static q24::App app(port);
  static const bool ready = [] {
    q24::setUndoSaving(app, false);
    q24::createPage(app, QStringLiteral("fuzz"));
    return q24::buildPlanes(app, q24::PlaneBuffer(1, 1, 3)) == 0;
  }();
  fuzzCheck(ready);
  return app;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cv::setNumThreads(0);
  return 0;
}
