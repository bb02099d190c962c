/*
 * Tests the Shift and 3 × 3 Filter categories: applying on the whole image and with the brush, how
 * their options are written into and read back from macro step records, saving and loading user
 * filter files with refusal of damaged files, and the shift panel's direction buttons. Pixels are
 * read in blue, green, red order through bgrAt.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <cstring>

#include "core/actions/filter3x3/FilterAction.h"
#include "core/actions/shift/ShiftAction.h"
#include "core/app/App.h"
#include "core/macros/StepRecord.h"
#include "core/paint/ActionPrep.h"
#include "core/paint/strokes/Dabs.h"
#include "core/testing/AppFixture.h"
#include "kernels/paint/Bgr.h"
#include "kernels/records/LittleEndian.h"

namespace q24 {
namespace {

constexpr int kShift = 5;
constexpr int kFilter = 6;

class ShiftAndFilterTest : public AppFixture {
 protected:
  ShiftAndFilterTest() { EXPECT_TRUE(newImage(12, 8)); }
  PageRecord& page() { return *app->pages.current(); }
  Bgr at(int x, int y) { return bgrAt(page().image.view().pixel(x, y)); }
  void fill(std::uint8_t v) {
    page().image.fill(v, v, v);
    page().backup.copyFrom(page().image);
  }
  Filter3x3Options& filter() { return app->actions.blocks.filter3x3; }
};

TEST_F(ShiftAndFilterTest, BothApplyOnTheImageAndWithTheBrush) {
  fill(50);
  // Byte 2 is the third component, which bgrAt returns last.
  page().image.view().pixel(11, 3)[2] = 200;
  page().backup.copyFrom(page().image);
  app->actions.blocks.shift.lr = 1;
  app->runHandler(QStringLiteral("Common_LBClick"), kShift);
  app->runHandler(QStringLiteral("AppImageClick"));
  // A shift of one column to the right wraps column 11 round to column 0.
  EXPECT_EQ(at(0, 3), (Bgr{50, 50, 200})) << "the right column wraps to the left";
  EXPECT_EQ(at(11, 3), (Bgr{50, 50, 50}));

  // "Sobel edges horizontal" turns a flat area black where the brush goes.
  fill(90);
  app->runHandler(QStringLiteral("Common_LBClick"), kFilter);
  // Filter preset 6 is the one the comment above names.
  ASSERT_TRUE(chooseFilter3x3Preset(*app, 6));
  strokeLine(3, 4, 7);
  EXPECT_EQ(at(5, 4), (Bgr{0, 0, 0}));
  EXPECT_EQ(at(5, 6), (Bgr{90, 90, 90}));
}

TEST_F(ShiftAndFilterTest, MacroWordsOfBothBlocks) {
  ShiftOptions s{22, true, -3, 0.75, 4, -2, 1};
  StepRecord r = encodeStep(kShift, &s);
  // Reads the 32-bit little-endian word number w of the step record.
  const auto word = [&](int w) { return loadLittleEndian<std::int32_t>(r.data() + 4 * w); };
  EXPECT_EQ((std::array{word(1), word(2), word(3), word(4), word(5), word(6), word(7)}),
            (std::array{22, 1, -3, 1, 4, -2, 1}));
  EXPECT_STREQ(reinterpret_cast<const char*>(r.data() + 444), "Bump color");
  s.bumpScale = 2.5;
  r = encodeStep(kShift, &s);
  // 2.5 lies halfway between 2 and 3 and is stored as 2.
  EXPECT_EQ(word(4), 2) << "the rounded scale, ties to even";

  Filter3x3Options f;
  loadFilter3x3Preset(f, 15);
  f.wrap = true;
  r = encodeStep(kFilter, &f);
  EXPECT_EQ((std::array{word(1), word(3), word(4), word(5), word(6), word(7)}),
            (std::array{0, 15, 2, 128, 1, 1}));
  // The fourth double of the kernel area, which starts at byte 52.
  EXPECT_EQ(loadLittleEndian<double>(r.data() + 52 + 8 * 3), -2.0);
  EXPECT_STREQ(reinterpret_cast<const char*>(r.data() + 444), "Durer horizontal");
  EXPECT_STREQ(reinterpret_cast<const char*>(r.data() + 504), "Difference");
  Filter3x3Options back;
  // decodeStep must give false for this record and still fill back.k with the same kernel.
  ASSERT_FALSE(decodeStep(r, &back));
  EXPECT_EQ(back.k, f.k);

  app->actions.blocks.shift.bumpScale = 2.5;
  // The combine settings take the same rounded scale, 2.5 giving 2.
  EXPECT_EQ(combineSettingsOf(*app).bumpScale, 2.0f);
}

TEST_F(ShiftAndFilterTest, UserFiltersSaveLoadAndRefuseBadFiles) {
  loadFilter3x3Preset(filter(), 7);
  // The callback runs in place of dialog 17 and saves the current filter under a description.
  port.acceptDialog(17, [](App& a) {
    EXPECT_EQ(a.shell.userSaveKind, kUserKindFilter3x3);
    a.userFiles.save(QStringLiteral("edges"), QStringLiteral("My vertical edges"),
                     QStringLiteral(".F33"));
  });
  EXPECT_TRUE(runFilter3x3SaveDialog(*app));
  EXPECT_TRUE(filter().userActive);
  const int index = filter().userIndex;
  ASSERT_EQ(filter3x3FileDescriptions(*app).value(index).trimmed(), "My vertical edges");

  ASSERT_TRUE(chooseFilter3x3Preset(*app, 0));
  filter().wrap = true;
  ASSERT_TRUE(chooseFilter3x3File(*app, index));
  EXPECT_EQ(filter().k, (std::array{-1, 0, 1, -2, 0, 2, -1, 0, 1}));
  // Loading a user file replaces the kernel but leaves the Wrap flag as it was.
  EXPECT_TRUE(filter().wrap) << "Wrap is not loaded";

  // A kind word outside 1..6 and a short file: message 30, nothing loaded.
  const QString path = app->userFiles.files(kUserKindFilter3x3).value(index);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  file.seek(246);
  const char seven[4] = {7, 0, 0, 0};
  // Writes 7 as a little-endian 32-bit word at byte 246.
  file.write(seven, 4);
  file.close();
  ASSERT_TRUE(chooseFilter3x3Preset(*app, 1));
  EXPECT_FALSE(chooseFilter3x3File(*app, index));
  EXPECT_EQ(port.messagesShown.back(), 30);
  // After the refused load, the preset chosen before and its divisor remain.
  EXPECT_EQ(filter().preset, 1);
  EXPECT_EQ(filter().div, 9);
  // A file cut to 200 bytes is refused with the same single message.
  ASSERT_TRUE(QFile::resize(path, 200));
  port.messagesShown.clear();
  EXPECT_FALSE(chooseFilter3x3File(*app, index));
  EXPECT_EQ(port.messagesShown, std::vector<int>{30});
}

TEST(ShiftPanelRules, DirectionButtonsStepTheOffsets) {
  ShiftOptions o;
  // Tags run over a 3 × 3 grid, row = tag / 3 and column = tag % 3, so lr = column − 1 and ud = 1
  // − row; tag 5 gives lr 1, ud 0.
  const int tags[] = {0, 1, 2, 3, 5, 6, 7, 8};
  const int lr[] = {-1, 0, 1, -1, 1, -1, 0, 1};
  const int ud[] = {1, 1, 1, 0, 0, -1, -1, -1};
  for (int i = 0; i < 8; ++i) {
    o.lr = o.ud = 0;
    shiftStep(o, tags[i]);
    EXPECT_EQ(o.lr, lr[i]) << tags[i];
    EXPECT_EQ(o.ud, ud[i]) << tags[i];
  }
  // The centre tag 4 brings both offsets back to 0 from the last case's 1 and −1.
  shiftStep(o, 4);
  EXPECT_EQ(o.lr, 0);
  EXPECT_EQ(o.ud, 0);
}

}  // namespace
}  // namespace q24
