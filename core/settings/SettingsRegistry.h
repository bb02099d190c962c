#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace q24 {

class IniFile;

// A decimal integer with an optional sign and blanks around it that fits in an
// int; anything else (hex, fractions, empty text, overflow) is not an integer.
std::optional<int> parseSettingInt(const QString& text);

// Every subsystem declares its stored values here once, bound to its own fields,
// in the order the sections are read. A value that is missing or does not parse
// leaves its field as it is, so the built-in default in place before load() is
// the default. Keys are read in registration order, so a custom reader may use a
// value read before it.
class SettingsRegistry {
 public:
  using Writer = std::function<QString()>;
  using Reader = std::function<void(const std::optional<QString>&)>;

  // An integer outside lo..hi is clamped into the range.
  void addInt(const QString& section, const QString& key, int* field, int lo, int hi);
  // Written "1" / "0"; any non-zero integer reads true.
  void addBool(const QString& section, const QString& key, bool* field);
  void addString(const QString& section, const QString& key, QString* field);
  // For values stored scaled or derived; the reader gets nullopt when the key is missing.
  void addCustom(const QString& section, const QString& key, Writer write, Reader read);
  // Runs after every key has been read, in registration order: the place to apply
  // what was read (list sizes, derived flags).
  void addAfterLoad(std::function<void()> hook);

  void load(const IniFile& ini) const;
  void save(IniFile& ini) const;

  // The whole settings file: a missing or unreadable file reads as empty, so every
  // value keeps its default. Saving keeps the sections and keys nobody registered
  // (the recent-file list keeps its own section).
  void loadFile(const QString& path) const;
  bool saveFile(const QString& path) const;

  std::size_t keyCount() const { return bindings_.size(); }

 private:
  struct Binding {
    QString section;
    QString key;
    Writer write;
    Reader read;
  };
  std::vector<Binding> bindings_;
  std::vector<std::function<void()>> afterLoad_;
};

}  // namespace q24
