#pragma once

#include <QColor>
#include <QFrame>

namespace q24 {

// A framed patch of one colour that reports mouse presses.
class ColorSwatch : public QFrame {
  Q_OBJECT
 public:
  explicit ColorSwatch(QWidget* parent = nullptr);

  QColor color() const { return color_; }
  void setColor(const QColor& color);

 signals:
  void pressed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QColor color_ = Qt::white;
};

}  // namespace q24
