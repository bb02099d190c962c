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
    ++app_.actions.passesStopped;
    app_.refreshView();
    app_.setCursor(CursorKind::Default);
    finish();
    return false;
  }
  // The text changes a hundred times a pass at most; rows between show the
  // same text and need not write it again.
  const qint64 elapsed = clock_.elapsed();
  const qint64 percent = rows_ > 0 ? qint64(row) * 100 / rows_ : 100;
  const qint64 seconds = nearest(double(elapsed) / 1000.0);
  if (percent != shownPercent_ || seconds != shownSeconds_) {
    shownPercent_ = percent;
    shownSeconds_ = seconds;
    app_.setStatus(0, text(row, rows_, elapsed));
  }
  return true;
}

void ProgressLine::finish() {
  if (finished_) return;
  finished_ = true;
  app_.setStatus(0, savedText_);
}

}  // namespace q24
