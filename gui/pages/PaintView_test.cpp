/*
 * GUI tests for the page view, run through the main window fixture. The fixture builds pattern
 * pages whose pixel values come from their coordinates. It triggers actions by object name, sends
 * synthetic mouse events to the viewport, and compares grabbed viewport pixels with what the core
 * reports for the image. The tests cover nearest-neighbour display across zooms, overlays that
 * never reach the plane, the float zoom dialog, Ctrl drag and Ctrl click, shape-tool previews with
 * the right-click menu, and per-page rulers with hidden tabs.
 */
#include "gui/pages/PaintView.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <cstring>

#include <gtest/gtest.h>

#include "core/pages/NewImage.h"
#include "core/view/Overlay.h"
#include "gui/app/ColorSwatch.h"
#include "gui/pages/TPaintForm.h"
#include "gui/testing/GuiTestSupport.h"

namespace q24 {
namespace {

using testing::MainWindowFixture;
using testing::settle;
using testing::whenModalShown;

// Pages whose every pixel has a colour of its own: red 3x, green 5y, blue x + y.
class ViewControlTest : public ::testing::Test, public MainWindowFixture {
 protected:
  // Bytes are written blue, green, red, wrapping at 256. For example, pixel (2, 3) gets blue 5,
  // green 15 and red 6.
  void addPatternPage(int width, int height) {
    acceptNewImageDialog(app, 0, width, height);
    newPage(app, QStringLiteral("pattern.bmp"));
    const PlaneView plane = page().image.view();
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        std::uint8_t* p = plane.pixel(x, y);
        p[0] = std::uint8_t(x + y);
        p[1] = std::uint8_t(5 * y);
        p[2] = std::uint8_t(3 * x);
      }
    settle();
  }
  PageRecord& page() { return *app.pages.current(); }
  PaintView* view() { return window.pageForm(app.pages.currentSlot())->view(); }
  // settle lets queued events run, so the window reflects the action before the test reads it.
  void trigger(const char* action) {
    window.findChild<QAction*>(QLatin1String(action))->trigger();
    settle();
  }
  // A device pixel ratio of 1 makes grabbed pixel coordinates equal viewport coordinates.
  QImage shown() {
    QImage image = view()->viewport()->grab().toImage();
    EXPECT_EQ(image.devicePixelRatio(), 1.0);
    return image;
  }
  // A release reports no held buttons, while a press or move reports the given button as held.
  // This is what routeMouse reads for moves.
  void sendMouse(QEvent::Type type, QPointF at, Qt::MouseButton button,
                 Qt::KeyboardModifiers modifiers) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, at, view()->viewport()->mapToGlobal(at), button, held, modifiers);
    QCoreApplication::sendEvent(view()->viewport(), &event);
  }
  QString text(const char* label) {
    return window.findChild<QLabel*>(QLatin1String(label))->text();
  }
};

QColor qcolor(const ColorRecord& c) {
  return QColor(c.red(), c.green(), c.blue());
}

// For zooms from 6.25 % to 1600 % with the origin set to (37, 11), every third view pixel is
// compared with displayedColor at the image column and row the geometry maps it to.
TEST_F(ViewControlTest, EveryViewPixelShowsWhatTheProbeReadsAtAnyZoom) {
  addPatternPage(64, 48);
  for (double zoom : {6.25, 12.5, 50.0, 100.0, 333.0, 1600.0}) {
    page().view.zoom = zoom;
    page().view.originX = 37;
    page().view.originY = 11;
    port.pagesChanged();
    const QImage image = shown();
    const ViewGeometry g = view()->viewGeometry();
    int mismatches = 0;
    for (int vy = 0; vy < image.height(); vy += 3)
      for (int vx = 0; vx < image.width(); vx += 3) {
        const QColor want = qcolor(displayedColor(page(), g.imageColumn(vx), g.imageRow(vy)));
        mismatches += image.pixelColor(vx, vy) != want;
      }
    EXPECT_EQ(mismatches, 0) << "zoom " << zoom;
  }
}

// The square covers image columns 2 to 4 and rows 3 to 4. At 400 %, view point (14, 17) falls on
// column 3, row 4, which is inside it. View point (26, 17) falls on column 6, just beside it.
TEST_F(ViewControlTest, OverlayIsDrawnAtZoomAndNeverIntoThePlane) {
  addPatternPage(40, 30);
  const std::vector<std::uint8_t> before(page().image.data(),
                                         page().image.data() + page().image.view().byteSize());
  OverlayItem square;
  square.shape = OverlayShape::Rectangle;
  square.box = QRectF(2, 3, 3, 2);
  square.pen = square.brush = ColorRecord::fromWindows(0x00FF00);
  square.brushStyle = BrushStyle::Solid;
  page().overlay.add(square);
  showCloneMarker(app, app.pages.currentSlot(), 20, 20, 6);
  page().view.zoom = 400;
  port.pagesChanged();
  settle();

  const QImage image = shown();
  EXPECT_EQ(image.pixelColor(4 * 3 + 2, 4 * 4 + 1), QColor(Qt::green)) << "inside the square";
  EXPECT_EQ(image.pixelColor(4 * 6 + 2, 4 * 4 + 1), qcolor(displayedColor(page(), 6, 4)))
      << "beside it, the image";
  int markerRed = 0;
  // Counts red pixels in the view area covering image columns and rows 17 to 22, around the clone
  // marker.
  for (int vy = 4 * 17; vy < 4 * 23; ++vy)
    for (int vx = 4 * 17; vx < 4 * 23; ++vx) markerRed += image.pixelColor(vx, vy) == Qt::red;
  EXPECT_GT(markerRed, 20) << "the hatched clone marker";
  // The plane's bytes must match the snapshot taken before the overlay was added.
  EXPECT_EQ(std::memcmp(before.data(), page().image.data(), before.size()), 0);
}

// Five zoom-ins reach factor 1600, but the dialog's slider ends at 500, so it opens at 500. Moving
// the slider to 300 previews that zoom live. Closing the dialog leaves 500, so 40 by 30 shows as
// 200 by 150. Pressing OK at 250 sets both the factor and the zoom.
TEST_F(ViewControlTest, FloatZoomPreviewsLiveAndTheCloseBoxAt1600LeavesTheViewAt500) {
  addPatternPage(40, 30);
  for (int i = 0; i < 5; ++i) trigger("ZoomInItem");
  ASSERT_EQ(app.shell.zoomFactor, 1600);

  double previewed = 0;
  whenModalShown([&](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Zoom amout");
    auto* slider = dialog->findChild<QSlider*>(QStringLiteral("ZoomTrack"));
    EXPECT_EQ(slider->minimum(), 10);
    EXPECT_EQ(slider->maximum(), 500);
    EXPECT_EQ(slider->value(), 500);
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("ZoomLabel"))->text(), "500%");
    slider->setValue(300);
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("ZoomLabel"))->text(), "300%");
    previewed = page().view.zoom;
    dialog->close();
  });
  trigger("FloatZoomItem");
  EXPECT_EQ(previewed, 300);
  EXPECT_EQ(page().view.zoom, 500);
  EXPECT_EQ(view()->displaySize(), QSize(200, 150));
  trigger("ZoomInItem");
  EXPECT_EQ(page().view.zoom, 500) << "the factor is still 1600";

  whenModalShown([](QWidget* dialog) {
    dialog->findChild<QSlider*>(QStringLiteral("ZoomTrack"))->setValue(250);
    dialog->findChild<QPushButton*>(QStringLiteral("OKbtn"))->click();
  });
  trigger("FloatZoomItem");
  EXPECT_EQ(app.shell.zoomFactor, 250);
  EXPECT_EQ(page().view.zoom, 250);
}

// The page is shown at 400 %. Dragging with Ctrl from (100, 100) to (60, 80) moves the pointer by
// (-40, -20), so the scroll bars go to (40, 20) and the foreground colour stays unchanged. Then
// (61, 81) plus the origin gives (101, 101), and dividing by 4 gives image pixel (25, 25).
TEST_F(ViewControlTest, CtrlDragOnlyScrollsAndCtrlClickPicksTheShownPixel) {
  addPatternPage(400, 300);
  trigger("ZoomInItem");
  trigger("ZoomInItem");  // 400 %
  const QColor foreground = window.findChild<ColorSwatch*>(QStringLiteral("ColorForg"))->color();

  sendMouse(QEvent::MouseButtonPress, QPointF(100, 100), Qt::LeftButton, Qt::ControlModifier);
  sendMouse(QEvent::MouseMove, QPointF(60, 80), Qt::LeftButton, Qt::ControlModifier);
  sendMouse(QEvent::MouseButtonRelease, QPointF(60, 80), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(view()->horizontalScrollBar()->value(), 40);
  EXPECT_EQ(view()->verticalScrollBar()->value(), 20);
  EXPECT_EQ(window.findChild<ColorSwatch*>(QStringLiteral("ColorForg"))->color(), foreground);

  const QPointF at(61, 81);
  const QPoint pixel = view()->toImage(at);
  EXPECT_EQ(pixel, QPoint(25, 25)) << "the grabbed image point stays under the pointer";
  const QColor under = shown().pixelColor(at.toPoint());
  sendMouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoModifier);
  EXPECT_EQ(text("StatusPanel1"), " X = 25 Y = 25");
  EXPECT_EQ(window.findChild<ColorSwatch*>(QStringLiteral("ColorPass"))->color(), under);
  EXPECT_EQ(text("ColorRed"), QStringLiteral("R: %1").arg(under.red()));
  EXPECT_EQ(text("ColorBlue"), QStringLiteral("B: %1").arg(under.blue()));
  // A Ctrl right click must set the background colour to the same shown pixel.
  sendMouse(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::ControlModifier);
  sendMouse(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::ControlModifier);
  EXPECT_EQ(window.findChild<ColorSwatch*>(QStringLiteral("ColorBack"))->color(), under);
}

// On a black page at 100 %, dragging the line tool along view row 10 shows white at (25, 10) as an
// inverted preview while the plane's green byte stays 0. Only the release paints the line into the
// plane, where that byte becomes 255.
TEST_F(ViewControlTest, ShapeToolsPreviewOverTheViewPaintAtTheReleaseAndRightClickShowsTheMenu) {
  acceptNewImageDialog(app, 1, 60, 40);  // black
  newPage(app, QStringLiteral("black.bmp"));
  settle();
  BrushRecord& brush = app.brush.current.record;
  brush.kind = 2;
  brush.penSize = 1;
  brush.step = 1;
  trigger("PM12Line");
  EXPECT_EQ(text("StatusPanel5"), "Line");

  sendMouse(QEvent::MouseButtonPress, QPointF(10.5, 10.5), Qt::LeftButton, Qt::NoModifier);
  sendMouse(QEvent::MouseMove, QPointF(40.5, 10.5), Qt::LeftButton, Qt::NoModifier);
  settle();
  EXPECT_EQ(shown().pixelColor(25, 10), QColor(Qt::white)) << "the preview, inverted black";
  EXPECT_EQ(page().image.view().pixel(25, 10)[1], 0) << "but not in the image";
  sendMouse(QEvent::MouseButtonRelease, QPointF(40.5, 10.5), Qt::LeftButton, Qt::NoModifier);
  settle();
  EXPECT_EQ(page().image.view().pixel(25, 10)[1], 255);
  EXPECT_EQ(shown().pixelColor(25, 10), QColor(Qt::white));

  // A plain right click must open the shape menu with Line still checked.
  sendMouse(QEvent::MouseButtonPress, QPointF(5, 5), Qt::RightButton, Qt::NoModifier);
  sendMouse(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::RightButton, Qt::NoModifier);
  auto* menu = window.findChild<QMenu*>(QStringLiteral("PMenu12"));
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isVisible());
  EXPECT_TRUE(window.findChild<QAction*>(QStringLiteral("PM12Line"))->isChecked());
  menu->hide();
}

// Two pages are added, the horizontal ruler is toggled and the tab bar is hidden. Next Image must
// still reach the first page, which then shows only its horizontal ruler. After both ruler checks
// are toggled, Next Image goes back to the second page, which shows the vertical ruler and not the
// horizontal one.
TEST_F(ViewControlTest, HiddenTabsKeepNextImageWorkingAndRulersFollowTheirChecksPerPage) {
  addPatternPage(40, 30);
  addPatternPage(50, 20);
  trigger("HRulerItem");
  trigger("PageTabsItem");
  EXPECT_FALSE(window.paintBook()->tabBar()->isVisible());

  TPaintForm* second = window.pageForm(1);
  trigger("NextImageItem");
  TPaintForm* first = window.pageForm(0);
  EXPECT_EQ(window.paintBook()->currentWidget(), first);
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(first->findChild<QWidget*>(QStringLiteral("RulerH"))->isVisible());
  EXPECT_FALSE(first->findChild<QWidget*>(QStringLiteral("RulerV"))->isVisible());

  trigger("VRulerItem");
  trigger("HRulerItem");
  trigger("NextImageItem");
  EXPECT_EQ(window.paintBook()->currentWidget(), second);
  EXPECT_FALSE(second->findChild<QWidget*>(QStringLiteral("RulerH"))->isVisible());
  EXPECT_TRUE(second->findChild<QWidget*>(QStringLiteral("RulerV"))->isVisible());
}

}  // namespace
}  // namespace q24
