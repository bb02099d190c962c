#pragma once

// The headless application the command fuzzers share: one per process, with
// one page and undo saving off.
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
