/*
 * Tests the sequence commands and files through AppFixture's app and the answers it queues in its
 * port. makeFrames builds frames whose fill value and delay both encode their index, so order()
 * and delays() show where each frame ended up after a command. Table cases start from fresh frames
 * and close the page before the next case. Written files go to the fixture's folder and are read
 * back with readFramesFromFile, which checks pixels, delays and frame counts. A PSNR measure
 * bounds the lossy MJPEG case.
 */
#include "core/sequences/Sequence.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cmath>
#include <cstdio>

#include "core/pages/FileCommands.h"
#include "core/pages/PageOps.h"
#include "core/pages/imagefiles/MultiFrame.h"
#include "core/pages/undo/Undo.h"
#include "core/sequences/SequenceCommands.h"
#include "core/testing/AppFixture.h"

namespace q24 {
namespace {

// A page of 8 x 6 with a sequence of `n` frames, frame i filled with 10 i
// and shown 10 (i + 1) ms.
class SequenceTest : public AppFixture {
 protected:
  // createSequence's own single frame is dropped so that the frames are exactly the n built here;
  // current is set directly, not through selectFrame.
  void makeFrames(int n) {
    ASSERT_TRUE(newImage(8, 6));
    ASSERT_TRUE(createSequence(*app));
    Sequence& s = seq();
    s.frames.clear();
    for (int i = 0; i < n; ++i) {
      PlaneBuffer p(8, 6, 3);
      p.fill(std::uint8_t(10 * i));
      s.frames.push_back({std::move(p), 10 * (i + 1), s.nextRevision()});
    }
    s.current = 0;
  }
  Sequence& seq() { return *app->pages.current()->sequence; }
  PageRecord& page() { return *app->pages.current(); }
  // Each frame's fill value / 10, in order.
  std::vector<int> order() {
    std::vector<int> out;
    for (const SequenceFrame& f : seq().frames)
      out.push_back(f.picture.view().storedRow(0)[0] / 10);
    return out;
  }
  std::vector<int> delays() {
    std::vector<int> out;
    for (const SequenceFrame& f : seq().frames) out.push_back(f.delayMs);
    return out;
  }
  // setFrameMarks clamps, so the stored marks may differ from the arguments, as the 9000 case
  // shows.
  void marks(int start, int end) { setFrameMarks(*app, start, end); }
  QString path(const char* name) { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(SequenceTest, MarkedFrameCommands) {
  using V = std::vector<int>;
  struct Case {
    const char* what;
    int start, end, current, tag;
    V order;
  };
  // Each case marks start..end on frames 0..5, selects current, runs the command and lists the
  // resulting indexes; "copy before 0" puts copies of 2, 3 and 4 ahead of frame 0, which gives 2 3
  // 4 0 1 2 3 4 5.
  const Case cases[] = {
      {"invert 2..4", 2, 4, 0, kSeqInvertMarked, {0, 1, 4, 3, 2, 5}},
      {"copy before 0", 2, 4, 0, kSeqCopyMarkedBefore, {2, 3, 4, 0, 1, 2, 3, 4, 5}},
      {"copy after 5", 2, 4, 5, kSeqCopyMarkedAfter, {0, 1, 2, 3, 4, 5, 2, 3, 4}},
      {"inverted before 1", 1, 2, 1, kSeqCopyInvertedBefore, {0, 2, 1, 1, 2, 3, 4, 5}},
      {"inverted after 0", 0, 1, 0, kSeqCopyInvertedAfter, {0, 1, 0, 1, 2, 3, 4, 5}},
      {"copy one marked", 3, 3, 0, kSeqCopyMarkedBefore, {0, 1, 2, 3, 4, 5}},
      {"invert one marked", 3, 3, 0, kSeqInvertMarked, {0, 1, 2, 3, 4, 5}},
      {"delete 2..4", 2, 4, 0, kSeqDeleteMarked, {0, 1, 5}},
      {"delete one marked", 3, 3, 0, kSeqDeleteMarked, {0, 1, 2, 4, 5}},
      {"delete current", 0, 0, 5, kSeqDeleteCurrent, {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    makeFrames(6);
    marks(c.start, c.end);
    selectFrame(*app, c.current);
    sequenceCommand(*app, c.tag);
    EXPECT_EQ(order(), c.order);
    // The delays travel with their pictures.
    std::vector<int> expected;
    // Index v was built with 10 (v + 1) ms, so the order {0, 1, 5} expects the delays 10, 20 and
    // 60.
    for (int v : c.order) expected.push_back(10 * (v + 1));
    EXPECT_EQ(delays(), expected);
    // After every command the marks stay ordered and within the frames, and current stays a valid
    // index.
    EXPECT_LE(seq().markStart, seq().markEnd);
    EXPECT_LT(seq().markEnd, seq().count());
    ASSERT_TRUE(seq().current >= 0 && seq().current < seq().count());
    // Closing the page lets the next case's makeFrames start on a new page.
    closePage(*app, app->pages.currentSlot());
  }
  makeFrames(6);
  marks(2, 4);
  sequenceCommand(*app, kSeqDeleteMarked);
  // Deleting 2..4 out of six frames leaves three, and the marks collapse to 0..0.
  EXPECT_EQ((std::array{seq().markStart, seq().markEnd}), (std::array{0, 0}));

  // Every frame gone: a pass over "every frame" still reaches the image.
  marks(0, 2);
  // Marks 0..2 over the three remaining frames delete them all.
  sequenceCommand(*app, kSeqDeleteMarked);
  ASSERT_TRUE(seq().empty());
  int passes = 0;
  // With no frames left the pass runs once, on the page's image, and not zero times.
  app->hooks.forEachFrame(*app, [&](App&) { ++passes; });
  EXPECT_EQ(passes, 1);
}

TEST_F(SequenceTest, StepsWrapAndIntoImageSetsBothPlanes) {
  makeFrames(6);
  // Stepping back from frame 0 wraps around to the last frame, 5.
  sequenceCommand(*app, kSeqBackward);
  EXPECT_EQ(seq().current, 5);
  EXPECT_EQ(page().caption, "frame-5");
  // The field shows hundredths of a second: frame 5's 60 ms reads as 6.
  EXPECT_EQ(seq().delayField, 6);
  // Frame 5 is filled with 50, and both the image plane and the backup plane receive it.
  EXPECT_EQ(page().image.view().storedRow(3)[5], 50);
  EXPECT_EQ(page().backup.view().storedRow(3)[5], 50);
  // Stepping forward from the last frame wraps around to 0.
  sequenceCommand(*app, kSeqForward);
  EXPECT_EQ(seq().current, 0);
  EXPECT_EQ(page().image.view().storedRow(0)[0], 0);

  // Marks are kept start <= end <= count - 1.
  marks(9000, 2);
  // The start 9000 is clamped to the last frame, 5, and the end 2, which lies below it, also ends
  // at 5.
  EXPECT_EQ((std::array{seq().markStart, seq().markEnd}), (std::array{5, 5}));
  sequenceCommand(*app, kSeqMarkStart);  // current 0
  EXPECT_EQ((std::array{seq().markStart, seq().markEnd}), (std::array{0, 5}));
  selectFrame(*app, 2);
  sequenceCommand(*app, kSeqMarkEnd);
  EXPECT_EQ((std::array{seq().markStart, seq().markEnd}), (std::array{0, 2}));
}

TEST_F(SequenceTest, NewSequenceAndAppendsFromTheImage) {
  ASSERT_TRUE(newImage(8, 6));
  // Read before the sequence exists, so that the expected GIF names can be built with the same
  // number.
  const int number = page().untitledNumber;
  ASSERT_TRUE(createSequence(*app));
  EXPECT_FALSE(createSequence(*app)) << "one sequence per page";
  EXPECT_EQ(page().fileName, QStringLiteral("VA_untitled%1.gif").arg(number));
  EXPECT_TRUE(page().hasSequence);
  ASSERT_EQ(seq().count(), 1);
  EXPECT_EQ(seq().frames[0].delayMs, 100);
  EXPECT_EQ(seq().current, 0);
  EXPECT_EQ(page().caption, "frame-0");
  // Right after creation the field holds 100 rather than frame 0's 10 hundredths; the append below
  // reads it as hundredths, which gives 1000 ms.
  EXPECT_EQ(seq().delayField, 100);
  sequenceCommand(*app, kSeqAppendFromImage);
  ASSERT_EQ(seq().count(), 2);
  EXPECT_EQ(seq().current, 1);
  EXPECT_EQ(seq().frames[1].delayMs, 1000) << "the field's 100 hundredths";
  selectFrame(*app, 0);
  // Once frame 0 is selected, its 100 ms shows as 10 hundredths.
  EXPECT_EQ(seq().delayField, 10) << "the field shows the selected frame's delay";
  sequenceCommand(*app, kSeqAppendBlank);
  EXPECT_EQ(seq().frames[2].delayMs, 100);

  // An image of another size is not stored into the frames.
  ASSERT_TRUE(resizePlanes(*app, 5, 5));
  // While the image is 5 x 5, each of the three image-to-frame commands must leave the count at 3
  // and the current frame's revision unchanged, and must report both sizes.
  for (int tag : {kSeqAppendFromImage, kSeqReplaceFromImage, kSeqInsertBefore}) {
    const std::uint64_t revision = seq().frames[seq().current].revision;
    sequenceCommand(*app, tag);
    EXPECT_EQ(seq().count(), 3) << tag;
    EXPECT_EQ(seq().frames[seq().current].revision, revision);
    EXPECT_EQ(port.status[0], "Image 5 x 5, frames 8 x 6");
  }
  // Getting a frame gives the image the frames' size again.
  sequenceCommand(*app, kSeqGetIntoImage);
  EXPECT_EQ(page().width, 8);

  // The queued true answers the message shown by settingsClick(92); afterwards the page has no
  // sequence and keeps its GIF name.
  port.messageAnswers = {true};
  app->settingsClick(92);
  EXPECT_FALSE(page().sequence);
  EXPECT_FALSE(page().hasSequence);
  EXPECT_EQ(page().fileName, QStringLiteral("VA_untitled%1.gif").arg(number));
}

TEST_F(SequenceTest, StrokeRecording) {
  makeFrames(1);
  // Button 0 records steps: at speed 50 every 50th captureStrokeStep appends a frame, so 120 steps
  // add frames at steps 50 and 100.
  setRecordingButton(*app, 0, true);
  setRecordSpeed(*app, 50);
  for (int i = 0; i < 120; ++i) captureStrokeStep(*app);
  EXPECT_EQ(seq().count(), 3) << "two frames recorded";
  setRecordingButton(*app, 0, false);
  // Button 1 appends one frame at each stroke end.
  setRecordingButton(*app, 1, true);
  captureStrokeEnd(*app);
  EXPECT_EQ(seq().count(), 4);
  closePage(*app, app->pages.currentSlot());

  // Overlay on frame 3 of 6: a stroke through the mask on frames 3..5.
  makeFrames(6);
  app->paint.channels.transparency = 0;
  setRecordingButton(*app, 2, true);
  sequenceCommand(*app, kSeqForward);
  sequenceCommand(*app, kSeqForward);
  sequenceCommand(*app, kSeqForward);
  ASSERT_EQ(seq().current, 3);
  // Byte copies of every frame, so that changes can be detected after the stroke.
  std::vector<std::vector<std::uint8_t>> before;
  for (const SequenceFrame& f : seq().frames) {
    const PlaneView v = f.picture.view();
    before.emplace_back(v.data, v.data + std::size_t(v.stride) * v.height);
  }
  const int undoBefore = app->undoStores.pages[std::size_t(app->pages.currentSlot())].count;
  strokeLine(1, 2, 6);
  // The frames after the current one change without undo steps; only the stroke itself adds one.
  EXPECT_EQ(app->undoStores.pages[std::size_t(app->pages.currentSlot())].count, undoBefore + 1)
      << "the stroke's own step only";
  for (int i = 0; i < 6; ++i) {
    const PlaneView v = seq().frames[std::size_t(i)].picture.view();
    const bool same = std::equal(v.data, v.data + std::size_t(v.stride) * v.height,
                                 before[std::size_t(i)].begin());
    // Frames 0..2 come before the current frame and stay byte-equal, while frames 3..5 take the
    // stroke.
    EXPECT_EQ(same, i < 3) << "frame " << i;
  }
  EXPECT_EQ(seq().current, 3);
  EXPECT_TRUE(seq().overlayRecording);
  selectFrame(*app, 5);
  sequenceCommand(*app, kSeqGetIntoImage);
  // On frame 5 nothing follows, so the overlay button lets go.
  strokeLine(1, 3, 6);
  EXPECT_FALSE(seq().overlayRecording) << "the last frame lets the button go";
}

TEST_F(SequenceTest, ApplyOnMarkedFramesIsOneUndoStepOfTheImage) {
  makeFrames(4);
  app->actions.currentCategory = 1;  // Adjust: brightness +40 %
  app->actions.blocks.adjust = {0, false, false, {40, 40, 40}};
  marks(1, 2);
  const int undoBefore = app->undoStores.pages[std::size_t(app->pages.currentSlot())].count;
  // A false answer to the confirmation leaves every frame as it was.
  port.messageAnswers = {false};
  sequenceCommand(*app, kSeqApplyOnMarked);
  EXPECT_EQ(order(), (std::vector<int>{0, 1, 2, 3}));
  port.messageAnswers = {true};
  sequenceCommand(*app, kSeqApplyOnMarked);
  const auto first = [&](int i) {
    return int(seq().frames[std::size_t(i)].picture.view().storedRow(0)[0]);
  };
  // Only the marked frames 1 and 2 brighten above their fills; frames 0 and 3 keep 0 and 30.
  EXPECT_EQ(first(0), 0);
  EXPECT_GT(first(1), 10);
  EXPECT_GT(first(2), 20);
  EXPECT_EQ(first(3), 30);
  // The whole pass over the marked frames adds a single undo step.
  EXPECT_EQ(app->undoStores.pages[std::size_t(app->pages.currentSlot())].count, undoBefore + 1);
}

TEST_F(SequenceTest, OpenAndSaveMultiFrameFiles) {
  // Two frames, 40 and 70 ms, written as GIF, TIFF and AVI.
  PlaneBuffer a(16, 8, 3), b(16, 8, 3);
  a.fill(0, 0, 255);
  b.fill(255, 0, 0);
  const imagefiles::FrameRef two[] = {{a.view(), 40}, {b.view(), 70}};
  // Only the AVI write uses raw, which asks for uncompressed frames; the other writes use default
  // parameters.
  imagefiles::FormatParameters raw;
  raw.aviUncompressed = true;
  QString error;
  ASSERT_TRUE(imagefiles::writeFramesToFile(path("two.gif"), two, {}, error))
      << error.toStdString();
  ASSERT_TRUE(imagefiles::writeFramesToFile(path("two.tif"), two, {}, error));
  // {two, 1} spans only the first frame, so one.avi and one.gif each hold a single frame.
  ASSERT_TRUE(imagefiles::writeFramesToFile(path("one.avi"), {two, 1}, raw, error));
  ASSERT_TRUE(imagefiles::writeFramesToFile(path("one.gif"), {two, 1}, {}, error));
  // A mixed-case extension must still open as a GIF sequence.
  QFile::copy(path("two.gif"), path("mixed.GiF"));

  for (const char* name : {"two.gif", "mixed.GiF", "two.tif"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(openImageFile(*app, path(name), true));
    ASSERT_TRUE(page().sequence);
    EXPECT_EQ(seq().count(), 2);
    // Byte 2 of frame 0's first pixel is 255, from a.fill(0, 0, 255).
    EXPECT_EQ(page().image.view().storedRow(0)[2], 255) << "frame 0 in the planes";
  }
  // The page now holds two.tif, whose pages read back as 100 ms each.
  EXPECT_EQ(delays(), (std::vector<int>{100, 100})) << "TIFF pages carry no time";
  ASSERT_TRUE(openImageFile(*app, path("two.gif"), true));
  EXPECT_EQ(delays(), (std::vector<int>{40, 70}));
  // A one-frame AVI still becomes a sequence, while the one-frame GIF below does not.
  ASSERT_TRUE(openImageFile(*app, path("one.avi"), true));
  EXPECT_TRUE(page().sequence) << "an AVI always opens as a sequence";
  ASSERT_TRUE(openImageFile(*app, path("one.gif"), true));
  EXPECT_FALSE(page().sequence);

  // Save: an untitled sequence asks for a name; Cancel keeps everything.
  ASSERT_TRUE(newImage(16, 8));
  ASSERT_TRUE(createSequence(*app));
  const QString name = page().fileName;
  // An empty answer is a cancelled dialog: the save returns false and the page keeps its name.
  port.saveFileAnswers = {std::nullopt};
  EXPECT_FALSE(saveSequence(*app, false));
  EXPECT_EQ(page().fileName, name);
  sequenceCommand(*app, kSeqAppendBlank);
  port.saveFileAnswers = {path("saved.gif")};
  ASSERT_TRUE(saveSequence(*app, false));
  EXPECT_EQ(page().fileName, QFileInfo(path("saved.gif")).absoluteFilePath());
  EXPECT_FALSE(page().noFile);
  const imagefiles::FramesResult back = imagefiles::readFramesFromFile(path("saved.gif"));
  ASSERT_EQ(back.frames.size(), 2u);
  EXPECT_EQ(back.frames[0].delayMs, 100);
  // The appended blank frame took 1000 ms, the field's 100 hundredths right after creation.
  EXPECT_EQ(back.frames[1].delayMs, 1000);
  // The blank frame is filled with the background, whose blue value is stored first.
  EXPECT_EQ(back.frames[1].image.view().storedRow(0)[0], app->colors.background.blue());
  // A plain save now writes to the page's file without asking.
  sequenceCommand(*app, kSeqAppendBlank);
  // The page now has a GIF name, so the save writes without a dialog and the file grows to three
  // frames.
  EXPECT_TRUE(saveSequence(*app, false));
  EXPECT_EQ(imagefiles::readFramesFromFile(path("saved.gif")).frames.size(), 3u);
}

// Three frames of a few colours each, saved through the sequence save and
// read back: GIF and TIFF keep pixels, order and (GIF) delays, uncompressed
// AVI keeps pixels at the first frame's rate, MJPEG stays close.
TEST_F(SequenceTest, SavedFilesRoundTrip) {
  makeFrames(3);
  for (int i = 0; i < 3; ++i) {
    const PlaneView v = seq().frames[std::size_t(i)].picture.view();
    for (int y = 0; y < v.height; ++y)
      for (int x = 0; x < v.width; ++x) {
        std::uint8_t* px = v.pixel(x, y);
        // Each channel varies with x, y and the frame index, so a swapped order or wrong pixels
        // lower the PSNR; the casts wrap values modulo 256.
        px[0] = std::uint8_t(40 * i + 5 * x);
        px[1] = std::uint8_t(200 - 30 * y);
        px[2] = std::uint8_t(15 * (x + y) + 17 * i);
      }
  }
  // PSNR over every byte of every frame against the saved sequence, with identical data capped at
  // 99; a mean squared error of 1 gives 10 log10(65025), about 48.1 dB.
  const auto psnr = [&](const imagefiles::FramesResult& back) {
    double squared = 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < back.frames.size(); ++i) {
      const PlaneView a = seq().frames[i].picture.view(), b = back.frames[i].image.view();
      for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < 3 * a.width; ++x, ++n) {
          const double d = double(a.storedRow(y)[x]) - b.storedRow(y)[x];
          squared += d * d;
        }
    }
    return squared == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / (squared / double(n)));
  };
  struct Case {
    const char* name;
    std::optional<int> aviChoice;
    std::vector<int> delays;
    double minPsnr;
  };
  // GIF keeps 10, 20 and 30 ms, TIFF reads 100 each, and both AVIs report the first frame's 10;
  // MJPEG needs only 25 dB.
  const Case cases[] = {{"round.gif", {}, {10, 20, 30}, 99},
                        {"round.tif", {}, {100, 100, 100}, 99},
                        {"raw.avi", 1, {10, 10, 10}, 99},
                        {"mjpeg.avi", 0, {10, 10, 10}, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    port.saveFileAnswers = {path(c.name)};
    // Answers the AVI compression list: 1 is uncompressed and 0 is MJPEG.
    if (c.aviChoice) port.itemAnswers = {*c.aviChoice};
    // saveAs forces the dialog, so each case writes under its own name.
    ASSERT_TRUE(saveSequence(*app, true));
    const imagefiles::FramesResult back = imagefiles::readFramesFromFile(path(c.name));
    ASSERT_EQ(back.frames.size(), 3u) << back.error.toStdString();
    std::vector<int> got;
    for (const auto& f : back.frames) got.push_back(f.delayMs);
    EXPECT_EQ(got, c.delays);
    const double db = psnr(back);
    EXPECT_GE(db, c.minPsnr);
    if (c.minPsnr < 99) std::printf("[ MJPEG   ] PSNR %.1f dB\n", db);
  }
}

TEST_F(SequenceTest, FramesOfOtherSizesAreFittedTopLeft) {
  PlaneBuffer big(64, 48, 3), square(32, 32, 3), wide(80, 40, 3);
  big.fill(10);
  square.fill(20);
  wide.fill(30);
  const imagefiles::FrameRef pages[] = {
      {big.view(), 100}, {square.view(), 100}, {wide.view(), 100}};
  QString error;
  ASSERT_TRUE(imagefiles::writeFramesToFile(path("pages.tif"), pages, {}, error));
  // Set before opening, so that the fitting fills with this colour.
  app->colors.background.set(0x0000FF);
  ASSERT_TRUE(openImageFile(*app, path("pages.tif"), true));
  ASSERT_EQ(seq().count(), 3);
  for (const SequenceFrame& f : seq().frames) {
    // Every frame takes the first page's size, 64 x 48.
    EXPECT_EQ(f.picture.width(), 64);
    EXPECT_EQ(f.picture.height(), 48);
  }
  const PlaneView sq = seq().frames[1].picture.view();
  // Stored row 47 is the top row, so the square's fill there and the background in stored row 0
  // show that the square was kept at the top-left.
  EXPECT_EQ(sq.storedRow(47)[0], 20) << "top-left kept";
  EXPECT_EQ(sq.storedRow(0)[0], 0) << "below it, the background (blue 0)";
  EXPECT_EQ(sq.storedRow(0)[2], 255);
  // The square and wide pages differ from 64 x 48 and the big page does not, which gives two
  // fitted frames.
  EXPECT_EQ(port.status[0], "2 frames fitted to 64 x 48");
}

}  // namespace
}  // namespace q24
