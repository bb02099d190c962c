#include "core/actions/ProgressLine.h"

#include "core/app/App.h"
#include "kernels/numerics/Rounding.h"

namespace q24 {

ProgressLine::ProgressLine(App& app, int rows) : app_(app), rows_(rows) {
  savedText_ = app_.shell.statusTexts[0];
  clock_.start();
}

ProgressLine::~ProgressLine() {
  finish();
}

QString ProgressLine::text(int row, int rows, qint64 elapsedMs) {
  const qint64 percent = rows > 0 ? qint64(row) * 100 / rows : 100;
  return QStringLiteral("Working ... %1 %    %2 sec")
      .arg(percent)
      .arg(nearest(double(elapsedMs) / 1000.0));
}

bool ProgressLine::beginRow(int row) {
  if (finished_) return false;
  // Row 0 swallows an Esc that was already down when the pass began.
  const bool escape = app_.ui().escapePressed();
  if (escape && row > 0) {
    aborted_ = true;
    app_.refreshView();
    app_.setCursor(CursorKind::Default);
    finish();
    return false;
  }
  app_.setStatus(0, text(row, rows_, clock_.elapsed()));
  return true;
}

void ProgressLine::finish() {
  if (finished_) return;
  finished_ = true;
  app_.setStatus(0, savedText_);
}

}  // namespace q24
