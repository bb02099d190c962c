/*
 * Checks that DrawPass gives the same bytes as drawRowReference run row by row, and leaves the
 * generator in the same state, both for settings expected to take a vectorised kernel and for ones
 * that fall back to the per-pixel kernel. It also checks that a texture or a clone source supplies
 * the colour with the expected anchoring and wrap.
 */
#include "kernels/paint/DrawPass.h"

#include <cstring>

#include <gtest/gtest.h>

namespace q24 {
namespace {

using enum CombineMode;

// An odd width leaves a tail after the 48-byte blocks and a padded stride.
PlaneBuffer patternedImage(int width = 53, int height = 4) {
  PlaneBuffer image(width, height, 3);
  for (int y = 0; y < height; ++y)
    for (int i = 0; i < width * 3; ++i)
      image.view().storedRow(y)[i] = std::uint8_t((i * 41 + y * 97 + (i * i) % 13) % 256);
  return image;
}

// Compares byteSize() bytes from the start of each buffer, so one differing byte anywhere fails
// the check.
bool samePixels(const PlaneBuffer& a, const PlaneBuffer& b) {
  return std::memcmp(a.data(), b.data(), a.view().byteSize()) == 0;
}

// Runs the pass and the per-pixel reference from equal generators.
void expectMatchesReference(const DrawPassSettings& s, bool expectVectorised) {
  PlaneBuffer fast = patternedImage();
  PlaneBuffer slow = patternedImage();
  // Equal seeds: the states compared at the end agree only if the kernel draws exactly as many
  // random values as the reference does.
  RandomGenerator fastRng(9);
  RandomGenerator slowRng(9);
  const DrawPass pass(s, fast.view(), fastRng);
  EXPECT_EQ(pass.vectorised(), expectVectorised) << combineModeName(s.mode);
  pass.runAll();
  for (int row = 0; row < slow.height(); ++row) drawRowReference(s, slow.view(), row, slowRng);
  EXPECT_TRUE(samePixels(fast, slow)) << combineModeName(s.mode);
  EXPECT_EQ(fastRng.state(), slowRng.state());
}

TEST(DrawPass, ByteKernelsMatchTheReference) {
  for (CombineMode m : {Normal, Xor, And, Or, Add, Sub, Higher, Lower, Mean})
    for (const bool complement : {false, true})
      for (const std::array<bool, 3> channels :
           {std::array<bool, 3>{true, true, true}, std::array<bool, 3>{false, true, false}}) {
        // No restriction, variation or mutation is set, so each of these modes, with or without
        // complement and a channel mask, is expected to take a vectorised kernel.
        DrawPassSettings s;
        s.mode = m;
        s.colour = {200, 13, 128};
        s.combine.complement = complement;
        s.combine.bitShift = 64;  // a multiple of 32 shifts nothing
        s.combine.write.channels = channels;
        expectMatchesReference(s, true);
      }
}

TEST(DrawPass, PerPixelKernelsMatchTheReference) {
  DrawPassSettings restricted;
  restricted.mode = Add;
  restricted.colour = {40, 50, 60};
  restricted.restriction.mode = 4;
  restricted.restriction.epsilon = 30;
  restricted.combine.write.variation = 10;
  expectMatchesReference(restricted, false);

  for (int m = 0; m < kCombineModes; ++m) {
    DrawPassSettings s;
    s.mode = CombineMode(m);
    s.colour = {90, 180, 20};
    s.combine.bitShift = 1;
    s.combine.write.mutationBits = 2;
    s.combine.bumpScale = 1;
    // With a bit shift, mutation, a bump scale and a restriction set, every mode is expected to
    // fall back to the per-pixel kernel.
    s.restriction.mode = 14;
    expectMatchesReference(s, false);
  }
}

TEST(DrawPass, TextureAndCloneColours) {
  PlaneBuffer texture(2, 2, 3);
  texture.view().storedRow(0)[0] = 11;  // stored row 0, column 0: the bottom-left
  texture.view().storedRow(1)[3] = 22;
  DrawPassSettings s;
  s.texture = texture.view();
  PlaneBuffer image(3, 3, 3);
  RandomGenerator rng(1);
  DrawPass(s, image.view(), rng).runAll();
  EXPECT_EQ(image.view().storedRow(0)[0], 11);
  EXPECT_EQ(image.view().storedRow(2)[6], 11) << "anchored: row 2 mod 2, column 2 mod 2";
  // Stored row 1, byte 3 is column 1 of row 1, which maps to texture pixel (1, 1), the one holding
  // 22.
  EXPECT_EQ(image.view().storedRow(1)[3], 22);

  PlaneBuffer source(4, 4, 3);
  source.view().pixel(3, 0)[1] = 99;  // top-right of the source
  DrawPassSettings cloneSettings;
  cloneSettings.clone = {source.view(), 2, 1, 0, 0};
  PlaneBuffer target(3, 4, 3);
  DrawPass(cloneSettings, target.view(), rng).runAll();
  // (x, y) reads (2 + x, 1 + y) wrapped into the source: (1, 3) reads (3, 0).
  EXPECT_EQ(target.view().pixel(1, 3)[1], 99);
  // Pixel (1, 2) maps to (3, 3) of the source, which stays zero.
  EXPECT_EQ(target.view().pixel(1, 2)[1], 0);
}

}  // namespace
}  // namespace q24
