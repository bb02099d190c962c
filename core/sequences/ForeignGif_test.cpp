// Animated GIFs written by ImageMagick, read as a sequence and compared with
// ImageMagick's own coalesced frames, where its convert is installed.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/pages/imagefiles/MultiFrame.h"

namespace q24 {
namespace {

QByteArray run(const QString& program, const QStringList& arguments, bool* ok) {
  QProcess p;
  p.start(program, arguments);
  *ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  return p.readAllStandardOutput();
}

struct Fixture {
  const char* name;
  QStringList build;  // convert arguments before the output name
};

// A full first frame, then partial frames at offsets with their own colours
// (local palettes), under each disposal, with a transparent part, and
// interlaced.
std::vector<Fixture> fixtures() {
  const QStringList first = {"-size", "16x12", "gradient:red-blue"};
  const QStringList partial = {"(", "-size", "6x5", "gradient:lime-white", "-repage", "+2+3", ")",
                               "(", "-size", "5x4", "xc:orange",           "-repage", "+9+6", ")"};
  const QStringList holey = {"(",       "-size",   "7x6",   "xc:none",
                             "-fill",   "magenta", "-draw", "rectangle 0,0 3,5",
                             "-repage", "+4+2",    ")"};
  const auto with = [&](QStringList head, QStringList tail) {
    head << first << tail;
    return head;
  };
  return {
      {"none.gif", with({"-delay", "7", "-dispose", "none"}, partial)},
      {"background.gif", with({"-delay", "12", "-dispose", "background"}, partial)},
      {"previous.gif", with({"-delay", "5", "-dispose", "previous"}, partial)},
      {"transparent.gif", with({"-delay", "9", "-dispose", "none"}, holey)},
      {"interlaced.gif", with({"-delay", "3", "-interlace", "GIF"}, partial)},
  };
}

TEST(ForeignGifTest, FramesEqualImageMagicksCoalescedFrames) {
  const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
  const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
  if (convert.isEmpty() || identify.isEmpty()) GTEST_SKIP() << "ImageMagick is not installed";
  QTemporaryDir dir;
  for (const Fixture& f : fixtures()) {
    SCOPED_TRACE(f.name);
    const QString path = dir.filePath(QString::fromLatin1(f.name));
    bool ok = false;
    run(convert, QStringList(f.build) << path, &ok);
    ASSERT_TRUE(ok) << "convert could not write the fixture";
    const imagefiles::FramesResult ours = imagefiles::readFramesFromFile(path);
    ASSERT_TRUE(ours.error.isEmpty()) << ours.error.toStdString();

    const QByteArray delays = run(identify, {"-format", "%T\\n", path}, &ok);
    ASSERT_TRUE(ok);
    const QList<QByteArray> lines = delays.trimmed().split('\n');
    ASSERT_EQ(std::size_t(lines.size()), ours.frames.size());
    for (std::size_t i = 0; i < ours.frames.size(); ++i)
      EXPECT_EQ(ours.frames[i].delayMs, lines[qsizetype(i)].toInt() * 10) << "frame " << i;

    // Each coalesced frame as raw RGBA, one after the other.
    const QByteArray theirs = run(convert, {path, "-coalesce", "rgba:-"}, &ok);
    ASSERT_TRUE(ok);
    const PlaneView first = ours.frames.front().image.view();
    const std::size_t frameBytes = std::size_t(first.width) * first.height * 4;
    ASSERT_EQ(std::size_t(theirs.size()), frameBytes * ours.frames.size());
    for (std::size_t i = 0; i < ours.frames.size(); ++i) {
      const PlaneView v = ours.frames[i].image.view();
      int opaqueDiffs = 0, cleared = 0;
      for (int y = 0; y < v.height; ++y)
        for (int x = 0; x < v.width; ++x) {
          const auto* rgba = reinterpret_cast<const std::uint8_t*>(theirs.constData()) +
                             i * frameBytes + (std::size_t(y) * v.width + std::size_t(x)) * 4;
          const std::uint8_t* bgr = v.pixel(x, y);
          // ImageMagick leaves what "background" disposal clears transparent;
          // a sequence frame has no alpha and shows the background colour.
          if (rgba[3] == 0) {
            ++cleared;
            continue;
          }
          if (bgr[2] != rgba[0] || bgr[1] != rgba[1] || bgr[0] != rgba[2]) ++opaqueDiffs;
        }
      EXPECT_EQ(opaqueDiffs, 0) << "frame " << i;
      if (std::string_view(f.name) != "background.gif") EXPECT_EQ(cleared, 0) << "frame " << i;
    }
  }
}

}  // namespace
}  // namespace q24
