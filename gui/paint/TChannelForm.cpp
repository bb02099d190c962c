/*
 * Builds the channels-and-transparency dialog, registers its factory under kChannelDialog, and
 * moves values between its controls and the app. Construction lays out three channel boxes, three
 * 0..100 tracks whose labels follow their value, a note and three colour swatches, then calls load
 * to copy app.paint.channels and the app's colour records into them. Swatch picks write straight
 * to the app's colour records, while the boxes and tracks are only read back in done, which stores
 * them through storeChannelDialog. The Default button resets the app's channel state and reloads
 * the controls.
 */
#include "gui/paint/TChannelForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "core/app/App.h"
#include "core/app/Dialogs.h"
#include "core/paint/PaintDialogs.h"
#include "core/paint/PaintSettings.h"
#include "gui/app/ColorSwatch.h"
#include "gui/app/DialogRegistry.h"
#include "gui/paint/PaintWidgets.h"

namespace q24 {

void TChannelForm::registerIn(DialogRegistry& registry) {
  registry.add(kChannelDialog, [](App& app, QWidget* parent) -> std::unique_ptr<QDialog> {
    return std::make_unique<TChannelForm>(app, parent);
  });
}

TChannelForm::TChannelForm(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("ChannelForm"));
  setWindowTitle(QStringLiteral("Transparency & channels of interest"));
  auto* layout = new QVBoxLayout(this);

  auto* channelRow = new QHBoxLayout;
  // These arrays run blue, green, red, the same index order that load and done use for
  // ChannelOptions::channels.
  const char* names[3] = {"CBlue", "CGreen", "CRed"};
  const char* captions[3] = {"Blue channel", "Green channel", "Red channel"};
  for (int c = 0; c < 3; ++c) {
    channels_[c] = new QCheckBox(QString::fromLatin1(captions[c]), this);
    channels_[c]->setObjectName(QString::fromLatin1(names[c]));
    channelRow->addWidget(channels_[c]);
  }
  layout->addLayout(channelRow);

  // addTrack appends to the vertical layout made above, so these calls must come after it is
  // created.
  transparency_ = addTrack("TrackTrans", "LabTrans", "Transparency", " %");
  pixelVary_ = addTrack("TrackPixelVary", "LabPixelVary", "PixelVary", "");
  mutation_ = addTrack("TrackMutate", "LabMutate", "Mutation", " %");

  auto* note = new QLabel(
      QStringLiteral("Adjust transparency of original vs. edited image when applying action on "
                     "complete image. For  brush strokes, use brush capacity.  "),
      this);
  note->setObjectName(QStringLiteral("Label1"));
  note->setWordWrap(true);
  layout->addWidget(note);

  divisor_ = colourSwatch("ColorDiv", this);
  low_ = colourSwatch("ColorLow", this);
  high_ = colourSwatch("ColorHigh", this);
  bindSwatch(divisor_, app_.colors.multiply);
  bindSwatch(low_, app_.colors.lowerLimit);
  bindSwatch(high_, app_.colors.upperLimit);
  auto* colours = new QGridLayout;
  colours->addWidget(new QLabel(QStringLiteral("Multiplication scaling color"), this), 0, 0);
  colours->addWidget(divisor_, 0, 1);
  colours->addWidget(new QLabel(QStringLiteral("Bottom color limit"), this), 1, 0);
  colours->addWidget(low_, 1, 1);
  colours->addWidget(new QLabel(QStringLiteral("Upper color limit"), this), 2, 0);
  colours->addWidget(high_, 2, 1);
  layout->addLayout(colours);

  layout->addLayout(dialogButtons(this, {{"OKbtn", "OK"}, {"DefBtn", "Default"}}));
  connect(findChild<QPushButton*>(QStringLiteral("OKbtn")), &QPushButton::clicked, this,
          &QDialog::accept);
  // Default changes the app state first and only then reloads, so every control, swatches
  // included, shows the reset values.
  connect(findChild<QPushButton*>(QStringLiteral("DefBtn")), &QPushButton::clicked, this, [this] {
    resetChannels(app_);
    load();
  });
  load();
}

QSlider* TChannelForm::addTrack(const char* trackName, const char* labelName, const char* caption,
                                const char* unit) {
  auto* label = new QLabel(this);
  label->setObjectName(QString::fromLatin1(labelName));
  auto* track = new QSlider(Qt::Horizontal, this);
  track->setObjectName(QString::fromLatin1(trackName));
  track->setRange(0, 100);
  // The caption keeps a %1 slot: Transparency at 40 reads "Transparency: 40 %", while PixelVary
  // has no unit.
  const QString text =
      QString::fromLatin1(caption) + QStringLiteral(": %1") + QString::fromLatin1(unit);
  connect(track, &QSlider::valueChanged, label,
          [label, text](int v) { label->setText(text.arg(v)); });
  // A slider starts at 0, and setting 0 again emits no valueChanged, so the label is filled once
  // here.
  label->setText(text.arg(0));
  auto* box = qobject_cast<QVBoxLayout*>(layout());
  box->addWidget(label);
  box->addWidget(track);
  return track;
}

void TChannelForm::bindSwatch(ColorSwatch* swatch, ColorRecord& colour) {
  // The colour is captured by reference, so its ColorRecord must outlive the dialog; the swatch
  // changes only when the pick returns true.
  connect(swatch, &ColorSwatch::pressed, this, [this, swatch, &colour] {
    if (pickDialogColour(app_, colour)) swatch->setColor(qColorOf(colour));
  });
}

void TChannelForm::load() {
  const ChannelOptions& c = app_.paint.channels;
  for (int i = 0; i < 3; ++i) channels_[i]->setChecked(c.channels[std::size_t(i)]);
  transparency_->setValue(c.transparency);
  pixelVary_->setValue(c.pixelVary);
  mutation_->setValue(c.mutation);
  divisor_->setColor(qColorOf(app_.colors.multiply));
  low_->setColor(qColorOf(app_.colors.lowerLimit));
  high_->setColor(qColorOf(app_.colors.upperLimit));
}

// QDialog routes both accept and reject through done, so the channel values are stored even when
// the dialog is cancelled; the colours are not written here because the swatches stored them when
// picked.
void TChannelForm::done(int result) {
  ChannelOptions values;
  for (int i = 0; i < 3; ++i) values.channels[std::size_t(i)] = channels_[i]->isChecked();
  values.transparency = transparency_->value();
  values.pixelVary = pixelVary_->value();
  values.mutation = mutation_->value();
  storeChannelDialog(app_, values);
  QDialog::done(result);
}

}  // namespace q24
