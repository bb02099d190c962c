/*
 * Builds and starts an App for each test. Its settings, data and plug-in locations are redirected
 * through environment variables into the fixture's temporary folder. Helpers drive the new-image
 * dialog and a mouse stroke through the scripted port.
 */
#include "core/testing/AppFixture.h"

#include "core/paint/strokes/Dabs.h"

#include "core/testing/TestScanners.h"

namespace q24 {

AppFixture::AppFixture() {
  // The variables are set before the App is made, so its startup reads them. The destructor unsets
  // them so they do not carry over into later tests in the process.
  qputenv("Q24_SETTINGS_FILE", settingsPath().toLocal8Bit());
  qputenv("Q24_DATA_HOME", (dir.path() + QStringLiteral("/data/")).toLocal8Bit());
  qputenv("Q24_PLUGIN_PATH", (dir.path() + QStringLiteral("/plugins/")).toLocal8Bit());
  testing::useTestScanners();
  app = std::make_unique<App>(port);
  app->startup({});
}

AppFixture::~AppFixture() {
  qunsetenv("Q24_SETTINGS_FILE");
  qunsetenv("Q24_DATA_HOME");
  qunsetenv("Q24_PLUGIN_PATH");
}

QString AppFixture::settingsPath() const {
  return dir.path() + QStringLiteral("/Quorvia_24.ini");
}

bool AppFixture::newImage(int width, int height) {
  // Queues an OK for dialog number 2 that fills in the size. createNewImage then runs that dialog
  // and takes the queued answer.
  port.acceptDialog(2,
                    [=](App& a) { acceptNewImageDialog(a, a.newImage.colorIndex, width, height); });
  return createNewImage(*app);
}

void AppFixture::strokeLine(int x0, int y, int x1) {
  // The brush record is set before the mouse-down so the stroke uses a one-pixel pen.
  app->brush.current.record.kind = 2;
  app->brush.current.record.penSize = 1;
  const int slot = app->pages.currentSlot();
  app->pageMouseDown(slot, MouseInput{x0, y});
  // The box equals the endpoints: a horizontal segment on row y, plotted between the press and the
  // release.
  ShapeGeometry g;
  g.x0 = g.boxX0 = x0;
  g.y0 = g.boxY0 = y;
  g.x1 = g.boxX1 = x1;
  g.y1 = g.boxY1 = y;
  plotShape(*app, g);
  app->pageMouseUp(slot, MouseInput{x1, y});
}

}  // namespace q24
