/*
 * Checks that tile and texture lookups wrap in both directions, negative positions included, and
 * that the grey tile rounds each pixel's mean.
 */
#include "core/paint/palette/PatternImages.h"

#include <gtest/gtest.h>

namespace q24 {
namespace {

TEST(BackgroundTile, EmptyByDefaultAndRepeatsEveryTileSize) {
  BackgroundTile tile;
  EXPECT_FALSE(tile.active());
  PlaneBuffer grey(10, 10, 1);
  for (int row = 0; row < 10; ++row)
    for (int col = 0; col < 10; ++col)
      grey.view().storedRow(row)[col] = std::uint8_t(row * 10 + col);
  tile.set(std::move(grey));
  ASSERT_TRUE(tile.active());
  const struct {
    int row, col, value;
  } cases[] = {{3, 4, 34}, {13, 24, 34}, {103, 94, 34}, {-1, -1, 99}, {-10, 10, 0}, {9, -21, 99}};
  for (const auto& c : cases)
    EXPECT_EQ(tile.valueAt(c.row, c.col), c.value) << c.row << "," << c.col;
  tile.clear();
  EXPECT_FALSE(tile.active());
}

TEST(BackgroundTile, PicturesTurnToTheirNearestGrey) {
  const struct {
    std::uint8_t blue, green, red, grey;
  } cases[] = {{0, 100, 200, 100},   {0, 0, 1, 0},         {0, 1, 1, 1},
               {255, 255, 254, 255}, {255, 255, 255, 255}, {10, 20, 31, 20}};
  PlaneBuffer picture(int(std::size(cases)), 2, 3);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    std::uint8_t* px = picture.view().storedRow(1) + 3 * i;
    px[0] = cases[i].blue, px[1] = cases[i].green, px[2] = cases[i].red;
  }
  const PlaneBuffer grey = greyTileOf(picture.view());
  ASSERT_EQ(grey.channels(), 1);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(grey.view().storedRow(1)[i], cases[i].grey) << i;
    // Row 0 of the picture is never written, so its bytes read as zero.
    EXPECT_EQ(grey.view().storedRow(0)[i], 0) << "black stays black";
  }
}

TEST(Texture, PixelsWrapLikeTheTile) {
  Texture texture;
  EXPECT_FALSE(texture.loaded());
  PlaneBuffer image(3, 2, 3);
  image.view().storedRow(1)[2 * 3 + 2] = 77;  // red of the top-right pixel
  texture.set(std::move(image));
  ASSERT_TRUE(texture.loaded());
  EXPECT_EQ(texture.pixelAt(1, 2)[2], 77);
  // In the 2-row, 3-column image, (3,5) wraps to (1,2), and so does (-1,-1).
  EXPECT_EQ(texture.pixelAt(3, 5)[2], 77);
  EXPECT_EQ(texture.pixelAt(-1, -1)[2], 77);
}

}  // namespace
}  // namespace q24
