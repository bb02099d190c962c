/*
 * Drives applyFormatSetting through accepted and refused assignments, each on a fresh default
 * FormatParameters. An accepted case reads its parameter back through formatSettingValue, so bools
 * show as "1" or "0" and the GIF version in canonical case. A refused case must leave the whole
 * struct equal to its starting copy and produce an error that contains the expected fragment.
 */
#include "core/pages/imagefiles/FormatSettings.h"

#include <gtest/gtest.h>

namespace q24::imagefiles {
namespace {

TEST(FormatSettings, AssignmentsSetOneParameterOrNameTheRange) {
  const struct {
    const char* assignment;
    const char* name;   // the parameter read back
    const char* value;  // its value afterwards; nullptr: refused
    const char* error;  // part of the message when refused
  } cases[] = {
      {"JPEG_Quality=85", "JPEG_Quality", "85", ""},
      {"png_compression = 6", "PNG_Compression", "6", ""},
      {"PNG_Interlaced=on", "PNG_Interlaced", "1", ""},
      {"JPEG_Progressive=false", "JPEG_Progressive", "0", ""},
      {"GIF_Version=gif87a", "GIF_Version", "GIF87a", ""},
      {"JPEG_Quality=0", "JPEG_Quality", nullptr, "JPEG_Quality=0 is out of range 1..100"},
      {"PNG_Compression=10", "PNG_Compression", nullptr, "PNG_Compression=10 is out of range 0..9"},
      {"JPEG_Quality=0x50", "JPEG_Quality", nullptr, "out of range 1..100"},
      {"JPEG_Quality", "JPEG_Quality", nullptr, "out of range 1..100"},
      {"PNG_Interlaced=2", "PNG_Interlaced", nullptr, "out of range 0..1"},
      {"GIF_Version=90a", "GIF_Version", nullptr, "out of range GIF87a|GIF89a"},
      {"Quality=85", "JPEG_Quality", nullptr, "unknown parameter Quality; the parameters are BMP_"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.assignment);
    FormatParameters params;
    const FormatParameters before = params;
    QString error;
    const bool ok = applyFormatSetting(params, QString::fromLatin1(c.assignment), error);
    // The setting to read back is looked up by the case's own name, not by the assignment. So even
    // the unknown "Quality" case names a real setting, to pass the null check.
    const FormatSetting* setting = findFormatSetting(QString::fromLatin1(c.name));
    ASSERT_NE(setting, nullptr);
    if (c.value) {
      EXPECT_TRUE(ok) << error.toStdString();
      EXPECT_EQ(formatSettingValue(*setting, params).toStdString(), c.value);
    } else {
      EXPECT_FALSE(ok);
      EXPECT_TRUE(params == before);
      EXPECT_TRUE(error.contains(QLatin1String(c.error))) << error.toStdString();
    }
  }
}

}  // namespace
}  // namespace q24::imagefiles
