#include "core/settings/UserSaveModel.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

namespace q24 {
namespace {

TEST(UserSaveModel, ShowsTheKindAndItsFiles) {
  QTemporaryDir tmp;
  UserFiles files(tmp.filePath("userdef"));
  std::array<std::uint8_t, 240> kernel{};
  files.setBlock(kUserKindConv7x7, [&] { return std::vector<std::span<std::uint8_t>>{kernel}; });
  ASSERT_EQ(files.save("Sharpen", "crisp", ".F77"), UserFiles::SaveResult::Saved);
  ASSERT_EQ(files.save("Other", "not a 7x7", ".F33"), UserFiles::SaveResult::CannotWrite);
  files.scan();

  const UserSaveModel model(files, kUserKindConv7x7);
  EXPECT_EQ(model.caption(), "Save 7x7 user defined convolution...");
  EXPECT_EQ(model.extension(), ".F77");
  EXPECT_EQ(model.fileNames(), QStringList({"Sharpen"}));
  EXPECT_EQ(UserSaveModel::initialFileName(), "MyFile");
  EXPECT_EQ(UserSaveModel::initialDescription(), "user description");
  EXPECT_EQ(model.descriptionFor("Sharpen"), "crisp                         ");
  EXPECT_EQ(model.descriptionFor("Sharp"), "?");
}

TEST(UserSaveModel, AcceptSavesAndRefreshesTheLists) {
  QTemporaryDir tmp;
  UserFiles files(tmp.filePath("userdef"));
  std::array<std::uint8_t, 132> twist{};
  files.setBlock(kUserKindTwist, [&] { return std::vector<std::span<std::uint8_t>>{twist}; });
  UserSaveModel model(files, kUserKindTwist);
  EXPECT_EQ(model.caption(), "Save Color Twist user defined matrix...");

  EXPECT_EQ(model.accept(" Sepia ", "warm"), UserFiles::SaveResult::Saved);
  EXPECT_EQ(model.fileNames(), QStringList({"Sepia"}));
  EXPECT_EQ(model.accept("../Sepia", "warm"), UserFiles::SaveResult::BadName);

  const UserSaveModel unknown(files, 12);
  EXPECT_EQ(unknown.caption(), "");
  EXPECT_TRUE(unknown.fileNames().isEmpty());
}

}  // namespace
}  // namespace q24
