/*
 * Builds the warp panel: a kind list, a five-page stack and an antialias check, with most controls
 * coming from a ParamBinder on the warp panel declarations. The strength spin box and preset
 * radios are built by hand from the strength and preset declarations, and go to core warp calls
 * rather than through the binder. Binder changes are stored into the warp block, and a change of
 * kind reselects the page. showKind sets the page, BackFilled visibility and the kind's preset and
 * strength under loading_, so its own strength update is not taken as a user edit.
 */
#include "gui/actions/TMenuWarp.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/actions/warp/WarpAction.h"
#include "core/app/App.h"
#include "gui/settings/ParamBinder.h"

namespace q24 {
namespace {

// Pages are indexed in the order added, so Warp_p1 is index 0 and Warp_p5 index 4.
QWidget* page(QStackedWidget* book, const char* name) {
  auto* p = new QWidget(book);
  p->setObjectName(QString::fromLatin1(name));
  p->setWindowTitle(QString::fromLatin1(name));
  book->addWidget(p);
  return p;
}

}  // namespace

TMenuWarp::TMenuWarp(App& app, QWidget* parent) : QWidget(parent), app_(app) {
  setObjectName(QStringLiteral("MenuWarp"));
  binder_ = new ParamBinder(warpPanelParams(), this);

  book_ = new QStackedWidget(this);
  book_->setObjectName(QStringLiteral("WarpBook"));

  QWidget* strengthPage = page(book_, "Warp_p1");
  strength_ = new QSpinBox(strengthPage);
  strength_->setObjectName(QStringLiteral("Warp_ed1"));
  const ParamDecl& strengthRow = *findParam(warpParams(), QStringLiteral("strength"));
  // The range is the strength declaration's min and max, truncated to int.
  strength_->setRange(int(strengthRow.min), int(strengthRow.max));
  auto* presetBox = new QGroupBox(strengthPage);
  auto* presetLayout = new QVBoxLayout(presetBox);
  presetLayout->setContentsMargins(6, 2, 6, 2);
  presets_ = new QButtonGroup(this);
  const std::span<const char* const> presetTexts =
      findParam(warpParams(), QStringLiteral("preset"))->items;
  for (int i = 0; i < int(presetTexts.size()); ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(presetTexts[std::size_t(i)]), presetBox);
    // Radio names count from 1 and button ids from 0, so Warp_rbt4 has id 3, the id showKind
    // treats as editable.
    radio->setObjectName(QStringLiteral("Warp_rbt%1").arg(i + 1));
    presets_->addButton(radio, i);
    presetLayout->addWidget(radio);
  }
  auto* strengthLayout = new QFormLayout(strengthPage);
  strengthLayout->addRow(QStringLiteral("Strength"), strength_);
  strengthLayout->addRow(presetBox);

  page(book_, "Warp_p2");
  QWidget* emptyPage = page(book_, "Warp_p3");
  auto* emptyLayout = new QVBoxLayout(emptyPage);
  emptyLayout->addWidget(binder_->control("backFilled"));
  emptyLayout->addStretch(1);
  page(book_, "Warp_p4");
  page(book_, "Warp_p5");

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(3);
  layout->addWidget(binder_->control("kind"), 3);
  layout->addWidget(book_, 1);
  layout->addWidget(binder_->control("antialias"));

  binder_->load(warpBlock(app));
  showKind();
  // warpLineClick runs once for the starting kind, as warpClick does on each later change of kind.
  warpLineClick(app);
  connect(binder_, &ParamBinder::changed, this, [this](const QString& name) {
    // The store comes before warpClick so that showKind reads the new kind.
    binder_->store(warpBlock(app_));
    if (name == QLatin1String("kind")) warpClick();
  });
  connect(presets_, &QButtonGroup::idClicked, this, [this](int id) { warpRbtsClick(id); });
  connect(strength_, &QSpinBox::valueChanged, this, [this](int v) { warpChange(v); });
}

void TMenuWarp::warpClick() {
  showKind();
  warpLineClick(app_);
}

void TMenuWarp::warpRbtsClick(int preset) {
  warpPresetClick(app_, preset);
  showKind();
}

void TMenuWarp::warpChange(int value) {
  // Strength values set by showKind arrive with loading_ raised and are ignored.
  if (!loading_) warpStrengthEdited(app_, value);
}

void TMenuWarp::showKind() {
  const WarpOptions& o = app_.actions.blocks.warp;
  loading_ = true;
  book_->setCurrentIndex(warpBookPage(o.kind));
  // BackFilled is visible only for Waves; any other kind hides it.
  binder_->control("backFilled")->setVisible(o.kind == warp::kWaves);
  if (warp::usesStrength(o.kind)) {
    // Each kind keeps its own preset, indexed by kind. A preset with no matching button leaves the
    // radios as they were.
    const int preset = o.preset[o.kind];
    if (QAbstractButton* b = presets_->button(preset)) b->setChecked(true);
    strength_->setValue(warpStrength(o, o.kind));
    // Only preset 3, the fourth radio, allows typing a strength. Other presets show the value from
    // warpStrength with the edit disabled.
    strength_->setEnabled(preset == 3);
  }
  loading_ = false;
}

}  // namespace q24
