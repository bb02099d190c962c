#include "core/testing/AppFixture.h"

#include "core/testing/TestScanners.h"

namespace q24 {

AppFixture::AppFixture() {
  qputenv("Q24_SETTINGS_FILE", settingsPath().toLocal8Bit());
  qputenv("Q24_DATA_HOME", (dir.path() + QStringLiteral("/data/")).toLocal8Bit());
  testing::useTestScanners();
  app = std::make_unique<App>(port);
  app->startup({});
}

AppFixture::~AppFixture() {
  qunsetenv("Q24_SETTINGS_FILE");
  qunsetenv("Q24_DATA_HOME");
}

QString AppFixture::settingsPath() const {
  return dir.path() + QStringLiteral("/Quorvia_24.ini");
}

bool AppFixture::newImage(int width, int height) {
  port.acceptDialog(2,
                    [=](App& a) { acceptNewImageDialog(a, a.newImage.colorIndex, width, height); });
  return createNewImage(*app);
}

}  // namespace q24
