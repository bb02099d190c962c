/*
 * Keeps a newest-first list of distinct, non-empty paths, cut back by trim to the capacity after
 * every change.
 */
#include "core/pages/RecentFiles.h"

#include <algorithm>

namespace q24 {

void RecentFiles::setCapacity(int capacity) {
  // A capacity of 0 becomes 1 and 25 becomes 10; trim then drops the oldest entries.
  capacity_ = std::clamp(capacity, 1, kMaxCapacity);
  trim();
}

void RecentFiles::add(const QString& path) {
  if (path.isEmpty()) return;
  entries_.removeAll(path);
  entries_.prepend(path);
  trim();
}

void RecentFiles::setEntries(const QStringList& paths) {
  entries_.clear();
  for (const QString& p : paths)
    if (!p.isEmpty() && !entries_.contains(p)) entries_.append(p);
  trim();
}

QString RecentFiles::displayName(int index) const {
  if (index < 0 || index >= count()) return {};
  return entries_.at(index).left(kDisplayLength);
}

void RecentFiles::trim() {
  while (entries_.size() > capacity_) entries_.removeLast();
}

}  // namespace q24
