#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <vector>

#include "core/view/ViewGeometry.h"

namespace q24 {

class App;
struct PageRecord;

// Shows one page's image plane at the page's zoom, nearest neighbour, with
// the page's overlay above it, and hands mouse work to the core in image
// coordinates. A repaint converts only the image pixels the exposed area
// shows; the plane itself is never copied.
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

  // Where the image lies in the viewport now.
  ViewGeometry viewGeometry() const;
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
  void keyPressEvent(QKeyEvent* event) override;

 private:
  PageRecord* page() const;
  void updateScrollRanges();
  // Paints the image pixels that show inside `area` (viewport coordinates).
  void paintImage(QPainter& painter, const PageRecord& page, const ViewGeometry& g,
                  const QRect& area);
  enum class MouseStep { Down, Move, Up };
  void routeMouse(QMouseEvent* event, MouseStep step);

  App& app_;
  int slot_;
  bool syncing_ = false;
  QImage scratch_;                  // reused between repaints
  std::vector<int> columnOffsets_;  // byte offset of the source pixel per view column
};

}  // namespace q24
