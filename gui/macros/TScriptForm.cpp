/*
 * Tool window that shows the App's macro table as a grid and passes every button to the core macro
 * functions. The edit buttons call macroAdd, macroReplace, macroDelete or macroClear and then
 * redraw the grid. The play buttons pass their tag to macroPlay. The saved-macro list loads and
 * saves through macroLoad and macroSave. Grid row r is core step r + 1, and drawing_ keeps redraws
 * from feeding selection changes back into the core. Showing the window sets app_.shell.macroOpen
 * and refreshes it; closing clears the flag, and the window is then deleted.
 */
#include "gui/macros/TScriptForm.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app/App.h"
#include "core/macros/MacroTable.h"

namespace q24 {
namespace {

// Checked at compile time: the header must give exactly one width for each grid column.
static_assert(std::size(TScriptForm::kColumnWidths) == kMacroGridColumns);

struct EditButton {
  const char* name;
  const char* caption;
  const char* hint;
  bool (*run)(App&);
};
// AddAct_btnClick, tags 0..3 in order.
constexpr EditButton kEditButtons[] = {
    {"AddAct_btn", "Add ", "add action", macroAdd},
    {"RepAct_btn", "Replace", "replace with new action", macroReplace},
    {"DelAct_btn", "Delete", "delete current", macroDelete},
    {"DelAll_btn", "Clear", "clear all", macroClear},
};

struct PlayButton {
  const char* name;
  const char* caption;
  const char* hint;
  int tag;
};
// The tag is what macroPlay receives to choose between image, contour and mask.
constexpr PlayButton kPlayButtons[] = {
    {"Execute_btn", "Image", "Apply macro on image", kMacroPlayImage},
    {"Contour_btn", "Contour", "Apply macro through contour", kMacroPlayContour},
    {"Mask_btn", "Mask", "Apply action through mask", kMacroPlayMask},
};

QPushButton* makeButton(const char* name, const char* caption, const char* hint, QWidget* parent) {
  auto* b = new QPushButton(QString::fromLatin1(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setToolTip(QString::fromLatin1(hint));
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TScriptForm::TScriptForm(App& app, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), app_(app) {
  setObjectName(QStringLiteral("ScriptForm"));
  setWindowTitle(QStringLiteral("Macros..."));
  // Closing the window destroys the object, so no one may use a pointer to it after close.
  setAttribute(Qt::WA_DeleteOnClose);

  grid_ = new QTableWidget(0, kMacroGridColumns, this);
  grid_->setObjectName(QStringLiteral("ScriptGrid"));
  grid_->setHorizontalHeaderLabels(macroGridHeader());
  grid_->verticalHeader()->hide();
  // Each row is one text line plus 6 pixels high, for example 20 pixels for a font 14 pixels high.
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  grid_->horizontalHeader()->setHighlightSections(false);
  // With stretching off, every column keeps its width from kColumnWidths, and the last one does
  // not widen to fill the grid.
  grid_->horizontalHeader()->setStretchLastSection(false);
  for (int c = 0; c < kMacroGridColumns; ++c)
    grid_->setColumnWidth(c, kColumnWidths[std::size_t(c)]);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setWordWrap(false);
  // Only the new current row is used. Core steps start at 1, so row 0 selects step 1. Changes made
  // while drawGrid runs are ignored, and so is row -1, which the grid reports when it has no
  // current cell.
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row) {
    if (!drawing_ && row >= 0) macroSelect(app_, row + 1);
  });
  // The step's category and values go to its panel, where Replace edits them.
  connect(grid_, &QTableWidget::cellDoubleClicked, this,
          [this](int row) { macroShowStep(app_, row + 1); });

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(buildEditButtons());
  bottom->addWidget(buildPlayButtons());
  // The stretch factor of 1 gives any spare width to the saved-macros box.
  bottom->addWidget(buildFiles(), 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_, 1);
  layout->addLayout(bottom);
  // Wide enough for every column where the screen allows.
  int gridWidth = 2 * grid_->frameWidth() + grid_->verticalScrollBar()->sizeHint().width();
  // The listed widths add up to 1027 pixels, plus the frames and the scroll bar.
  for (int w : kColumnWidths) gridWidth += w;
  const QMargins m = layout->contentsMargins();
  int width = gridWidth + m.left() + m.right();
  // The width is capped at the available screen width less 40 pixels; on a narrow screen the grid
  // then scrolls sideways.
  if (const QScreen* s = screen()) width = std::min(width, s->availableGeometry().width() - 40);
  resize(width, 420);
  // The grid is drawn here; showEvent also calls reload, which fills the file list and draws the
  // grid again.
  drawGrid();
}

QWidget* TScriptForm::buildEditButtons() {
  auto* box = new QGroupBox(QStringLiteral("Steps"), this);
  box->setObjectName(QStringLiteral("ScriptEditBox"));
  auto* layout = new QGridLayout(box);
  int i = 0;
  for (const EditButton& e : kEditButtons) {
    QPushButton* b = makeButton(e.name, e.caption, e.hint, box);
    // i / 2 and i % 2 put the buttons two to a row: Add and Replace on row 0, Delete and Clear on
    // row 1.
    layout->addWidget(b, i / 2, i % 2);
    ++i;
    // Each lambda captures its own function pointer. The grid is redrawn after every run, whatever
    // the call returns, so the selection follows the core's selectedStep.
    connect(b, &QPushButton::clicked, this, [this, run = e.run] {
      run(app_);
      drawGrid();
    });
  }
  // Row 2 has no buttons and takes the spare height, so the buttons stay at the top of the box.
  layout->setRowStretch(2, 1);
  return box;
}

QWidget* TScriptForm::buildPlayButtons() {
  auto* box = new QGroupBox(QStringLiteral("Play on"), this);
  box->setObjectName(QStringLiteral("ScriptPlayBox"));
  auto* layout = new QVBoxLayout(box);
  for (const PlayButton& p : kPlayButtons) {
    QPushButton* b = makeButton(p.name, p.caption, p.hint, box);
    layout->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, tag = p.tag] { macroPlay(app_, tag); });
  }
  layout->addStretch(1);
  return box;
}

QWidget* TScriptForm::buildFiles() {
  auto* box = new QGroupBox(QStringLiteral("Saved macros"), this);
  box->setObjectName(QStringLiteral("ScriptFilesBox"));
  files_ = new QListWidget(box);
  files_->setObjectName(QStringLiteral("ScriptDefs_LB1"));
  // The buttons beside it set the row's height; the grid takes the rest.
  files_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  QPushButton* load = makeButton("ScriptDefsLoad_btn", "Load", "load macro", box);
  QPushButton* save = makeButton("ScriptDefsSave_btn", "Save", "save macro", box);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(load);
  buttons->addWidget(save);
  buttons->addStretch(1);
  auto* layout = new QHBoxLayout(box);
  layout->addWidget(files_, 1);
  layout->addLayout(buttons);

  connect(load, &QPushButton::clicked, this, [this] {
    // With no row selected, for example when the list is empty, Load does nothing. Otherwise the
    // row index goes to macroLoad as the file index, and the grid is redrawn only when macroLoad
    // returns true.
    if (files_->currentRow() < 0) return;
    if (macroLoad(app_, files_->currentRow())) drawGrid();
  });
  connect(save, &QPushButton::clicked, this, [this] {
    macroSave(app_);
    // Refilling the list after a save shows the new file; fillFileList then selects row 0.
    fillFileList();
  });
  return box;
}

void TScriptForm::reload() {
  fillFileList();
  drawGrid();
}

void TScriptForm::fillFileList() {
  const QStringList descriptions = macroFileDescriptions(app_);
  // An empty description list leaves the list widget as it was instead of clearing it.
  if (descriptions.isEmpty()) return;
  files_->clear();
  files_->addItems(descriptions);
  files_->setCurrentRow(0);
}

void TScriptForm::drawGrid() {
  // Stays true until the end, so the setCurrentCell call below does not select a step in the core.
  drawing_ = true;
  const std::vector<MacroGridRow> rows = macroGridRows(app_.macros.table);
  // According to the tests, an empty table still gives one row, which reads "Empty".
  grid_->setRowCount(int(rows.size()));
  for (int r = 0; r < int(rows.size()); ++r)
    for (int c = 0; c < kMacroGridColumns; ++c) {
      // QStringList::value returns an empty string past the end, so a row with fewer cells leaves
      // its later columns blank.
      auto* item = new QTableWidgetItem(rows[std::size_t(r)].cells.value(c));
      item->setToolTip(rows[std::size_t(r)].tips.value(c));
      grid_->setItem(r, c, item);
    }
  // selectedStep starts at 1, and the clamp keeps the row in range: step 5 with 3 rows picks row
  // 2, and step 0 picks row 0.
  const int row = std::clamp(app_.macros.selectedStep - 1, 0, grid_->rowCount() - 1);
  grid_->setCurrentCell(row, 0);
  grid_->scrollToItem(grid_->item(row, 0));
  drawing_ = false;
}

void TScriptForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The core reads this flag as "the macro window is open"; closeEvent clears it.
  app_.shell.macroOpen = true;
  // Restoring from minimised is the window system's show, not a new opening.
  if (!event->spontaneous()) reload();
}

void TScriptForm::closeEvent(QCloseEvent* event) {
  app_.shell.macroOpen = false;
  // Accepting lets the close go on, and the window is then deleted.
  event->accept();
}

}  // namespace q24
