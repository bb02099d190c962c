#pragma once

#include <QString>
#include <QStringList>

namespace q24 {

// The recent-file list behind "Reopen": newest first, at most `capacity`
// entries (1..10). Choosing an entry keeps it; the list has no way to clear
// entries or to drop those whose files are gone.
class RecentFiles {
 public:
  static constexpr int kMaxCapacity = 10;
  static constexpr int kDisplayLength = 50;

  int capacity() const { return capacity_; }
  // Drops the oldest entries beyond the new capacity.
  void setCapacity(int capacity);

  // Puts `path` on top; an entry already in the list moves there.
  void add(const QString& path);
  // As read from the settings: empty names and repeats are skipped.
  void setEntries(const QStringList& paths);
  const QStringList& entries() const { return entries_; }
  int count() const { return int(entries_.size()); }

  // The menu text of entry `index`: the name cut to 50 characters.
  QString displayName(int index) const;

 private:
  void trim();

  QStringList entries_;
  int capacity_ = 4;
};

}  // namespace q24
