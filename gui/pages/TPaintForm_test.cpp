/*
 * Drives one page window through the main-window fixture. A 40 x 30 page is made through the
 * new-image dialog and two pixels are marked, then the tests check naming, drawing under zoom,
 * pointer coordinates, colour picking, undocking and docking, and the close box of a floating
 * window. Mouse events are sent straight to the view's viewport, and settle() lets queued work
 * finish before anything is checked.
 */
#include "gui/pages/TPaintForm.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "core/pages/NewImage.h"
#include "gui/app/ColorSwatch.h"
#include "gui/pages/PaintView.h"
#include "gui/testing/GuiTestSupport.h"

namespace q24 {
namespace {

using testing::MainWindowFixture;
using testing::settle;

// A white 40 x 30 page with a red top-left and a blue bottom-right pixel.
class PageWindowTest : public ::testing::Test, public MainWindowFixture {
 protected:
  PageWindowTest() {
    // Answers the new-image dialog with a 40 x 30 image before newPage opens it.
    acceptNewImageDialog(app, 0, 40, 30);
    newPage(app, QStringLiteral("/pictures/marks.bmp"));
    // Pixel (0,0) starts white: red stays 255 while green and blue go to 0, which makes it pure
    // red.
    page().image.view().pixel(0, 0)[2] = 255;  // red, bytes b, g, r
    page().image.view().pixel(0, 0)[1] = 0;
    page().image.view().pixel(0, 0)[0] = 0;
    // Pixel (39,29) keeps only its blue byte at 255, which makes it pure blue.
    page().image.view().pixel(39, 29)[2] = 0;
    page().image.view().pixel(39, 29)[1] = 0;
    settle();
  }
  PageRecord& page() { return *app.pages.current(); }
  TPaintForm* form() { return window.pageForm(app.pages.currentSlot()); }
  PaintView* view() { return form()->view(); }
  void setZoom(double zoom) {
    // Writes the record first, then pagesChanged makes the windows resync from it.
    page().view.zoom = zoom;
    port.pagesChanged();
  }
  QImage shownImage() { return view()->viewport()->grab().toImage(); }
  void sendMouse(QEvent::Type type, QPointF at, Qt::MouseButton button,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // A release carries no held buttons, because the button is already up.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    // The global position is mapped from the viewport, so handlers that read either position get
    // matching points.
    QMouseEvent event(type, at, view()->viewport()->mapToGlobal(at), button, held, modifiers);
    QCoreApplication::sendEvent(view()->viewport(), &event);
  }
  QString pointerText() {
    return window.findChild<QLabel*>(QStringLiteral("StatusPanel1"))->text();
  }
};

TEST_F(PageWindowTest, FormIsNamedAfterItsPageAndCaptionedWithTheFile) {
  EXPECT_EQ(form()->objectName(), "Duruv0");
  EXPECT_EQ(form()->windowTitle(), "/pictures/marks.bmp");
  EXPECT_EQ(window.paintBook()->tabText(0), "marks.bmp");
  EXPECT_FALSE(form()->findChild<QWidget*>(QStringLiteral("RulerH"))->isVisible());
  window.findChild<QAction*>(QStringLiteral("HRulerItem"))->trigger();
  EXPECT_TRUE(form()->findChild<QWidget*>(QStringLiteral("RulerH"))->isVisible());
  EXPECT_EQ(form()->findChild<QWidget*>(QStringLiteral("RulerH"))->height(), 30);
}

TEST_F(PageWindowTest, ViewDrawsTopRowFirstWithSharpPixelsAtZoom) {
  // At 200 each image pixel covers 2 x 2 screen pixels. The red pixel covers (0..1, 0..1) and the
  // blue one covers (78..79, 58..59). The image ends at 80 x 60, so (81,61) shows the background.
  setZoom(200);
  const QImage shown = shownImage();
  const qreal dpr = shown.devicePixelRatio();
  // Scales the logical points by the grab's device pixel ratio, so the checks also hold on
  // high-density screens.
  auto at = [&](int x, int y) { return shown.pixelColor(int(x * dpr), int(y * dpr)); };
  EXPECT_EQ(at(0, 0), QColor(Qt::red));
  EXPECT_EQ(at(1, 1), QColor(Qt::red));
  EXPECT_EQ(at(2, 0), QColor(Qt::white));
  EXPECT_EQ(at(0, 2), QColor(Qt::white));
  EXPECT_EQ(at(78, 58), QColor(Qt::blue));
  EXPECT_EQ(at(79, 59), QColor(Qt::blue));
  EXPECT_EQ(at(77, 57), QColor(Qt::white));
  EXPECT_EQ(at(81, 61), QColor(0xF0, 0xF0, 0xF0)) << "outside the image: the view background";
}

TEST_F(PageWindowTest, MouseMovesReportImageCoordinatesPlainAndCentred) {
  setZoom(200);
  // At zoom 200, 10.5 / 2 = 5.25 and 21.5 / 2 = 10.75, which are reported as 5 and 10, whole
  // pixels rounded down.
  sendMouse(QEvent::MouseMove, QPointF(10.5, 21.5), Qt::NoButton);
  EXPECT_EQ(pointerText(), " X = 5 Y = 10");

  window.findChild<QAction*>(QStringLiteral("CenterItem"))->trigger();
  ASSERT_TRUE(page().view.centered);
  const QSize room = view()->viewport()->size();
  // The centred 80 x 60 image sits with its corner half of the free room in from the edge. The
  // same offset within it must give the same coordinates.
  const QPointF corner((room.width() - 80) / 2, (room.height() - 60) / 2);
  sendMouse(QEvent::MouseMove, corner + QPointF(10.5, 21.5), Qt::NoButton);
  EXPECT_EQ(pointerText(), " X = 5 Y = 10");
  // One pixel in from the centred corner still lies inside the red 2 x 2 block.
  EXPECT_EQ(shownImage().pixelColor((corner + QPointF(1, 1)).toPoint()), QColor(Qt::red));
}

TEST_F(PageWindowTest, CtrlClickPicksTheColourUnderThePointer) {
  const QPointF onRed(0.5, 0.5);
  // A control-click with the left button sets the foreground colour. With the right button it sets
  // the background colour.
  sendMouse(QEvent::MouseButtonPress, onRed, Qt::LeftButton, Qt::ControlModifier);
  sendMouse(QEvent::MouseButtonRelease, onRed, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(window.findChild<ColorSwatch*>(QStringLiteral("ColorForg"))->color(), QColor(Qt::red));

  // The click lands inside the last pixel of the 40 x 30 image, the blue one.
  const QPointF onBlue(39.5, 29.5);
  sendMouse(QEvent::MouseButtonPress, onBlue, Qt::RightButton, Qt::ControlModifier);
  sendMouse(QEvent::MouseButtonRelease, onBlue, Qt::RightButton, Qt::ControlModifier);
  EXPECT_EQ(window.findChild<ColorSwatch*>(QStringLiteral("ColorBack"))->color(), QColor(Qt::blue));
}

TEST_F(PageWindowTest, UndockedPageFloatsWithItsDockMenuAndDocksBackAsLastTab) {
  acceptNewImageDialog(app, 0, 10, 10);
  newPage(app, QStringLiteral("second.bmp"));
  // Tab 0 is still the first page, so this makes it current before it is undocked.
  app.paintBookPageChanged(0);
  TPaintForm* first = form();
  app.settingsClick(95);
  settle();
  EXPECT_TRUE(first->isFloating());
  EXPECT_TRUE(first->windowFlags().testFlag(Qt::Tool));
  EXPECT_TRUE(first->findChild<QMenuBar*>(QStringLiteral("PaintMM"))->isVisible());
  // The bound is the image width plus the thickness of one vertical ruler.
  EXPECT_LE(first->width(), 40 + 31) << "shrunk to the image";
  // The floating page leaves the notebook, so only the second page keeps a tab.
  ASSERT_EQ(window.paintBook()->count(), 1);
  EXPECT_EQ(window.paintBook()->tabText(0), "second.bmp");

  // The second page now holds tab 0. The dock item must dock its own page even though another page
  // is current.
  app.paintBookPageChanged(0);  // the second page becomes current
  first->findChild<QAction*>(QStringLiteral("DockImageItem"))->trigger();
  settle();
  EXPECT_FALSE(first->isFloating());
  EXPECT_FALSE(first->findChild<QMenuBar*>(QStringLiteral("PaintMM"))->isVisible());
  ASSERT_EQ(window.paintBook()->count(), 2);
  // A docked page comes back as the last tab and becomes the current one.
  EXPECT_EQ(window.paintBook()->widget(1), first);
  EXPECT_EQ(window.paintBook()->currentIndex(), 1);
}

TEST_F(PageWindowTest, FloatingWindowCloseBoxAsksBeforeClosingThePage) {
  app.settingsClick(95);
  TPaintForm* floating = form();
  ASSERT_TRUE(floating->isFloating());

  // Rejects the close confirmation, so the page and its window must both stay.
  testing::rejectNextModal();
  floating->close();
  EXPECT_TRUE(floating->isVisible());
  EXPECT_EQ(app.pages.count(), 1);

  // Watches the form so its deletion can be seen once the page is closed.
  QPointer<TPaintForm> watched(floating);
  testing::acceptNextModal();
  floating->close();
  settle();
  EXPECT_EQ(app.pages.count(), 0);
  EXPECT_TRUE(watched.isNull());
  // With no page left, the main window's title has nothing after the program name.
  EXPECT_EQ(window.windowTitle(), "Quorvia_24 ");
}

}  // namespace
}  // namespace q24
