#pragma once

#include <QWidget>
#include <Qt>

namespace q24 {

// A page window's ruler: one dot per unit from 0 to its extent (the image
// width or height), a tick every 10 units and a number every `labelEvery`.
// It follows neither zoom nor scrolling.
class Ruler : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTickEvery = 10;
  static constexpr int kHorizontalThickness = 30;
  static constexpr int kVerticalThickness = 31;

  Ruler(Qt::Orientation orientation, int labelEvery, QWidget* parent = nullptr);

  int extent() const { return extent_; }
  void setExtent(int extent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Qt::Orientation orientation_;
  int labelEvery_;
  int extent_ = 0;
};

}  // namespace q24
