/*
 * Checks renderTextMask's aliased, super-sampled and rotated paths, the font label and text
 * padding, and the text tool's press, move and placing press through the App's mouse entry points.
 * Rendering needs a GUI application, so each test is skipped without one. The text dialog is
 * answered through the test port, which sets the text "Tx" in the stroke state as an OK would.
 */
#include "core/paint/strokes/TextMask.h"

#include <algorithm>
#include <cmath>

#include "core/app/App.h"
#include "core/app/Dialogs.h"
#include "core/pages/imagefiles/testing/CodecTestSupport.h"
#include "core/testing/AppFixture.h"

namespace q24 {
namespace {

// A pixel counts only above 127, so the faint edges of smoothed text may drop out; hence the lower
// bound for the sampled mask.
int litPixels(const PlaneBuffer& mask) {
  int n = 0;
  for (int y = 0; y < mask.height(); ++y)
    for (int x = 0; x < mask.width(); ++x) n += mask.view().row(y)[x] > 127;
  return n;
}

class TextMaskTest : public AppFixture {
 protected:
  void SetUp() override {
    if (!imagefiles::testing::ensureGuiApplication()) GTEST_SKIP() << "no GUI application";
  }
  TextSettings settings(const char* text) {
    TextSettings s;
    s.text = QString::fromLatin1(text);
    s.font = FontSpec{QStringLiteral("DejaVu Sans"), 20};
    return s;
  }
};

TEST_F(TextMaskTest, RendersAliasedSuperSampledAndRotatedText) {
  PlaneBuffer plain;
  ASSERT_EQ(renderTextMask(settings("Hi there"), plain), TextMaskResult::Ready);
  EXPECT_GT(litPixels(plain), 20);

  TextSettings smooth = settings("Hi there");
  smooth.superSampling = true;
  smooth.superFactor = 3;
  PlaneBuffer sampled;
  ASSERT_EQ(renderTextMask(smooth, sampled), TextMaskResult::Ready);
  EXPECT_EQ(sampled.width(), plain.width());
  EXPECT_EQ(sampled.height(), plain.height());
  EXPECT_GT(litPixels(sampled), 10);

  TextSettings turned = settings("Hi there");
  turned.rotate = true;
  turned.angle = 30;
  PlaneBuffer rotated;
  ASSERT_EQ(renderTextMask(turned, rotated), TextMaskResult::Ready);
  // The same truncated 1.1 x diagonal that the rotation uses, from the unrotated mask's size.
  const int side =
      int(1.1 * std::sqrt(double(plain.width() * plain.width() + plain.height() * plain.height())));
  EXPECT_EQ(rotated.width(), side);
  EXPECT_EQ(rotated.height(), side);
  EXPECT_GT(litPixels(rotated), 20);
}

TEST_F(TextMaskTest, FontLabelNamesTheStyle) {
  EXPECT_EQ(fontDescription({QStringLiteral("Arial"), 9}), "Font: regular Arial");
  EXPECT_EQ(fontDescription({QStringLiteral("Arial"), 9, true, true, true}),
            "Font: bold italic underlined Arial");
  // Trailing whitespace and the newline go, and one space is added either side.
  EXPECT_EQ(paddedText(QStringLiteral("  ab \n")), " ab ");
}

TEST_F(TextMaskTest, TextFollowsThePointerAndIsDrawnByTheNextClick) {
  app->newImage.colorIndex = 1;
  ASSERT_TRUE(newImage(200, 100));
  // Place 12 of the menu is the text tool.
  app->runHandler(QStringLiteral("PMenu12Click"), 12);
  port.acceptDialog(kTextDialog, [this](App& a) { a.strokes.text = settings("Tx"); });
  const int slot = app->pages.currentSlot();
  const auto at = [](int x, int y) {
    return MouseInput{x, y, x, y, MouseButton::Left, false, false, false};
  };
  // The first click opens the dialog; its release must leave the text pending instead of drawing
  // it.
  app->pageMouseDown(slot, at(50, 50));
  app->pageMouseUp(slot, at(50, 50));
  PageRecord& page = *app->pages.current();
  ASSERT_TRUE(app->strokes.textMask.pending);
  app->pageMouseMove(slot, at(120, 60));
  const OverlayItem* shown = page.overlay.findId(kStrokePreviewId);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->shape, OverlayShape::Mask);
  // Within 1 pixel, because the mask box is centred by integer halving.
  EXPECT_NEAR(shown->box.center().x(), 120, 1);
  EXPECT_NEAR(shown->box.center().y(), 60, 1);

  // The placing click: its release draws the text and takes the overlay away, and nothing lit may
  // lie more than 60 pixels left or right of x 120.
  app->pageMouseDown(slot, at(120, 60));
  app->pageMouseUp(slot, at(120, 60));
  EXPECT_FALSE(app->strokes.textMask.pending);
  EXPECT_EQ(page.overlay.findId(kStrokePreviewId), nullptr);
  int lit = 0, litFarAway = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      const bool on = page.image.view().pixel(x, y)[1] > 0;
      lit += on;
      litFarAway += on && std::abs(x - 120) > 60;
    }
  EXPECT_GT(lit, 20);
  EXPECT_EQ(litFarAway, 0);
  EXPECT_EQ(std::count(port.dialogsRun.begin(), port.dialogsRun.end(), int(kTextDialog)), 1)
      << "the placing click opens no dialog";
}

TEST_F(TextMaskTest, AnotherToolTakesThePlacedTextOffTheView) {
  ASSERT_TRUE(newImage(200, 100));
  app->runHandler(QStringLiteral("PMenu12Click"), 12);
  port.acceptDialog(kTextDialog, [this](App& a) { a.strokes.text = settings("Tx"); });
  const int slot = app->pages.currentSlot();
  const auto at = [](int x, int y) {
    return MouseInput{x, y, x, y, MouseButton::Left, false, false, false};
  };
  app->pageMouseDown(slot, at(50, 50));
  app->pageMouseUp(slot, at(50, 50));
  PageRecord& page = *app->pages.current();
  ASSERT_NE(page.overlay.findId(kStrokePreviewId), nullptr);

  // Pressing with free hand hides the placed text's preview and clears pending, so the text is
  // never drawn.
  app->runHandler(QStringLiteral("PMenu12Click"), 0);  // "Free Hand"
  app->pageMouseDown(slot, at(20, 20));
  app->pageMouseMove(slot, at(30, 20));
  app->pageMouseUp(slot, at(30, 20));
  EXPECT_FALSE(app->strokes.textMask.pending);
  EXPECT_EQ(page.overlay.findId(kStrokePreviewId), nullptr);
}

}  // namespace
}  // namespace q24
