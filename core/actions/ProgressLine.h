#pragma once

#include <QElapsedTimer>
#include <QString>

namespace q24 {

class App;

// The progress line of long passes: once per row it shows
// "Working ... <percent> %    <seconds> sec" in status panel 0 and looks
// for Esc. Esc stops the pass between rows; the rows done keep their new
// values. Either way the text that stood before the pass comes back.
class ProgressLine {
 public:
  ProgressLine(App& app, int rows);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Call before processing `row` (0, 1, 2, ...). False when Esc was pressed:
  // the pass must stop; the view is repainted and the cursor back to normal.
  // An Esc pressed before the pass began does not count.
  bool beginRow(int row);
  // The pass is over: the saved status text goes back.
  void finish();
  bool aborted() const { return aborted_; }

  static QString text(int row, int rows, qint64 elapsedMs);

 private:
  App& app_;
  int rows_;
  QString savedText_;
  QElapsedTimer clock_;
  qint64 shownPercent_ = -1;
  qint64 shownSeconds_ = -1;
  bool finished_ = false;
  bool aborted_ = false;
};

// Runs perRow(row) for rows 0..rows-1 under a progress line; false when Esc
// stopped it.
template <class PerRow>
bool runRowsWithProgress(App& app, int rows, PerRow&& perRow) {
  ProgressLine progress(app, rows);
  for (int row = 0; row < rows; ++row) {
    if (!progress.beginRow(row)) return false;
    perRow(row);
  }
  progress.finish();
  return true;
}

}  // namespace q24
