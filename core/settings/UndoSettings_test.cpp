/*
 * Checks registerUndoKeys through one registry load per case: a missing key keeps its default, a
 * number out of range is clamped to the nearer bound, and text that is not a whole number
 * (letters, empty, "1.0") leaves the default.
 */
#include "core/settings/UndoSettings.h"

#include "core/settings/IniFile.h"
#include "core/settings/SettingsRegistry.h"

#include <gtest/gtest.h>

namespace q24 {
namespace {

TEST(UndoSettings, ReadsIntoThePreferenceRanges) {
  const struct {
    const char* maxBuff;
    const char* maxStrokes;
    const char* bufferType;
    UndoSettings expected;
  } cases[] = {
      {nullptr, nullptr, nullptr, {5, 10, 0}},
      {"3", "250", "2", {3, 250, 2}},
      {"0", "1000", "3", {1, 999, 2}},
      {"11", "-4", "-1", {10, 1, 0}},
      {"x", "", "1.0", {5, 10, 0}},
  };
  for (const auto& c : cases) {
    // A fresh ini, settings and registry per case, so no value carries over from the case before.
    IniFile ini;
    if (c.maxBuff) ini.setValue("UndoBuffer", "MaxBuff", c.maxBuff);
    if (c.maxStrokes) ini.setValue("UndoBuffer", "MaxStrokes", c.maxStrokes);
    if (c.bufferType) ini.setValue("UndoBuffer", "BufferType", c.bufferType);
    UndoSettings undo;
    SettingsRegistry registry;
    registerUndoKeys(registry, undo);
    registry.load(ini);
    SCOPED_TRACE(c.maxBuff ? c.maxBuff : "(missing)");
    EXPECT_EQ(undo.maxBuffers, c.expected.maxBuffers);
    EXPECT_EQ(undo.maxStrokes, c.expected.maxStrokes);
    EXPECT_EQ(undo.bufferType, c.expected.bufferType);
  }
}

}  // namespace
}  // namespace q24
