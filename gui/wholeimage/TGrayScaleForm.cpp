/*
 * Builds the grayscale dialog from a mode radio box bound through ParamBinder and three hand-built
 * channel sliders, each with a percent label beside it. A slider move or a mode change goes to the
 * GreyDialog model first. showShares then writes the model's red, green and blue shares back into
 * all three sliders with their signals blocked. This lets the model change the other channels
 * without each write-back calling moveSlider again. OK stores the bound mode into the model's
 * values, where the shares already are, and accepts.
 */
#include "gui/wholeimage/TGrayScaleForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "core/app/Dialogs.h"
#include "core/wholeimage/WholeImageOps.h"
#include "gui/app/DialogRegistry.h"
#include "gui/wholeimage/WholeImageFormParts.h"

namespace q24 {
namespace {

// Names for one hand-built slider row: the "grey" table row that supplies the slider's caption,
// range and objectName, and the objectName of its label.
struct Channel {
  const char* row;
  const char* label;  // the "N%" label's objectName
};
// In the model's channel order: 0 red, 1 green, 2 blue.
constexpr Channel kChannels[] = {{"red", "LabRed"}, {"green", "LabGreen"}, {"blue", "LabBlue"}};

}  // namespace

// The factory never passes autoMaskCaption, so a form made through the registry always has the
// "Convert to GrayScale" title.
void TGrayScaleForm::registerIn(DialogRegistry& registry) {
  registry.add(kGrayScaleDialog, [](App& app, QWidget* parent) -> std::unique_ptr<QDialog> {
    return std::make_unique<TGrayScaleForm>(app, parent);
  });
}

TGrayScaleForm::TGrayScaleForm(App& app, QWidget* parent, bool autoMaskCaption)
    : QDialog(parent), model_(app) {
  setObjectName(QStringLiteral("GrayScaleForm"));
  setWindowTitle(autoMaskCaption ? QStringLiteral("Auto mask image")
                                 : QStringLiteral("Convert to GrayScale"));
  // Only "mode" is bound; the channel rows become the sliders below, so the binder never loads or
  // stores them.
  static const std::vector<ParamDecl> rows = pickRows("grey", {"mode"});
  binder_ = new ParamBinder(rows, this);

  auto* shares = new QGroupBox(QStringLiteral("Channels"), this);
  auto* grid = new QGridLayout(shares);
  // Sized to the text "100%" so the label column keeps one width as the numbers change.
  const int percentWidth = fontMetrics().horizontalAdvance(QStringLiteral("100%"));
  for (int c = 0; c < 3; ++c) {
    const ParamDecl& row = wholeImageParam("grey", kChannels[c].row);
    auto* track = new QSlider(Qt::Horizontal, shares);
    track->setObjectName(QString::fromLatin1(row.control));
    // The slider's range comes from the table row, with the limits truncated to int.
    track->setRange(int(row.min), int(row.max));
    track->setPageStep(10);
    track->setMinimumWidth(160);
    auto* percent = new QLabel(shares);
    percent->setObjectName(QString::fromLatin1(kChannels[c].label));
    percent->setMinimumWidth(percentWidth);
    percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(new QLabel(QString::fromLatin1(row.caption), shares), c, 0);
    grid->addWidget(track, c, 1);
    grid->addWidget(percent, c, 2);
    tracks_[std::size_t(c)] = track;
    percents_[std::size_t(c)] = percent;
    // c is captured by value so each slider reports its own channel index. showShares follows
    // because moving one share can change the others; in the test, red set to 15 in mode 0 also
    // roughly halves green and blue.
    connect(track, &QSlider::valueChanged, this, [this, c](int value) {
      model_.moveSlider(c, value);
      showShares();
    });
  }

  auto* top = new QHBoxLayout;
  top->addWidget(radioBox(*binder_, "mode", this, QStringLiteral("Mode")));
  top->addWidget(shares, 1);

  const OkCancel buttons = makeOkCancel(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttonRow({buttons.ok, buttons.cancel}));

  // The controls are loaded before the changed connection is made, so the initial load never
  // reaches setMode.
  loadBlock(*binder_, &WholeImageSettings::grey, model_.values);
  showShares();
  connect(binder_, &ParamBinder::changed, this, [this] {
    // A mode change can reset all three shares; in the test, choosing mode 0 shows 30, 59 and 11.
    model_.setMode(int(binder_->value("mode")));
    showShares();
  });
  connect(buttons.ok, &QPushButton::clicked, this, &TGrayScaleForm::finish);
  connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
  setFixedSize(sizeHint());
}

// Only the sliders need blocking: setText on a label emits nothing that reaches the model.
void TGrayScaleForm::showShares() {
  const std::array<int, 3> values = {model_.values.red, model_.values.green, model_.values.blue};
  for (std::size_t c = 0; c < 3; ++c) {
    const QSignalBlocker quiet(tracks_[c]);
    tracks_[c]->setValue(values[c]);
    percents_[c]->setText(percentText(values[c]));
  }
}

// The model's accept runs before QDialog::accept closes the form; in the test, the shown shares
// and mode end up in the app's grey settings.
void TGrayScaleForm::finish() {
  storeBlock(*binder_, &WholeImageSettings::grey, model_.values);
  model_.accept();
  accept();
}

}  // namespace q24
