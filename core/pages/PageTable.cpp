/*
 * Holds a fixed table of kPageSlots page records, with a count of used slots, the current slot (-1
 * when none) and a tab order. The tab order is a list of slot numbers kept apart from slot order,
 * so tabs can run 1, 2, 0. Slots are searched from 0 upward, so new pages and the page chosen
 * after a close both favour low slots.
 */
#include "core/pages/PageTable.h"

#include <algorithm>

namespace q24 {

// The lowest free slot, or -1 when all are in use.
int PageTable::firstFreeSlot() const {
  for (int s = 0; s < kPageSlots; ++s)
    if (record(s).free) return s;
  return -1;
}

int PageTable::lowestUsedSlot() const {
  for (int s = 0; s < kPageSlots; ++s)
    if (!record(s).free) return s;
  return -1;
}

std::vector<int> PageTable::usedSlots() const {
  std::vector<int> used;
  for (int s = 0; s < kPageSlots; ++s)
    if (!record(s).free) used.push_back(s);
  return used;
}

int PageTable::tabIndexOf(int slot) const {
  auto it = std::find(tabs_.begin(), tabs_.end(), slot);
  return it == tabs_.end() ? -1 : int(it - tabs_.begin());
}

// The record is reset before it is marked used. count_ rises by one per call, so callers pass a
// free slot, as createPage does.
void PageTable::occupy(int slot) {
  PageRecord& r = record(slot);
  r = PageRecord{};
  r.free = false;
  ++count_;
}

void PageTable::release(int slot) {
  record(slot) = PageRecord{};
  --count_;
  removeTab(slot);
  // current_ becomes -1 if the released slot was current, leaving the caller to choose the next
  // page.
  if (current_ == slot) current_ = -1;
}

void PageTable::appendTab(int slot) {
  // A slot already in the tab list is not added twice.
  if (tabIndexOf(slot) < 0) tabs_.push_back(slot);
}

void PageTable::removeTab(int slot) {
  tabs_.erase(std::remove(tabs_.begin(), tabs_.end(), slot), tabs_.end());
}

}  // namespace q24
