/*
 * Builds the fixed-width tool panel from three stacked parts: a grid of tool buttons from
 * toolButtonDecls, a two-page action book holding the category list and a page for the current
 * category's panel, and a colour panel from colorPanelButtonDecls. Every button and swatch click
 * passes its declaration row to onCommand_, so the owner routes all commands, and a click on a
 * category goes to onCategory_ when that is set. The other public methods push core state in from
 * outside: colours, probe values, which book page shows, and the category panel widget, which the
 * tool panel holds and replaces.
 */
#include "gui/app/ToolPanel.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstring>

#include "core/actions/Categories.h"
#include "core/app/ShellState.h"
#include "gui/app/ColorSwatch.h"
#include "gui/app/ToolIcons.h"

namespace q24 {
namespace {

constexpr int kToolColumns = 5;
constexpr int kToolButtonWidth = 32;
constexpr int kToolButtonHeight = 26;
// Five 32-pixel columns plus six 2-pixel gaps make 172 pixels, which must fit within the panel's
// fixed width.
static_assert(kToolColumns * kToolButtonWidth + (kToolColumns + 1) * 2 <= ToolPanel::kWidth);

// A hint is "short|long"; tooltips show the short part.
QString tooltipOf(const ButtonDecl& decl) {
  // Section 0 is the text before the first '|', so "a|b" gives "a", and a hint without '|' is kept
  // whole.
  return QString::fromLatin1(decl.hint).section(QLatin1Char('|'), 0, 0);
}

bool is(const ButtonDecl& decl, const char* name) {
  return std::strcmp(decl.name, name) == 0;
}

QColor toQColor(const ColorRecord& c) {
  return QColor(c.red(), c.green(), c.blue());
}

QLabel* channelLabel(const char* name, const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

}  // namespace

ToolPanel::ToolPanel(const std::function<void(const ButtonDecl&)>& onCommand, QWidget* parent)
    : QFrame(parent), onCommand_(onCommand) {
  setObjectName(QStringLiteral("PanelTool"));
  setFixedWidth(kWidth);
  setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(4);
  layout->addWidget(buildToolButtons());
  // A stretch of 1 gives the action book all spare height, keeping the button grid and colour
  // panel at their natural sizes.
  layout->addWidget(buildActionBook(), 1);
  layout->addWidget(buildColorPanel());
}

void ToolPanel::showActionBook(bool panelPage, const QString& caption) {
  actionButton_->setText(caption);
  // Index 0 is the category list and index 1 is the action page, following the order in which
  // buildActionBook adds them.
  actionBook_->setCurrentIndex(panelPage ? 1 : 0);
}

void ToolPanel::selectCategory(int index) {
  // setCurrentRow does not emit itemClicked, so this moves the selection without calling
  // onCategory_.
  categoryList_->setCurrentRow(index);
}

void ToolPanel::addButton(const ButtonDecl& decl, QAbstractButton* button) {
  button->setObjectName(QString::fromLatin1(decl.name));
  button->setToolTip(tooltipOf(decl));
  button->setCheckable((decl.flags & kCheckable) != 0);
  button->setChecked((decl.flags & kChecked) != 0);
  button->setEnabled((decl.flags & kStartsDisabled) == 0);
  // NoFocus keeps keyboard focus where it was when a tool button is clicked.
  button->setFocusPolicy(Qt::NoFocus);
  // The click handler keeps a pointer to the declaration row, so it relies on the declaration
  // tables staying alive as long as the panel.
  const ButtonDecl* row = &decl;
  connect(button, &QAbstractButton::clicked, this, [this, row] { onCommand_(*row); });
  // QHash::insert replaces an earlier entry, so two declarations with the same name leave only the
  // later button in buttons_.
  buttons_.insert(button->objectName(), button);
}

QWidget* ToolPanel::buildToolButtons() {
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("PanelTU"));
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setSpacing(2);
  QHash<QString, QButtonGroup*> radioGroups;
  int index = 0;
  for (const ButtonDecl& decl : toolButtonDecls()) {
    if (is(decl, "action_btn")) {
      actionButton_ = new QPushButton(actionCategoryText(0), panel);
      actionButton_->setStyleSheet(QStringLiteral("text-align: left; padding-left: 6px;"));
      addButton(decl, actionButton_);
      // The action button spans the whole row below the icons placed so far: after 12 icons, row =
      // (12 + 4) / 5 = 3, below rows 0 to 2; after 10 icons it is row 2.
      const int row = (index + kToolColumns - 1) / kToolColumns;
      grid->addWidget(actionButton_, row, 0, 1, kToolColumns);
      continue;
    }
    auto* button = new QToolButton(panel);
    button->setIcon(toolButtonIcon(QString::fromLatin1(decl.name), style()));
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(kToolButtonWidth, kToolButtonHeight);
    button->setAutoRaise(true);
    addButton(decl, button);
    if (decl.flags & kRadio) {
      // Radio buttons are grouped by handler name, and a new QButtonGroup is exclusive, so only
      // one button per handler stays checked.
      QButtonGroup*& group = radioGroups[QString::fromLatin1(decl.handler)];
      if (!group) group = new QButtonGroup(panel);
      group->addButton(button);
    }
    // Icon buttons fill the grid row by row, five to a row; index 7 goes to row 1, column 2.
    grid->addWidget(button, index / kToolColumns, index % kToolColumns);
    ++index;
  }
  return panel;
}

QWidget* ToolPanel::buildActionBook() {
  actionBook_ = new QStackedWidget(this);
  actionBook_->setObjectName(QStringLiteral("ActionBook"));
  auto* selectPage = new QWidget(actionBook_);
  selectPage->setObjectName(QStringLiteral("APageSelect"));
  auto* selectLayout = new QVBoxLayout(selectPage);
  selectLayout->setContentsMargins(0, 0, 0, 0);
  categoryList_ = new QListWidget(selectPage);
  categoryList_->setObjectName(QStringLiteral("Actions_LB1"));
  for (const ActionCategoryDecl& c : actionCategories())
    categoryList_->addItem(QString::fromLatin1(c.listText));
  // Row 0 is preselected so the list starts on the first category, matching the action button's
  // initial caption.
  categoryList_->setCurrentRow(0);
  selectLayout->addWidget(categoryList_);
  actionPage_ = new QWidget(actionBook_);
  actionPage_->setObjectName(QStringLiteral("APageAction"));
  auto* actionLayout = new QVBoxLayout(actionPage_);
  actionLayout->setContentsMargins(0, 0, 0, 0);
  actionBook_->addWidget(selectPage);
  actionBook_->addWidget(actionPage_);

  // The core decides what a click means (Common_LBClick) and tells the book
  // which page to show; the action button goes through the command table.
  connect(categoryList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // A click before onCategory_ is set is ignored.
    if (onCategory_) onCategory_(categoryList_->row(item));
  });
  return actionBook_;
}

QWidget* ToolPanel::buildColorPanel() {
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("PanelTD"));
  panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(4);

  auto* applyRow = new QHBoxLayout;
  applyRow->setSpacing(2);
  auto* swatchRow = new QHBoxLayout;
  swatchRow->setSpacing(4);
  for (const ButtonDecl& decl : colorPanelButtonDecls()) {
    if (is(decl, "ColorForg") || is(decl, "ColorBack")) {
      auto* swatch = new ColorSwatch(panel);
      swatch->setObjectName(QString::fromLatin1(decl.name));
      swatch->setToolTip(tooltipOf(decl));
      swatch->setFixedSize(40, 34);
      swatch->setCursor(Qt::PointingHandCursor);
      const ButtonDecl* row = &decl;
      connect(swatch, &ColorSwatch::pressed, this, [this, row] { onCommand_(*row); });
      (is(decl, "ColorForg") ? foreground_ : background_) = swatch;
      swatchRow->addWidget(swatch);
      continue;
    }
    // ReverseFB and GradientSF become 26-pixel buttons captioned "R" and "P" beside the swatches;
    // every other button takes its whole hint as its caption and goes in the top row.
    const bool small = is(decl, "ReverseFB") || is(decl, "GradientSF");
    const QString caption = is(decl, "ReverseFB")    ? QStringLiteral("R")
                            : is(decl, "GradientSF") ? QStringLiteral("P")
                                                     : QString::fromLatin1(decl.hint);
    auto* button = new QPushButton(caption, panel);
    addButton(decl, button);
    if (small) {
      button->setFixedSize(26, 26);
      swatchRow->addWidget(button);
    } else {
      applyRow->addWidget(button);
    }
  }
  // Both swatches are expected to have been made by the loop, and they start white and black until
  // showColors is called.
  foreground_->setColor(Qt::white);
  background_->setColor(Qt::black);
  swatchRow->addStretch(1);
  grid->addLayout(applyRow, 0, 0, 1, 2);
  grid->addLayout(swatchRow, 1, 0, 1, 2);

  probe_ = new ColorSwatch(panel);
  probe_->setObjectName(QStringLiteral("ColorPass"));
  probe_->setFixedSize(26, 40);
  probe_->setColor(Qt::white);
  probeRed_ = channelLabel("ColorRed", "R: 255", panel);
  probeGreen_ = channelLabel("ColorGreen", "G: 255", panel);
  probeBlue_ = channelLabel("ColorBlue", "B: 255", panel);
  auto* channels = new QVBoxLayout;
  channels->setSpacing(0);
  channels->addWidget(probeRed_);
  channels->addWidget(probeGreen_);
  channels->addWidget(probeBlue_);
  grid->addWidget(probe_, 2, 0);
  grid->addLayout(channels, 2, 1);
  grid->setColumnStretch(1, 1);
  return panel;
}

void ToolPanel::showColors(const ColorState& colors) {
  foreground_->setColor(toQColor(colors.foreground));
  background_->setColor(toQColor(colors.background));
}

void ToolPanel::setActionPanel(QWidget* panel) {
  // The previous panel is deleted before the new one is stored; passing null only clears the page,
  // and addWidget makes the new panel a child of the action page.
  delete actionPanel_;
  actionPanel_ = panel;
  if (panel) actionPage_->layout()->addWidget(panel);
}

void ToolPanel::showProbe(const ColorRecord& color) {
  probe_->setColor(toQColor(color));
  // Each label shows its channel as a plain number after its letter, e.g. "R: 255" for full red.
  probeRed_->setText(QStringLiteral("R: %1").arg(color.red()));
  probeGreen_->setText(QStringLiteral("G: %1").arg(color.green()));
  probeBlue_->setText(QStringLiteral("B: %1").arg(color.blue()));
}

}  // namespace q24
