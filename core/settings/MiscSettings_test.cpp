/*
 * Checks what recentFileCount becomes after a registry load: 4 when RUF_Value is missing or not a
 * number, otherwise the stored number pulled into 1..10.
 */
#include "core/settings/MiscSettings.h"

#include "core/settings/IniFile.h"
#include "core/settings/SettingsRegistry.h"

#include <gtest/gtest.h>

namespace q24 {
namespace {

TEST(MiscSettings, RecentFileCountDefaultsToFourAndStaysWithinOneToTen) {
  const struct {
    const char* stored;
    int expected;
  } cases[] = {{nullptr, 4}, {"7", 7}, {"0", 1}, {"25", 10}, {"many", 4}};
  for (const auto& c : cases) {
    // Each case gets a fresh file, record and registry, so no value carries over from the case
    // before.
    IniFile ini;
    if (c.stored) ini.setValue("Misc_Params", "RUF_Value", c.stored);
    MiscSettings misc;
    SettingsRegistry registry;
    registerMiscKeys(registry, misc);
    registry.load(ini);
    EXPECT_EQ(misc.recentFileCount, c.expected) << (c.stored ? c.stored : "(missing)");
  }
}

}  // namespace
}  // namespace q24
