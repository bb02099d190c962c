/*
 * Reads and writes INI text, made of sections holding key=value lines whose names match ignoring
 * case. parse decodes the bytes once and walks the bytes and the text line by line together, so
 * each entry records whether its own line was valid UTF-8. serialise writes the sections and their
 * entries in first-seen order and escapes values so that parse gives them back. sectionIndex_ maps
 * folded section names to their positions, and each section indexes its keys once it reaches
 * kIndexedFrom entries. Cursors let lookup and setValue of consecutive keys skip the search when
 * the next entry is the expected one.
 */
#include "core/settings/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace q24 {
namespace {

// Names are matched ignoring case by folding each UTF-16 unit on its own; the
// indexes hold names folded the same way.
char16_t folded(char16_t c) {
  // ASCII folds without a Unicode lookup, so 'K' becomes 'k'.
  if (c < 0x80) return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
  // Each unit is folded alone, so a surrogate pair is never folded as one character.
  return char16_t(QChar::toCaseFolded(char32_t(c)));
}

QString foldedName(const QString& name) {
  // Folding maps one unit to one unit, so the length is kept.
  QString out(name.size(), Qt::Uninitialized);
  char16_t* to = reinterpret_cast<char16_t*>(out.data());
  for (const QChar c : name) *to++ = folded(c.unicode());
  return out;
}

// Folds only where units differ, which gives the same result as comparing the two foldedName
// strings.
bool sameName(const QString& a, const QString& b) {
  if (a.size() != b.size()) return false;
  const QChar* x = a.constData();
  const QChar* y = b.constData();
  for (qsizetype i = 0; i < a.size(); ++i)
    if (x[i] != y[i] && folded(x[i].unicode()) != folded(y[i].unicode())) return false;
  return true;
}

// What trimmed() would change.
bool blankAtAnEnd(QStringView text) {
  // True for " a" and "a\t", false for "".
  return !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
}

bool hasEscapedCharacters(QStringView text) {
  for (const QChar c : text)
    if (c == QLatin1Char('\\') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) return true;
  return false;
}

QString escapeValue(const QString& value) {
  // A value with no backslash, line break, blank at an end or leading quote is written as it is.
  if (!hasEscapedCharacters(value) && !blankAtAnEnd(value) && !value.startsWith(QLatin1Char('"')))
    return value;
  QString out;
  out.reserve(value.size());
  for (const QChar c : value) {
    if (c == QLatin1Char('\\')) {
      out += QLatin1String("\\\\");
    } else if (c == QLatin1Char('\n')) {
      out += QLatin1String("\\n");
    } else if (c == QLatin1Char('\r')) {
      out += QLatin1String("\\r");
    } else {
      out += c;
    }
  }
  // parse trims each line and strips one pair of quotes, so a value such as two spaces then x
  // survives only inside quotes.
  const bool needsQuotes = blankAtAnEnd(out) || out.startsWith(QLatin1Char('"'));
  return needsQuotes ? QLatin1Char('"') + out + QLatin1Char('"') : out;
}

// A backslash before anything but '\', 'n' or 'r' stays as written, so a
// hand-edited Windows-style path survives.
QString unescapeValue(QString text) {
  // One pair of surrounding quotes is removed before unescaping, so quoted blanks come back.
  if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
    text = text.mid(1, text.size() - 2);
  if (!text.contains(QLatin1Char('\\'))) return text;
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // A backslash at the very end is kept as it is.
    if (c != QLatin1Char('\\') || i + 1 == text.size()) {
      out += c;
      continue;
    }
    const QChar next = text[i + 1];
    if (next == QLatin1Char('\\')) {
      out += QLatin1Char('\\');
    } else if (next == QLatin1Char('n')) {
      out += QLatin1Char('\n');
    } else if (next == QLatin1Char('r')) {
      out += QLatin1Char('\r');
    } else {
      // An unknown escape keeps both characters, so "a\d" stays "a\d".
      out += c;
      out += next;
    }
    // Skips the character that the escape consumed.
    ++i;
  }
  return out;
}

// A key that reads back as itself: one line, no '=', not taken for a header
// or a comment, no blanks at either end.
bool writableKey(const QString& key) {
  // serialise skips keys that fail this test instead of writing them.
  return !key.isEmpty() && !blankAtAnEnd(key) && !key.contains(QLatin1Char('=')) &&
         !key.contains(QLatin1Char('\n')) && !key.startsWith(QLatin1Char('[')) &&
         !key.startsWith(QLatin1Char(';')) && !key.startsWith(QLatin1Char('#'));
}

}  // namespace

IniFile IniFile::parse(const QByteArray& utf8) {
  QByteArrayView bytes(utf8);
  // A UTF-8 byte order mark is dropped before both views are made.
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);

  // Decoded at once: a broken sequence never swallows the '\n' after it, so the
  // text's lines are the bytes' lines, whose validity each value keeps.
  const QString text = QString::fromUtf8(bytes);
  QStringView rest(text);
  IniFile ini;
  Section* current = nullptr;  // keys before the first header belong nowhere
  while (!bytes.isEmpty()) {
    const qsizetype end = bytes.indexOf('\n');
    // The byte line serves only the validity check on this line's entry.
    const QByteArrayView lineBytes = end < 0 ? bytes : bytes.first(end);
    bytes = end < 0 ? QByteArrayView() : bytes.sliced(end + 1);
    const qsizetype textEnd = rest.indexOf(QLatin1Char('\n'));
    QStringView line = textEnd < 0 ? rest : rest.first(textEnd);
    rest = textEnd < 0 ? QStringView() : rest.sliced(textEnd + 1);
    line = line.trimmed();  // also drops the '\r' of CRLF
    if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
      continue;
    if (line.startsWith(QLatin1Char('['))) {
      // "[" without its "]" is neither a header nor a key: the writer could not
      // give such a key back.
      if (line.endsWith(QLatin1Char(']')))
        current = &ini.sectionFor(line.mid(1, line.size() - 2).trimmed().toString());
      continue;
    }
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // Lines without '=' are dropped, and so are keys before any header.
    if (equals < 0 || current == nullptr) continue;
    const QString key = line.left(equals).trimmed().toString();
    if (key.isEmpty()) continue;
    std::size_t at = current->find(key);
    // A repeated key overwrites in place: it keeps its first position and the last value wins.
    if (at == kNotFound) at = current->add(key);
    Entry& entry = current->entries[at];
    entry.value = unescapeValue(line.mid(equals + 1).trimmed().toString());
    // Records whether this raw line held valid UTF-8; the decoded value has already replaced any
    // invalid bytes.
    entry.validUtf8 = lineBytes.isValidUtf8();
  }
  return ini;
}

QByteArray IniFile::serialise() const {
  qsizetype size = 0;
  for (const Section& section : sections_) {
    // A size estimate: brackets and newlines per section, plus '=', newline and slack per entry.
    size += section.name.size() + 4;
    for (const Entry& entry : section.entries) size += entry.key.size() + entry.value.size() + 4;
  }
  QString text;
  text.reserve(size + size / 8);  // escapes and quotes are rare
  bool first = true;
  for (const Section& section : sections_) {
    // A blank line separates consecutive sections.
    if (!first) text += QLatin1Char('\n');
    first = false;
    text += QLatin1Char('[');
    text += section.name;
    text += QLatin1String("]\n");
    for (const Entry& entry : section.entries) {
      if (!writableKey(entry.key)) continue;
      text += entry.key;
      text += QLatin1Char('=');
      text += escapeValue(entry.value);
      text += QLatin1Char('\n');
    }
  }
  return text.toUtf8();
}

bool IniFile::load(const QString& path) {
  sections_.clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  // A read error gives false, just as a failed open does.
  if (file.error() != QFileDevice::NoError) return false;
  *this = parse(bytes);
  return true;
}

bool IniFile::save(const QString& path, QString* error) const {
  const auto fail = [error](const QString& reason) {
    if (error) *error = reason;
    return false;
  };
  const QString folder = QFileInfo(path).absolutePath();
  // A missing folder is created, along with any missing parents.
  if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
    return fail(QStringLiteral("cannot create the folder ") + folder);
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed save
  // leaves the old file in place.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
  const QByteArray bytes = serialise();
  if (file.write(bytes) != bytes.size()) {
    const QString reason = file.errorString();
    // Discards the partial temporary file before reporting the error.
    file.cancelWriting();
    return fail(reason);
  }
  if (!file.commit()) return fail(file.errorString());
  return true;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
  const Section* found = findSection(section);
  if (found == nullptr) return std::nullopt;
  const std::size_t at = found->find(key);
  if (at == kNotFound) return std::nullopt;
  return found->entries[at].value;
}

std::optional<IniFile::Value> IniFile::lookup(const QString& section, const QString& key) const {
  Cursor cursor;
  return lookup(section, key, cursor);
}

std::optional<IniFile::Value> IniFile::lookup(const QString& section, const QString& key,
                                              Cursor& cursor) const {
  // The cursor is reused while it still points at a section of this name; otherwise the section is
  // searched for and the entry hint is reset.
  if (cursor.section >= sections_.size() || !sameName(sections_[cursor.section].name, section)) {
    const Section* found = findSection(section);
    if (found == nullptr) return std::nullopt;
    cursor.section = std::size_t(found - sections_.data());
    cursor.entry = 0;
  }
  const Section& target = sections_[cursor.section];
  const std::vector<Entry>& entries = target.entries;
  std::size_t at = cursor.entry;
  // The hinted entry is tried first, and on a miss the section is searched.
  if (at >= entries.size() || !sameName(entries[at].key, key)) {
    at = target.find(key);
    if (at == kNotFound) return std::nullopt;
  }
  // The hint moves to the next entry, so reading keys in file order hits every time.
  cursor.entry = at + 1;
  return Value{entries[at].value, entries[at].validUtf8};
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
  Cursor cursor;
  setValue(section, key, value, cursor);
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value,
                       Cursor& cursor) {
  if (cursor.section >= sections_.size() || !sameName(sections_[cursor.section].name, section)) {
    // sectionFor creates the section when it is missing; its position is taken at once, before any
    // later push_back can move it.
    cursor.section = std::size_t(&sectionFor(section) - sections_.data());
    cursor.entry = 0;
  }
  Section& target = sections_[cursor.section];
  std::vector<Entry>& entries = target.entries;
  std::size_t at = cursor.entry;
  if (at >= entries.size() || !sameName(entries[at].key, key)) {
    at = target.find(key);
    // A key not yet present is appended at the end of the section.
    if (at == kNotFound) at = target.add(key);
  }
  entries[at].value = value;
  // Values set in code count as valid UTF-8.
  entries[at].validUtf8 = true;
  cursor.entry = at + 1;
}

bool IniFile::hasSection(const QString& section) const {
  return findSection(section) != nullptr;
}

void IniFile::removeSection(const QString& section) {
  // Erasing shifts positions, so the whole section index is rebuilt from the sections that remain.
  std::erase_if(sections_, [&](const Section& s) { return sameName(s.name, section); });
  sectionIndex_.clear();
  for (std::size_t i = 0; i < sections_.size(); ++i)
    sectionIndex_.insert(foldedName(sections_[i].name), i);
}

QStringList IniFile::sectionNames() const {
  QStringList names;
  for (const Section& section : sections_) names += section.name;
  return names;
}

QStringList IniFile::keys(const QString& section) const {
  QStringList names;
  if (const Section* found = findSection(section))
    for (const Entry& entry : found->entries) names += entry.key;
  return names;
}

const IniFile::Section* IniFile::findSection(const QString& name) const {
  const auto found = sectionIndex_.constFind(foldedName(name));
  return found == sectionIndex_.cend() ? nullptr : &sections_[found.value()];
}

IniFile::Section& IniFile::sectionFor(const QString& name) {
  const QString key = foldedName(name);
  if (const auto found = sectionIndex_.constFind(key); found != sectionIndex_.cend())
    return sections_[found.value()];
  // The new section's position is the size before the push_back.
  sectionIndex_.insert(key, sections_.size());
  sections_.push_back({name, {}, {}});
  return sections_.back();
}

std::size_t IniFile::Section::find(const QString& key) const {
  // Below kIndexedFrom entries a linear scan is used; from that count on, the folded index is
  // used.
  if (entries.size() < kIndexedFrom) {
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (sameName(entries[i].key, key)) return i;
    return kNotFound;
  }
  const auto found = index.constFind(foldedName(key));
  return found == index.cend() ? kNotFound : found.value();
}

std::size_t IniFile::Section::add(const QString& key) {
  entries.push_back({key, QString(), true});
  // When the count reaches kIndexedFrom, the index is built for every entry at once; each later
  // key adds one entry to it.
  if (entries.size() == kIndexedFrom) {
    for (std::size_t i = 0; i < entries.size(); ++i) index.insert(foldedName(entries[i].key), i);
  } else if (entries.size() > kIndexedFrom) {
    index.insert(foldedName(key), entries.size() - 1);
  }
  return entries.size() - 1;
}

}  // namespace q24
