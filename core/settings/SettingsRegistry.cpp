#include "core/settings/SettingsRegistry.h"

#include "core/settings/IniFile.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace q24 {

std::optional<int> parseSettingInt(const QString& text) {
  const QString trimmed = text.trimmed();
  qsizetype i = 0;
  bool negative = false;
  if (i < trimmed.size() && (trimmed[i] == QLatin1Char('+') || trimmed[i] == QLatin1Char('-'))) {
    negative = trimmed[i] == QLatin1Char('-');
    ++i;
  }
  if (i == trimmed.size()) return std::nullopt;
  // Accumulated as a negative number so that INT_MIN fits.
  std::int64_t value = 0;
  for (; i < trimmed.size(); ++i) {
    const QChar c = trimmed[i];
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    value = value * 10 - (c.unicode() - u'0');
    if (value < std::numeric_limits<int>::min()) return std::nullopt;
  }
  if (!negative) {
    if (-value > std::numeric_limits<int>::max()) return std::nullopt;
    value = -value;
  }
  return static_cast<int>(value);
}

void SettingsRegistry::addInt(const QString& section, const QString& key, int* field, int lo,
                              int hi) {
  Q_ASSERT(field != nullptr && lo <= hi);
  addCustom(
      section, key, [field] { return QString::number(*field); },
      [field, lo, hi](const std::optional<QString>& text) {
        if (!text) return;
        if (const std::optional<int> value = parseSettingInt(*text))
          *field = std::clamp(*value, lo, hi);
      });
}

void SettingsRegistry::addBool(const QString& section, const QString& key, bool* field) {
  Q_ASSERT(field != nullptr);
  addCustom(
      section, key, [field] { return QString::fromLatin1(*field ? "1" : "0"); },
      [field](const std::optional<QString>& text) {
        if (!text) return;
        if (const std::optional<int> value = parseSettingInt(*text)) *field = *value != 0;
      });
}

void SettingsRegistry::addString(const QString& section, const QString& key, QString* field) {
  Q_ASSERT(field != nullptr);
  addCustom(
      section, key, [field] { return *field; },
      [field](const std::optional<QString>& text) {
        if (text) *field = *text;
      });
}

void SettingsRegistry::addCustom(const QString& section, const QString& key, Writer write,
                                 Reader read) {
  bindings_.push_back({section, key, std::move(write), std::move(read)});
}

void SettingsRegistry::addAfterLoad(std::function<void()> hook) {
  afterLoad_.push_back(std::move(hook));
}

void SettingsRegistry::load(const IniFile& ini) const {
  for (const Binding& binding : bindings_) binding.read(ini.value(binding.section, binding.key));
  for (const auto& hook : afterLoad_) hook();
}

void SettingsRegistry::save(IniFile& ini) const {
  for (const Binding& binding : bindings_)
    ini.setValue(binding.section, binding.key, binding.write());
}

void SettingsRegistry::loadFile(const QString& path) const {
  IniFile ini;
  ini.load(path);
  load(ini);
}

bool SettingsRegistry::saveFile(const QString& path) const {
  IniFile ini;
  ini.load(path);
  save(ini);
  return ini.save(path);
}

}  // namespace q24
