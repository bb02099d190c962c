/*
 * Tests format detection, the open and save filters, saving and loading through temporary folders,
 * and the merging of read settings. Each file test works in its own QTemporaryDir and checks the
 * folder's listing afterwards, so a temporary file left behind by a save shows up as a failure.
 */
#include "core/pages/imagefiles/ImageIO.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/pages/imagefiles/FormatRegistry.h"
#include "core/pages/imagefiles/LibraryCodecs.h"
#include "core/testing/TestImages.h"

namespace q24::imagefiles {
namespace {

// An empty array stands for a file that could not be opened.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // ASSERT_TRUE needs a function returning void. A failed open ends only this helper, and the
  // calling test goes on running.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

TEST(FormatRegistry, ContentDecidesAndTheExtensionOnlyBreaksTies) {
  const PlaneBuffer image = testimages::photo(5, 5);
  std::vector<std::uint8_t> png;
  QString error;
  ASSERT_TRUE(pngCodec().encode(image.view(), {}, png, error));
  // PNG content wins over a .jpg name.
  EXPECT_EQ(detectFormat(png, QStringLiteral("photo.jpg")), ImageFormat::Png);
  const std::uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  // Bytes matching no signature fall back to the extension, which is compared without regard to
  // case. An unknown extension gives Unknown.
  EXPECT_EQ(detectFormat(junk, QStringLiteral("x.JPEG")), ImageFormat::Jpeg);
  EXPECT_EQ(detectFormat(junk, QStringLiteral("x.g3f")), ImageFormat::Tiff);
  EXPECT_EQ(detectFormat(junk, QStringLiteral("x.doc")), ImageFormat::Unknown);
}

// Each "|*.ext" of both filters names a known format; the save filter's
// library formats write.
TEST(FormatRegistry, FiltersNameOnlyKnownFormats) {
  for (const QString* filter : {&openFilter(), &saveFilter()}) {
    // A filter alternates descriptions and pattern lists, so the pattern lists sit at odd indexes;
    // mid(2) drops the leading "*.".
    const QStringList parts = filter->split(QLatin1Char('|'));
    ASSERT_EQ(parts.size() % 2, 0);
    for (int i = 1; i < parts.size(); i += 2)
      for (const QString& pattern : parts[i].split(QLatin1Char(';')))
        EXPECT_NE(formatForExtension(pattern.mid(2)), ImageFormat::Unknown)
            << pattern.toStdString();
  }
  EXPECT_TRUE(openFilter().startsWith(QLatin1String("All graphics|*.tif;*.tiff;*.fax;")));
  EXPECT_TRUE(openFilter().endsWith(QLatin1String("|Video for Windows (AVI)|*.avi")));
  EXPECT_TRUE(saveFilter().startsWith(QLatin1String("JPEG Bitmap (JPG)|*.jpg|CompuServe")));
  for (const char* name : {"a.jpg", "a.gif", "a.tif", "a.png", "a.jp2", "a.j2k", "a.JPEG"})
    EXPECT_NE(writeFormatForName(QString::fromLatin1(name)), ImageFormat::Unknown) << name;
  EXPECT_EQ(writeFormatForName(QStringLiteral("a.wmf")), ImageFormat::Unknown);
  EXPECT_EQ(writeFormatForName(QStringLiteral("noextension")), ImageFormat::Unknown);
}

TEST(ImageIO, SaveThenLoadGivesThePictureAndTheFormat) {
  QTemporaryDir dir;
  const PlaneBuffer image = testimages::photo(9, 7);
  const QString path = dir.filePath(QStringLiteral("round.tiff"));
  QString error;
  FormatParameters p;
  // Compression 5 must come back from the file, which shows that the writer stores it and the
  // reader reports it.
  p.tiffCompression = 5;
  ASSERT_TRUE(saveImageFile(path, image.view(), p, error)) << error.toStdString();
  const LoadResult back = loadImageFile(path);
  ASSERT_TRUE(back.picture) << back.error.toStdString();
  EXPECT_EQ(back.format, ImageFormat::Tiff);
  EXPECT_EQ(back.picture->params.tiffCompression, 5);
  EXPECT_EQ(testimages::maxDifference(image.view(), back.picture->image.view()), 0);
  // The folder holds only the target, so the atomic write left no temporary file behind.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("round.tiff")});
}

// The old file stays whole when the new one cannot be made.
TEST(ImageIO, AFailedSaveLeavesTheExistingFileAlone) {
  QTemporaryDir dir;
  const PlaneBuffer image = testimages::photo(9, 7);
  const QString path = dir.filePath(QStringLiteral("keep.png"));
  writeBytes(path, "old contents");
  QString error;
  // A default view has nothing to encode, so the save fails before anything is written.
  const PlaneView nothing;
  EXPECT_FALSE(saveImageFile(path, nothing, {}, error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(readAll(path), "old contents");
  EXPECT_FALSE(
      saveImageFile(dir.filePath(QStringLiteral("no/such/folder/x.png")), image.view(), {}, error));
  // No format writes .ico names, so the encode step fails.
  EXPECT_FALSE(saveImageFile(dir.filePath(QStringLiteral("x.ico")), image.view(), {}, error));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.png")});
}

TEST(ImageIO, UnreadableFilesSayWhy) {
  QTemporaryDir dir;
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"empty.png", {}}, {"text.png", "hello, not a picture"}, {"cut.gif", "GIF89a\x10\x00"}};
  for (const auto& c : cases) {
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    writeBytes(path, c.bytes);
    const LoadResult r = loadImageFile(path);
    EXPECT_FALSE(r.picture) << c.name;
    EXPECT_FALSE(r.error.isEmpty()) << c.name;
  }
  // A file that does not exist fails at open.
  EXPECT_FALSE(loadImageFile(dir.filePath(QStringLiteral("missing.png"))).picture);
}

TEST(ImageIO, MergeTakesOnlyTheReadFormatsSettings) {
  FormatParameters base;
  base.jpegQuality = 80;
  base.tiffCompression = 5;
  FormatParameters file;
  file.tiffCompression = 8;
  file.jpegQuality = 10;
  file.frameCount = 3;
  // Tiff takes only its own compression and the shared frame count; the JPEG quality in base
  // survives.
  const FormatParameters merged = mergeFileParameters(base, file, ImageFormat::Tiff);
  EXPECT_EQ(merged.tiffCompression, 8);
  EXPECT_EQ(merged.jpegQuality, 80);
  EXPECT_EQ(merged.frameCount, 3);
}

}  // namespace
}  // namespace q24::imagefiles
