/*
 * Exercises the clipboard commands through an application fixture. Its port holds the clipboard
 * picture, records messages, dialog sizes and repaints, and plays back queued dialog answers. The
 * settings codes clicked are 12 copy, 13 empty, 121 paste as new, 122 paste resized and 123 paste
 * positioned, as the tests use them.
 */
#include "core/pages/clipboard/Clipboard.h"

#include <cstring>

#include "core/pages/PageOps.h"
#include "core/pages/PlaneImages.h"
#include "core/pages/undo/Undo.h"
#include "core/testing/AppFixture.h"
#include "kernels/imaging/Geometry.h"

namespace q24 {
namespace {

using imaging::Interpolation;

// Every pixel a colour of its own, none of them white or black.
QImage picture(int width, int height) {
  // Red grows by 9 per column and green by 7 per row, with blue fixed at 77, so no two pixels here
  // match and none is black or white. For example, pixel (2,1) is (38, 37, 77).
  QImage image(width, height, QImage::Format_RGB888);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(20 + 9 * x, 30 + 7 * y, 77));
  return image;
}

QRgb rgbAt(const PlaneView& plane, int x, int y) {
  const std::uint8_t* p = plane.pixel(x, y);
  // Plane pixels are stored blue, green, red, so the bytes are read in reverse to build a QRgb.
  return qRgb(p[2], p[1], p[0]);
}

bool samePixels(const PlaneBuffer& a, const PlaneBuffer& b) {
  return a.width() == b.width() && a.height() == b.height() &&
         std::memcmp(a.data(), b.data(), a.view().byteSize()) == 0;
}

PlaneBuffer copyOf(const PlaneBuffer& plane) {
  PlaneBuffer copy(plane.width(), plane.height(), plane.channels());
  copy.copyFrom(plane);
  return copy;
}

class ClipboardTest : public AppFixture {
 protected:
  PageRecord& page() { return *app->pages.current(); }
  // A page of the given size whose every pixel differs from its neighbours.
  void patternedPage(int width, int height) {
    ASSERT_TRUE(newImage(width, height));
    // Mirroring both ways turns the pattern by 180 degrees, so the page differs from an unmirrored
    // clipboard picture of the same size.
    page().image.copyFrom(planeFromImage(picture(width, height).mirrored(true, true)));
    commitImage(*app);
  }
};

TEST_F(ClipboardTest, CopyTakesTheCommittedPictureAndEmptyClearsIt) {
  patternedPage(4, 3);
  // Blacking out only the image plane shows that copy reads the backup plane.
  page().image.fill(0, 0, 0);  // an unfinished preview
  app->settingsClick(12);
  ASSERT_TRUE(port.clipboard);
  EXPECT_EQ(port.clipboard->size(), QSize(4, 3));
  // A depth of 24 matches the BGR888 picture made by imageFromPlane.
  EXPECT_EQ(port.clipboard->depth(), 24);
  for (QPoint p : {QPoint(0, 0), QPoint(3, 0), QPoint(1, 2)})
    EXPECT_EQ(port.clipboard->pixel(p), rgbAt(page().backup.view(), p.x(), p.y()));

  app->settingsClick(13);
  EXPECT_FALSE(port.clipboard);
}

TEST_F(ClipboardTest, PasteAsNewAsksFirstAndNeedsAPicture) {
  port.clipboard = picture(3, 2);
  port.messageAnswers = {false};
  app->settingsClick(121);
  // Declining message 12 makes no page.
  EXPECT_EQ(port.messagesShown, (std::vector<int>{12}));
  EXPECT_EQ(app->pages.count(), 0);

  port.clipboard.reset();
  app->settingsClick(121);
  // With the clipboard empty the question is still asked first; the counter stays at 1 because no
  // page was made.
  EXPECT_EQ(port.messagesShown, (std::vector<int>{12, 12}));  // no message of its own
  EXPECT_EQ(app->pages.count(), 0);
  EXPECT_EQ(app->newImage.untitledCounter, 1);
}

TEST_F(ClipboardTest, PasteAsNewMakesAnUntitledPageOfThePictureSize) {
  ASSERT_TRUE(newImage(40, 30));
  app->newImage.colorIndex = 1;
  const QImage clip = picture(5, 1);  // narrower than "&New..." allows
  port.clipboard = clip;
  app->clipboard.pasteFromClipboard = false;  // the menu command takes the clipboard anyway
  app->settingsClick(121);

  ASSERT_EQ(app->pages.count(), 2);
  // The fixture's first page took Untitled1 and moved the counter to 2. The paste therefore names
  // its page Untitled2 and leaves the counter at 3.
  EXPECT_EQ(page().fileName, "Untitled2.bmp");
  EXPECT_TRUE(page().noFile);
  EXPECT_EQ(page().untitledNumber, 0);
  EXPECT_EQ(app->newImage.untitledCounter, 3);
  ASSERT_EQ(QSize(page().width, page().height), clip.size());
  for (int x = 0; x < 5; ++x) EXPECT_EQ(rgbAt(page().backup.view(), x, 0), clip.pixel(x, 0));
  EXPECT_TRUE(samePixels(page().image, page().backup));
  // The remembered new-image settings and the paste source are both back as they were.
  EXPECT_EQ(app->newImage.width, 40);
  EXPECT_EQ(app->newImage.height, 30);
  EXPECT_EQ(app->newImage.colorIndex, 1);
  EXPECT_FALSE(app->clipboard.pasteFromClipboard);
}

TEST_F(ClipboardTest, PasteAsNewFromTheRegionBufferCompositesOverTheBackground) {
  PlaneBuffer rgb(2, 1, 3);
  rgb.fill(10, 20, 30);
  PlaneBuffer alpha(2, 1, 1);
  alpha.view().pixel(0, 0)[0] = 255;  // pixel 1 stays fully transparent
  app->clipboard.regionBuffer = [&](App&) {
    return std::optional<RegionBufferView>({rgb.view(), alpha.view()});
  };
  // set(0x00332211) gives red 0x11, green 0x22 and blue 0x33, as the expected pixel 1 below shows.
  app->colors.background.set(0x00332211);
  app->clipboard.pasteFromClipboard = false;
  pasteAsNew(*app);

  ASSERT_EQ(app->pages.count(), 1);
  // fill(10, 20, 30) writes the bytes blue, green, red, so the pixel reads as qRgb(30, 20, 10).
  EXPECT_EQ(rgbAt(page().image.view(), 0, 0), qRgb(30, 20, 10));
  EXPECT_EQ(rgbAt(page().image.view(), 1, 0), qRgb(0x11, 0x22, 0x33));
  EXPECT_TRUE(samePixels(page().image, page().backup));
}

TEST_F(ClipboardTest, PastingIntoAPageWithoutAPictureOrOnCancelChangesNothing) {
  patternedPage(4, 4);
  const PlaneBuffer before = copyOf(page().backup);
  // Without a clipboard picture neither command opens its dialog.
  app->settingsClick(122);
  app->settingsClick(123);
  EXPECT_TRUE(port.pasteDialogSizes.empty());

  port.clipboard = picture(2, 2);
  app->settingsClick(122);
  app->settingsClick(123);
  // No answers are queued, so both dialogs are cancelled. Each dialog saw the 2×2 picture and the
  // 4×4 page.
  EXPECT_EQ(port.pasteDialogSizes, (std::vector<PasteSizes>(2, {2, 2, 4, 4})));
  EXPECT_TRUE(samePixels(page().backup, before));
  // A cancel returns before saveUndo, so no undo step exists.
  EXPECT_FALSE(undoPossible(*app));
}

TEST_F(ClipboardTest, PasteResizedAtEqualSizeIsAPlainCopy) {
  patternedPage(3, 2);
  page().image.fill(0, 0, 0);  // an unfinished preview, dropped by the paste
  const QImage clip = picture(3, 2).mirrored(true, true);
  port.clipboard = clip;
  // Cubic is chosen, but equal sizes take the plain copy path, so the pixels match exactly.
  port.pasteResizedAnswers = {PasteResizedChoice{Interpolation::Cubic}};
  app->settingsClick(122);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(rgbAt(page().backup.view(), x, y), clip.pixel(x, y));
  EXPECT_TRUE(samePixels(page().image, page().backup));
  EXPECT_EQ(port.repaints.back(), app->pages.currentSlot());
}

TEST_F(ClipboardTest, PasteResizedUsesTheChosenInterpolation) {
  // Growing 2x2 to 4x4 by nearest neighbour doubles every pixel.
  patternedPage(4, 4);
  const QImage small = picture(2, 2);
  port.clipboard = small;
  port.pasteResizedAnswers = {PasteResizedChoice{Interpolation::Nearest}};
  app->settingsClick(122);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(rgbAt(page().image.view(), x, y), small.pixel(x / 2, y / 2)) << x << "," << y;

  // Every interpolation, growing and shrinking, gives the imaging layer's
  // resize of the clipboard picture onto the page.
  const PlaneBuffer large = planeFromImage(picture(9, 7));
  const PlaneBuffer tiny = planeFromImage(picture(3, 2));
  for (Interpolation interpolation : {Interpolation::Nearest, Interpolation::Linear,
                                      Interpolation::Cubic, Interpolation::SuperSampling}) {
    for (const PlaneBuffer* source : {&large, &tiny}) {
      SCOPED_TRACE(int(interpolation));
      port.clipboard = imageFromPlane(source->view());
      port.pasteResizedAnswers = {PasteResizedChoice{interpolation}};
      app->settingsClick(122);
      PlaneBuffer expected(4, 4, 3);
      // The reference maps the whole source onto a 4×4 plane, which each paste into the 4×4 page
      // must reproduce for both growing and shrinking.
      imaging::resize(imaging::imageOf(source->view()), imaging::imageOf(expected.view()),
                      {interpolation});
      EXPECT_TRUE(samePixels(page().backup, expected));
      EXPECT_TRUE(samePixels(page().image, expected));
    }
  }
}

TEST_F(ClipboardTest, PastePositionedPlacesThePictureAndCutsItToThePage) {
  struct Case {
    PastePosition position;
    QSize clip;
    QPoint at;
  };
  // Offsets on the 5×4 page work out as follows for a 2×3 picture. Top-right x is 5−2=3 and bottom
  // y is 4−3=1. Centred is ((5−2)/2, (4−3)/2) = (1, 0). An 8×2 picture centres at (−3/2, 1) = (−1,
  // 1), and a 7×6 picture placed bottom-right lands at (−2, −2).
  const Case cases[] = {
      {PastePosition::TopLeft, {2, 3}, {0, 0}},
      {PastePosition::TopRight, {2, 3}, {3, 0}},
      {PastePosition::BottomLeft, {2, 3}, {0, 1}},
      {PastePosition::BottomRight, {2, 3}, {3, 1}},
      {PastePosition::Centered, {2, 3}, {1, 0}},
      {PastePosition::Centered, {8, 2}, {-1, 1}},  // 3 wider: truncated toward zero
      {PastePosition::BottomRight, {7, 6}, {-2, -2}},
  };
  patternedPage(5, 4);
  const PlaneBuffer before = copyOf(page().backup);
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.position));
    const QImage clip = picture(c.clip.width(), c.clip.height());
    port.clipboard = clip;
    port.pastePositionedAnswers = {PastePositionedChoice{PasteTransparency::None, c.position}};
    app->settingsClick(123);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) {
        // Page pixel (x,y) shows the picture pixel at (x,y) minus the offset when that lies inside
        // the picture, otherwise the unchanged pattern.
        const QPoint from = QPoint(x, y) - c.at;
        const QRgb expected =
            clip.rect().contains(from) ? clip.pixel(from) : rgbAt(before.view(), x, y);
        EXPECT_EQ(rgbAt(page().image.view(), x, y), expected) << x << "," << y;
      }
    // Each case starts again from the pattern.
    page().backup.copyFrom(before);
  }
}

TEST_F(ClipboardTest, TransparentColoursShowTheTargetThrough) {
  patternedPage(3, 3);
  const PlaneBuffer before = copyOf(page().backup);
  app->colors.background.set(0x00332211);
  QImage clip(3, 3, QImage::Format_RGB888);
  clip.fill(qRgb(200, 200, 200));
  clip.setPixel(1, 1, qRgb(0x11, 0x22, 0x33));  // the background colour
  clip.setPixel(0, 2, qRgb(5, 6, 7));           // the bottom-left pixel
  clip.setPixel(2, 0, qRgb(5, 6, 7));

  struct Case {
    PasteTransparency transparency;
    std::vector<QPoint> showingThrough;
  };
  // None keeps every picture pixel. Background lets through only the pixel equal to the background
  // colour. Auto takes the bottom-left pixel's colour, which (2,0) shares, and lets through both.
  const Case cases[] = {
      {PasteTransparency::None, {}},
      {PasteTransparency::Background, {{1, 1}}},
      {PasteTransparency::Auto, {{0, 2}, {2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.transparency));
    // Reset per case, since each paste is drawn into the backup plane.
    page().backup.copyFrom(before);
    port.clipboard = clip;
    port.pastePositionedAnswers = {PastePositionedChoice{c.transparency, PastePosition::TopLeft}};
    app->settingsClick(123);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) {
        const bool through =
            std::count(c.showingThrough.begin(), c.showingThrough.end(), QPoint(x, y)) > 0;
        EXPECT_EQ(rgbAt(page().backup.view(), x, y),
                  through ? rgbAt(before.view(), x, y) : clip.pixel(x, y))
            << x << "," << y;
      }
  }
}

TEST_F(ClipboardTest, EachPasteIntoThePageIsOneUndoStep) {
  patternedPage(4, 3);
  const PlaneBuffer before = copyOf(page().backup);
  port.clipboard = picture(2, 2);
  port.pasteResizedAnswers = {PasteResizedChoice{}};
  app->settingsClick(122);
  const PlaneBuffer afterFirst = copyOf(page().backup);
  port.pastePositionedAnswers = {PastePositionedChoice{{}, PastePosition::BottomRight}};
  app->settingsClick(123);

  // The first undo returns to the state after the resized paste and the second to the pattern;
  // then nothing is left to undo.
  undoLast(*app);
  EXPECT_TRUE(samePixels(page().image, afterFirst));
  undoLast(*app);
  EXPECT_TRUE(samePixels(page().image, before));
  EXPECT_TRUE(samePixels(page().backup, before));
  EXPECT_FALSE(undoPossible(*app));
}

TEST_F(ClipboardTest, PastingIntoAFrameWritesOnlyTheFrame) {
  patternedPage(4, 3);
  const PlaneBuffer pageBefore = copyOf(page().backup);
  PlaneBuffer frame(3, 3, 3);
  port.clipboard = picture(3, 3);
  port.pastePositionedAnswers = {PastePositionedChoice{}};
  port.pasteResizedAnswers = {PasteResizedChoice{}};

  // Frame mode saves no undo step and does not touch the page, so only the frame changes.
  EXPECT_TRUE(pasteInto(*app, frame.view(), PasteKind::Position, PasteMode::Frame));
  EXPECT_EQ(rgbAt(frame.view(), 2, 1), port.clipboard->pixel(2, 1));
  // Cleared so the resized paste cannot pass on pixels left by the first paste.
  frame.fill(0, 0, 0);
  EXPECT_TRUE(pasteInto(*app, frame.view(), PasteKind::Resize, PasteMode::Frame));
  // A 3×3 picture into a 3×3 frame is equal size, so it is a plain copy.
  EXPECT_EQ(rgbAt(frame.view(), 2, 1), port.clipboard->pixel(2, 1));

  EXPECT_TRUE(samePixels(page().backup, pageBefore));
  EXPECT_TRUE(samePixels(page().image, pageBefore));
  EXPECT_FALSE(undoPossible(*app));
}

}  // namespace
}  // namespace q24
