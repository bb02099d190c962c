/*
 * Tests alpha compositing in three parts: hand-worked single-pixel cases for each formula, the
 * complement rule when only the first source has an alpha image, and agreement of alphaComposite
 * and alphaCompositeC with the scalar reference. The reference comparison covers every type,
 * width, region and combination of alpha images. Every call writes into the second source, so
 * compositing in place is what gets exercised.
 */
#include "kernels/imaging/Composite.h"

#include <gtest/gtest.h>

#include "kernels/imaging/Arithmetic.h"
#include "kernels/imaging/Reference.h"
#include "kernels/imaging/testing/ImageFixtures.h"

namespace q24::imaging {
namespace {

using testing::randomImage;
using testing::samePixels;

// All six composite types, which the reference comparison iterates over.
constexpr CompositeType kTypes[] = {CompositeType::Over, CompositeType::In,  CompositeType::Out,
                                    CompositeType::Atop, CompositeType::Xor, CompositeType::Plus};

// One pixel of each: the stated formulas, worked by hand.
TEST(ImagingComposite, FormulasRoundToNearest) {
  struct Case {
    CompositeType type;
    int a, b, alphaA, alphaB, expected;
  };
  // Atop with alphaA 0 has weights 0 and 65025, so B's 255 is kept. Xor with both alphas at 255
  // has both weights 0, so the result is 0.
  const Case cases[] = {
      // Plus: (200*128 + 100*127) / 255 = 150.2 (the 50 % transparency blend)
      {CompositeType::Plus, 200, 100, 128, 127, 150},
      {CompositeType::Plus, 1, 0, 128, 0, 1},          // 0.502 rounds up
      {CompositeType::Plus, 1, 0, 127, 0, 0},          // 0.498 rounds down
      {CompositeType::Plus, 200, 200, 255, 255, 255},  // saturates
      // Over: 255*128*255 / 65025 = 128; B alone: 127*127*255 / 65025 = 63.25
      {CompositeType::Over, 255, 0, 128, 127, 128},
      {CompositeType::Over, 0, 255, 128, 127, 63},
      {CompositeType::In, 255, 0, 128, 128, 64},   // 255*128*128 / 65025 = 64.25
      {CompositeType::Out, 255, 0, 128, 128, 64},  // 255*128*127 / 65025 = 63.75
      {CompositeType::Atop, 0, 255, 0, 255, 255},
      {CompositeType::Xor, 100, 100, 255, 255, 0},
  };
  // Each case uses a 1x1 single-channel pair. B also serves as the destination, and the result is
  // read from it.
  for (const Case& c : cases) {
    const OwnedImage a = allocateImage(1, 1, 1);
    const OwnedImage b = allocateImage(1, 1, 1);
    a.image().row(0)[0] = std::uint8_t(c.a);
    b.image().row(0)[0] = std::uint8_t(c.b);
    ASSERT_EQ(alphaCompositeC(a, b, b, c.type, std::uint8_t(c.alphaA), std::uint8_t(c.alphaB)),
              Status::Ok);
    EXPECT_EQ(b.image().row(0)[0], c.expected) << int(c.type) << " " << c.a << " " << c.b;
  }
}

TEST(ImagingComposite, AnAlphaImageForTheFirstSourceAloneGivesTheSecondItsComplement) {
  const OwnedImage a = allocateImage(3, 1, 3);
  const OwnedImage b = allocateImage(3, 1, 3);
  const OwnedImage mask = allocateImage(3, 1, 1);
  setColor(a, 200, 200, 200);
  setColor(b, 100, 100, 100);
  // The mask gives the three pixels alphas 0, 128 and 255.
  const std::uint8_t levels[] = {0, 128, 255};
  std::copy(levels, levels + 3, mask.image().row(0));
  ASSERT_EQ(alphaComposite(a, b, b, CompositeType::Plus, &mask.image()), Status::Ok);
  // (200 m + 100 (255 - m)) / 255: m = 0 leaves B, 255 replaces it.
  const std::uint8_t expected[] = {100, 100, 100, 150, 150, 150, 200, 200, 200};
  EXPECT_TRUE(std::equal(expected, expected + 9, b.image().row(0)));
  EXPECT_EQ(alphaComposite(a, b, b, CompositeType::Plus, nullptr), Status::BadArgument);
}

// The fast paths against the scalar reference: every type, constant alphas
// and alpha images on either or both sides, regions at the edges, a channel
// of interest, odd widths, and the destination being the second source.
TEST(ImagingComposite, MatchesTheReference) {
  for (const CompositeType type : kTypes) {
    for (const int width : testing::kOddWidths) {
      for (const int channel : {0, 3}) {
        for (const auto& region : testing::regionsFor(width, 3)) {
          // Seeds differ by type, width and channel, so each combination composites different
          // pixels.
          const std::uint64_t seed = std::uint64_t(width * 7 + channel + int(type) * 100);
          const OwnedImage a = randomImage(width, 3, 3, seed);
          const OwnedImage b = randomImage(width, 3, 3, seed + 1);
          const OwnedImage alphaA = randomImage(width, 3, 1, seed + 2);
          const OwnedImage alphaB = randomImage(width, 3, 1, seed + 3);
          const Image ra = testing::withRegion(a, region, channel);
          const Image maskA = testing::withRegion(alphaA, region);
          const Image maskB = testing::withRegion(alphaB, region);
          struct Variant {
            const Image* alphaA;
            const Image* alphaB;
          };
          // The fourth variant has no alpha images and tests alphaCompositeC with alphas 77 and
          // 201 instead. Their sum of 278 exceeds 255, so Plus on contiguous rows takes plusRow's
          // capped path.
          for (const Variant v : {Variant{&maskA, nullptr}, Variant{nullptr, &maskB},
                                  Variant{&maskA, &maskB}, Variant{nullptr, nullptr}}) {
            // fast and slow both start as copies of b, so comparing them whole also covers the
            // bytes outside the region.
            const OwnedImage fast = cloneImage(b);
            const OwnedImage slow = cloneImage(b);
            const Image rf = testing::withRegion(fast, region, channel);
            const Image rs = testing::withRegion(slow, region, channel);
            if (v.alphaA || v.alphaB) {
              ASSERT_EQ(alphaComposite(ra, rf, rf, type, v.alphaA, v.alphaB), Status::Ok);
              ASSERT_EQ(reference::alphaComposite(ra, rs, rs, type, v.alphaA, v.alphaB),
                        Status::Ok);
            } else {
              ASSERT_EQ(alphaCompositeC(ra, rf, rf, type, 77, 201), Status::Ok);
              ASSERT_EQ(reference::alphaCompositeC(ra, rs, rs, type, 77, 201), Status::Ok);
            }
            ASSERT_TRUE(samePixels(fast, slow)) << int(type) << " " << testing::describe(rf);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace q24::imaging
