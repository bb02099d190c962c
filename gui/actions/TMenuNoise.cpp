/*
 * Builds the noise panel: a kind list above three stacked pages for walks, library noise and
 * textures. Most controls come from a ParamBinder bound to the noise declarations minus the
 * library pair. The library page instead has two plain spin boxes whose captions, ranges, decimals
 * and backing fields follow the kind: low and high usually, mean and stdDev for Gaussian. Binder
 * changes and pair edits are stored into app_.actions.blocks.noise unless showing_ is set, and a
 * change of kind selects the page again. showBlock loads the binder first, then showKindPage fills
 * the pair.
 */
#include "gui/actions/TMenuNoise.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <vector>

#include "core/actions/noise/NoiseAction.h"
#include "core/app/App.h"
#include "core/app/Dialogs.h"
#include "gui/settings/ParamBinder.h"

namespace q24 {
namespace {

// These are stack indices, and the constructor adds the pages in this same order.
enum Page { kWalkPage, kLibraryPage, kTexturePage };

// Every row but the library pair, which the panel shows itself: the same two
// edits stand for Low/High or Mean/StDev by kind.
std::span<const ParamDecl> panelRows() {
  // Built once on the first call; the static vector keeps the returned span valid for every panel.
  static const std::vector<ParamDecl> rows = [] {
    std::vector<ParamDecl> r;
    for (const ParamDecl& d : noiseParams()) {
      const QLatin1String name(d.name);
      if (name != QLatin1String("low") && name != QLatin1String("high") &&
          name != QLatin1String("mean") && name != QLatin1String("stdDev"))
        r.push_back(d);
    }
    return r;
  }();
  return rows;
}

QDoubleSpinBox* pairEdit(const char* name, QWidget* parent) {
  auto* edit = new QDoubleSpinBox(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setDecimals(0);
  return edit;
}

// Rows are appended at grid->rowCount(), so each call adds a new row. A control the binder gives
// no label spans both columns.
void addRow(QGridLayout* grid, ParamBinder* binder, const char* name) {
  const int row = grid->rowCount();
  if (QLabel* label = binder->label(name)) {
    grid->addWidget(label, row, 0);
    grid->addWidget(binder->control(name), row, 1);
  } else {
    grid->addWidget(binder->control(name), row, 0, 1, 2);
  }
}

}  // namespace

TMenuNoise::TMenuNoise(App& app, QWidget* parent) : QWidget(parent), app_(app) {
  setObjectName(QStringLiteral("MenuNoise"));
  binder_ = new ParamBinder(panelRows(), this);
  pages_ = new QStackedWidget(this);

  auto* walks = new QWidget(pages_);
  auto* walkGrid = new QGridLayout(walks);
  walkGrid->addWidget(binder_->control("walk"), 0, 0, 1, 2);
  for (const char* name : {"step", "range", "iterations", "rangeDecr", "leavesOnly"})
    addRow(walkGrid, binder_, name);
  // A stretching empty row after the last control keeps the rows packed at the top.
  walkGrid->setRowStretch(walkGrid->rowCount(), 1);
  pages_->addWidget(walks);

  auto* library = new QWidget(pages_);
  auto* libraryGrid = new QGridLayout(library);
  firstCaption_ = new QLabel(library);
  secondCaption_ = new QLabel(library);
  first_ = pairEdit("Noise_ed32", library);
  second_ = pairEdit("Noise_ed33", library);
  libraryGrid->addWidget(firstCaption_, 0, 0);
  libraryGrid->addWidget(first_, 0, 1);
  libraryGrid->addWidget(secondCaption_, 1, 0);
  libraryGrid->addWidget(second_, 1, 1);
  libraryGrid->setRowStretch(2, 1);
  pages_->addWidget(library);

  auto* textures = new QWidget(pages_);
  auto* textureGrid = new QGridLayout(textures);
  // The scheme list under its caption, as wide as the page.
  textureGrid->addWidget(binder_->label("scheme"), 0, 0, 1, 2);
  textureGrid->addWidget(binder_->control("scheme"), 1, 0, 1, 2);
  for (const char* name : {"octaves", "scale", "normalize", "invert"})
    addRow(textureGrid, binder_, name);
  auto* kernel = new QPushButton(QStringLiteral("Kernel"), textures);
  kernel->setObjectName(QStringLiteral("Noise_btn1"));
  textureGrid->addWidget(kernel, textureGrid->rowCount(), 0, 1, 2);
  textureGrid->setRowStretch(textureGrid->rowCount(), 1);
  pages_->addWidget(textures);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  // The kind list just tall enough for its ten kinds; the pages take the rest.
  auto* kinds = qobject_cast<QListWidget*>(binder_->control("kind"));
  // The height is row height times count plus both frames and a small margin. For example,
  // 18-pixel rows, ten kinds and a 1-pixel frame give 180 + 2 + 4 = 186.
  kinds->setMaximumHeight(kinds->sizeHintForRow(0) * kinds->count() + 2 * kinds->frameWidth() + 4);
  layout->addWidget(kinds);
  layout->addWidget(pages_, 1);

  showBlock();
  // The slot receives the changed declaration's name. Only the kind decides which page and pair
  // apply, so only it reselects the page.
  connect(binder_, &ParamBinder::changed, this, [this](const QString& name) {
    if (showing_) return;
    binder_->store(&app_.actions.blocks.noise);
    if (name == QLatin1String("kind")) showKindPage();
  });
  // The pair is outside the binder, so its edits are stored through storeLibraryPair instead.
  for (QDoubleSpinBox* edit : {first_, second_})
    connect(edit, &QDoubleSpinBox::valueChanged, this, [this] {
      if (!showing_) storeLibraryPair();
    });
  connect(kernel, &QPushButton::clicked, this, [this] { app_.showDialog(kNoiseKernelDialog); });
}

void TMenuNoise::showBlock() {
  // showing_ covers only the binder load; showKindPage raises it again around the pair.
  showing_ = true;
  binder_->load(&app_.actions.blocks.noise);
  showing_ = false;
  showKindPage();
}

// The kind's page, and for the library page the kind's pair with its
// captions and bounds.
void TMenuNoise::showKindPage() {
  const NoiseOptions& o = app_.actions.blocks.noise;
  // Walk kinds are checked first, then library kinds, and any other kind shows the textures page.
  pages_->setCurrentIndex(o.isWalk() ? kWalkPage : o.isLibrary() ? kLibraryPage : kTexturePage);
  if (!o.isLibrary()) return;
  const bool gaussian = o.noiseKind() == NoiseKind::Gaussian;
  // setRange and setValue both emit valueChanged. Without the guard, a range change that clamps
  // the current value, for instance narrowing to 0..9999 for Gaussian, would store a value into
  // the block before the kind's own value is set.
  showing_ = true;
  firstCaption_->setText(gaussian ? QStringLiteral("Mean") : QStringLiteral("Low"));
  secondCaption_->setText(gaussian ? QStringLiteral("StDev") : QStringLiteral("High"));
  first_->setRange(-255, 255);
  // For Gaussian, Mean is -255..255 and StDev 0..9999, both with two decimals. Other library kinds
  // use -255..255 for both edits, in whole numbers.
  second_->setRange(gaussian ? 0 : -255, gaussian ? 9999 : 255);
  first_->setDecimals(gaussian ? 2 : 0);
  second_->setDecimals(gaussian ? 2 : 0);
  first_->setValue(gaussian ? o.mean : o.low);
  second_->setValue(gaussian ? o.stdDev : o.high);
  showing_ = false;
}

void TMenuNoise::storeLibraryPair() {
  NoiseOptions& o = app_.actions.blocks.noise;
  // Only the active kind's pair is written, so the other pair's stored values survive a switch of
  // kind.
  if (o.noiseKind() == NoiseKind::Gaussian) {
    o.mean = first_->value();
    o.stdDev = second_->value();
  } else {
    // int() truncates toward zero; with zero decimals the edits already hold whole numbers.
    o.low = int(first_->value());
    o.high = int(second_->value());
  }
}

}  // namespace q24
