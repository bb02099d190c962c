/*
 * Tests the multi-frame API by writing frames with writeFrames or writeFramesToFile and reading
 * them back, comparing pictures, display times and counts. Most tests build pictures with the
 * test-image helpers, write them to a byte vector or a temporary file, then check readFrames
 * against frameCount and frameInfos, which walk the file's structure without decoding. Case tables
 * let one loop body check GIF, TIFF and AVI in turn. Other tests cover the frame budget, cut
 * files, the GIF control-block rule and fittedFrame.
 */
#include "core/pages/imagefiles/MultiFrame.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cstring>

#include "core/pages/imagefiles/FormatRegistry.h"
#include "core/pages/imagefiles/ImageIO.h"
#include "core/testing/TestImages.h"

namespace q24::imagefiles {
namespace {

using testimages::maxDifference;

// One format under test: tolerance is the largest per-byte difference allowed after a round trip,
// and keepsDelays says whether each frame's own display time comes back.
struct Case {
  const char* label;
  ImageFormat format;
  FormatParameters params;
  int tolerance;
  bool keepsDelays;
};

// Raw AVI frames lose nothing, so the round trip below can demand a tolerance of 0.
FormatParameters uncompressedAvi() {
  FormatParameters p;
  p.aviUncompressed = true;
  return p;
}

// Quality 100 gives MJPEG its least loss, which the 24-level and 3-level limits of the MJPEG test
// rely on.
FormatParameters mjpeg() {
  FormatParameters p;
  p.jpegQuality = 100;
  return p;
}

// Three frames with their own pictures and display times survive a write
// and a read; the count comes from the structure alone.
TEST(MultiFrame, FramesAndDelaysRoundTrip) {
  // TIFF has keepsDelays false because its pages carry no display time; AVI is still checked for
  // delays by the condition in the loop.
  const Case cases[] = {
      {"gif", ImageFormat::Gif, {}, 0, true},
      {"tiff", ImageFormat::Tiff, {}, 0, false},
      {"avi raw", ImageFormat::Avi, uncompressedAvi(), 0, false},
  };
  std::vector<PlaneBuffer> pictures;
  // A different third argument per frame gives each frame its own picture, so a swapped or
  // repeated frame fails the comparison.
  for (int i = 0; i < 3; ++i) pictures.push_back(testimages::posterized(34, 22, 60 + i * 40));
  // The delays are all equal so that AVI, which the walk test shows gives every frame the first
  // one's period, can be checked like GIF.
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
      // Every decoded frame carries the sequence length in its parameters, not only the first.
      EXPECT_EQ(back.frames[std::size_t(i)].params.frameCount, 3);
      // AVI is checked here only because all three delays are 40; unequal delays would not survive
      // its single stream period.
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
  // Seeds 1, 2 and 3 give three different smooth pictures of 48 x 32.
  for (std::uint32_t i = 0; i < 3; ++i) pictures.push_back(testimages::photo(48, 32, i + 1));
  for (const PlaneBuffer& p : pictures) frames.push_back({p.view(), 200});
  std::vector<std::uint8_t> bytes;
  QString error;
  ASSERT_TRUE(writeFrames(ImageFormat::Avi, frames, mjpeg(), bytes, error)) << error.toStdString();
  const FramesResult back = readFrames(ImageFormat::Avi, bytes);
  ASSERT_EQ(back.frames.size(), 3u) << back.error.toStdString();
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_LE(maxDifference(pictures[i].view(), back.frames[i].image.view()), 24) << i;
    // Checked against 300, which the comment above gives as an average of 3 levels.
    EXPECT_LE(testimages::meanDifference100(pictures[i].view(), back.frames[i].image.view()), 300);
    EXPECT_EQ(back.frames[i].delayMs, 200);
    // The decoded parameters report MJPEG, so writing the frames again with them keeps the
    // compression.
    EXPECT_FALSE(back.frames[i].params.aviUncompressed);
  }
}

// Unequal delays of 100, 20 and 1500 ms: GIF keeps one per frame, unlike AVI.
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

// The format comes from the file name's extension; aviUncompressed is set for all three so the AVI
// round trip is exact and frame 1 must match with difference 0.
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
    // Checking the second frame catches a reader that returns the first one twice.
    EXPECT_EQ(maxDifference(b.view(), back.frames[1].image.view()), 0) << name;
  }
  QString error;
  // A single-picture format refuses a sequence and says why in error.
  EXPECT_FALSE(writeFramesToFile(dir.filePath("still.png"), frames, {}, error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(MultiFrame, BudgetRefusesTooManyLargeFrames) {
  // Budget worked: 10 frames of 1000 x 1000 at 3 bytes are 30 MB, under 2^31; 1000 of them are
  // 3,000,000,000 bytes, over 2,147,483,648.
  EXPECT_TRUE(framesAllowed(10, 1000, 1000));
  EXPECT_FALSE(framesAllowed(1000, 1000, 1000));  // 3 GB of frames
  // One 30000 x 10 frame is only 900,000 bytes yet is refused, so framesAllowed checks more than
  // the byte total.
  EXPECT_FALSE(framesAllowed(1, 30000, 10));
  // Zero frames are refused as well.
  EXPECT_FALSE(framesAllowed(0, 10, 10));
}

TEST(MultiFrame, BrokenFilesGiveAnErrorOrWholeFramesOnly) {
  const PlaneBuffer a = testimages::posterized(16, 16, 7);
  const std::vector<FrameRef> frames = {{a.view(), 50}, {a.view(), 50}};
  for (ImageFormat format : {ImageFormat::Gif, ImageFormat::Tiff, ImageFormat::Avi}) {
    std::vector<std::uint8_t> bytes;
    QString error;
    // The same parameters go to all three formats.
    ASSERT_TRUE(writeFrames(format, frames, uncompressedAvi(), bytes, error));
    for (std::size_t cut : {std::size_t(0), std::size_t(5), bytes.size() / 3}) {
      // Prefixes of 0 bytes, 5 bytes and a third of the file.
      const FramesResult r = readFrames(format, std::span(bytes.data(), cut));
      // Either an error and nothing, or the frames that were whole.
      EXPECT_NE(r.error.isEmpty(), r.frames.empty())
          << formatName(format).toStdString() << " cut " << cut;
    }
  }
}

// The structure walk tells what decoding gives: as many frames, each of the
// decoded size and display time. TIFF pages keep their own sizes; AVI frames
// all take the first one's period.
TEST(MultiFrame, WalkAgreesWithTheDecodedFrames) {
  // One file to write: the extension picks the format, and sizes and delays give one entry per
  // frame.
  struct WalkCase {
    const char* name;
    std::vector<std::pair<int, int>> sizes;
    std::vector<int> delays;
    bool uncompressed;
  };
  const WalkCase cases[] = {
      {"anim.gif", {{20, 12}, {20, 12}, {20, 12}}, {70, 20, 1500}, false},
      {"pages.tif", {{20, 12}, {9, 30}, {40, 5}}, {70, 70, 70}, false},
      {"raw.avi", {{20, 12}, {20, 12}, {20, 12}}, {40, 40, 40}, true},
      {"mjpeg.avi", {{32, 16}, {32, 16}}, {250, 250}, false},
  };
  QTemporaryDir dir;
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<PlaneBuffer> pictures;
    std::vector<FrameRef> frames;
    for (std::size_t i = 0; i < c.sizes.size(); ++i)
      pictures.push_back(testimages::posterized(c.sizes[i].first, c.sizes[i].second, 3 + int(i)));
    for (std::size_t i = 0; i < c.sizes.size(); ++i)
      frames.push_back({pictures[i].view(), c.delays[i]});
    FormatParameters params;
    params.aviUncompressed = c.uncompressed;
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    QString error;
    ASSERT_TRUE(writeFramesToFile(path, frames, params, error)) << error.toStdString();

    // FileBytes reads the whole file; detectFormat then picks the format from its bytes and path.
    const FileBytes file(path);
    ASSERT_TRUE(file.ok());
    const ImageFormat format = detectFormat(file.bytes(), path);
    const std::optional<std::vector<FrameInfo>> walked = frameInfos(format, file.bytes());
    const FramesResult decoded = readFrames(format, file.bytes());
    ASSERT_TRUE(walked.has_value());
    ASSERT_EQ(walked->size(), decoded.frames.size()) << decoded.error.toStdString();
    EXPECT_EQ(frameCount(format, file.bytes()), int(walked->size()));
    for (std::size_t i = 0; i < walked->size(); ++i) {
      const DecodedImage& d = decoded.frames[i];
      EXPECT_EQ((*walked)[i].width, d.image.width()) << i;
      EXPECT_EQ((*walked)[i].height, d.image.height()) << i;
      EXPECT_EQ((*walked)[i].delayMs, d.delayMs) << i;
    }
    // Cut files: the walk may fail or tell fewer frames, never other than the count.
    for (std::size_t cut :
         {std::size_t(0), std::size_t(9), file.bytes().size() / 2, file.bytes().size() - 1}) {
      const auto part = file.bytes().first(cut);
      // The walk may refuse a cut file; only an answer it does give must agree with frameCount.
      if (const auto infos = frameInfos(format, part)) {
        EXPECT_EQ(frameCount(format, part), int(infos->size())) << "cut " << cut;
      }
    }
  }
  // PNG is not a multi-frame format, so there is no answer even for empty data.
  EXPECT_FALSE(frameInfos(ImageFormat::Png, {}).has_value());
}

// A GIF's delay belongs to the picture right after its control block: a
// picture without one is shown 0 ms, as the decoder has it.
TEST(MultiFrame, GifWalkTakesTheDelayOfTheBlockBeforeEachPicture) {
  const PlaneBuffer a = testimages::posterized(6, 4, 2);
  const PlaneBuffer b = testimages::posterized(6, 4, 3);
  const std::vector<FrameRef> frames = {{a.view(), 120}, {b.view(), 30}};
  std::vector<std::uint8_t> bytes;
  QString error;
  ASSERT_TRUE(writeFrames(ImageFormat::Gif, frames, {}, bytes, error));
  // Drop the second control block: 21 F9 04, four bytes, the terminator.
  const std::uint8_t gce[] = {0x21, 0xF9, 0x04};
  // find_end finds the last control block, which belongs to the second picture.
  const auto last = std::find_end(bytes.begin(), bytes.end(), std::begin(gce), std::end(gce));
  ASSERT_NE(last, bytes.end());
  // The first match differs from the last, so the file had two blocks and the first is untouched.
  ASSERT_NE(std::search(bytes.begin(), bytes.end(), std::begin(gce), std::end(gce)), last);
  // Eight bytes: the three-byte marker, four bytes of block data and the terminator.
  bytes.erase(last, last + 8);

  const auto walked = frameInfos(ImageFormat::Gif, bytes);
  const FramesResult decoded = readFrames(ImageFormat::Gif, bytes);
  ASSERT_TRUE(walked.has_value());
  ASSERT_EQ(decoded.frames.size(), 2u) << decoded.error.toStdString();
  ASSERT_EQ(walked->size(), 2u);
  EXPECT_EQ((*walked)[0].delayMs, 120);
  // With its block gone the second picture gets 0 ms, from the walk and the decoder alike.
  EXPECT_EQ((*walked)[1].delayMs, 0);
  EXPECT_EQ(decoded.frames[1].delayMs, 0);
}

TEST(MultiFrame, FittedFrameSitsTopLeftOverTheFill) {
  const PlaneBuffer small = testimages::posterized(3, 2, 5);
  // Fill (1, 2, 3) is blue, green, red, so uncovered pixels read 1, 2, 3 in plane order.
  const PlaneBuffer out = fittedFrame(small.view(), 5, 4, 1, 2, 3);
  const PlaneView v = out.view();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      const std::uint8_t* px = v.row(y) + x * 3;
      // The 3 x 2 picture covers x 0..2 and y 0..1; every other pixel of the 5 x 4 frame must be
      // fill.
      const bool inside = x < 3 && y < 2;
      const std::uint8_t* want = inside ? small.view().row(y) + x * 3 : nullptr;
      const std::uint8_t fill[3] = {1, 2, 3};
      EXPECT_EQ(std::memcmp(px, inside ? want : fill, 3), 0) << x << "," << y;
    }
  // Larger pictures are cut to the size.
  const PlaneBuffer cut = fittedFrame(testimages::posterized(8, 8, 5).view(), 3, 2, 0, 0, 0);
  EXPECT_EQ(maxDifference(cut.view(), small.view()), 0);
}

}  // namespace
}  // namespace q24::imagefiles
