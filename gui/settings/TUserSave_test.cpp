/*
 * Tests the user-file save dialog against a real UserFiles pointed at a temporary folder, with the
 * Color Twist kind's data given as one 132-byte block of zeros. The tests check the caption and
 * defaults, and that a saved file shows up in the next dialog with its description. They also
 * check that names which cannot be written produce a warning naming the file while the dialog
 * stays open.
 */
#include "gui/settings/TUserSave.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <array>

#include <gtest/gtest.h>

#include "gui/testing/GuiTestSupport.h"

namespace q24 {
namespace {

using testing::acceptNextModal;

class UserSaveTest : public ::testing::Test {
 protected:
  UserSaveTest() {
    // The block callback supplies the bytes written for this kind; its span points into the
    // fixture's twist array, which outlives every dialog.
    app.userFiles.setDirectory(folder.path());
    app.userFiles.setBlock(kUserKindTwist,
                           [this] { return std::vector<std::span<std::uint8_t>>{twist}; });
    app.shell.userSaveKind = kUserKindTwist;
  }
  static QComboBox* fileName(TUserSave& d) {
    return d.findChild<QComboBox*>(QStringLiteral("FileName"));
  }
  static QLineEdit* description(TUserSave& d) {
    return d.findChild<QLineEdit*>(QStringLiteral("FilterName"));
  }
  static void pressOk(TUserSave& d) { d.findChild<QPushButton*>(QStringLiteral("OKbtn"))->click(); }

  testing::GuiApplicationInit init;
  QTemporaryDir folder;
  std::array<std::uint8_t, 132> twist{};
  QtUiPort port;
  App app{port};
};

TEST_F(UserSaveTest, OpensWithKindCaptionAndDefaults) {
  TUserSave dialog(app);
  EXPECT_EQ(dialog.objectName(), "UserSave");
  EXPECT_EQ(dialog.windowTitle(), "Save Color Twist user defined matrix...");
  EXPECT_EQ(dialog.size(), QSize(294, 153));
  EXPECT_EQ(fileName(dialog)->currentText(), "MyFile");
  EXPECT_EQ(description(dialog)->text(), "user description");
  ASSERT_NE(dialog.findChild<QPushButton*>(QStringLiteral("Cancelbtn")), nullptr);
}

TEST_F(UserSaveTest, SavesAndShowsDescriptionsOfExistingFiles) {
  {
    TUserSave dialog(app);
    fileName(dialog)->setEditText(QStringLiteral("Sepia"));
    EXPECT_EQ(description(dialog)->text(), "?") << "no such file yet";
    description(dialog)->setText(QStringLiteral("warm"));
    pressOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  TUserSave again(app);
  // Sepia, the only file saved in this folder, is the first item in the next dialog's list.
  EXPECT_EQ(fileName(again)->findText(QStringLiteral("Sepia")), 0);
  fileName(again)->setEditText(QStringLiteral("Sepia"));
  // Only the start of the text is compared against the description typed before.
  EXPECT_TRUE(description(again)->text().startsWith(QStringLiteral("warm")));
}

TEST_F(UserSaveTest, FailedSaveIsReportedAndTheDialogStays) {
  TUserSave dialog(app);
  fileName(dialog)->setEditText(QStringLiteral("../outside"));
  QString warning;
  // Armed before the click, because the warning is modal and blocks inside pressOk until it is
  // answered.
  acceptNextModal(&warning);
  pressOk(dialog);
  EXPECT_TRUE(warning.contains(QStringLiteral("../outside")));
  EXPECT_NE(dialog.result(), QDialog::Accepted);

  // A file that cannot be written: the message names the system's reason.
  ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Taken.C44")));
  fileName(dialog)->setEditText(QStringLiteral("Taken"));
  acceptNextModal(&warning);
  pressOk(dialog);
  const QString start =
      QStringLiteral("The file \"Taken.C44\" could not be written in %1: ").arg(folder.path());
  EXPECT_TRUE(warning.startsWith(start)) << warning.toStdString();
  // Longer than the fixed start plus one character, so a non-empty system reason follows the
  // colon.
  EXPECT_GT(warning.size(), start.size() + 1) << warning.toStdString();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace q24
