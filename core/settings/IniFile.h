#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace q24 {

// The program's settings key as a small INI text: "[Section]" lines and "Key=Value"
// lines, every value a text. Sections and keys keep the order they were first
// written in and the case they were written with; looking them up ignores case,
// as the registry did.
//
// Values are kept on one line: '\' is written "\\", a line feed "\n", a carriage
// return "\r". A value with blanks at either end, or one that starts with '"', is
// written between double quotes, so reading (which trims around '=') gives it back
// unchanged. Key names may not contain '=' or start with '[', ';' or '#'; the
// writer leaves out keys that break this, so what it writes reads back and
// writes again byte for byte.
//
// Duplicate sections merge and a duplicate key keeps its last value. Bytes that
// are no UTF-8 read as U+FFFD; lookup() tells which values held such bytes.
class IniFile {
 public:
  struct Value {
    QString text;
    bool validUtf8 = true;
  };

  static IniFile parse(const QByteArray& utf8);
  QByteArray serialise() const;

  // Replaces the contents with the file's; false (and empty) when it cannot be read.
  bool load(const QString& path);
  // Writes atomically, creating the folder; false on any failure, with the
  // system's reason in `error` when given.
  bool save(const QString& path, QString* error = nullptr) const;

  std::optional<QString> value(const QString& section, const QString& key) const;
  std::optional<Value> lookup(const QString& section, const QString& key) const;
  void setValue(const QString& section, const QString& key, const QString& value);
  // Where the last lookup or setValue found its key. Going through the keys in
  // the order they were written, each is found at once.
  struct Cursor {
    std::size_t section = 0;
    std::size_t entry = 0;
  };
  std::optional<Value> lookup(const QString& section, const QString& key, Cursor& cursor) const;
  void setValue(const QString& section, const QString& key, const QString& value, Cursor& cursor);
  bool hasSection(const QString& section) const;
  void removeSection(const QString& section);
  QStringList sectionNames() const;
  QStringList keys(const QString& section) const;
  bool isEmpty() const { return sections_.empty(); }

 private:
  struct Entry {
    QString key;
    QString value;
    bool validUtf8 = true;
  };
  static constexpr std::size_t kNotFound = ~std::size_t(0);
  // A long section also finds its keys by their folded names, so that a file
  // of many keys reads in linear time.
  static constexpr std::size_t kIndexedFrom = 16;
  struct Section {
    QString name;
    std::vector<Entry> entries;
    QHash<QString, std::size_t> index;  // once entries reach kIndexedFrom

    std::size_t find(const QString& key) const;
    std::size_t add(const QString& key);  // a new entry, its value empty
  };

  const Section* findSection(const QString& name) const;
  Section& sectionFor(const QString& name);

  std::vector<Section> sections_;
  QHash<QString, std::size_t> sectionIndex_;  // folded name -> section
};

}  // namespace q24
