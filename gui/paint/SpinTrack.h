#pragma once

#include <QWidget>

class QSlider;
class QSpinBox;

namespace q24 {

// A spin edit and its track bar, each following the other.
class SpinTrack : public QWidget {
  Q_OBJECT
 public:
  SpinTrack(const char* editName, const char* trackName, int lo, int hi, QWidget* parent);

  int value() const;
  void setValue(int value);
  QSpinBox* edit() const { return edit_; }
  QSlider* track() const { return track_; }

 signals:
  void valueChanged(int value);

 private:
  QSpinBox* edit_;
  QSlider* track_;
};

}  // namespace q24
