// Grabs the whole X screen into a PNG file, for looking at the program under
// Xvfb: q24_screenshot OUT.png [DELAY_MS]
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fputs("usage: q24_screenshot OUT.png [DELAY_MS]\n", stderr);
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  const int delay = argc > 2 ? std::atoi(argv[2]) : 0;
  int code = 1;
  QTimer::singleShot(delay, [&] {
    QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    code = shot.save(out, "PNG") ? 0 : 1;
    QApplication::quit();
  });
  QApplication::exec();
  return code;
}
