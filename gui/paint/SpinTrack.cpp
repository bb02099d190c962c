/*
 * Pairs a spin box and a horizontal slider over the same range and keeps them equal. A change in
 * either one sets the other under a QSignalBlocker and emits valueChanged once. value() reads the
 * spin box and setValue writes to it, so the slider follows by the same path as a user edit.
 */
#include "gui/paint/SpinTrack.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

namespace q24 {

SpinTrack::SpinTrack(const char* editName, const char* trackName, int lo, int hi, QWidget* parent)
    : QWidget(parent), edit_(new QSpinBox(this)), track_(new QSlider(Qt::Horizontal, this)) {
  edit_->setObjectName(QString::fromLatin1(editName));
  track_->setObjectName(QString::fromLatin1(trackName));
  // Both widgets get the same range, so a value from one always fits the other.
  edit_->setRange(lo, hi);
  track_->setRange(lo, hi);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(edit_);
  layout->addWidget(track_, 1);
  connect(edit_, &QSpinBox::valueChanged, this, [this](int v) {
    // Blocking the partner keeps its own valueChanged from bouncing back and emitting the value a
    // second time.
    const QSignalBlocker quiet(track_);
    track_->setValue(v);
    emit valueChanged(v);
  });
  connect(track_, &QSlider::valueChanged, this, [this](int v) {
    const QSignalBlocker quiet(edit_);
    edit_->setValue(v);
    emit valueChanged(v);
  });
}

int SpinTrack::value() const {
  return edit_->value();
}

void SpinTrack::setValue(int value) {
  // The spin box clamps the value into its range. An unchanged value emits nothing.
  edit_->setValue(value);
}

}  // namespace q24
