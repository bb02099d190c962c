/*
 * Builds a pattern dialog over a PatternPicker: a one-row strip of icons, the chosen picture with
 * its width, height and index, the folder line, and Reload, Clear and OK buttons. The picker owns
 * the choice. Clicks in the strip reach it through select(), and showChosen reads every shown
 * value back from the picker. fillStrip rebuilds the strip with its signals blocked, so that
 * filling is not taken as a user's choice, and then restores the picker's selection. The picker's
 * kind is read once, to name the form.
 */
#include "gui/paint/TBackForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/app/App.h"
#include "core/paint/palette/PatternPicker.h"

namespace q24 {
namespace {

QLabel* valueLabel(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  // A minimum width keeps the layout still as the numbers change length.
  label->setMinimumWidth(48);
  return label;
}

// Thumbnails centred in squares, so that the strip's names line up.
QIcon squareIcon(const QImage& thumbnail, int side) {
  QPixmap square(side, side);
  square.fill(Qt::transparent);
  QPainter painter(&square);
  // Example: a 64 x 32 thumbnail in a 64 square is drawn at (0, 16).
  painter.drawImage((side - thumbnail.width()) / 2, (side - thumbnail.height()) / 2, thumbnail);
  return QIcon(square);
}

}  // namespace

TBackForm::TBackForm(App& app, PatternPicker& picker, QWidget* parent)
    : QDialog(parent), app_(app), picker_(picker) {
  // Only this name depends on the kind. The caption comes from the picker.
  const bool tile = picker_.kind() == PatternKind::Tile;
  setObjectName(tile ? QStringLiteral("BackForm") : QStringLiteral("TextureForm"));
  setWindowTitle(picker_.caption());

  strip_ = new QListWidget(this);
  strip_->setObjectName(QStringLiteral("MView1"));
  strip_->setViewMode(QListView::IconMode);
  strip_->setFlow(QListView::LeftToRight);
  strip_->setWrapping(false);
  strip_->setMovement(QListView::Static);
  strip_->setUniformItemSizes(true);
  strip_->setSelectionMode(QAbstractItemView::SingleSelection);
  const int side = PatternPicker::kThumbnailSide;
  strip_->setIconSize(QSize(side, side));
  // Each cell is 16 wider than the icon and 28 taller, which leaves room for the name below.
  strip_->setGridSize(QSize(side + 16, side + 28));
  strip_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Exactly one cell row, plus the scroll bar that is always on, both frame edges and 4 pixels of
  // slack. The strip therefore never scrolls vertically.
  strip_->setFixedHeight(side + 28 + strip_->horizontalScrollBar()->sizeHint().height() +
                         2 * strip_->frameWidth() + 4);
  // Wide enough to show five cells at once.
  strip_->setMinimumWidth(5 * (side + 16));
  connect(strip_, &QListWidget::itemSelectionChanged, this, [this] {
    const QList<QListWidgetItem*> chosen = strip_->selectedItems();
    // Strip rows follow the order of entries(), so a row number is the picker index. An empty
    // selection becomes kNone.
    picker_.select(chosen.isEmpty() ? PatternPicker::kNone : strip_->row(chosen.front()));
    showChosen();
  });

  view_ = new QLabel(this);
  view_->setObjectName(QStringLiteral("View1"));
  view_->setFixedSize(kViewSide, kViewSide);
  view_->setAlignment(Qt::AlignCenter);
  view_->setFrameShape(QFrame::StyledPanel);
  view_->setFrameShadow(QFrame::Sunken);
  width_ = valueLabel("Width_lab", this);
  height_ = valueLabel("Height_lab", this);
  index_ = valueLabel("Index_lab", this);
  folder_ = new QLabel(this);
  folder_->setObjectName(QStringLiteral("Folder_lab"));
  folder_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* reload = new QPushButton(QStringLiteral("Reload"), this);
  reload->setObjectName(QStringLiteral("ReloadBtn"));
  connect(reload, &QPushButton::clicked, this, [this] {
    picker_.reload(app_);
    // Rebuilds the strip from the reloaded entries, so new files appear.
    fillStrip();
  });
  auto* clear = new QPushButton(QStringLiteral("Clear"), this);
  clear->setObjectName(QStringLiteral("ClearBtn"));
  connect(clear, &QPushButton::clicked, this, [this] {
    picker_.clear(app_);
    // Blocked so that clearing the strip does not run the selection handler and select again.
    const QSignalBlocker block(strip_);
    strip_->clearSelection();
    // Without this the current row would keep its keyboard focus mark on the old item.
    strip_->setCurrentRow(-1);
    showChosen();
  });
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKbtn"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &TBackForm::accept);

  // The strip across the top; below it the picture, its numbers and the buttons.
  auto* numbers = new QGridLayout;
  numbers->addWidget(new QLabel(QStringLiteral("Width:"), this), 0, 0);
  numbers->addWidget(width_, 0, 1);
  numbers->addWidget(new QLabel(QStringLiteral("Height:"), this), 1, 0);
  numbers->addWidget(height_, 1, 1);
  numbers->addWidget(new QLabel(QStringLiteral("Index:"), this), 2, 0);
  numbers->addWidget(index_, 2, 1);
  numbers->setRowStretch(3, 1);
  numbers->setColumnStretch(1, 1);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(reload);
  buttons->addWidget(clear);
  buttons->addStretch(1);
  buttons->addWidget(ok);

  auto* lower = new QHBoxLayout;
  lower->addWidget(view_);
  lower->addLayout(numbers, 1);
  lower->addLayout(buttons);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(strip_);
  layout->addWidget(folder_);
  layout->addLayout(lower);

  fillStrip();
}

void TBackForm::fillStrip() {
  // Written on every fill, so a reload also updates the folder line.
  folder_->setText(QStringLiteral("Folder: %1").arg(picker_.folder(app_)));
  {
    // The blocker lives only in this block, so showChosen below runs with the strip's signals
    // enabled again.
    const QSignalBlocker block(strip_);
    strip_->clear();
    for (const PatternEntry& entry : picker_.entries()) {
      auto* item = new QListWidgetItem(squareIcon(entry.thumbnail, PatternPicker::kThumbnailSide),
                                       entry.name);
      item->setToolTip(
          QStringLiteral("%1\n%2 x %3").arg(entry.path).arg(entry.width).arg(entry.height));
      item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
      strip_->addItem(item);
    }
    if (picker_.selected() != PatternPicker::kNone) {
      // Restores the picker's choice without calling select(), because the strip is still blocked.
      strip_->setCurrentRow(picker_.selected());
      strip_->scrollToItem(strip_->currentItem());
    }
  }
  showChosen();
}

void TBackForm::showChosen() {
  width_->setText(picker_.widthText());
  height_->setText(picker_.heightText());
  index_->setText(picker_.indexText());
  const int chosen = picker_.selected();
  // The labels above are still set from the picker, and the tests show "0", "0" and "-1" for no
  // choice.
  if (chosen == PatternPicker::kNone) {
    view_->clear();
    return;
  }
  // Asked for at most kViewSide. The test shows a 20 x 10 picture kept at 20 x 10.
  QImage picture = picker_.chosenPicture(kViewSide);
  // A file gone since the strip was read still shows its thumbnail.
  if (picture.isNull()) picture = picker_.entries()[std::size_t(chosen)].thumbnail;
  view_->setPixmap(QPixmap::fromImage(picture));
}

}  // namespace q24
