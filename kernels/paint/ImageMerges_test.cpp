/*
 * Checks the transparency composites against hand-worked values and against each other. It also
 * checks wholeImageMergeRow at transparency 0, half and full, and with a pixel that fails the
 * restriction.
 */
#include "kernels/paint/ImageMerges.h"

#include <gtest/gtest.h>

#include <cstring>

#include "kernels/numerics/FixedPoint.h"

namespace q24 {
namespace {

TEST(ImageMerges, TransparencyCompositeMixesTheBackupBackIn) {
  PlaneBuffer image(5, 2, 3);
  PlaneBuffer backup(5, 2, 3);
  image.fill(200, 200, 200);
  backup.fill(0, 100, 255);
  // Red: 200 * 128 + 255 * 127 + 128 = 58113, which rounds to 227.
  transparencyComposite(image.view(), backup.view(), percentToFixed(50));
  // a = 127: (200 * 128 + b * 127) / 255, to nearest.
  EXPECT_EQ(image.data()[0], 100);
  EXPECT_EQ(image.data()[1], 150);
  EXPECT_EQ(image.data()[2], 227);

  image.fill(200, 200, 200);
  // 100 percent gives alpha 255, so the image becomes the backup exactly.
  transparencyComposite(image.view(), backup.view(), percentToFixed(100));
  EXPECT_EQ(image.data()[0], 0);
  EXPECT_EQ(image.data()[2], 255);
  image.fill(200, 200, 200);
  // 0 percent gives alpha 0, and the early return leaves the image as it was.
  transparencyComposite(image.view(), backup.view(), percentToFixed(0));
  EXPECT_EQ(image.data()[0], 200);
}

TEST(ImageMerges, RowCompositeEqualsTheWholeImageOne) {
  PlaneBuffer image(256, 3, 3), backup(256, 3, 3);
  // Different patterns per row and per plane, so a misplaced row or byte shows up in the
  // comparison.
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i < 3 * 256; ++i) {
      image.view().storedRow(row)[i] = std::uint8_t(i * 7 + row);
      backup.view().storedRow(row)[i] = std::uint8_t(255 - i * 3 - row);
    }
  for (int percent : {1, 13, 50, 77, 99, 100}) {
    PlaneBuffer whole(256, 3, 3), rows(256, 3, 3);
    whole.copyFrom(image);
    rows.copyFrom(image);
    transparencyComposite(whole.view(), backup.view(), percentToFixed(percent));
    for (int row = 0; row < 3; ++row)
      transparencyCompositeRow(rows.view(), backup.view(), row, percentToFixed(percent));
    EXPECT_EQ(0, std::memcmp(whole.data(), rows.data(), whole.view().byteSize())) << percent;
  }
}

TEST(ImageMerges, WholeImageMergeByTransparency) {
  PlaneBuffer image(2, 1, 3);
  PlaneBuffer filtered(2, 1, 3);
  filtered.fill(40, 50, 60);
  ChannelWriteSettings w;
  w.channels = {true, true, false};
  RestrictionSettings none;
  RandomGenerator rng(1);
  // Refills the image on each call but shares one generator across the runs.
  const auto run = [&](std::int64_t t) {
    image.fill(200, 200, 200);
    wholeImageMergeRow(image.view(), filtered.view(), 0, t, w, none, rng);
    return std::array<int, 3>{image.data()[0], image.data()[1], image.data()[2]};
  };
  EXPECT_EQ(run(0), (std::array<int, 3>{40, 50, 200}));
  EXPECT_EQ(run(kFullScale), (std::array<int, 3>{200, 200, 200}));
  // Half transparency averages the two: (40 + 200) / 2 = 120 and (50 + 200) / 2 = 125. Red is not
  // a channel of interest and stays 200.
  EXPECT_EQ(run(kFullScale / 2), (std::array<int, 3>{120, 125, 200}));

  RestrictionSettings greys;
  greys.mode = 4;
  image.fill(1, 2, 3);
  wholeImageMergeRow(image.view(), filtered.view(), 0, 0, w, greys, rng);
  EXPECT_EQ(image.data()[0], 1) << "fails the restriction";
}

}  // namespace
}  // namespace q24
