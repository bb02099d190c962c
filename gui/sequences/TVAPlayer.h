#pragma once

#include <QDialog>
#include <QImage>
#include <QTimer>

class QLabel;
class QSlider;
class QToolButton;

namespace q24 {

struct Sequence;

// "Video sequence player": shows a sequence's frames one at a time, played
// in a loop with each frame's delay, or chosen with the track bar and the
// first and last frame buttons. Modal; the sequence must not change while it
// is open.
class TVAPlayer : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMinFrameMs = 20;  // the shortest time a frame is shown

  explicit TVAPlayer(const Sequence& sequence, QWidget* parent = nullptr);

  int shownFrame() const { return shown_; }
  bool playing() const { return timer_.isActive(); }
  // The display area's size: the first frame's, within what the screen allows.
  QSize displaySize() const;

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  class Display;

  void showFrame(int index);
  void setPlaying(bool on);
  void scheduleNext();

  const Sequence& sequence_;
  Display* display_ = nullptr;
  QToolButton* play_ = nullptr;
  QSlider* track_ = nullptr;
  QLabel* label_ = nullptr;
  QTimer timer_;
  int shown_ = -1;
};

}  // namespace q24
