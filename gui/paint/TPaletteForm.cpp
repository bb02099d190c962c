/*
 * Builds the "Edit Palette" dialog: a PaletteGrid that paints the 256 colours held by a
 * PaletteEditor, plus index and RGB labels for the selected square. Grid clicks go to the form's
 * callbacks, which select in the editor or ask it to pick a new colour, then call showSelection to
 * update the labels and repaint. The grid only reads the editor; the form alone changes it. OK
 * copies the editor's colours into app_.palette.records with copyBack; Cancel just closes.
 */
#include "gui/paint/TPaletteForm.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

#include "core/app/App.h"
#include "gui/paint/PaintWidgets.h"

namespace q24 {

// The 16 x 16 squares: record i at column i mod 16, row i div 16, inside a
// border of the button face.
class PaletteGrid : public QWidget {
 public:
  static constexpr int kColumns = 16;
  static constexpr int kSquare = 24;
  static constexpr int kBorder = 4;

  // Paints the editor's colours, not app_'s records, so edits show here before OK copies them
  // back.
  PaletteGrid(const PaletteEditor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    setObjectName(QStringLiteral("PaletteGrid"));
    // 2 * 4 + 16 * 24 = 392 pixels each way.
    setFixedSize(2 * kBorder + kColumns * kSquare, 2 * kBorder + kColumns * kSquare);
  }

  std::function<void(int)> clicked;
  std::function<void()> doubleClicked;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    for (int i = 0; i < kColumns * kColumns; ++i)
      p.fillRect(squareRect(i), qColorOf(ColorRecord::fromWindows(editor_.colourOf(i))));
    if (editor_.selected() != PaletteEditor::kNone) {
      p.setPen(QPen(Qt::black, 2));
      p.setBrush(Qt::NoBrush);
      // A 2-pixel pen on a rectangle inset by 1 keeps the frame inside the selected square.
      p.drawRect(QRectF(squareRect(editor_.selected())).adjusted(1, 1, -1, -1));
    }
  }
  void mousePressEvent(QMouseEvent* event) override {
    const int square = squareAt(event->position().toPoint());
    // Presses outside every square (squareAt -1) and non-left buttons are ignored.
    if (event->button() == Qt::LeftButton && square >= 0 && clicked) clicked(square);
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    // A press precedes the double click, so the square under the mouse is already selected when
    // doubleClicked runs.
    if (event->button() == Qt::LeftButton && doubleClicked) doubleClicked();
  }

 private:
  static QRect squareRect(int i) {
    return {kBorder + (i % kColumns) * kSquare, kBorder + (i / kColumns) * kSquare, kSquare,
            kSquare};
  }
  // x below kBorder is tested separately because integer division truncates toward zero: x = 1
  // gives (1 - 4) / 24 = 0, column 0. On the right, x = 388 gives 384 / 24 = 16, out of range, so
  // -1.
  static int squareAt(QPoint at) {
    const int column = (at.x() - kBorder) / kSquare;
    const int row = (at.y() - kBorder) / kSquare;
    if (at.x() < kBorder || at.y() < kBorder || column >= kColumns || row >= kColumns) return -1;
    return row * kColumns + column;
  }

  const PaletteEditor& editor_;
};

TPaletteForm::TPaletteForm(App& app, QWidget* parent)
    : QDialog(parent), app_(app), editor_(app.palette.records) {
  setObjectName(QStringLiteral("PaletteForm"));
  setWindowTitle(QStringLiteral("Edit Palette"));

  grid_ = new PaletteGrid(editor_, this);
  grid_->clicked = [this](int square) {
    editor_.select(square);
    showSelection();
  };
  grid_->doubleClicked = [this] {
    // The labels and grid are refreshed only when pickColour reports a change.
    if (editor_.pickColour(app_)) showSelection();
  };
  index_ = new QLabel(this);
  index_->setObjectName(QStringLiteral("I_lab"));
  rgb_ = new QLabel(this);
  rgb_->setObjectName(QStringLiteral("C_lab"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_, 0, Qt::AlignHCenter);
  layout->addWidget(index_);
  layout->addWidget(rgb_);
  layout->addLayout(dialogButtons(this, {{"OKbtn", "OK"}, {"Cancelbtn", "Cancel"}}));
  // dialogButtons creates the buttons under these object names, so findChild locates them for
  // connecting.
  connect(findChild<QPushButton*>(QStringLiteral("OKbtn")), &QPushButton::clicked, this,
          &QDialog::accept);
  connect(findChild<QPushButton*>(QStringLiteral("Cancelbtn")), &QPushButton::clicked, this,
          &QDialog::reject);
  // A fixed size constraint stops the dialog from being resized away from the fixed grid.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  showSelection();
}

void TPaletteForm::showSelection() {
  // The labels keep their height while nothing is selected.
  index_->setText(editor_.selected() == PaletteEditor::kNone ? QStringLiteral(" ")
                                                             : editor_.indexText());
  rgb_->setText(editor_.selected() == PaletteEditor::kNone ? QStringLiteral(" ")
                                                           : editor_.rgbText());
  grid_->update();
}

void TPaletteForm::accept() {
  // Written back only here, so Cancel leaves app_.palette.records as they were.
  editor_.copyBack(app_.palette.records);
  QDialog::accept();
}

}  // namespace q24
