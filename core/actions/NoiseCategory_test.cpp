/*
 * Checks the Noise category end to end through App handlers on a 30 x 20 page: the start-up
 * kernel, each texture scheme applied to the whole image, the save-as-mask scheme, blending under
 * a partial mask, seeded library noise kept to a selection, brush strokes, the kernel size dialog
 * and batch arguments. Each test sets the noise block and the App's kernel, refills the image and
 * backup, runs one apply path and reads pixels back.
 */
#include <gtest/gtest.h>

#include "core/actions/noise/NoiseAction.h"
#include "core/app/App.h"
#include "core/regions/ViewSelection.h"
#include "core/testing/AppFixture.h"
#include "kernels/actions/NoiseTexture.h"
#include "kernels/paint/Bgr.h"

namespace q24 {
namespace {

// The category's index as passed to Common_LBClick.
constexpr int kNoise = 12;

// Every one of the 25 cells holds the same value, so the noise is the same at every pixel and any
// single pixel, such as (7, 3), stands for the whole page.
NoiseKernel constantKernel(float value) {
  NoiseKernel k;
  k.width = k.height = 5;
  k.values.assign(25, value);
  return k;
}

// A 30 x 20 grey page with "13. Noise" chosen.
class NoiseCategoryTest : public AppFixture {
 protected:
  // The page is made before the category is chosen and filled last, so every test starts from grey
  // 200 in both image and backup.
  NoiseCategoryTest() {
    EXPECT_TRUE(newImage(30, 20));
    app->runHandler(QStringLiteral("Common_LBClick"), kNoise);
    fill(200);
  }
  PageRecord& page() { return *app->pages.current(); }
  NoiseOptions& block() { return app->actions.blocks.noise; }
  // The backup is copied too, because in-place passes read their source rows from the backup.
  void fill(std::uint8_t v) {
    page().image.fill(v, v, v);
    page().backup.copyFrom(page().image);
  }
  Bgr at(int x, int y) { return bgrAt(page().image.view().pixel(x, y)); }
  void applyOnImage() { app->runHandler(QStringLiteral("AppImageClick"), 0); }
  // Only the 3 * width stored bytes of each row are taken, so any row padding is left out of the
  // comparison.
  std::vector<std::uint8_t> imageBytes() {
    const PlaneView v = page().image.view();
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < v.height; ++y)
      bytes.insert(bytes.end(), v.storedRow(y), v.storedRow(y) + 3 * v.width);
    return bytes;
  }
};

TEST_F(NoiseCategoryTest, StartUpBuildsTheDefaultKernel) {
  EXPECT_EQ(app->actions.noiseKernel.width, 40);
  EXPECT_EQ(app->actions.noiseKernel.height, 40);
}

// A constant kernel of 0.75 over grey 200, F white, B black, the default
// palette (record 191 is R64 G64 B64).
TEST_F(NoiseCategoryTest, TextureSchemesOnTheImage) {
  app->actions.noiseKernel = constantKernel(0.75f);
  block().kind = int(NoiseKind::Linear2D);
  struct Case {
    NoiseScheme scheme;
    bool invert;
    int expected;
  };
  // The Intensity values fit 200 × 0.75 = 150 and, inverted, 200 × 0.25 = 50.
  for (const Case& c :
       {Case{NoiseScheme::MixedBF, false, 150}, Case{NoiseScheme::MixedBFSolid, false, 191},
        Case{NoiseScheme::Palette, false, 50}, Case{NoiseScheme::PaletteSolid, false, 64},
        Case{NoiseScheme::Intensity, false, 150}, Case{NoiseScheme::Intensity, true, 50}}) {
    fill(200);
    block().scheme = int(c.scheme);
    block().invert = c.invert;
    applyOnImage();
    EXPECT_EQ(at(7, 3),
              (Bgr{std::uint8_t(c.expected), std::uint8_t(c.expected), std::uint8_t(c.expected)}))
        << int(c.scheme) << " " << c.invert;
  }
}

TEST_F(NoiseCategoryTest, SaveAsMaskFillsTheMaskAndLeavesTheImage) {
  app->actions.noiseKernel = constantKernel(0.75f);
  block().kind = int(NoiseKind::Linear2D);
  block().scheme = int(NoiseScheme::SaveAsMask);
  // The mask levels fit 0.75 × 255 ≈ 191 and 0.25 × 255 ≈ 64; the small starting bounds must grow
  // to the whole page.
  for (const auto& [invert, level] : {std::pair{false, 191}, {true, 64}}) {
    block().invert = invert;
    page().mask.fill(0);
    page().maskBounds = MaskBounds{0, 4, 0, 4};
    // Also on the mask path, whose pass puts the user's mask back.
    if (invert)
      app->runHandler(QStringLiteral("AppContureClick"), 17);
    else
      applyOnImage();
    EXPECT_EQ(page().mask.view().pixel(0, 0)[0], level);
    EXPECT_EQ(page().mask.view().pixel(29, 19)[0], level);
    EXPECT_EQ(page().maskBounds, (MaskBounds{0, 20, 0, 30}));
    // Save-as-mask writes only the mask, so the image keeps its grey.
    EXPECT_EQ(at(4, 4), (Bgr{200, 200, 200}));
  }
  // A stroke leaves both alone.
  page().mask.fill(0);
  // Under the same scheme a brush stroke writes neither the mask nor the image.
  strokeLine(5, 10, 20);
  EXPECT_EQ(page().mask.view().pixel(11, 10)[0], 0);
  EXPECT_EQ(at(11, 10), (Bgr{200, 200, 200}));
}

TEST_F(NoiseCategoryTest, MaskLevelBlendsTheNoiseOverTheImageAsItWas) {
  app->actions.noiseKernel = constantKernel(0.75f);
  block().kind = int(NoiseKind::Linear2D);
  block().scheme = int(NoiseScheme::MixedBFSolid);  // 191 everywhere
  fill(0);
  page().mask.fill(0);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 10; ++x) page().mask.view().pixel(x, y)[0] = 127;
  page().maskBounds = MaskBounds{15, 20, 0, 10};
  app->runHandler(QStringLiteral("AppContureClick"), 17);
  // A mask of 127 blends about half of 191 over black: 191 × 127 / 255 ≈ 95, so 96 is allowed a
  // step of 1.
  EXPECT_NEAR(at(3, 2)[1], 96, 1);
  // Pixels outside the painted mask block stay black.
  EXPECT_EQ(at(12, 2), (Bgr{0, 0, 0}));
  EXPECT_EQ(at(3, 8), (Bgr{0, 0, 0}));
  // The user's mask is kept.
  EXPECT_EQ(page().mask.view().pixel(3, 2)[0], 127);
}

TEST_F(NoiseCategoryTest, LibraryNoiseRepeatsAndKeepsToTheSelection) {
  block().kind = int(NoiseKind::Uniform);
  // With a range of ±20 around grey 100, every byte must stay within 80..120.
  block().low = 20;  // given upside down: drawn from -20..20
  block().high = -20;
  fill(100);
  applyOnImage();
  const std::vector<std::uint8_t> first = imageBytes();
  int changed = 0;
  for (std::uint8_t v : first) {
    EXPECT_GE(v, 80);
    EXPECT_LE(v, 120);
    changed += v != 100;
  }
  // More than 500 of the 1800 bytes must change, so the noise is not nearly empty.
  EXPECT_GT(changed, 500);
  fill(100);
  applyOnImage();
  // A second run over the same grey gives the very same bytes, so the library noise repeats.
  EXPECT_EQ(imageBytes(), first);

  block().kind = int(NoiseKind::Gaussian);
  block().mean = 0;
  block().stdDev = 30;
  fill(100);
  ASSERT_TRUE(selectRectangle(*app, 5, 5, 9, 9));
  applyOnImage();
  int inside = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      const bool in = x >= 5 && x <= 9 && y >= 5 && y <= 9;
      // A one-pixel band around the 5..9 selection is not checked, leaving room for edge handling;
      // only pixels beyond it must stay 100.
      const bool near = x >= 4 && x <= 10 && y >= 4 && y <= 10;
      if (!near) EXPECT_EQ(at(x, y), (Bgr{100, 100, 100})) << x << "," << y;
      inside += in && at(x, y) != Bgr{100, 100, 100};
    }
  EXPECT_GT(inside, 15);
}

TEST_F(NoiseCategoryTest, BrushStrokesAddNoiseUnderTheBrushOnly) {
  app->actions.noiseKernel = constantKernel(0.75f);
  block().kind = int(NoiseKind::Linear2D);
  block().scheme = int(NoiseScheme::MixedBFSolid);
  fill(0);
  strokeLine(5, 10, 20);
  int painted = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      const bool changed = at(x, y) != Bgr{0, 0, 0};
      if (changed) EXPECT_EQ(at(x, y), (Bgr{191, 191, 191}));
      // Only row 10 between columns 5 and 20 may change, and each changed pixel gets the solid
      // 191.
      if (y != 10 || x < 5 || x > 20) EXPECT_FALSE(changed) << x << "," << y;
      painted += changed;
    }
  EXPECT_GE(painted, 5);
}

TEST_F(NoiseCategoryTest, KernelDialogKeepsItSquareUntilToldOtherwise) {
  NoiseKernelDialog d(*app);
  EXPECT_EQ(d.width(), 40);
  EXPECT_TRUE(d.square());
  d.setWidth(60);
  EXPECT_EQ(d.height(), 60);
  d.setSquare(false);
  // With square off, a height of 1 becomes 3 and the width stays.
  d.setHeight(1);
  EXPECT_EQ(d.width(), 60);
  EXPECT_EQ(d.height(), 3);
  // 500 is brought down to 200.
  d.setWidth(500);
  EXPECT_EQ(d.width(), 200);
  // accept writes the dialog's sizes into the App's kernel.
  d.accept();
  EXPECT_EQ(app->actions.noiseKernel.width, 200);
  EXPECT_EQ(app->actions.noiseKernel.height, 3);
  d.useDefault();
  EXPECT_EQ(d.width(), 40);
  EXPECT_EQ(d.height(), 40);
}

TEST_F(NoiseCategoryTest, BatchArgumentsSeedTheKernelAndRefuseBadValues) {
  QStringList args{QStringLiteral("seed=5"), QStringLiteral("kind=Marble"),
                   QStringLiteral("kernelWidth=10")};
  QString error;
  ASSERT_TRUE(noiseBatchArguments(*app, args, error));
  // seed and kernelWidth are taken out of the list and kind is left for later handling; the height
  // keeps the default 40.
  EXPECT_EQ(args, QStringList{QStringLiteral("kind=Marble")});
  const NoiseKernel first = app->actions.noiseKernel;
  EXPECT_EQ(first.width, 10);
  EXPECT_EQ(first.height, 40);
  args = {QStringLiteral("seed=5"), QStringLiteral("kernelWidth=10")};
  ASSERT_TRUE(noiseBatchArguments(*app, args, error));
  // The same seed builds the same kernel values again.
  EXPECT_EQ(app->actions.noiseKernel.values, first.values);

  for (const char* bad : {"kernelHeight=201", "seed=-1", "palette=/nonexistent.QXP"}) {
    args = {QString::fromLatin1(bad)};
    EXPECT_FALSE(noiseBatchArguments(*app, args, error)) << bad;
    // The error text names the key of the refused argument.
    EXPECT_TRUE(error.contains(QString::fromLatin1(bad).section(QLatin1Char('='), 0, 0)))
        << error.toStdString();
  }
}

}  // namespace
}  // namespace q24
