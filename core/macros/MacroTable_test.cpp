/*
 * Exercises the macro table end to end on a small painted page: recording steps with Add and
 * Replace, editing with Delete and Clear, the byte layout of saved ".QST" files, reading tables
 * back through their checks, showing a step in its panel, and playing the macro as one undo step.
 * Dialog answers, message answers, Esc presses, shown panels and status text all pass through the
 * fixture's `port`. Each test queues the answers there before the call that takes them.
 */
#include "core/macros/MacroTable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/actions/ApplyPipeline.h"
#include "core/actions/Categories.h"
#include "core/app/Dialogs.h"
#include "core/macros/MacroFile.h"
#include "core/pages/undo/Undo.h"
#include "core/testing/AppFixture.h"
#include "kernels/records/LittleEndian.h"

namespace q24 {
namespace {

// Category indices as the tests use them: Vectors is interactive and never recorded, and 3x3
// filter steps store their coefficients as doubles. Convolution 7x7 has no engine, so its steps
// are kept but skipped when played.
constexpr int kDraw = 0;
constexpr int kAdjust = 1;
constexpr int kColors = 2;
constexpr int kFilter3x3 = 6;
constexpr int kConv7x7 = 9;
constexpr int kVectors = 15;

std::int32_t wordAt(std::span<const std::uint8_t> bytes, std::size_t at) {
  return loadLittleEndian<std::int32_t>(bytes.data() + at);
}

// A 40 x 30 page with a gradient and three recordable steps ready: Draw
// "ADD", Adjust brightness +40, the 3x3 soften preset.
class MacroTest : public AppFixture {
 protected:
  // Each pixel's channels come from its position: red x*6 (at most 234 for x < 40), green y*8 (at
  // most 232 for y < 30), blue the low byte of x*y. This way every row and column differs, and a
  // step that touches one row shows up.
  MacroTest() {
    EXPECT_TRUE(newImage(40, 30));
    PageRecord& p = page();
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        std::uint8_t* px = p.image.view().pixel(x, y);
        px[0] = std::uint8_t(x * 6);
        px[1] = std::uint8_t(y * 8);
        px[2] = std::uint8_t((x * y) & 0xFF);
      }
    // The backup starts equal to the painted image, before any step is recorded or played.
    p.backup.copyFrom(p.image);
    // Draw steps then store 4 in word 1 and the text "ADD", which the layout test reads back.
    app->paint.draw.combineMode = 4;  // "ADD"
    app->actions.blocks.adjust = {0, false, false, {40, 40, 40}};
  }
  PageRecord& page() { return *app->pages.current(); }
  // Packs the image row by row, width*3 bytes each, so two images compare as plain byte vectors.
  std::vector<std::uint8_t> pixels() {
    const PlaneView v = page().image.view();
    std::vector<std::uint8_t> bytes;
    for (int row = 0; row < v.height; ++row)
      bytes.insert(bytes.end(), v.storedRow(row), v.storedRow(row) + v.width * 3);
    return bytes;
  }
  // ASSERT_TRUE inside a void helper ends only this helper on failure, and the test goes on.
  void add(int category) {
    app->actions.currentCategory = category;
    ASSERT_TRUE(macroAdd(*app));
  }
  std::span<const std::uint8_t, kStepRecordBytes> step(int k) {
    return macroStep(app->macros.table, k);
  }
  // Saves the macro through the user-save dialog as NAME.QST.
  QString save(const QString& name) {
    port.acceptDialog(kUserSaveDialog, [name](App& a) {
      EXPECT_EQ(a.userFiles.save(name, QStringLiteral("test macro"), QStringLiteral(".QST")),
                UserFiles::SaveResult::Saved);
    });
    EXPECT_TRUE(macroSave(*app));
    return app->userFiles.directory() + QLatin1Char('/') + name + QStringLiteral(".QST");
  }
  // Writes a ".QST" file of the given table bytes and lists it.
  int writeFile(const QByteArray& table) {
    QDir().mkpath(app->userFiles.directory());
    QFile f(app->userFiles.directory() + QStringLiteral("/raw.QST"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(encodeUserDescription(QStringLiteral("raw")) + table);
    f.close();
    return int(macroFileDescriptions(*app).indexOf(QStringLiteral("raw").leftJustified(30)));
  }
};

TEST_F(MacroTest, FileLayoutIsTheTableAfterTheDescription) {
  add(kDraw);
  app->actions.currentCategory = kFilter3x3;
  ASSERT_TRUE(macroAdd(*app));
  QFile f(save(QStringLiteral("layout")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // 44318 = 30 description bytes + 44288 table bytes; record r starts at 30 + 692*r.
  ASSERT_EQ(bytes.size(), 44318);
  const auto data = std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                              std::size_t(bytes.size()));
  const auto record = [&](int r) { return data.subspan(30 + 692 * std::size_t(r), 692); };
  EXPECT_EQ(wordAt(record(0), 0), 3) << "two steps, plus one";
  EXPECT_EQ(wordAt(record(1), 0), kDraw);
  // Word 1 holds the combine mode 4 set by the fixture. Words 2..4 stay zero from the zeroed
  // record.
  EXPECT_EQ((std::array{wordAt(record(1), 4), wordAt(record(1), 8), wordAt(record(1), 12),
                        wordAt(record(1), 16)}),
            (std::array{4, 0, 0, 0}));
  // Draw's choice texts: text A at byte 444 of the record, text B at byte 504.
  EXPECT_STREQ(reinterpret_cast<const char*>(record(1).data() + 444), "ADD");
  EXPECT_STREQ(reinterpret_cast<const char*>(record(1).data() + 504), "Foreground");
  EXPECT_EQ(wordAt(record(2), 0), kFilter3x3);
  // The 3x3 preset's doubles start at byte 52: double 0 is 1.0 and double 4 is 9.0.
  EXPECT_EQ(loadLittleEndian<double>(record(2).data() + 52), 1.0);
  EXPECT_EQ(loadLittleEndian<double>(record(2).data() + 52 + 4 * 8), 9.0);
  EXPECT_EQ(wordAt(record(3), 0), 0) << "unused records are zero";
}

// A step of every recorded category, saved and read back from the file's path
// as the batch command does: the same table, nothing dropped.
TEST_F(MacroTest, EveryRecordedCategoryComesBackFromItsFile) {
  // Records one step per category that Add accepts; the count below pins that to 11.
  for (int c = 0; c < kActionCategoryCount; ++c)
    if (macroRecordable(c)) add(c);
  ASSERT_EQ(macroStepCount(app->macros.table), 11);
  const QString path = save(QStringLiteral("every"));
  const MacroFileRead read = readMacroFile(path);
  EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
  EXPECT_TRUE(read.check.notes.isEmpty()) << read.check.notes.join(u'|').toStdString();
  EXPECT_EQ(read.description, QStringLiteral("test macro").leftJustified(30));
  EXPECT_TRUE(read.check.table == app->macros.table);
  // For 11 steps the listing has 12 entries.
  EXPECT_EQ(macroListing(read.check.table).size(), 12);

  // With Q24_FUZZ_SEEDS naming a folder, the macro file fuzzer's seeds: this
  // file, 63 steps and a cut one.
  if (const QString seeds = qEnvironmentVariable("Q24_FUZZ_SEEDS"); !seeds.isEmpty()) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray every = file.readAll();
    // Tops the macro up with Adjust steps until it holds kMacroMaxSteps.
    for (int i = macroStepCount(app->macros.table); i < kMacroMaxSteps; ++i) add(kAdjust);
    QFile fullFile(save(QStringLiteral("full")));
    ASSERT_TRUE(fullFile.open(QIODevice::ReadOnly));
    const QByteArray full = fullFile.readAll();
    QDir().mkpath(seeds + "/macro_file");
    for (const auto& [name, bytes] :
         {std::pair{"every-category.QST", every}, std::pair{"63-steps.QST", full},
          std::pair{"cut.QST", every.left(30 + 692 * 4 + 100)}}) {
      QFile out(seeds + "/macro_file/" + name);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(bytes);
    }
  }
}

TEST_F(MacroTest, AddReplaceDeleteAndClear) {
  // Nothing is recorded from an interactive category.
  app->actions.currentCategory = kVectors;
  // An interactive category makes both Add and Replace return false, and the grid stays at its
  // single "Empty" row.
  EXPECT_FALSE(macroAdd(*app));
  EXPECT_FALSE(macroReplace(*app));
  EXPECT_EQ(macroGridRows(app->macros.table)[0].cells[0], "Empty");

  add(kDraw);
  add(kAdjust);
  const StepRecord adjust = [&] {
    StepRecord r;
    std::ranges::copy(step(2), r.begin());
    return r;
  }();
  macroSelect(*app, 1);
  // Deleting step 1 of two moves step 2 up. The count word drops from 3 to 2, and the freed record
  // 2 is zeroed.
  ASSERT_TRUE(macroDelete(*app));
  EXPECT_EQ(macroStepCount(app->macros.table), 1);
  EXPECT_EQ(wordAt(app->macros.table, 0), 2);
  EXPECT_TRUE(std::ranges::equal(step(1), adjust)) << "the second step moved up";
  EXPECT_EQ(wordAt(step(2), 0), 0);

  // Replace with row 2 selected changes record 2 only; its stale words go.
  add(kDraw);
  add(kColors);
  // Plants 0x55 in word 12 of record 2 (byte 48). Replace must wipe it, because it starts from a
  // zeroed record.
  app->macros.table[2 * kStepRecordBytes + 4 * 12] = 0x55;
  const MacroTableBytes before = app->macros.table;
  macroSelect(*app, 2);
  app->paint.draw.combineMode = 5;
  app->actions.currentCategory = kDraw;
  ASSERT_TRUE(macroReplace(*app));
  // Every byte outside record 2 must match, including the count word, so Replace neither adds nor
  // shifts steps.
  for (std::size_t i = 0; i < kMacroTableBytes; ++i)
    if (i / kStepRecordBytes != 2) {
      ASSERT_EQ(app->macros.table[i], before[i]) << i;
    }
  EXPECT_EQ(wordAt(step(2), 4), 5);
  EXPECT_EQ(wordAt(step(2), 48), 0) << "the record was zeroed first";
  const std::vector<MacroGridRow> rows = macroGridRows(app->macros.table);
  ASSERT_EQ(rows.size(), 3u);
  // Rows are in step order, rows[i] is step i+1, and cell 0 numbers the category from 1. Here Draw
  // (category 0) shows "1." and Adjust (category 1) shows "2.". Combine mode 5 shows as "SUB".
  EXPECT_EQ(rows[1].cells[0], "1.   Draw");
  EXPECT_EQ(rows[1].cells[1], "SUB");
  EXPECT_EQ(rows[1].cells[2], "Foreground");
  EXPECT_EQ(rows[1].cells[3], "Normal");
  EXPECT_EQ(rows[0].cells[0], "2.   Adjust colors");
  EXPECT_EQ(rows[0].cells[3], "Current %");
  EXPECT_EQ(rows[0].cells.size(), kMacroGridColumns);

  // Clear answered No changes nothing; Yes empties.
  port.messageAnswers = {false};
  EXPECT_FALSE(macroClear(*app));
  EXPECT_EQ(macroStepCount(app->macros.table), 3);
  port.messageAnswers = {true};
  EXPECT_TRUE(macroClear(*app));
  EXPECT_EQ(macroGridRows(app->macros.table)[0].cells[0], "Empty");

  // Deleting the only step leaves the empty macro.
  add(kAdjust);
  // Deleting the last step leaves count word 0, not 1; both mean empty.
  ASSERT_TRUE(macroDelete(*app));
  EXPECT_EQ(wordAt(app->macros.table, 0), 0);
  EXPECT_EQ(macroGridRows(app->macros.table)[0].cells[0], "Empty");

  // 63 steps fill the table.
  for (int i = 0; i < kMacroMaxSteps; ++i) add(kAdjust);
  app->setStatus(0, {});
  // With 63 steps the count word is 64, and Add refuses with the status note instead of growing
  // the table.
  EXPECT_FALSE(macroAdd(*app));
  EXPECT_EQ(port.status[0], "The macro holds 63 steps, the most it can");
  EXPECT_EQ(wordAt(app->macros.table, 0), 64);
}

TEST_F(MacroTest, ShowingAStepFillsItsPanelSoReplaceEditsIt) {
  add(kDraw);
  // Records Adjust with amounts -10, 5, 90, then zeroes the live amounts so that showing step 2
  // must bring them back from the record.
  app->actions.blocks.adjust.amounts = {-10, 5, 90};
  add(kAdjust);
  app->actions.blocks.adjust.amounts = {0, 0, 0};
  app->actions.currentCategory = kDraw;
  port.panelsMade.clear();

  // Showing step 2 switches to its category, rebuilds that panel and selects the step. Replace
  // therefore targets it.
  ASSERT_TRUE(macroShowStep(*app, 2));
  EXPECT_EQ(app->actions.currentCategory, kAdjust);
  EXPECT_EQ(app->actions.blocks.adjust.amounts, (std::array<int, 3>{-10, 5, 90}));
  ASSERT_FALSE(port.panelsMade.empty());
  EXPECT_EQ(port.panelsMade.back(), kAdjust);
  EXPECT_EQ(app->macros.selectedStep, 2);

  app->actions.blocks.adjust.amounts[2] = 20;
  const std::vector<std::uint8_t> image = pixels();
  ASSERT_TRUE(macroReplace(*app));
  // Byte 20 is word 5, where the third Adjust amount is stored. Editing it through the panel and
  // replacing changes no pixel.
  EXPECT_EQ(wordAt(step(2), 20), 20) << "the third amount, word 5";
  EXPECT_EQ(pixels(), image);

  // Step 3 does not exist and 0 is below the first step; both are refused.
  EXPECT_FALSE(macroShowStep(*app, 3));
  EXPECT_FALSE(macroShowStep(*app, 0));
}

TEST_F(MacroTest, PlayIsOneUndoStepAndLeavesTheSettingsAsTheyWere) {
  const std::vector<std::uint8_t> original = pixels();
  add(kDraw);
  add(kAdjust);
  // Sets every setting that playing could disturb to a value different from what the recorded
  // steps use, so a leftover change would show.
  app->actions.currentCategory = kColors;
  app->actions.blocks.adjust.amounts = {-5, 6, 7};
  app->paint.draw.combineMode = 9;
  app->shell.applyEnabled = false;
  app->shell.selectionPopup = true;
  const ActionBlocks blocks = app->actions.blocks;

  macroPlay(*app, kMacroPlayImage);
  const std::vector<std::uint8_t> played = pixels();
  EXPECT_NE(played, original);
  EXPECT_EQ(app->actions.currentCategory, kColors);
  EXPECT_EQ(app->actions.blocks.adjust.amounts, blocks.adjust.amounts);
  EXPECT_EQ(app->actions.blocks.colors.operation, blocks.colors.operation);
  EXPECT_EQ(app->paint.draw.combineMode, 9);
  EXPECT_FALSE(app->shell.applyEnabled);
  EXPECT_TRUE(app->shell.selectionPopup);
  // The run must not leave undo saving off. One undoLast restores the original, and nothing
  // further can be undone.
  EXPECT_TRUE(undoSaving(*app));
  undoLast(*app);
  EXPECT_EQ(pixels(), original);
  EXPECT_FALSE(undoPossible(*app)) << "the run saved one undo step";

  // The same macro saved, cleared and loaded plays the same.
  app->shell.applyEnabled = true;
  save(QStringLiteral("two"));
  port.messageAnswers = {true};
  ASSERT_TRUE(macroClear(*app));
  // Takes the last listed file, the one just saved.
  const int index = int(macroFileDescriptions(*app).size()) - 1;
  ASSERT_TRUE(macroLoad(*app, index));
  EXPECT_EQ(macroStepCount(app->macros.table), 2);
  macroPlay(*app, kMacroPlayImage);
  EXPECT_EQ(pixels(), played);
  undoLast(*app);

  // Through the contour with no contour: no pixel changes, one undo step.
  macroPlay(*app, kMacroPlayContour);
  EXPECT_EQ(pixels(), original);
  EXPECT_TRUE(undoPossible(*app));
  undoLast(*app);
  EXPECT_FALSE(undoPossible(*app));
}

TEST_F(MacroTest, EscInAStepEndsTheRunAndStepsNotBuiltAreSkipped) {
  const std::vector<std::uint8_t> original = pixels();
  add(kAdjust);
  macroPlay(*app, kMacroPlayImage);
  // afterOne is the image after a single Adjust step. It is the reference for the stopped run and
  // for the skipped step below.
  const std::vector<std::uint8_t> afterOne = pixels();
  undoLast(*app);
  add(kAdjust);
  add(kAdjust);
  // Step 1 polls once per row; step 2 is stopped before its second row.
  port.escapes.assign(std::size_t(page().height), false);
  port.escapes.push_back(false);
  port.escapes.push_back(true);
  macroPlay(*app, kMacroPlayImage);
  EXPECT_TRUE(port.escapes.empty());
  EXPECT_EQ(port.status[0], "Macro stopped at step 2 of 3");
  const std::vector<std::uint8_t> stopped = pixels();
  // Step 2 changed one stored row; step 3 never ran.
  const std::size_t rowBytes = std::size_t(page().width) * 3;
  EXPECT_NE(std::vector(stopped.begin(), stopped.begin() + std::ptrdiff_t(rowBytes)),
            std::vector(afterOne.begin(), afterOne.begin() + std::ptrdiff_t(rowBytes)));
  EXPECT_EQ(std::vector(stopped.begin() + std::ptrdiff_t(rowBytes), stopped.end()),
            std::vector(afterOne.begin() + std::ptrdiff_t(rowBytes), afterOne.end()));
  undoLast(*app);
  // The stopped run is still one undo step, and undo saving is back on.
  EXPECT_EQ(pixels(), original);
  EXPECT_TRUE(undoSaving(*app));

  // A step of a category without its engine is skipped with a note; the run
  // still makes its undo step with the step after it.
  port.messageAnswers = {true};
  ASSERT_TRUE(macroClear(*app));
  // The Conv7x7 step is skipped, so the result equals a single Adjust step: afterOne.
  add(kConv7x7);
  add(kAdjust);
  macroPlay(*app, kMacroPlayImage);
  EXPECT_EQ(port.status[0], "Macro step 1 skipped: \"10. Convolution 7x7\" is not available yet");
  EXPECT_EQ(pixels(), afterOne);
  undoLast(*app);
  EXPECT_EQ(pixels(), original);
}

// Stored tables that do not load, or load without some of their steps.
TEST_F(MacroTest, BadFilesAndStepsAreRefusedOrDropped) {
  // Builds a table with word 0 set to count and with 32-bit values at byte offsets. Everything
  // else stays zero.
  const auto tableWith = [](int count,
                            std::initializer_list<std::pair<std::size_t, std::int32_t>> words) {
    MacroTableBytes t{};
    storeLittleEndian<std::int32_t>(t.data(), count);
    for (const auto& [at, v] : words) storeLittleEndian<std::int32_t>(t.data() + at, v);
    return t;
  };
  // r1 and r2 are the byte offsets of records 1 and 2.
  constexpr std::size_t r1 = 692, r2 = 2 * 692;
  struct Case {
    const char* what;
    MacroTableBytes table;
    bool valid;
    int steps;
    const char* note;
  };
  MacroTableBytes nanStep = tableWith(2, {{r1, kFilter3x3}});
  // Double 2 of record 1 is at byte r1 + 52 + 16. Here a NaN.
  storeLittleEndian<double>(nanStep.data() + r1 + 52 + 16,
                            std::numeric_limits<double>::quiet_NaN());
  MacroTableBytes hugeStep = tableWith(2, {{r1, kFilter3x3}});
  // 3e9 in double 0 is finite but does not fit 32 bits.
  storeLittleEndian<double>(hugeStep.data() + r1 + 52, 3e9);
  // Counts 65 and -1 make the table invalid as a whole. The other cases are valid, with failing
  // steps dropped and one note each. Mode 21 equals the size of Draw's list, so it is refused. The
  // Conv7x7 step keeps even 99 in word 1, because its category is not built yet.
  const Case cases[] = {
      {"count 65", tableWith(65, {}), false, 0, nullptr},
      {"count -1", tableWith(-1, {}), false, 0, nullptr},
      {"count 1 is empty", tableWith(1, {}), true, 0, nullptr},
      {"category 17", tableWith(3, {{r1, 17}, {r2, kAdjust}}), true, 1,
       "Macro step 1 skipped: unknown action 17"},
      {"category -1", tableWith(3, {{r1, kAdjust}, {r2, -1}}), true, 1,
       "Macro step 2 skipped: unknown action -1"},
      {"not recordable", tableWith(2, {{r1, kVectors}}), true, 0,
       "Macro step 1 skipped: unknown action 15"},
      {"list index = list size", tableWith(2, {{r1, kDraw}, {r1 + 4, 21}}), true, 0,
       "Macro step 1 skipped: mode=21 (word 1) is not in its list"},
      {"NaN coefficient", nanStep, true, 0,
       "Macro step 1 skipped: k (double 2) is not a usable number"},
      {"coefficient past 32 bits", hugeStep, true, 0,
       "Macro step 1 skipped: k (double 0) is not a usable number"},
      {"category not built yet", tableWith(2, {{r1, kConv7x7}, {r1 + 4, 99}}), true, 1, nullptr},
  };
  for (const Case& c : cases) {
    const MacroFileCheck check = checkMacroTable(c.table);
    EXPECT_EQ(check.valid, c.valid) << c.what;
    if (!c.valid) continue;
    EXPECT_EQ(macroStepCount(check.table), c.steps) << c.what;
    EXPECT_EQ(check.notes.value(0), c.note ? QString::fromLatin1(c.note) : QString()) << c.what;
    // The grid has one row per kept step, or the single "Empty" row when none is kept.
    EXPECT_EQ(macroGridRows(check.table).size(), std::size_t(std::max(1, c.steps))) << c.what;
  }
  // Kept steps keep their bytes, even of categories not built yet.
  const MacroFileCheck conv = checkMacroTable(cases[9].table);
  EXPECT_TRUE(std::ranges::equal(macroStep(conv.table, 1),
                                 std::span(cases[9].table).subspan(r1, kStepRecordBytes)));

  // Unterminated texts are cut at their fields' ends.
  MacroTableBytes texts = tableWith(2, {{r1, kAdjust}});
  // 60 'x' bytes fill text A (bytes 444..503) and 188 'y' bytes fill text B to the record's end at
  // 692, with no terminator in either. Cell 1 must hold exactly the 60 'x' bytes.
  std::memset(texts.data() + r1 + 444, 'x', 60);
  std::memset(texts.data() + r1 + 504, 'y', 188);
  const std::vector<MacroGridRow> rows = macroGridRows(checkMacroTable(texts).table);
  EXPECT_EQ(rows[0].cells[1], QString(60, QLatin1Char('x')));

  // Through a file: an impossible count or a wrong size is message 30 and
  // leaves the macro as it was.
  add(kAdjust);
  const MacroTableBytes kept = app->macros.table;
  const auto bytesOf = [](const MacroTableBytes& t) {
    return QByteArray(reinterpret_cast<const char*>(t.data()), qsizetype(t.size()));
  };
  // A count of 65 and a file cut to 44000 table bytes are both refused with message 30, and the
  // recorded Adjust step stays.
  for (const QByteArray& file : {bytesOf(cases[0].table), bytesOf(kept).left(44000)}) {
    port.messagesShown.clear();
    const int index = writeFile(file);
    ASSERT_GE(index, 0);
    EXPECT_FALSE(macroLoad(*app, index));
    EXPECT_EQ(port.messagesShown, std::vector<int>{30});
    EXPECT_EQ(app->macros.table, kept);
  }
  // cases[3] loads with one step kept, and its note appears in status panel 0.
  ASSERT_TRUE(macroLoad(*app, writeFile(bytesOf(cases[3].table))));
  EXPECT_EQ(port.status[0], "Macro step 1 skipped: unknown action 17");
  EXPECT_EQ(macroStepCount(app->macros.table), 1);
}

TEST_F(MacroTest, MacrosCommandShowsTheWindow) {
  // Tag 204 shows the window as the modeless form "TScriptForm" and marks it open.
  app->settingsClick(204);
  EXPECT_EQ(port.modelessShown, std::vector<QString>{QStringLiteral("TScriptForm")});
  EXPECT_TRUE(app->shell.macroOpen);
}

}  // namespace
}  // namespace q24
