/*
 * Builds one Qt control per row of a ParamDecl table and keeps a Bound entry (declaration,
 * control, optional caption label) for each, in table order. The widget kind is picked from the
 * declared widget first, then the element count, then the value type. Every user edit emits
 * changed with the parameter's name. load and store visit every entry and every element, passing
 * values as doubles between a record (through readParam and writeParam) and the controls. read and
 * write tell the controls apart by their runtime type. Lookups by name scan the entries and throw
 * std::out_of_range for an unknown name.
 */
#include "gui/settings/ParamBinder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "gui/app/ColorSwatch.h"
#include "gui/paint/SpinTrack.h"

namespace q24 {
namespace {

QString latin1(const char* text) {
  return QString::fromLatin1(text);
}

// Stacks one radio button per item in a plain widget. Button ids are the item indices, so
// checkedId reads back directly as the choice index.
QWidget* radioGroup(const ParamDecl& d, QWidget* parent) {
  auto* box = new QWidget(parent);
  box->setObjectName(latin1(d.control) + QStringLiteral("Group"));
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* group = new QButtonGroup(box);
  group->setObjectName(latin1(d.control) + QStringLiteral("Buttons"));
  for (std::size_t i = 0; i < d.items.size(); ++i) {
    auto* radio = new QRadioButton(latin1(d.items[i]), box);
    // Object names count from firstRadio, up or down: firstRadio 3, descending, with three items
    // gives control3, control2 and control1.
    const int number = d.radiosDescending ? d.firstRadio - int(i) : d.firstRadio + int(i);
    radio->setObjectName(latin1(d.control) + QString::number(number));
    group->addButton(radio, int(i));
    layout->addWidget(radio);
  }
  return box;
}

// An array of whole numbers: one line edit per element, named `control` +
// index, in a square when the count is one (3 x 3, 7 x 7), else in a row.
// Text that is not a number counts as 0.
template <class Changed>
QWidget* arrayEdits(const ParamDecl& d, QWidget* parent, Changed changed) {
  auto* box = new QWidget(parent);
  box->setObjectName(latin1(d.control) + QStringLiteral("Group"));
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(2);
  // side is the smallest whole number whose square reaches count. The edits form a square only
  // when count is exactly that square. For count 9, side is 3 and there are 3 columns; for count
  // 5, side is 3 but 9 is not 5, so all 5 edits go in one row.
  int side = 1;
  while (side * side < d.count) ++side;
  const int columns = side * side == d.count ? side : d.count;
  for (int i = 0; i < d.count; ++i) {
    auto* edit = new QLineEdit(box);
    edit->setObjectName(latin1(d.control) + QString::number(i));
    edit->setFixedSize(44, 22);
    edit->setAlignment(Qt::AlignRight);
    // textEdited fires only on typing, not on setText, so write and load never raise changed for
    // array elements.
    QObject::connect(edit, &QLineEdit::textEdited, box, changed);
    grid->addWidget(edit, i / columns, i % columns);
  }
  return box;
}

// Children come back in the order they were added, so the list index is the element index.
QList<QLineEdit*> elementEdits(const QWidget* box) {
  return box->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
}

}  // namespace

ParamBinder::ParamBinder(std::span<const ParamDecl> table, QWidget* parent) : QObject(parent) {
  for (const ParamDecl& d : table) {
    QWidget* made = makeControl(d, parent);
    // A spin edit with its track bar and a radio group name their parts.
    if (d.widget != ParamWidget::SpinTrack && d.widget != ParamWidget::Radio && d.count == 1)
      made->setObjectName(latin1(d.control));
    // A caption label is made only when the control does not show the caption itself; a check box
    // carries its own text.
    QLabel* label = nullptr;
    const bool ownText = d.type == ParamType::Bool && d.widget != ParamWidget::Radio;
    if (d.caption && !ownText) {
      label = new QLabel(latin1(d.caption), parent);
      label->setBuddy(made);
    }
    // Keeps a pointer into the table, so the table must outlive the binder.
    bound_.push_back({&d, made, label});
  }
}

// The checks run in a fixed order: a Radio or SpinTrack widget wins over an element count, and a
// Label wins over everything after it. Each control's change signal is routed to changed with the
// declared name.
QWidget* ParamBinder::makeControl(const ParamDecl& d, QWidget* parent) {
  const QString name = latin1(d.name);
  const auto changedSignal = [this, name] { emit changed(name); };
  if (d.widget == ParamWidget::Radio) {
    QWidget* box = radioGroup(d, parent);
    // idToggled fires for the button turned off and for the one turned on; keeping only `on` emits
    // a single changed per switch.
    connect(box->findChild<QButtonGroup*>(), &QButtonGroup::idToggled, this,
            [this, name](int, bool on) {
              if (on) emit changed(name);
            });
    return box;
  }
  if (d.widget == ParamWidget::SpinTrack) {
    // The declared limits are truncated to int.
    auto* pair = new SpinTrack(d.control, d.track, int(d.min), int(d.max), parent);
    connect(pair, &SpinTrack::valueChanged, this, changedSignal);
    return pair;
  }
  // A Label has no change signal; it shows "0" until written.
  if (d.widget == ParamWidget::Label) return new QLabel(QStringLiteral("0"), parent);
  if (d.count > 1) return arrayEdits(d, parent, changedSignal);
  if (d.widget == ParamWidget::VerticalTrack) {
    auto* track = new QSlider(Qt::Vertical, parent);
    // The range is negated, and read and write negate back. For min 0 and max 100 the slider spans
    // -100 to 0, and a value of 30 sits at -30.
    track->setRange(-int(d.max), -int(d.min));
    // The minimum position at the top, and Up moves the thumb up.
    track->setInvertedAppearance(true);
    track->setInvertedControls(true);
    connect(track, &QSlider::valueChanged, this, changedSignal);
    return track;
  }
  switch (d.type) {
    case ParamType::Colour: {
      auto* swatch = new ColorSwatch(parent);
      connect(swatch, &ColorSwatch::pressed, this, [this, swatch, changedSignal] {
        // Without a chooser a click does nothing.
        if (!chooseColour_) return;
        // The current colour is passed without its alpha byte.
        const std::optional<std::uint32_t> rgb = chooseColour_(swatch->color().rgb() & 0xFFFFFFu);
        if (!rgb) return;
        // changed is emitted only after a colour was picked and set.
        swatch->setColor(QColor::fromRgb(QRgb(*rgb)));
        changedSignal();
      });
      return swatch;
    }
    case ParamType::Bool: {
      auto* check = new QCheckBox(d.caption ? latin1(d.caption) : QString(), parent);
      connect(check, &QCheckBox::toggled, this, changedSignal);
      return check;
    }
    case ParamType::Choice: {
      auto* list = new QListWidget(parent);
      for (const char* item : d.items) list->addItem(latin1(item));
      connect(list, &QListWidget::currentRowChanged, this, changedSignal);
      return list;
    }
    case ParamType::Double: {
      auto* spin = new QDoubleSpinBox(parent);
      spin->setRange(d.min, d.max);
      connect(spin, &QDoubleSpinBox::valueChanged, this, changedSignal);
      return spin;
    }
    // Int leaves the switch and falls through to the QSpinBox below.
    case ParamType::Int:
      break;
  }
  auto* spin = new QSpinBox(parent);
  spin->setRange(int(d.min), int(d.max));
  connect(spin, &QSpinBox::valueChanged, this, changedSignal);
  return spin;
}

// Matches on the declared name, not the control name; the first match wins.
const ParamBinder::Bound& ParamBinder::bound(const char* name) const {
  for (const Bound& b : bound_)
    if (std::strcmp(b.decl->name, name) == 0) return b;
  throw std::out_of_range(name);
}

QWidget* ParamBinder::control(const char* name) const {
  return bound(name).control;
}

QLabel* ParamBinder::label(const char* name) const {
  return bound(name).label;
}

// A radio box is a plain QWidget, so only the button-group search recognises it. Each test returns
// as soon as it matches, and a control that matches none reads as the declared default.
double ParamBinder::read(const Bound& b, int element) const {
  // Trimmed text that is not a whole number reads as 0.
  if (b.decl->count > 1) return elementEdits(b.control).value(element)->text().trimmed().toInt();
  if (auto* check = qobject_cast<QCheckBox*>(b.control)) return check->isChecked() ? 1 : 0;
  // No current row (-1) reads as 0.
  if (auto* list = qobject_cast<QListWidget*>(b.control)) return std::max(0, list->currentRow());
  if (auto* spin = qobject_cast<QSpinBox*>(b.control)) return spin->value();
  if (auto* spin = qobject_cast<QDoubleSpinBox*>(b.control)) return spin->value();
  if (auto* pair = qobject_cast<SpinTrack*>(b.control)) return pair->value();
  if (auto* track = qobject_cast<QSlider*>(b.control)) return -track->value();
  if (auto* swatch = qobject_cast<ColorSwatch*>(b.control))
    return swatch->color().rgb() & 0xFFFFFFu;
  // No checked button (-1) reads as 0.
  if (auto* group = b.control->findChild<QButtonGroup*>()) return std::max(0, group->checkedId());
  if (auto* label = qobject_cast<QLabel*>(b.control)) return double(label->text().toLongLong());
  return b.decl->defaultValue;
}

// Spin boxes, the check box, the list, the slider and the radio buttons emit their own change
// signals here, so writing to them raises changed.
void ParamBinder::write(const Bound& b, double value, int element) {
  if (b.decl->count > 1) {
    // The cast to qint64 drops any fraction, so 2.9 shows as 2.
    elementEdits(b.control).value(element)->setText(QString::number(qint64(value)));
    return;
  }
  if (auto* check = qobject_cast<QCheckBox*>(b.control)) {
    check->setChecked(value != 0);
  } else if (auto* list = qobject_cast<QListWidget*>(b.control)) {
    list->setCurrentRow(int(value));
  } else if (auto* spin = qobject_cast<QSpinBox*>(b.control)) {
    spin->setValue(int(value));
  } else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(b.control)) {
    dspin->setValue(value);
  } else if (auto* pair = qobject_cast<SpinTrack*>(b.control)) {
    pair->setValue(int(value));
  } else if (auto* track = qobject_cast<QSlider*>(b.control)) {
    // Negated to match the inverted slider range.
    track->setValue(-int(value));
  } else if (auto* swatch = qobject_cast<ColorSwatch*>(b.control)) {
    swatch->setColor(QColor::fromRgb(QRgb(std::uint32_t(value))));
  } else if (auto* group = b.control->findChild<QButtonGroup*>()) {
    // An id with no button leaves the group unchanged.
    if (QAbstractButton* button = group->button(int(value))) button->setChecked(true);
  } else if (auto* label = qobject_cast<QLabel*>(b.control)) {
    // Rounds to the nearest whole number, so 2.5 shows as 3.
    label->setText(QString::number(qint64(std::llround(value))));
  }
}

// A declaration with count 0 is not loaded.
void ParamBinder::load(const void* record) {
  for (const Bound& b : bound_)
    for (int e = 0; e < b.decl->count; ++e) write(b, readParam(record, *b.decl, e), e);
}

void ParamBinder::store(void* record) const {
  for (const Bound& b : bound_)
    for (int e = 0; e < b.decl->count; ++e) writeParam(record, *b.decl, read(b, e), e);
}

// Only element 0 is read, so for an array only the first element is returned.
double ParamBinder::value(const char* name) const {
  return read(bound(name));
}

void ParamBinder::setValue(const char* name, double value) {
  write(bound(name), value);
}

}  // namespace q24
