/*
 * Binds named settings to fields through writer and reader callbacks and moves their values
 * between those fields and an IniFile. load() visits the bindings in registration order and
 * screens Text and Choice values before the reader sees them. It records one outcome per binding,
 * runs the after-load hooks, and only then renders the value used for each refused key. save()
 * writes every binding back. The Bytes and File variants add parsing, the byte-exact check and the
 * file states from readSettingsFile.
 */
#include "core/settings/SettingsRegistry.h"

#include "core/settings/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace q24 {

// Trims blanks and takes one optional sign, then requires at least one ASCII digit and nothing
// else. For example, " -17 " trims to "-17", which sets negative and accumulates 0, -1, -17 while
// staying negative.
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
    // The check runs after every digit, so before the next multiplication value is at least
    // INT_MIN, and value * 10 stays far inside int64.
    if (value < std::numeric_limits<int>::min()) return std::nullopt;
  }
  if (!negative) {
    // A positive result has one less unit of room: "2147483648" reaches -2147483648, which fits
    // while negative but exceeds INT_MAX once negated.
    if (-value > std::numeric_limits<int>::max()) return std::nullopt;
    value = -value;
  }
  return static_cast<int>(value);
}

namespace {

bool hasControlCharacters(const QString& text) {
  // Counts C0 controls below 0x20, DEL, and the C1 block 0x80..0x9F, so a tab or newline in a
  // value makes it unacceptable.
  for (const QChar c : text)
    if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0)) return true;
  return false;
}

bool acceptableText(const QString& text, bool mayBeEmpty) {
  return text.size() <= kMaxSettingText && !hasControlCharacters(text) &&
         (mayBeEmpty || !text.isEmpty());
}

bool isTextual(const SettingRange& range) {
  return range.kind == SettingRange::Kind::Text || range.kind == SettingRange::Kind::Choice;
}

// The integer exactly as QString::number writes it.
bool canonicalInteger(const QString& text, int lo, int hi) {
  const std::optional<int> n = parseSettingInt(text);
  // Comparing with QString::number refuses blanks, a plus sign and leading zeros, so " 7", "+7"
  // and "07" parse but fail here.
  return n && *n >= lo && *n <= hi && text == QString::number(*n);
}

}  // namespace

// Checks the exact written form, which is stricter than the readers, since they take anything
// parseSettingInt accepts; Choice compares case-sensitively.
bool SettingRange::allows(const QString& text) const {
  switch (kind) {
    case Kind::Integer:
    case Kind::Flag:
    case Kind::Colour:
      return canonicalInteger(text, lo, hi);
    case Kind::Text:
      return acceptableText(text, mayBeEmpty);
    case Kind::Choice:
      return choices.contains(text);
  }
  return false;
}

QString SettingRange::describe() const {
  switch (kind) {
    case Kind::Integer:
      return QStringLiteral("%1..%2").arg(lo).arg(hi);
    case Kind::Flag:
      return QStringLiteral("0 or 1");
    case Kind::Colour:
      return QStringLiteral("colour 0..16777215");
    case Kind::Text:
      return mayBeEmpty ? QStringLiteral("text") : QStringLiteral("text, not empty");
    case Kind::Choice:
      return choices.join(QStringLiteral(" or "));
  }
  return {};
}

int SettingsLoadReport::count(SettingRead outcome) const {
  return int(std::count(outcomes.begin(), outcomes.end(), outcome));
}

// A missing or unreadable file is not damaged, because nothing of it is rewritten. A read file is
// damaged when writing it again would change its bytes, or when any value was clamped or rejected.
bool SettingsLoadReport::damaged() const {
  switch (file) {
    case FileState::Missing:
    case FileState::Unreadable:
      return false;
    case FileState::TooLarge:
      return true;
    case FileState::Read:
      return !exact || !issues.empty();
  }
  return false;
}

// The outcome comes from comparing the clamped value with the parsed one: "12" into 0..7 gives 7,
// which differs from 12, so Clamped; " 7 " gives 7 unchanged, so Taken.
SettingRead SettingsRegistry::readInteger(const QString& text, int lo, int hi, int& value) {
  const std::optional<int> n = parseSettingInt(text);
  if (!n) return SettingRead::Rejected;
  value = std::clamp(*n, lo, hi);
  return value == *n ? SettingRead::Taken : SettingRead::Clamped;
}

void SettingsRegistry::addInt(const QString& section, const QString& key, int* field, int lo,
                              int hi) {
  Q_ASSERT(field != nullptr && lo <= hi);
  addCustom(
      section, key, SettingRange::integer(lo, hi), [field] { return QString::number(*field); },
      [field, lo, hi](const std::optional<QString>& text) {
        return text ? readInteger(*text, lo, hi, *field) : SettingRead::Missing;
      });
}

void SettingsRegistry::addBool(const QString& section, const QString& key, bool* field) {
  Q_ASSERT(field != nullptr);
  addFlag(
      section, key, [field] { return *field; }, [field](bool on) { *field = on; });
}

void SettingsRegistry::addFlag(const QString& section, const QString& key,
                               std::function<bool()> get, std::function<void(bool)> set) {
  addCustom(
      section, key, SettingRange::flag(), [get] { return QString::fromLatin1(get() ? "1" : "0"); },
      [set](const std::optional<QString>& text) {
        if (!text) return SettingRead::Missing;
        const std::optional<int> n = parseSettingInt(*text);
        if (!n) return SettingRead::Rejected;
        set(*n != 0);
        // Any integer sets the flag, with non-zero as true; a value such as -3 sets true yet
        // counts as Clamped, so the report lists it.
        return *n == 0 || *n == 1 ? SettingRead::Taken : SettingRead::Clamped;
      });
}

void SettingsRegistry::addColour(const QString& section, const QString& key,
                                 std::function<std::uint32_t()> get,
                                 std::function<void(std::uint32_t)> set) {
  addCustom(
      section, key, SettingRange::colour(), [get] { return QString::number(get()); },
      [set](const std::optional<QString>& text) {
        if (!text) return SettingRead::Missing;
        const std::optional<int> n = parseSettingInt(*text);
        // Unlike an integer, an out-of-range colour is not clamped: the setter is not called and
        // the default stays.
        if (!n || *n < 0 || *n > 0xFFFFFF) return SettingRead::Rejected;
        set(std::uint32_t(*n));
        return SettingRead::Taken;
      });
}

void SettingsRegistry::addString(const QString& section, const QString& key, QString* field,
                                 bool mayBeEmpty) {
  Q_ASSERT(field != nullptr);
  addCustom(
      section, key, SettingRange::text(mayBeEmpty), [field] { return *field; },
      [field](const std::optional<QString>& text) {
        // load() has already refused text that is not UTF-8, too long, has control characters or
        // is empty where that is not allowed, so this reader takes the text as given.
        if (!text) return SettingRead::Missing;
        *field = *text;
        return SettingRead::Taken;
      });
}

void SettingsRegistry::addCustom(const QString& section, const QString& key, SettingRange range,
                                 Writer write, Reader read) {
  bindings_.push_back({section, key, std::move(range), std::move(write), std::move(read)});
}

void SettingsRegistry::addAfterLoad(std::function<void()> hook) {
  afterLoad_.push_back(std::move(hook));
}

SettingsLoadReport SettingsRegistry::load(const IniFile& ini) const {
  SettingsLoadReport report;
  report.outcomes.reserve(bindings_.size());
  std::vector<std::size_t> refused;
  IniFile::Cursor cursor;
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    const Binding& binding = bindings_[i];
    const std::optional<IniFile::Value> stored = ini.lookup(binding.section, binding.key, cursor);
    SettingRead outcome = SettingRead::Missing;
    if (!stored) {
      // The reader still runs with nullopt, but its return value is ignored and the outcome stays
      // Missing.
      binding.read(std::nullopt);
    } else if (isTextual(binding.range) &&
               (!stored->validUtf8 || !acceptableText(stored->text, binding.range.mayBeEmpty))) {
      binding.read(std::nullopt);
      outcome = SettingRead::Rejected;
    } else {
      outcome = binding.read(stored->text);
      // A reader that returns Missing for present text counts as Taken, so Missing in outcomes
      // only means the key was absent.
      if (outcome == SettingRead::Missing) outcome = SettingRead::Taken;
    }
    report.outcomes.push_back(outcome);
    if (outcome == SettingRead::Clamped || outcome == SettingRead::Rejected) {
      report.issues.push_back({binding.section, binding.key, stored->text, outcome, {}});
      refused.push_back(i);
    }
  }
  // The hooks run before the used values are rendered, so the report shows what a hook left in
  // each refused field.
  for (const auto& hook : afterLoad_) hook();
  for (std::size_t i = 0; i < refused.size(); ++i)
    report.issues[i].used = bindings_[refused[i]].write();
  return report;
}

void SettingsRegistry::save(IniFile& ini) const {
  IniFile::Cursor cursor;
  for (const Binding& binding : bindings_)
    ini.setValue(binding.section, binding.key, binding.write(), cursor);
}

SettingsLoadReport SettingsRegistry::loadBytes(const QByteArray& bytes) const {
  const IniFile ini = IniFile::parse(bytes);
  SettingsLoadReport report = load(ini);
  report.file = SettingsLoadReport::FileState::Read;
  // exact compares a fresh serialisation with the input, so a byte-order mark, CRLF, comment,
  // stray line, blanks around '=' or repeated section make it false.
  report.exact = ini.serialise() == bytes;
  return report;
}

QByteArray SettingsRegistry::saveBytes(const QByteArray& existing) const {
  IniFile ini = IniFile::parse(existing);
  save(ini);
  return ini.serialise();
}

SettingsLoadReport SettingsRegistry::loadFile(const QString& path) const {
  const SettingsFileBytes file = readSettingsFile(path);
  // Anything but a read file loads from an empty IniFile, so every binding reports Missing and
  // keeps its default.
  if (file.state == SettingsLoadReport::FileState::Read) return loadBytes(file.bytes);
  SettingsLoadReport report = load(IniFile());
  report.file = file.state;
  report.error = file.error;
  return report;
}

bool SettingsRegistry::saveFile(const QString& path, QString* error) const {
  const SettingsFileBytes file = readSettingsFile(path);
  if (file.state == SettingsLoadReport::FileState::Unreadable) {
    // Whatever it holds is not ours to lose.
    if (error) *error = QStringLiteral("the file cannot be read (%1)").arg(file.error);
    return false;
  }
  IniFile ini;
  // A missing or too-large file starts from an empty IniFile, so the save replaces a too-large
  // file with only the bound values.
  if (file.state == SettingsLoadReport::FileState::Read) ini = IniFile::parse(file.bytes);
  save(ini);
  return ini.save(path, error);
}

std::vector<SettingDescription> SettingsRegistry::describe() const {
  std::vector<SettingDescription> out;
  out.reserve(bindings_.size());
  for (const Binding& binding : bindings_)
    out.push_back({binding.section, binding.key, binding.range, binding.write()});
  return out;
}

SettingsFileBytes readSettingsFile(const QString& path) {
  using State = SettingsLoadReport::FileState;
  SettingsFileBytes out;
  const QFileInfo info(path);
  if (!info.exists()) return out;
  out.state = State::Unreadable;
  if (info.isDir()) {
    out.error = QStringLiteral("it is a folder");
    return out;
  }
  // A pipe or device would block or never end.
  if (!info.isFile()) {
    out.error = QStringLiteral("it is not a plain file");
    return out;
  }
  if (info.size() > kMaxSettingsFileSize) {
    out.state = State::TooLarge;
    return out;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    out.error = file.errorString();
    return out;
  }
  // Reading one byte past the limit is enough to tell a file that grew beyond it after the size
  // check.
  out.bytes = file.read(kMaxSettingsFileSize + 1);
  if (file.error() != QFileDevice::NoError) {
    out.error = file.errorString();
    out.bytes.clear();
    return out;
  }
  out.state = out.bytes.size() > kMaxSettingsFileSize ? State::TooLarge : State::Read;
  if (out.state == State::TooLarge) out.bytes.clear();
  return out;
}

}  // namespace q24
