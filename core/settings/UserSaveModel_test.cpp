/*
 * Tests the save-dialog model against a real UserFiles over a temporary folder. Each test gives
 * one kind a zero-filled parameter block through setBlock, then saves or accepts names. It checks
 * the captions, lists, descriptions and failure messages the model reports. The last test blocks a
 * write by creating a folder at the target path.
 */
#include "core/settings/UserSaveModel.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

namespace q24 {
namespace {

TEST(UserSaveModel, ShowsTheKindAndItsFiles) {
  QTemporaryDir tmp;
  UserFiles files(tmp.filePath("userdef"));
  std::array<std::uint8_t, 240> kernel{};
  // The callback hands the zeroed kernel array to UserFiles as the bytes to save for this kind.
  files.setBlock(kUserKindConv7x7, [&] { return std::vector<std::span<std::uint8_t>>{kernel}; });
  ASSERT_EQ(files.save("Sharpen", "crisp", ".F77"), UserFiles::SaveResult::Saved);
  // A save under another extension fails with CannotWrite, so after the scan only Sharpen is
  // listed.
  ASSERT_EQ(files.save("Other", "not a 7x7", ".F33"), UserFiles::SaveResult::CannotWrite);
  files.scan();

  const UserSaveModel model(files, kUserKindConv7x7);
  EXPECT_EQ(model.caption(), "Save 7x7 user defined convolution...");
  EXPECT_EQ(model.extension(), ".F77");
  EXPECT_EQ(model.fileNames(), QStringList({"Sharpen"}));
  EXPECT_EQ(UserSaveModel::initialFileName(), "MyFile");
  EXPECT_EQ(UserSaveModel::initialDescription(), "user description");
  // Descriptions come back padded with trailing spaces, so the expected text carries the blanks.
  EXPECT_EQ(model.descriptionFor("Sharpen"), "crisp                         ");
  // A combo text that matches no file gives the missing marker.
  EXPECT_EQ(model.descriptionFor("Sharp"), "?");
}

TEST(UserSaveModel, AcceptSavesAndRefreshesTheLists) {
  QTemporaryDir tmp;
  UserFiles files(tmp.filePath("userdef"));
  std::array<std::uint8_t, 132> twist{};
  files.setBlock(kUserKindTwist, [&] { return std::vector<std::span<std::uint8_t>>{twist}; });
  UserSaveModel model(files, kUserKindTwist);
  EXPECT_EQ(model.caption(), "Save Color Twist user defined matrix...");

  // The surrounding blanks are trimmed, so the refreshed list shows Sepia.
  EXPECT_EQ(model.accept(" Sepia ", "warm"), UserFiles::SaveResult::Saved);
  EXPECT_EQ(model.fileNames(), QStringList({"Sepia"}));
  // A name that reaches outside the folder is rejected as BadName.
  EXPECT_EQ(model.accept("../Sepia", "warm"), UserFiles::SaveResult::BadName);

  // Code 12 matches no kind, so this model has an empty caption and an empty list.
  const UserSaveModel unknown(files, 12);
  EXPECT_EQ(unknown.caption(), "");
  EXPECT_TRUE(unknown.fileNames().isEmpty());
}

TEST(UserSaveModel, AFailedSaveSaysWhy) {
  QTemporaryDir tmp;
  // Here the temporary folder itself is the user-file folder, so the expected message can name
  // tmp.path().
  UserFiles files(tmp.path());
  std::array<std::uint8_t, 132> twist{};
  files.setBlock(kUserKindTwist, [&] { return std::vector<std::span<std::uint8_t>>{twist}; });
  UserSaveModel model(files, kUserKindTwist);
  // A folder where the file would go: even root cannot write it.
  ASSERT_TRUE(QDir(tmp.path()).mkdir("Sepia.C44"));
  QString reason;
  ASSERT_EQ(model.accept("Sepia", "warm", &reason), UserFiles::SaveResult::CannotWrite);
  EXPECT_FALSE(reason.isEmpty());
  // The message trims the combo text and appends the kind's extension, giving Sepia.C44.
  EXPECT_EQ(model.failureMessage(UserFiles::SaveResult::CannotWrite, " Sepia ", reason),
            QStringLiteral("The file \"Sepia.C44\" could not be written in %1: %2.")
                .arg(tmp.path(), reason));
  EXPECT_EQ(model.failureMessage(UserFiles::SaveResult::BadName, "../x", {}),
            "\"../x\" cannot be used as a file name.");
}

}  // namespace
}  // namespace q24
