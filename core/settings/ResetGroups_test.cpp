/*
 * Checks ResetGroups against its own order(). The fixture gives every listed group one resetter
 * that records its number. Each test then compares the recorded sequence with the expected slice
 * of order(). A separate test builds a sparse registry to show empty groups and several resetters
 * per group.
 */
#include "core/settings/ResetGroups.h"

#include <gtest/gtest.h>

#include <vector>

namespace q24 {
namespace {

class ResetGroupsTest : public ::testing::Test {
 protected:
  // Every group of order() gets a resetter, so a group missing from a recorded sequence can only
  // mean reset() skipped it.
  ResetGroupsTest() {
    for (const int group : ResetGroups::order())
      groups.registerGroup(group, [this, group] { ran.push_back(group); });
  }
  ResetGroups groups;
  std::vector<int> ran;
};

TEST_F(ResetGroupsTest, WithoutOnlyThisEveryLaterGroupFollows) {
  groups.reset(12, false);
  EXPECT_EQ(ran, (std::vector<int>{12, 13, 16, 19, 20, 21, 22, 23, 24, 25, 27, 29}));

  ran.clear();
  groups.reset(7, false);
  EXPECT_EQ(ran, (std::vector<int>{7, 8, 9, 10, 12, 13, 16, 19, 20, 21, 22, 23, 24, 25, 27, 29}));

  ran.clear();
  groups.reset(0, false);
  EXPECT_EQ(ran, std::vector<int>(ResetGroups::order().begin(), ResetGroups::order().end()));
}

TEST_F(ResetGroupsTest, OnlyThisResetsTheOneGroup) {
  // 6 runs alone although later groups exist; 29 is the last group of order(), so nothing follows
  // it and the record ends 6, 29.
  groups.reset(6, true);
  groups.reset(29, false);
  EXPECT_EQ(ran, (std::vector<int>{6, 29}));
}

TEST(ResetGroups, SeveralResettersRunInRegistrationOrderAndEmptyGroupsDoNothing) {
  ResetGroups groups;
  std::vector<int> ran;
  groups.registerGroup(20, [&] { ran.push_back(2); });
  groups.registerGroup(6, [&] { ran.push_back(6); });
  groups.registerGroup(20, [&] { ran.push_back(1); });
  groups.reset(7, false);  // 7..19 have no resetter
  EXPECT_EQ(ran, (std::vector<int>{2, 1}));

  ran.clear();
  groups.reset(3, true);
  EXPECT_TRUE(ran.empty());

  EXPECT_EQ(groups.missing(),
            (std::vector<int>{0, 3, 7, 8, 9, 10, 12, 13, 16, 19, 21, 22, 23, 24, 25, 27, 29}));
}

}  // namespace
}  // namespace q24
