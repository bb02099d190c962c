#pragma once

#include <array>
#include <vector>

#include "core/pages/PageRecord.h"

namespace q24 {

// The 32 page slots, the notebook's tab order and the current page. Pure
// bookkeeping: the page operations (PageOps.h) add the side effects.
class PageTable {
 public:
  PageRecord& record(int slot) { return slots_.at(std::size_t(slot)); }
  const PageRecord& record(int slot) const { return slots_.at(std::size_t(slot)); }

  int count() const { return count_; }
  int currentSlot() const { return current_; }
  bool hasCurrent() const { return current_ >= 0; }
  PageRecord* current() { return current_ >= 0 ? &record(current_) : nullptr; }
  const PageRecord* current() const { return current_ >= 0 ? &record(current_) : nullptr; }
  // A page is open exactly when the current page has an image plane.
  bool pageOpen() const { return current_ >= 0 && record(current_).hasImage(); }
  // The current page while it has its planes, else nullptr.
  PageRecord* currentImage() { return pageOpen() ? current() : nullptr; }
  const PageRecord* currentImage() const { return pageOpen() ? current() : nullptr; }

  int firstFreeSlot() const;
  int lowestUsedSlot() const;
  std::vector<int> usedSlots() const;

  // Docked pages in tab order.
  const std::vector<int>& tabs() const { return tabs_; }
  int tabIndexOf(int slot) const;
  int currentTabIndex() const { return tabIndexOf(current_); }

  // Raw bookkeeping used by PageOps.
  void occupy(int slot);
  void release(int slot);
  void setCurrent(int slot) { current_ = slot; }
  void appendTab(int slot);
  void removeTab(int slot);

 private:
  std::array<PageRecord, kPageSlots> slots_;
  std::vector<int> tabs_;
  int count_ = 0;
  int current_ = -1;
};

}  // namespace q24
