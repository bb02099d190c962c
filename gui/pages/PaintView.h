#pragma once

#include <QAbstractScrollArea>
#include <QPoint>

namespace q24 {

class App;
struct PageRecord;

// Shows one page's image plane at the page's zoom, nearest neighbour, and
// hands mouse work to the core in image coordinates. The plane memory is
// drawn in place, never copied.
class PaintView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  PaintView(App& app, int slot, QWidget* parent = nullptr);

  // The page is gone: show nothing and send nothing from now on.
  void detach() {
    slot_ = -1;
    viewport()->update();
  }
  // Takes zoom, origin, centring and scroll-bar mode from the page's view state.
  void syncFromPage();

  // Size of the image on screen at the current zoom.
  QSize displaySize() const;
  // Viewport position -> image column and row (rows counted from the top).
  QPoint toImage(QPointF viewportPos) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  PageRecord* page() const;
  double scale() const;
  // Viewport position of the image's top-left corner.
  QPointF imageOffset() const;
  void updateScrollRanges();
  enum class MouseStep { Down, Move, Up };
  void routeMouse(QMouseEvent* event, MouseStep step);

  App& app_;
  int slot_;
  bool syncing_ = false;
};

}  // namespace q24
