// Copying to and pasting from another program through a real X server, with
// xclip as the other program. The test programs run on the offscreen
// platform, whose clipboard never leaves the process, so the test starts its
// own program again under xvfb-run on the xcb platform and does the exchange
// there.
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "core/app/App.h"
#include "core/pages/NewImage.h"
#include "core/pages/PageOps.h"
#include "gui/app/QtUiPort.h"
#include "gui/testing/GuiTestSupport.h"

namespace q24 {
namespace {

constexpr char kChildVariable[] = "Q24_CLIPBOARD_X11_CHILD";
constexpr char kTestName[] = "ClipboardExchange.WithAnotherProgramUnderX11";
constexpr int kWaitMs = 20000;

QImage testPicture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB888);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(40 * x, 60 * y, 200 - 10 * x));
  return image;
}

void expectSamePixels(const QImage& image, const PlaneView& plane) {
  ASSERT_EQ(image.size(), QSize(plane.width, plane.height));
  for (int y = 0; y < plane.height; ++y)
    for (int x = 0; x < plane.width; ++x) {
      const std::uint8_t* p = plane.pixel(x, y);
      EXPECT_EQ(image.pixel(x, y) & 0xFFFFFFu, qRgb(p[2], p[1], p[0]) & 0xFFFFFFu) << x << "," << y;
    }
}

// Runs xclip on the clipboard selection while this program keeps serving
// the clipboard it owns; the standard output, or nothing when it failed.
std::optional<QByteArray> xclipOutput(const QStringList& arguments) {
  QProcess xclip;
  xclip.start(QStringLiteral("xclip"),
              QStringList{QStringLiteral("-selection"), QStringLiteral("clipboard")} + arguments);
  const QDeadlineTimer deadline(kWaitMs);
  while (!xclip.waitForFinished(10)) {
    QCoreApplication::processEvents();
    if (deadline.hasExpired() || xclip.state() == QProcess::NotRunning) break;
  }
  if (xclip.state() != QProcess::NotRunning) {
    xclip.kill();
    xclip.waitForFinished();
    return std::nullopt;
  }
  if (xclip.exitCode() != 0) return std::nullopt;
  return xclip.readAllStandardOutput();
}

// The exchange itself, in the program started under xvfb-run.
void exchangeUnderX11() {
  QTemporaryDir home;
  qputenv("Q24_SETTINGS_FILE", home.filePath(QStringLiteral("Quorvia_24.ini")).toLocal8Bit());
  qputenv("Q24_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
  int argc = 1;
  char name[] = "q24_gui_tests";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  QtUiPort port;
  App app(port);
  app.startup({});

  // Out: a page copied here is read by xclip as PNG.
  acceptNewImageDialog(app, 0, 5, 3);
  ASSERT_TRUE(newPage(app, QStringLiteral("Untitled1.bmp")));
  PageRecord& page = *app.pages.current();
  const QImage drawn = testPicture(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      std::uint8_t* p = page.image.view().pixel(x, y);
      const QRgb c = drawn.pixel(x, y);
      p[0] = std::uint8_t(qBlue(c));
      p[1] = std::uint8_t(qGreen(c));
      p[2] = std::uint8_t(qRed(c));
    }
  commitImage(app);
  app.settingsClick(12);
  const std::optional<QByteArray> targets = xclipOutput({"-t", "TARGETS", "-o"});
  ASSERT_TRUE(targets);
  EXPECT_TRUE(targets->contains("image/png")) << targets->toStdString();
  EXPECT_TRUE(targets->contains("image/bmp")) << targets->toStdString();
  const std::optional<QByteArray> png = xclipOutput({"-t", "image/png", "-o"});
  ASSERT_TRUE(png);
  expectSamePixels(QImage::fromData(*png, "PNG"), page.backup.view());

  // In: a PNG put on the clipboard by xclip pastes as a new page.
  const QImage offered = testPicture(4, 6);
  const QString file = home.filePath(QStringLiteral("offered.png"));
  ASSERT_TRUE(offered.save(file, "PNG"));
  QProcess owner;  // serves the selection until it is stopped
  owner.start(QStringLiteral("xclip"),
              {"-quiet", "-selection", "clipboard", "-t", "image/png", "-i", file});
  ASSERT_TRUE(owner.waitForStarted());
  const QDeadlineTimer deadline(kWaitMs);
  while (QGuiApplication::clipboard()->image().size() != offered.size() && !deadline.hasExpired()) {
    QCoreApplication::processEvents();  // lets the loss of our own ownership arrive
    owner.waitForFinished(20);
  }
  testing::acceptNextModal();  // message 12
  app.settingsClick(121);
  owner.kill();
  owner.waitForFinished();
  ASSERT_EQ(app.pages.count(), 2);
  expectSamePixels(offered, app.pages.current()->image.view());
}

TEST(ClipboardExchange, WithAnotherProgramUnderX11) {
  if (qEnvironmentVariableIsSet(kChildVariable)) {
    exchangeUnderX11();
    return;
  }
  const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
  if (xvfbRun.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
    GTEST_SKIP() << "needs xvfb-run and xclip";

  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  QProcess child;
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  // A process group of its own: a run that overstays is ended together with
  // the X server and the program xvfb-run started, which killing xvfb-run
  // alone would leave behind.
  child.setChildProcessModifier([] { ::setsid(); });
  child.start(xvfbRun, {"-a", "-s", "-screen 0 640x480x24", QFile::symLinkTarget("/proc/self/exe"),
                        QStringLiteral("--gtest_filter=") + QString::fromLatin1(kTestName)});
  const bool finished = child.waitForFinished(3 * kWaitMs);
  if (!finished && child.processId() > 0) {
    ::kill(-pid_t(child.processId()), SIGKILL);
    child.waitForFinished();
  }
  const QString output = QString::fromLocal8Bit(child.readAll());
  ASSERT_TRUE(finished) << "timed out:\n" << output.toStdString();
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

}  // namespace
}  // namespace q24
