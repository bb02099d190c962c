/*
 * Drives GradientDialog and PaletteEditor through the app fixture. It covers swatch and colour-box
 * edits bending the ramp, how the opening choice decides whether edits survive, a file that fails
 * to load, saving from the dialog, and the editor's copy that only OK writes back. The fixture's
 * port stands in for the user: a queued colour or a registered dialog handler is the user's
 * answer, and the tests treat an empty queue or no handler as Cancel.
 */
#include "core/paint/palette/GradientDialog.h"

#include <QDir>
#include <QFile>

#include "core/app/Dialogs.h"
#include "core/paint/palette/PaletteFiles.h"
#include "core/testing/AppFixture.h"

namespace q24 {
namespace {

struct Rgb {
  int r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
Rgb rgbOf(const ColorRecord& c) {
  return {c.red(), c.green(), c.blue()};
}
void PrintTo(const Rgb& c, std::ostream* os) {
  *os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

const ColorRecord kWhite = ColorRecord::fromWindows(0xFFFFFF);

class GradientDialogTest : public AppFixture {
 protected:
  // Descriptions are compared without surrounding whitespace, as PaletteFilesTest also reads a
  // loaded description.
  QStringList trimmedEntries(const GradientDialog& dialog) const {
    QStringList out;
    for (const QString& entry : dialog.entries()) out += entry.trimmed();
    return out;
  }
  void save(const char* name, const char* description) {
    ASSERT_TRUE(savePaletteFile(*app, QString::fromLatin1(name), QString::fromLatin1(description)));
  }
  PaletteRecords& records() { return app->palette.records; }
};

TEST_F(GradientDialogTest, TheSwatchColourGoesToTheShownRecordAndBendsTheRamp) {
  GradientDialog dialog(*app);
  EXPECT_EQ(dialog.index(), 127);
  // The bar shows record 255 on its top row, so track = 255 - index: index 127 sits at track 128.
  EXPECT_EQ(dialog.track(), 128);
  EXPECT_EQ(rgbOf(dialog.current()), (Rgb{0, 128, 0}));
  EXPECT_EQ(dialog.greenText(), "Green: 128");

  dialog.setTrack(0);
  EXPECT_EQ(dialog.index(), 255) << "record 255 is on the top row";
  EXPECT_FALSE(dialog.pickColour()) << "Cancel";
  EXPECT_EQ(records(), makeDefaultPalette());

  port.colorAnswers.push_back(kWhite);
  ASSERT_TRUE(dialog.pickColour());
  EXPECT_EQ(rgbOf(records()[255]), (Rgb{255, 255, 255}));
  // These are the numbers of a Linear fall from 255, as in Palette_test. Record 127 keeps a =
  // 128/255 of its own (0,128,0) and takes the rest from white, giving (127,191,127).
  EXPECT_EQ(rgbOf(records()[127]), (Rgb{127, 191, 127}));
  EXPECT_EQ(rgbOf(records()[64]), (Rgb{160, 112, 64}));
  EXPECT_EQ(rgbOf(records()[0]), (Rgb{255, 0, 0}));
  // Taking the colour also rebuilds the record's channel bytes from its colour value.
  EXPECT_EQ(records()[64].pixel & 0xFFFFFFu, ColorRecord::windowsToPixel(records()[64].windows));

  // The colour box does the same with the fall chosen.
  dialog.setIndex(100);
  dialog.setFall(PaletteFall::Quadratic);
  dialog.applyColour(ColorRecord::fromRgb(0, 0, 255));
  PaletteRecords expected = makeDefaultPalette();
  expected[255] = kWhite;
  regradientBelow(expected, 255, PaletteFall::Linear);
  // Colour values are 0x00BBGGRR, so pure blue is 0xFF0000. The expected ramp repeats both edits
  // in order, the second one falling Quadratic from record 100.
  expected[100].set(0xFF0000);
  regradientBelow(expected, 100, PaletteFall::Quadratic);
  EXPECT_EQ(records(), expected);
  EXPECT_EQ(dialog.blueText(), "Blue: 255");
}

TEST_F(GradientDialogTest, DefaultDiscardsEditsOnOpeningAFileChoiceKeepsThem) {
  save("warm", "warm ramp");
  records()[10].set(0x123456);
  {
    GradientDialog dialog(*app);
    // The fixture starts with choice 0, so opening the dialog discards the edit to record 10 made
    // above.
    EXPECT_EQ(records(), makeDefaultPalette()) << "the choice \"Default\" rebuilds";
    EXPECT_EQ(trimmedEntries(dialog), (QStringList{"Default", "warm ramp"}));
    EXPECT_EQ(dialog.selectedEntry(), 0);
    ASSERT_TRUE(dialog.clickEntry(1));
    EXPECT_EQ(app->palette.choice, 0) << "only OK stores the choice";
    dialog.accept();
  }
  EXPECT_EQ(app->palette.choice, 1);

  records()[10].set(0x123456);
  const PaletteRecords edited = records();
  // Rows follow description order, so the stored choice 1 names a file that is now on row 2, and
  // the dialog finds it again by its path.
  save("cool", "cool ramp");  // sorts first: "warm" moves to row 2
  {
    GradientDialog dialog(*app);
    // A file choice keeps the records as edited; the file is not reloaded on opening.
    EXPECT_EQ(records(), edited);
    EXPECT_EQ(dialog.selectedEntry(), 2);
    dialog.accept();
  }
  EXPECT_EQ(app->palette.choice, 2);

  {
    GradientDialog dialog(*app);
    dialog.useDefault();
    EXPECT_EQ(dialog.selectedEntry(), GradientDialog::kNoEntry);
    EXPECT_EQ(records(), makeDefaultPalette());
    dialog.accept();
  }
  EXPECT_EQ(app->palette.choice, 0);
}

TEST_F(GradientDialogTest, AFileThatCannotBeLoadedLeavesRecordsAndSelection) {
  save("bad", "bad");
  // Overwrites the only palette file with 100 bytes, a size that loadPaletteFile rejects with
  // message 30.
  QFile file(app->userFiles.files(kUserKindPalette).front());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(QByteArray(100, 'x'));
  file.close();
  GradientDialog dialog(*app);
  records()[3].set(0);
  const PaletteRecords before = records();
  EXPECT_FALSE(dialog.clickEntry(1));
  EXPECT_EQ(port.messagesShown, std::vector<int>{30});
  EXPECT_EQ(records(), before);
  // The failed click leaves row 0 selected, so OK still stores choice 0.
  EXPECT_EQ(dialog.selectedEntry(), 0);
  dialog.accept();
  EXPECT_EQ(app->palette.choice, 0);
}

TEST_F(GradientDialogTest, ASavedPaletteIsListedSelectedAndChosenOnOk) {
  save("m", "middle");
  GradientDialog dialog(*app);
  EXPECT_FALSE(dialog.savePalette()) << "Cancel";
  EXPECT_EQ(dialog.selectedEntry(), 0);

  // The handler plays the user filling in the save dialog. It writes "a" with description "my
  // ramp", which sorts before "middle".
  port.acceptDialog(kUserSaveDialog, [](App& a) {
    ASSERT_TRUE(savePaletteFile(a, QStringLiteral("a"), QStringLiteral("my ramp")));
  });
  // Set before the save so the saved file carries it; reopening with that file chosen keeps it.
  records()[200].set(0x010203);
  ASSERT_TRUE(dialog.savePalette());
  EXPECT_EQ(trimmedEntries(dialog), (QStringList{"Default", "my ramp", "middle"}));
  EXPECT_EQ(dialog.selectedEntry(), 1);
  dialog.accept();
  EXPECT_EQ(app->palette.choice, 1);

  GradientDialog again(*app);
  EXPECT_EQ(again.selectedEntry(), 1);
  EXPECT_EQ(records()[200].windows, 0x010203u);
}

TEST_F(GradientDialogTest, TheEditorChangesACopyUntilOk) {
  // Record 256 lies outside the editor's 256 squares, so copyBack must leave it as it is.
  records()[256].set(0x0A0B0C);
  PaletteEditor editor(records());
  EXPECT_EQ(editor.indexText(), "");
  EXPECT_FALSE(editor.pickColour(*app)) << "nothing selected";
  editor.select(64);
  EXPECT_EQ(editor.indexText(), "Color index: 64");
  EXPECT_EQ(editor.rgbText(), "RGB: 128, 64, 0");
  port.colorAnswers.push_back(kWhite);
  ASSERT_TRUE(editor.pickColour(*app));
  EXPECT_EQ(editor.rgbText(), "RGB: 255, 255, 255");
  // The picked colour went only into the editor's copy; the records still hold the default.
  EXPECT_EQ(rgbOf(records()[64]), (Rgb{128, 64, 0})) << "Cancel leaves the records";

  editor.copyBack(records());
  EXPECT_EQ(records()[64].windows, 0xFFFFFFu);
  EXPECT_EQ(records()[64].pixel & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_EQ(rgbOf(records()[63]), rgbOf(makeDefaultPalette()[63]));
  EXPECT_EQ(records()[256].windows, 0x0A0B0Cu);
}

}  // namespace
}  // namespace q24
