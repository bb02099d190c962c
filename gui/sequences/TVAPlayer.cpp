/*
 * A modal player for a Sequence held by reference. A Display child paints the shown frame, and a
 * slider, first and last buttons and a checkable play button choose frames. showFrame is the one
 * place that sets shown_, the image, the label and the slider; the slider's signals are blocked
 * there so it does not call back. Playing re-arms a single-shot timer after each frame with that
 * frame's delay, never less than kMinFrameMs, and wraps from the last frame to the first. Hiding
 * the dialog stops playing.
 */
#include "gui/sequences/TVAPlayer.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/pages/PlaneImages.h"
#include "core/sequences/Sequence.h"

namespace q24 {
namespace {

constexpr int kMinDisplayWidth = 300;
constexpr int kMinDisplayHeight = 100;
constexpr int kScreenReserve = 100;  // what the display leaves of the screen
constexpr int kBorder = 4;           // around the display and the controls

}  // namespace

// The frame shown, at its own size or shrunk to fit, centred.
class TVAPlayer::Display : public QWidget {
 public:
  using QWidget::QWidget;
  void setImage(QImage image) {
    image_ = std::move(image);
    update();
  }

 protected:
  // Large frames are only shrunk, never enlarged: 640 x 480 in a 300 x 100 display is drawn 133 x
  // 100, centred on black.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (image_.isNull()) return;
    QSize size = image_.size();
    if (size.width() > width() || size.height() > height())
      size.scale(this->size(), Qt::KeepAspectRatio);
    QRect placed(QPoint(), size);
    placed.moveCenter(rect().center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(placed, image_);
  }

 private:
  QImage image_;
};

TVAPlayer::TVAPlayer(const Sequence& sequence, QWidget* parent)
    : QDialog(parent), sequence_(sequence) {
  setObjectName(QStringLiteral("VAPlayer"));
  setWindowTitle(QStringLiteral("Video sequence player"));
  setModal(true);

  display_ = new Display(this);
  display_->setObjectName(QStringLiteral("VA_display"));
  // The display's size is fixed from the first frame, so every later frame is fitted into that
  // area.
  display_->setFixedSize(displaySize());

  // The bottom panel: the track bar over the whole width, the buttons and
  // the frame number under it.
  auto* panel = new QWidget(this);
  // The panel's width equals the display's, so the dialog is the display plus borders, for example
  // 300 + 2 * 4 = 308.
  panel->setFixedWidth(display_->width());
  auto* rows = new QVBoxLayout(panel);
  rows->setContentsMargins(0, kBorder, 0, 0);
  rows->setSpacing(2);
  track_ = new QSlider(Qt::Horizontal, panel);
  track_->setObjectName(QStringLiteral("VA_track"));
  // An empty sequence still gets the range 0..0.
  track_->setRange(0, std::max(0, sequence_.count() - 1));
  track_->setPageStep(1);
  rows->addWidget(track_);
  auto* controls = new QHBoxLayout;
  controls->setSpacing(4);
  rows->addLayout(controls);
  auto button = [&](const char* name, const char* caption, const char* hint) {
    auto* b = new QToolButton(panel);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromLatin1(caption));
    b->setToolTip(QString::fromLatin1(hint));
    controls->addWidget(b);
    return b;
  };
  QToolButton* begin = button("VA_begin", "|<", "First frame");
  play_ = button("VA_play", "Play", "Play or stop");
  play_->setCheckable(true);
  // Wide enough for both of its captions.
  const QFontMetrics metrics = play_->fontMetrics();
  const int play = metrics.horizontalAdvance(QStringLiteral("Play"));
  const int stop = metrics.horizontalAdvance(QStringLiteral("Stop"));
  // The extra width is the difference between "Stop" and "Play", so swapping the caption does not
  // resize the row.
  play_->setMinimumWidth(play_->sizeHint().width() + std::max(0, stop - play));
  QToolButton* end = button("VA_end", ">|", "Last frame");
  controls->addStretch(1);
  label_ = new QLabel(panel);
  label_->setObjectName(QStringLiteral("VA_lab"));
  label_->setMinimumWidth(
      label_->fontMetrics().horizontalAdvance(QStringLiteral("Current frame: 0000")));
  controls->addWidget(label_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
  layout->setSpacing(0);
  layout->addWidget(display_);
  layout->addWidget(panel);
  // The dialog takes its layout's size and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The timer is single shot because frames have different delays, so each frame re-arms it with
  // its own.
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] {
    // With 3 frames, frame 2 is followed by 0.
    showFrame(shown_ + 1 < sequence_.count() ? shown_ + 1 : 0);
    scheduleNext();
  });
  connect(play_, &QToolButton::toggled, this, &TVAPlayer::setPlaying);
  // Jumping while playing restarts the wait with the new frame's delay.
  connect(begin, &QToolButton::clicked, this, [this] {
    showFrame(0);
    if (playing()) scheduleNext();
  });
  connect(end, &QToolButton::clicked, this, [this] {
    showFrame(sequence_.count() - 1);
    if (playing()) scheduleNext();
  });
  // This fires only for user moves, because showFrame blocks the slider's signals.
  connect(track_, &QSlider::valueChanged, this, [this](int index) {
    showFrame(index);
    if (playing()) scheduleNext();
  });
  // With an empty sequence shown_ stays -1, and scheduleNext then never starts the timer.
  showFrame(0);
}

QSize TVAPlayer::displaySize() const {
  const QScreen* screen = parentWidget() ? parentWidget()->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  // If no screen is found, a 1024 x 768 room is assumed.
  const QSize room = screen ? screen->geometry().size() : QSize(1024, 768);
  QSize first;
  if (!sequence_.empty()) {
    const PlaneBuffer& picture = sequence_.frames.front().picture;
    first = QSize(picture.width(), picture.height());
  }
  // The upper bounds are at least the minimums, as std::clamp needs. A 64 x 48 frame gives 300 x
  // 100, and an empty sequence's default QSize (-1 x -1) gives the minimum too.
  return {std::clamp(first.width(), kMinDisplayWidth,
                     std::max(kMinDisplayWidth, room.width() - kScreenReserve)),
          std::clamp(first.height(), kMinDisplayHeight,
                     std::max(kMinDisplayHeight, room.height() - kScreenReserve))};
}

void TVAPlayer::showFrame(int index) {
  // Out-of-range indices, including any index in an empty sequence, leave everything as it was.
  if (index < 0 || index >= sequence_.count()) return;
  shown_ = index;
  display_->setImage(imageFromPlane(sequence_.frames[std::size_t(index)].picture.view()));
  label_->setText(QStringLiteral("Current frame: %1").arg(index));
  const QSignalBlocker quiet(track_);
  track_->setValue(index);
}

void TVAPlayer::setPlaying(bool on) {
  if (on)
    scheduleNext();
  else
    timer_.stop();
  play_->setText(on ? QStringLiteral("Stop") : QStringLiteral("Play"));
}

void TVAPlayer::scheduleNext() {
  if (shown_ < 0) return;
  // A delay of 0 ms is shown for 20 ms.
  timer_.start(std::max(kMinFrameMs, sequence_.frames[std::size_t(shown_)].delayMs));
}

void TVAPlayer::hideEvent(QHideEvent* event) {
  // Closed by any means: playing stops.
  play_->setChecked(false);
  timer_.stop();
  QDialog::hideEvent(event);
}

}  // namespace q24
