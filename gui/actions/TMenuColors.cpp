/*
 * Builds the Colors panel: the operation list above ColorsBook, whose pages hold the tolerance,
 * four colour swatches and nothing. Each binder change is stored into the block from colorsBlock.
 * showOperation then picks the book page, the third swatch's caption and whether the fourth swatch
 * shows, reading the operation from app.actions.blocks.colors.
 */
#include "gui/actions/TMenuColors.h"

#include <QFormLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/actions/colors/ColorsAction.h"
#include "core/app/App.h"
#include "gui/actions/ActionPanels.h"
#include "gui/settings/ParamBinder.h"

namespace q24 {
namespace {

// Order of the swatch rows on the colours page.
constexpr const char* kSwatches[] = {"lowerThreshold", "upperThreshold", "castingColor",
                                     "upperValue"};

}  // namespace

TMenuColors::TMenuColors(App& app, QWidget* parent) : QWidget(parent), app_(app) {
  setObjectName(QStringLiteral("MenuColors"));
  binder_ = new ParamBinder(colorsParams(), this);
  binder_->setColourChooser(colourChooserOf(app));

  book_ = new QStackedWidget(this);
  book_->setObjectName(QStringLiteral("ColorsBook"));

  auto* tolerancePage = new QWidget(book_);
  auto* toleranceLayout = new QFormLayout(tolerancePage);
  toleranceLayout->addRow(binder_->label("tolerance"), binder_->control("tolerance"));
  book_->addWidget(tolerancePage);

  auto* coloursPage = new QWidget(book_);
  auto* coloursLayout = new QFormLayout(coloursPage);
  for (const char* name : kSwatches) {
    QWidget* swatch = binder_->control(name);
    swatch->setToolTip(QStringLiteral("Click to casting color"));
    swatch->setFixedSize(48, 20);
    coloursLayout->addRow(binder_->label(name), swatch);
  }
  book_->addWidget(coloursPage);
  // Page 2 is left empty for operations whose colorsBookPage is 2.
  book_->addWidget(new QWidget(book_));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(3);
  layout->addWidget(binder_->control("operation"), 3);
  layout->addWidget(book_, 1);

  void* block = colorsBlock(app);
  // The controls show the stored values before the connection below exists, so this load stores
  // nothing back.
  binder_->load(block);
  showOperation();
  // The block pointer is taken once and captured; every later change stores into that same block.
  connect(binder_, &ParamBinder::changed, this, [this, block] {
    binder_->store(block);
    showOperation();
  });
}

void TMenuColors::showOperation() {
  const int operation = app_.actions.blocks.colors.operation;
  book_->setCurrentIndex(colorsBookPage(operation));
  // The third swatch's caption depends on the operation, so it is reset on every change.
  binder_->label("castingColor")->setText(QString::fromLatin1(colorsThirdCaption(operation)));
  const bool fourth = colorsShowsUpperValue(operation);
  binder_->label("upperValue")->setVisible(fourth);
  binder_->control("upperValue")->setVisible(fourth);
}

}  // namespace q24
