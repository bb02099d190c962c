/*
 * Builds the contour setup dialog around a model created from the app. An upper panel holds a
 * note, parameter controls made by a ParamBinder and a square contour preview. A lower panel holds
 * an edge-settings form bound to the model's edge values. The edge form's signals drive the
 * dialog: applied redraws the preview, discarded rejects and acceptedByUser accepts. Values are
 * loaded into the controls in the constructor and stored back in done, however the dialog closes,
 * before the model is closed.
 */
#include "gui/regions/TContureForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app/App.h"
#include "core/app/Dialogs.h"
#include "core/regions/Contour.h"
#include "gui/analysis/TShenCastanForm.h"
#include "gui/app/DialogRegistry.h"
#include "gui/settings/ParamBinder.h"

namespace q24 {
namespace {

// The fixed client size, set at the end of construction after all widgets are laid out.
constexpr int kClientWidth = 344;
constexpr int kClientHeight = 450;

}  // namespace

void TContureForm::registerIn(DialogRegistry& registry) {
  registry.add(kContourDialog, [](App& app, QWidget* parent) -> std::unique_ptr<QDialog> {
    return std::make_unique<TContureForm>(app, parent);
  });
}

// model_ is constructed before the body, which binds controls and the edge form to it.
TContureForm::TContureForm(App& app, QWidget* parent) : QDialog(parent), app_(app), model_(app) {
  setObjectName(QStringLiteral("ContureForm"));
  setWindowTitle(QStringLiteral("Contour Setup ..."));
  // The dialog keeps its fixed client size; a slightly smaller font keeps
  // the edge panel's texts whole in it.
  QFont compact = font();
  // One point smaller with a floor of 6: a 9-point font becomes 8, and a 6.5-point font becomes 6.
  compact.setPointSizeF(std::max(6.0, compact.pointSizeF() - 1));
  setFont(compact);
  // The binder makes the parameter controls, which the layouts below fetch by parameter name.
  binder_ = new ParamBinder(contourParams(), this);

  auto* upper = new QWidget(this);
  upper->setObjectName(QStringLiteral("ConturePan1"));
  auto* note = new QLabel(
      QStringLiteral("NOTE: When loading, reloading or creating new image, contour is empty.\n\n"
                     "To make a new contour, press CREATE button"),
      upper);
  note->setObjectName(QStringLiteral("ContureNote"));
  note->setWordWrap(true);
  QPalette red = note->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  note->setPalette(red);

  previewBox_ = new QGroupBox(upper);
  previewBox_->setObjectName(QStringLiteral("ContureBox2"));
  preview_ = new QLabel(previewBox_);
  preview_->setObjectName(QStringLiteral("ImageConture"));
  preview_->setFixedSize(kContourPreviewSide, kContourPreviewSide);
  auto* boxLayout = new QVBoxLayout(previewBox_);
  boxLayout->setContentsMargins(4, 4, 4, 4);
  boxLayout->addWidget(preview_);

  auto* kernel = new QHBoxLayout;
  kernel->addWidget(binder_->control("blurKernel"));
  kernel->addStretch(1);
  auto* settings = new QVBoxLayout;
  settings->addWidget(note);
  settings->addWidget(binder_->control("clip"));
  settings->addWidget(binder_->control("blur"));
  settings->addLayout(kernel);
  settings->addStretch(1);
  auto* upperLayout = new QHBoxLayout(upper);
  upperLayout->setContentsMargins(0, 0, 0, 0);
  upperLayout->addLayout(settings, 1);
  upperLayout->addWidget(previewBox_, 0, Qt::AlignTop);

  auto* lower = new QWidget(this);
  lower->setObjectName(QStringLiteral("ConturePan2"));
  auto* lowerLayout = new QVBoxLayout(lower);
  lowerLayout->setContentsMargins(0, 0, 0, 0);
  // The edge form works on the model's edge values directly and stores them itself in done.
  edges_ = new TShenCastanForm(model_.edges(), lower);
  lowerLayout->addWidget(edges_);
  connect(edges_, &TShenCastanForm::applied, this, &TContureForm::drawContourPreview);
  connect(edges_, &TShenCastanForm::discarded, this, &QDialog::reject);
  connect(edges_, &TShenCastanForm::acceptedByUser, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(upper);
  layout->addWidget(lower, 1);

  // The controls show the model's values; done writes them back into the same struct.
  binder_->load(&model_.values);
  // Drawn once here so the preview is filled before the first apply.
  drawContourPreview();
  setFixedSize(kClientWidth, kClientHeight);
  // Centres the dialog on the screen's usable area; this comes after the fixed size so that rect()
  // is final.
  if (const QScreen* screen = this->screen())
    move(screen->availableGeometry().center() - rect().center());
}

void TContureForm::drawContourPreview() {
  QPixmap pixmap(kContourPreviewSide, kContourPreviewSide);
  pixmap.fill(palette().color(QPalette::Button));
  // A null picture leaves only the button-coloured background.
  const QImage contour = contourPreviewPicture(app_);
  if (!contour.isNull()) {
    QPainter painter(&pixmap);
    // previewRect gives the position of the picture inside the square.
    painter.drawImage(model_.previewRect().topLeft(), contour);
  }
  preview_->setPixmap(pixmap);
  // The box title follows the model's caption on every redraw.
  previewBox_->setTitle(model_.previewCaption());
}

void TContureForm::done(int result) {
  // done runs on accept, reject and close alike, so values are stored on every path, Cancel
  // included; the model is closed only after both stores.
  binder_->store(&model_.values);
  edges_->storeValues();
  model_.close();
  QDialog::done(result);
}

}  // namespace q24
