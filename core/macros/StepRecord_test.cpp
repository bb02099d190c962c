#include "core/macros/StepRecord.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/paint/PaintState.h"
#include "kernels/records/LittleEndian.h"

namespace q24 {
namespace {

std::int32_t word(const StepRecord& r, int w) {
  return loadLittleEndian<std::int32_t>(r.data() + 4 * w);
}

TEST(StepRecord, DrawStepsGoWhereTheDeclarationSays) {
  const DrawOptions block{4, 0, true, -3, true};
  StepRecord base{};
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
  ASSERT_TRUE(decodeStep(r, &back));
  EXPECT_EQ(back.combineMode, 4);
  EXPECT_EQ(back.colourSource, 0);
  EXPECT_TRUE(back.complement);
  EXPECT_EQ(back.bitShift, -3);
  EXPECT_FALSE(back.wrapFreeHand) << "\"Wrap FH\" has no place in a step";
}

TEST(StepRecord, OutOfRangeValuesAreClampedAndUnknownCategoriesRefused) {
  StepRecord r{};
  storeLittleEndian<std::int32_t>(r.data() + 4, 99);   // combine mode
  storeLittleEndian<std::int32_t>(r.data() + 8, -5);   // colour source
  storeLittleEndian<std::int32_t>(r.data() + 12, 42);  // complement: any non-zero is on
  DrawOptions block{};
  ASSERT_TRUE(decodeStep(r, &block));
  EXPECT_EQ(block.combineMode, 20);
  EXPECT_EQ(block.colourSource, 0);
  EXPECT_TRUE(block.complement);

  for (std::int32_t category : {-1, 17, 1 << 30}) {
    storeLittleEndian<std::int32_t>(r.data(), category);
    DrawOptions untouched{3, 3, false, 3, false};
    EXPECT_FALSE(decodeStep(r, &untouched)) << category;
    EXPECT_EQ(untouched.combineMode, 3);
  }
}

}  // namespace
}  // namespace q24
