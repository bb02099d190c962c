/*
 * Builds the window of one page: a menu bar holding the dock command, two rulers around a
 * PaintView, and later a sequence panel in a third grid row. syncFromPage copies the page record
 * into the widgets and then calls syncSequence, which creates, refreshes or frees the panel to
 * match the record. makeFloating reparents the form into a tool window and shows the menu, while
 * makeDocked only hides the menu again. Every call into App is guarded by slot_ >= 0, and detach
 * sets slot_ to -1, so a form whose page is gone no longer reads or activates pages.
 */
#include "gui/pages/TPaintForm.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QMenuBar>
#include <algorithm>

#include "core/app/App.h"
#include "gui/pages/PaintView.h"
#include "gui/pages/Ruler.h"
#include "gui/sequences/TVAStream.h"

namespace q24 {
namespace {

// One settings command tag serves both ways: the tests send 95 to undock the current page, and the
// floating menu sends it to dock the page back.
constexpr int kDockTag = 95;
// Ruler units between numbers: every 40 on the horizontal ruler and every 50 on the vertical one.
constexpr int kHorizontalLabelEvery = 40;
constexpr int kVerticalLabelEvery = 50;

}  // namespace

TPaintForm::TPaintForm(App& app, int slot, QWidget* parent)
    : QWidget(parent), app_(app), slot_(slot) {
  menu_ = new QMenuBar(this);
  menu_->setObjectName(QStringLiteral("PaintMM"));
  // Kept out of a native menu bar so the menu stays inside the floating window; it is hidden until
  // makeFloating shows it.
  menu_->setNativeMenuBar(false);
  dockItem_ = menu_->addAction(QStringLiteral("Dock image"));
  dockItem_->setObjectName(QStringLiteral("DockImageItem"));
  connect(dockItem_, &QAction::triggered, this, [this] {
    // A detached form has no page left to dock.
    if (slot_ < 0) return;
    // The command works on the current page: make sure it is this one.
    app_.pageWindowActivated(slot_);
    app_.settingsClick(kDockTag);
  });
  menu_->hide();

  rulerH_ = new Ruler(Qt::Horizontal, kHorizontalLabelEvery, this);
  rulerH_->setObjectName(QStringLiteral("RulerH"));
  rulerV_ = new Ruler(Qt::Vertical, kVerticalLabelEvery, this);
  rulerV_->setObjectName(QStringLiteral("RulerV"));
  view_ = new PaintView(app, slot, this);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  grid->setMenuBar(menu_);
  // Row 0 holds the horizontal ruler across both columns, and row 1 holds the view with the
  // vertical ruler in column 1. Row 2 is left for the sequence panel.
  grid->addWidget(rulerH_, 0, 0, 1, 2);
  grid->addWidget(view_, 1, 0);
  grid->addWidget(rulerV_, 1, 1);
  // Runs last because it writes to the rulers and the view, which must exist by then.
  syncFromPage();
}

void TPaintForm::detach() {
  // Cleared before the children detach, so that any event arriving during teardown finds the form
  // already cut off from the page list.
  slot_ = -1;
  view_->detach();
  if (sequencePanel_) sequencePanel_->detach();
}

void TPaintForm::syncFromPage() {
  if (slot_ < 0) return;
  const PageRecord& page = app_.pages.record(slot_);
  setObjectName(page.pageName);
  // With no caption the full file name is used, e.g. "/pictures/marks.bmp", while the notebook tab
  // shows only "marks.bmp".
  setWindowTitle(page.caption.isEmpty() ? page.fileName : page.caption);
  rulerH_->setExtent(page.view.rulerWidth);
  rulerV_->setExtent(page.view.rulerHeight);
  rulerH_->setVisible(page.view.horizontalRuler);
  rulerV_->setVisible(page.view.verticalRuler);
  view_->syncFromPage();
  syncSequence();
}

void TPaintForm::syncSequence() {
  if (slot_ < 0) return;
  const bool wanted = app_.pages.record(slot_).hasSequence;
  if (wanted && !sequencePanel_) {
    sequencePanel_ = new TVAStream(app_, slot_, this);
    // The layout is the QGridLayout created in the constructor, which is what makes this cast
    // valid.
    static_cast<QGridLayout*>(layout())->addWidget(sequencePanel_, 2, 0, 1, 2);
    // A floating window grows by the panel, so its view keeps its size.
    if (isFloating()) resize(width(), height() + sequencePanel_->sizeHint().height());
  } else if (!wanted && sequencePanel_) {
    // Read before the panel leaves the layout, because the shrink below needs the height the panel
    // had.
    const int panelHeight = sequencePanel_->height();
    // Deleted later: this may run inside one of the panel's own events.
    sequencePanel_->detach();
    sequencePanel_->hide();
    layout()->removeWidget(sequencePanel_);
    sequencePanel_->deleteLater();
    // Cleared at once even though deletion is deferred, so later calls see no panel and can make a
    // new one.
    sequencePanel_ = nullptr;
    if (isFloating()) resize(width(), height() - panelHeight);
  } else if (sequencePanel_) {
    sequencePanel_->refresh();
  }
}

void TPaintForm::makeFloating(QWidget* owner) {
  // Taken before reparenting. It caps the floating size, so floating never makes the window larger
  // than it was in its tab.
  const QSize docked = size();
  setParent(owner, Qt::Tool);
  menu_->show();
  // Shrink to the image where it takes less room than the docked window had.
  const QSize image = view_->displaySize();
  const int chromeW = rulerV_->isVisible() ? rulerV_->width() : 0;
  const int chromeH = menu_->sizeHint().height() + (rulerH_->isVisible() ? rulerH_->height() : 0) +
                      (sequencePanel_ ? sequencePanel_->sizeHint().height() : 0);
  // Example: for an image 40 wide and a visible 31-pixel vertical ruler, the width becomes
  // min(docked width, 71). A hidden ruler adds 0.
  resize(std::min(docked.width(), image.width() + chromeW),
         std::min(docked.height(), image.height() + chromeH));
  // Placed 60 to the right of and 80 below the owner's top-left corner. mapToGlobal is needed
  // because a top-level window moves in screen coordinates.
  if (owner) move(owner->mapToGlobal(QPoint(60, 80)));
  // Changing a widget's parent hides it, so the new tool window has to be shown again.
  show();
}

void TPaintForm::makeDocked() {
  menu_->hide();
}

void TPaintForm::closeEvent(QCloseEvent* event) {
  // Only a floating window has a close box of its own.
  if (slot_ >= 0 && isWindow() && !app_.pageWindowCloseRequested(slot_)) {
    event->ignore();
    return;
  }
  event->accept();
}

void TPaintForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Activating a floating window makes its page the current one, just as selecting a tab does for
  // a docked page.
  if (event->type() == QEvent::ActivationChange && slot_ >= 0 && isWindow() && isActiveWindow())
    app_.pageWindowActivated(slot_);
}

}  // namespace q24
