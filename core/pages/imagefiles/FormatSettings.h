#pragma once

// The writer settings by their stored names (the "File_Formats" keys), for the
// settings file and for the command line: each with its range, in the order
// the settings file lists them.

#include <QString>
#include <span>

#include "core/pages/imagefiles/Codec.h"

namespace q24::imagefiles {

struct FormatSetting {
  enum class Kind { Int, Bool, GifVersion };
  const char* name;
  Kind kind;
  int min = 0;  // Bool: 0..1; GifVersion: 0 "GIF87a", 1 "GIF89a"
  int max = 1;
  int FormatParameters::*intField = nullptr;
  bool FormatParameters::*boolField = nullptr;
};

std::span<const FormatSetting> formatSettings();
// By name, case ignored; nullptr for none.
const FormatSetting* findFormatSetting(const QString& name);

// "1..100", "0..1" or "GIF87a|GIF89a".
QString formatSettingRange(const FormatSetting& setting);
QString formatSettingValue(const FormatSetting& setting, const FormatParameters& params);

// "NAME=VALUE" into `params`. Numbers must lie in the range (bools also take
// on/off, true/false, yes/no). On failure `params` is unchanged and `error`
// names the parameter and its range.
bool applyFormatSetting(FormatParameters& params, const QString& assignment, QString& error);

}  // namespace q24::imagefiles
