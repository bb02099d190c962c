/*
 * Checks readThumbnail on files written to a temporary folder: the scaled previews, the file's own
 * size, no enlargement of small pictures, and an error text for every failure.
 */
#include "core/pages/Thumbnails.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/pages/imagefiles/ImageIO.h"
#include "core/testing/TestImages.h"

namespace q24 {
namespace {

TEST(Thumbnails, PicturesComeSmallAndFailuresSayWhy) {
  QTemporaryDir dir;
  QString error;
  for (const char* name : {"wide.png", "tall.jpg", "small.bmp"}) {
    const bool tall = QLatin1String(name) == QLatin1String("tall.jpg");
    const bool small = QLatin1String(name) == QLatin1String("small.bmp");
    // The sizes are wide.png 400×400, tall.jpg 200×400 and small.bmp 30×20.
    const PlaneBuffer picture = testimages::photo(small ? 30 : tall ? 200 : 400, small ? 20 : 400);
    ASSERT_TRUE(imagefiles::saveImageFile(dir.filePath(name), picture.view(), {}, error))
        << error.toStdString();
  }
  // Content that no reader recognises, stored under a .png name, so a decode error is expected.
  QFile junk(dir.filePath("junk.png"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a picture at all");
  junk.close();

  // With a long side of 100, the 400×400 picture becomes 100×100 and the 200×400 one 50×100, while
  // the file sizes stay the originals.
  const struct {
    const char* name;
    qint64 maxBytes;
    QSize image;  // null: no picture, an error instead
    QSize file;
  } cases[] = {
      {"wide.png", 1 << 30, {100, 100}, {400, 400}},
      {"tall.jpg", 1 << 30, {50, 100}, {200, 400}},
      {"small.bmp", 1 << 30, {30, 20}, {30, 20}},  // never enlarged
      {"wide.png", 100, {}, {}},                   // over the byte limit
      {"junk.png", 1 << 30, {}, {}},
      {"missing.gif", 1 << 30, {}, {}},
      {".", 1 << 30, {}, {}},  // a folder
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Thumbnail t = readThumbnail(dir.filePath(c.name), 100, c.maxBytes);
    // A failed read leaves a default QImage, whose size is 0×0.
    EXPECT_EQ(t.image.size(), c.image.isValid() ? c.image : QSize(0, 0));
    if (c.image.isValid()) {
      EXPECT_EQ(QSize(t.width, t.height), c.file);
      EXPECT_TRUE(t.error.isEmpty());
    } else {
      EXPECT_FALSE(t.error.isEmpty());
    }
  }
}

}  // namespace
}  // namespace q24
