/*
 * Tests that encodeStep and decodeStep carry a category's parameter block to and from the 692-byte
 * record: where the Draw words and texts land, clamping of numbers, refusal of out-of-list choices
 * and unknown categories, and colour words with red in the low byte. Each test builds or patches a
 * record with storeLittleEndian at byte 4 times the word index, then decodes into a block and
 * checks what changed and what stayed as it was.
 */
#include "core/macros/StepRecord.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/actions/CategoryBlocks.h"
#include "core/paint/PaintState.h"
#include "kernels/records/LittleEndian.h"

namespace q24 {
namespace {

// Reads word w as a signed little-endian 32-bit value starting at byte 4*w, so word 3 comes from
// bytes 12..15.
std::int32_t word(const StepRecord& r, int w) {
  return loadLittleEndian<std::int32_t>(r.data() + 4 * w);
}

TEST(StepRecord, DrawStepsGoWhereTheDeclarationSays) {
  const DrawOptions block{4, 0, true, -3, true};
  StepRecord base{};
  // Word 9 is set in base so the test can check that encodeStep keeps words the category leaves
  // alone.
  storeLittleEndian<std::int32_t>(base.data() + 4 * 9, 77);  // a word Draw does not use
  const StepRecord r = encodeStep(0, &block, base);
  EXPECT_EQ(r.size(), 692u);
  EXPECT_EQ(word(r, 0), 0);
  EXPECT_EQ(word(r, 1), 4);
  EXPECT_EQ(word(r, 2), 0);
  EXPECT_EQ(word(r, 3), 1);
  EXPECT_EQ(word(r, 4), -3);
  EXPECT_EQ(word(r, 9), 77);
  EXPECT_STREQ(reinterpret_cast<const char*>(r.data() + 444), "ADD");
  EXPECT_STREQ(reinterpret_cast<const char*>(r.data() + 504), "Foreground");

  DrawOptions back{};
  ASSERT_FALSE(decodeStep(r, &back));
  EXPECT_EQ(back.combineMode, 4);
  EXPECT_EQ(back.colourSource, 0);
  EXPECT_TRUE(back.complement);
  EXPECT_EQ(back.bitShift, -3);
  // The block was encoded with wrapFreeHand on, so getting false back shows the switch is not
  // carried by the record.
  EXPECT_FALSE(back.wrapFreeHand) << "\"Wrap FH\" has no place in a step";
}

TEST(StepRecord, NumbersAreClampedButChoicesOutsideTheirListsAndUnknownCategoriesRefused) {
  StepRecord r{};
  storeLittleEndian<std::int32_t>(r.data() + 4, 4);    // combine mode
  // Byte 12 is word 3, the complement switch.
  storeLittleEndian<std::int32_t>(r.data() + 12, 42);  // complement: any non-zero is on
  DrawOptions block{};
  ASSERT_FALSE(decodeStep(r, &block));
  EXPECT_EQ(block.combineMode, 4);
  EXPECT_TRUE(block.complement);

  // 99 lies outside the combine-mode list, so decodeStep refuses the step instead of clamping it.
  storeLittleEndian<std::int32_t>(r.data() + 4, 99);
  DrawOptions untouched{3, 3, false, 3, false};
  const StepFault fault = decodeStep(r, &untouched);
  EXPECT_EQ(fault.kind, StepFault::OutOfList);
  EXPECT_EQ(stepFaultText(fault), "Macro step skipped: mode=99 is not in its list");
  EXPECT_EQ(untouched.combineMode, 3) << "a dropped step changes nothing";
  EXPECT_FALSE(untouched.complement);

  // -1 and 17 sit just outside 0..16; 1 << 30 checks a value far out of range.
  for (std::int32_t category : {-1, 17, 1 << 30}) {
    storeLittleEndian<std::int32_t>(r.data(), category);
    EXPECT_EQ(decodeStep(r, &untouched).kind, StepFault::NoCategory) << category;
    EXPECT_EQ(untouched.combineMode, 3);
  }
}

TEST(StepRecord, ColourStepsKeepWindowSystemColoursAndClampedNumbers) {
  AdjustOptions adjust{5, true, true, {-68, 0, 100}};
  const StepRecord a = encodeStep(1, &adjust);
  EXPECT_EQ((std::array{word(a, 1), word(a, 2), word(a, 3), word(a, 4), word(a, 5)}),
            (std::array{5, 1, -68, 0, 100}));
  EXPECT_STREQ(reinterpret_cast<const char*>(a.data() + 444), "Gamma");
  StepRecord wild = a;
  // Byte 16 is word 4, the second amount; 400 comes back clamped to 100.
  storeLittleEndian<std::int32_t>(wild.data() + 16, 400);  // the second amount
  AdjustOptions back{};
  ASSERT_FALSE(decodeStep(wild, &back));
  EXPECT_EQ(back.amounts, (std::array{-68, 100, 100}));
  EXPECT_FALSE(back.lock) << "\"Lock\" has no word";

  ColorsOptions colors;
  colors.operation = 16;
  colors.castingColor = 0x123456;
  const StepRecord c = encodeStep(2, &colors);
  EXPECT_EQ(word(c, 3), 0x808080);
  EXPECT_EQ(word(c, 5), 0x563412) << "red in the low byte";
  EXPECT_EQ(word(c, 6), 0x00FFFF) << "yellow";
  StepRecord topByte = c;
  // Byte 20 is word 5, the casting colour; the top byte 0xAA is ignored, and the low bytes FF, 80,
  // 00 read as red, green, blue give 0xFF8000.
  storeLittleEndian<std::int32_t>(topByte.data() + 20, std::int32_t(0xAA0080FFu));
  // Byte 8 is word 2, the tolerance; -7 comes back clamped to 0.
  storeLittleEndian<std::int32_t>(topByte.data() + 8, -7);  // tolerance
  ColorsOptions decoded{};
  ASSERT_FALSE(decodeStep(topByte, &decoded));
  EXPECT_EQ(decoded.castingColor, 0xFF8000u) << "only the low three bytes count";
  EXPECT_EQ(decoded.tolerance, 0);
  EXPECT_EQ(decoded.operation, 16);
  // Byte 4 is word 1, the operation; 16 was accepted, but 17 falls outside its list.
  storeLittleEndian<std::int32_t>(topByte.data() + 4, 17);
  EXPECT_EQ(decodeStep(topByte, &decoded).kind, StepFault::OutOfList);
}

}  // namespace
}  // namespace q24
