#include "core/pages/imagefiles/MultiFrame.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/pages/imagefiles/FormatRegistry.h"
#include "core/testing/TestImages.h"

namespace q24::imagefiles {
namespace {

using testimages::maxDifference;

struct Case {
  const char* label;
  ImageFormat format;
  FormatParameters params;
  int tolerance;
  bool keepsDelays;
};

FormatParameters uncompressedAvi() {
  FormatParameters p;
  p.aviUncompressed = true;
  return p;
}

FormatParameters mjpeg() {
  FormatParameters p;
  p.jpegQuality = 100;
  return p;
}

// Three frames with their own pictures and display times survive a write
// and a read; the count comes from the structure alone.
TEST(MultiFrame, FramesAndDelaysRoundTrip) {
  const Case cases[] = {
      {"gif", ImageFormat::Gif, {}, 0, true},
      {"tiff", ImageFormat::Tiff, {}, 0, false},
      {"avi raw", ImageFormat::Avi, uncompressedAvi(), 0, false},
  };
  std::vector<PlaneBuffer> pictures;
  for (int i = 0; i < 3; ++i) pictures.push_back(testimages::posterized(34, 22, 60 + i * 40));
  const int delays[] = {40, 40, 40};
  std::vector<FrameRef> frames;
  for (int i = 0; i < 3; ++i) frames.push_back({pictures[std::size_t(i)].view(), delays[i]});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::uint8_t> bytes;
    QString error;
    ASSERT_TRUE(writeFrames(c.format, frames, c.params, bytes, error)) << error.toStdString();
    EXPECT_EQ(frameCount(c.format, bytes), 3);
    const FramesResult back = readFrames(c.format, bytes);
    ASSERT_TRUE(back.error.isEmpty()) << back.error.toStdString();
    ASSERT_EQ(back.frames.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_LE(
          maxDifference(pictures[std::size_t(i)].view(), back.frames[std::size_t(i)].image.view()),
          c.tolerance)
          << i;
      EXPECT_EQ(back.frames[std::size_t(i)].params.frameCount, 3);
      if (c.keepsDelays || c.format == ImageFormat::Avi) {
        EXPECT_EQ(back.frames[std::size_t(i)].delayMs, delays[i]);
      }
    }
  }
}

// MJPEG at its best quantiser on smooth pictures: within 24 levels on every
// byte, 3 on average (4:2:0 chroma).
TEST(MultiFrame, MjpegAviKeepsFramesWithinTolerance) {
  std::vector<PlaneBuffer> pictures;
  std::vector<FrameRef> frames;
  for (std::uint32_t i = 0; i < 3; ++i) pictures.push_back(testimages::photo(48, 32, i + 1));
  for (const PlaneBuffer& p : pictures) frames.push_back({p.view(), 200});
  std::vector<std::uint8_t> bytes;
  QString error;
  ASSERT_TRUE(writeFrames(ImageFormat::Avi, frames, mjpeg(), bytes, error)) << error.toStdString();
  const FramesResult back = readFrames(ImageFormat::Avi, bytes);
  ASSERT_EQ(back.frames.size(), 3u) << back.error.toStdString();
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_LE(maxDifference(pictures[i].view(), back.frames[i].image.view()), 24) << i;
    EXPECT_LE(testimages::meanDifference100(pictures[i].view(), back.frames[i].image.view()), 300);
    EXPECT_EQ(back.frames[i].delayMs, 200);
    EXPECT_FALSE(back.frames[i].params.aviUncompressed);
  }
}

TEST(MultiFrame, GifFramesKeepTheirOwnDelays) {
  std::vector<PlaneBuffer> pictures;
  for (int i = 0; i < 3; ++i) pictures.push_back(testimages::posterized(8, 8, 2 + i));
  const std::vector<FrameRef> frames = {
      {pictures[0].view(), 100}, {pictures[1].view(), 20}, {pictures[2].view(), 1500}};
  std::vector<std::uint8_t> bytes;
  QString error;
  ASSERT_TRUE(writeFrames(ImageFormat::Gif, frames, {}, bytes, error));
  const FramesResult back = readFrames(ImageFormat::Gif, bytes);
  ASSERT_EQ(back.frames.size(), 3u);
  EXPECT_EQ(back.frames[0].delayMs, 100);
  EXPECT_EQ(back.frames[1].delayMs, 20);
  EXPECT_EQ(back.frames[2].delayMs, 1500);
}

TEST(MultiFrame, FileLevelWriteAndReadPickTheFormatByName) {
  QTemporaryDir dir;
  const PlaneBuffer a = testimages::posterized(10, 6, 5);
  const PlaneBuffer b = testimages::posterized(10, 6, 9);
  const std::vector<FrameRef> frames = {{a.view(), 50}, {b.view(), 50}};
  for (const char* name : {"anim.gif", "pages.tif", "clip.avi"}) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QString error;
    FormatParameters p;
    p.aviUncompressed = true;
    ASSERT_TRUE(writeFramesToFile(path, frames, p, error)) << name << error.toStdString();
    const FramesResult back = readFramesFromFile(path);
    ASSERT_EQ(back.frames.size(), 2u) << name << back.error.toStdString();
    EXPECT_EQ(maxDifference(b.view(), back.frames[1].image.view()), 0) << name;
  }
  QString error;
  EXPECT_FALSE(writeFramesToFile(dir.filePath("still.png"), frames, {}, error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(MultiFrame, BudgetRefusesTooManyLargeFrames) {
  EXPECT_TRUE(framesAllowed(10, 1000, 1000));
  EXPECT_FALSE(framesAllowed(1000, 1000, 1000));  // 3 GB of frames
  EXPECT_FALSE(framesAllowed(1, 30000, 10));
  EXPECT_FALSE(framesAllowed(0, 10, 10));
}

TEST(MultiFrame, BrokenFilesGiveAnErrorOrWholeFramesOnly) {
  const PlaneBuffer a = testimages::posterized(16, 16, 7);
  const std::vector<FrameRef> frames = {{a.view(), 50}, {a.view(), 50}};
  for (ImageFormat format : {ImageFormat::Gif, ImageFormat::Tiff, ImageFormat::Avi}) {
    std::vector<std::uint8_t> bytes;
    QString error;
    ASSERT_TRUE(writeFrames(format, frames, uncompressedAvi(), bytes, error));
    for (std::size_t cut : {std::size_t(0), std::size_t(5), bytes.size() / 3}) {
      const FramesResult r = readFrames(format, std::span(bytes.data(), cut));
      // Either an error and nothing, or the frames that were whole.
      EXPECT_NE(r.error.isEmpty(), r.frames.empty())
          << formatName(format).toStdString() << " cut " << cut;
    }
  }
}

}  // namespace
}  // namespace q24::imagefiles
