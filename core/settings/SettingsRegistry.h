#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace q24 {

class IniFile;

// A decimal integer with an optional sign and blanks around it that fits in an
// int; anything else (hex, fractions, empty text, overflow) is not an integer.
std::optional<int> parseSettingInt(const QString& text);

// The longest text a string setting takes; a longer one keeps the default.
inline constexpr qsizetype kMaxSettingText = 4096;
// A settings file larger than this is not read at all.
inline constexpr qint64 kMaxSettingsFileSize = 1 << 20;

// What a stored value may be, as its binding declares it.
struct SettingRange {
  enum class Kind {
    Integer,  // a decimal integer within lo..hi (a scaled real: its stored integer)
    Flag,     // "0" or "1"
    Colour,   // 0x00BBGGRR as a decimal integer, 0..16777215
    Text,     // at most kMaxSettingText characters, no control characters
    Choice,   // one of `choices`
  };
  Kind kind = Kind::Integer;
  int lo = 0;
  int hi = 0;
  bool mayBeEmpty = true;  // Text
  QStringList choices;     // Choice

  static SettingRange integer(int lo, int hi) { return {Kind::Integer, lo, hi}; }
  static SettingRange flag() { return {Kind::Flag, 0, 1}; }
  static SettingRange colour() { return {Kind::Colour, 0, 0xFFFFFF}; }
  static SettingRange text(bool mayBeEmpty) { return {Kind::Text, 0, 0, mayBeEmpty}; }
  static SettingRange choice(QStringList choices) {
    return {Kind::Choice, 0, 0, false, std::move(choices)};
  }

  // Whether `text` is a value of the range exactly as the writer gives it.
  bool allows(const QString& text) const;
  // "0..100", "0 or 1", "text", "GIF89a or GIF87a".
  QString describe() const;
};

// How a stored value was taken.
enum class SettingRead {
  Missing,   // not in the file: the field keeps its default
  Taken,     // used as stored
  Clamped,   // outside its range: the nearest allowed value was used
  Rejected,  // not a value of its kind at all: the field keeps its default
};

// A value that was not used as stored.
struct SettingIssue {
  QString section;
  QString key;
  QString original;  // the text in the file
  SettingRead outcome = SettingRead::Rejected;
  QString used;  // the value after the load, as it will be written
};

// One binding as the batch command, the tests and the fuzzer see it.
struct SettingDescription {
  QString section;
  QString key;
  SettingRange range;
  QString value;  // as it would be written now
};

// What reading the settings file found.
struct SettingsLoadReport {
  enum class FileState {
    Missing,     // first run: every value keeps its default
    Read,        // parsed
    TooLarge,    // over kMaxSettingsFileSize: not parsed, every value keeps its default
    Unreadable,  // exists but cannot be read: never overwritten
  };
  FileState file = FileState::Missing;
  QString error;      // Unreadable: the system's reason
  bool exact = true;  // Read: the text parses and writes again byte for byte
  std::vector<SettingIssue> issues;
  // Every binding's outcome, in registration order.
  std::vector<SettingRead> outcomes;

  int count(SettingRead outcome) const;
  // A damaged file: one the first write would change beyond its values, or
  // one with values that were not used as stored. It is backed up first.
  bool damaged() const;
};

// Every subsystem declares its stored values here once, bound to its own fields,
// in the order the sections are read. A value that is missing or rejected
// leaves its field as it is, so the built-in default in place before load() is
// the default; a value outside its range is clamped. Keys are read in
// registration order, so a custom reader may use a value read before it.
class SettingsRegistry {
 public:
  using Writer = std::function<QString()>;
  // Gets the stored text, or nullopt when the key is missing or its text was
  // refused for its kind (Text and Choice values are checked before the reader
  // sees them); returns how the text was taken.
  using Reader = std::function<SettingRead(const std::optional<QString>&)>;

  // An integer outside lo..hi is clamped into the range.
  void addInt(const QString& section, const QString& key, int* field, int lo, int hi);
  // Written "1" / "0"; any non-zero integer reads true (clamped unless 1).
  void addBool(const QString& section, const QString& key, bool* field);
  void addFlag(const QString& section, const QString& key, std::function<bool()> get,
               std::function<void(bool)> set);
  // A colour outside 0..16777215 keeps its default.
  void addColour(const QString& section, const QString& key, std::function<std::uint32_t()> get,
                 std::function<void(std::uint32_t)> set);
  // A text with control characters, bytes that are no UTF-8 or more than
  // kMaxSettingText characters keeps its default, as does an empty text where
  // `mayBeEmpty` is false.
  void addString(const QString& section, const QString& key, QString* field,
                 bool mayBeEmpty = true);
  // For values stored scaled or derived.
  void addCustom(const QString& section, const QString& key, SettingRange range, Writer write,
                 Reader read);
  // Runs after every key has been read, in registration order: the place to apply
  // what was read (list sizes, derived flags).
  void addAfterLoad(std::function<void()> hook);

  // Reads every bound value; the report lists the values not used as stored.
  SettingsLoadReport load(const IniFile& ini) const;
  void save(IniFile& ini) const;

  // The file's bytes: parsed, read, and checked for writing back unchanged.
  SettingsLoadReport loadBytes(const QByteArray& bytes) const;
  // What a save over a file of `existing` bytes writes: the file's other
  // sections and keys kept, every bound value replaced.
  QByteArray saveBytes(const QByteArray& existing) const;

  // The whole settings file. A missing file reads as empty, and one over
  // kMaxSettingsFileSize or one that cannot be read is not used: every value
  // keeps its default. Saving keeps the sections and keys nobody registered
  // and never writes over a file that cannot be read.
  SettingsLoadReport loadFile(const QString& path) const;
  bool saveFile(const QString& path, QString* error = nullptr) const;

  std::size_t keyCount() const { return bindings_.size(); }
  std::vector<SettingDescription> describe() const;

  // Reads `text` as an integer of lo..hi into `value` (clamped); Rejected
  // leaves `value` alone.
  static SettingRead readInteger(const QString& text, int lo, int hi, int& value);

 private:
  struct Binding {
    QString section;
    QString key;
    SettingRange range;
    Writer write;
    Reader read;
  };
  std::vector<Binding> bindings_;
  std::vector<std::function<void()>> afterLoad_;
};

// Reads the settings file at `path` for a load: its bytes, or why there are
// none to use.
struct SettingsFileBytes {
  SettingsLoadReport::FileState state = SettingsLoadReport::FileState::Missing;
  QByteArray bytes;
  QString error;
};
SettingsFileBytes readSettingsFile(const QString& path);

}  // namespace q24
