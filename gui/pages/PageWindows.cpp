/*
 * Keeps one page window per used slot of the app's page table. sync runs syncOnce, which creates,
 * deletes, docks or floats each slot's form and refreshes it from its page. placeTabs then puts
 * the notebook tabs into the core's tab order, and the current page is brought forward. The
 * syncing_ and again_ flags turn a nested sync call into one more pass of the outer loop instead
 * of recursion. forms_ holds QPointers, so a form that Qt has already deleted reads as null.
 */
#include "gui/pages/PageWindows.h"

#include <QFileInfo>
#include <QSignalBlocker>
#include <QTabWidget>

#include "core/app/App.h"
#include "gui/pages/PaintView.h"
#include "gui/pages/TPaintForm.h"

namespace q24 {

PageWindows::PageWindows(App& app, QTabWidget* book, QWidget* owner)
    : app_(app), book_(book), owner_(owner) {}

// Detaching each surviving form stops it from using the page table once this object is gone.
PageWindows::~PageWindows() {
  for (auto& form : forms_)
    if (form) form->detach();
}

// Slots outside the table give null, and so do slots that have no window.
TPaintForm* PageWindows::form(int slot) const {
  if (slot < 0 || slot >= kPageSlots) return nullptr;
  return forms_[std::size_t(slot)];
}

// A negative slot repaints every window; any other slot repaints only its own window.
void PageWindows::repaint(int slot) {
  for (int s = 0; s < kPageSlots; ++s)
    if ((slot < 0 || s == slot) && forms_[std::size_t(s)])
      forms_[std::size_t(s)]->view()->viewport()->update();
}

// A call that arrives while a sync is running only sets again_. The running loop then makes
// another full pass, so the last pass sees the latest table.
void PageWindows::sync() {
  if (syncing_) {
    again_ = true;
    return;
  }
  syncing_ = true;
  do {
    again_ = false;
    syncOnce();
  } while (again_);
  syncing_ = false;
}

void PageWindows::syncOnce() {
  // The notebook must not report page changes while tabs come and go.
  const QSignalBlocker quiet(book_);
  for (int slot = 0; slot < kPageSlots; ++slot) {
    QPointer<TPaintForm>& form = forms_[std::size_t(slot)];
    const PageRecord& page = app_.pages.record(slot);
    if (page.free) {
      if (!form) continue;
      // Deleted later: this may run inside one of the form's own events.
      form->detach();
      if (const int index = book_->indexOf(form); index >= 0) book_->removeTab(index);
      form->hide();
      form->deleteLater();
      form = nullptr;
      continue;
    }
    if (!form) form = new TPaintForm(app_, slot, book_);
    // A form changes mode only when its page's docked flag disagrees with it. A form that is about
    // to float is first taken out of the notebook.
    if (!page.docked && !form->isFloating()) {
      if (const int index = book_->indexOf(form); index >= 0) book_->removeTab(index);
      form->makeFloating(owner_);
    } else if (page.docked && form->isFloating()) {
      form->makeDocked();
    }
    form->syncFromPage();
  }
  // Tabs are placed after every form exists, so each docked page can get its tab in this same
  // pass.
  placeTabs();
  // With no docked pages left, the notebook is disabled.
  book_->setEnabled(book_->count() > 0);
  // The current page is brought forward: a floating window is raised, and a docked one becomes the
  // selected tab.
  if (const int current = app_.pages.currentSlot(); current >= 0 && forms_[std::size_t(current)]) {
    TPaintForm* form = forms_[std::size_t(current)];
    if (form->isFloating())
      form->raise();
    else
      book_->setCurrentWidget(form);
  }
}

// Walks the tab order, which lists slots. Each form is moved to its position i only when it is not
// already there. Each tab is labelled with the page's caption, or else with the file name without
// its folder, and the full file name is used as its tooltip.
void PageWindows::placeTabs() {
  const std::vector<int>& tabs = app_.pages.tabs();
  for (int i = 0; i < int(tabs.size()); ++i) {
    TPaintForm* form = forms_[std::size_t(tabs[std::size_t(i)])];
    if (!form) continue;
    const PageRecord& page = app_.pages.record(form->slot());
    const int at = book_->indexOf(form);
    if (at != i) {
      // Removing before inserting keeps the form from sitting in two tabs at once.
      if (at >= 0) book_->removeTab(at);
      book_->insertTab(i, form, QString());
    }
    book_->setTabText(i,
                      page.caption.isEmpty() ? QFileInfo(page.fileName).fileName() : page.caption);
    book_->setTabToolTip(i, page.fileName);
  }
  // Anything beyond the tab order is no longer docked.
  while (book_->count() > int(tabs.size())) book_->removeTab(book_->count() - 1);
}

}  // namespace q24
