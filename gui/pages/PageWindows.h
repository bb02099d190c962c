#pragma once

#include <QPointer>
#include <array>

#include "core/pages/PageRecord.h"

class QTabWidget;
class QWidget;

namespace q24 {

class App;
class TPaintForm;

// Keeps one page window per used slot of the page table and lays them out as
// the core says: docked pages as notebook tabs in tab order, the others as
// floating windows over the main window.
class PageWindows {
 public:
  PageWindows(App& app, QTabWidget* book, QWidget* owner);
  ~PageWindows();

  // Brings windows and tabs in line with the page table. Safe to call again
  // from within (a tab change while syncing): the work is then repeated.
  void sync();
  void repaint(int slot);
  TPaintForm* form(int slot) const;

 private:
  void syncOnce();
  void placeTabs();

  App& app_;
  QTabWidget* book_;
  QWidget* owner_;
  std::array<QPointer<TPaintForm>, kPageSlots> forms_{};
  bool syncing_ = false;
  bool again_ = false;
};

}  // namespace q24
