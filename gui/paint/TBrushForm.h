#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "core/paint/brush/BrushModel.h"

class QAbstractButton;
class QLabel;
class QListWidget;
class QStackedWidget;

namespace q24 {

class App;

// The brush window: modeless, on top, made once and kept until exit. It edits
// one brush (the main window's, or a cell's) through the core's brush model;
// every rule of what a control does lives there, the form only shows the
// model's control states and hands changes back.
class TBrushForm : public QWidget {
  Q_OBJECT
 public:
  explicit TBrushForm(App& app, QWidget* parent = nullptr);

  // The brush the window edits; cell >= 0 names a cell of cell painting in
  // the caption.
  void setTarget(BrushPair& pair, int cell = -1);
  // Shows the window (command 21) with its controls freshly loaded.
  void showForm();
  // FormShow: every control and label from the records, and the file list.
  void reload();

 private:
  enum class Widget { Spin, Slider, Real, Check, Combo, Choice };
  struct Binding {
    QWidget* widget;
    BrushControl control;
    Widget kind;
    int choiceValue = 0;    // Choice: the value a checked button stands for
    bool ownRange = false;  // Spin: keeps its own range (wider than the track's)
    QLabel* valueLabel = nullptr;
    QString labelSuffix;
  };

  QWidget* buildBrushPage();
  QWidget* buildKindPage(int kind);
  QWidget* buildVaryPage();
  QWidget* buildEffectsPage();
  QWidget* buildFilesPage();

  // Creators that bind a new control to a brush control.
  // A spin edit takes the track's range unless given its own (editMin..editMax).
  QWidget* spin(const QByteArray& name, BrushControl control, int editMin = 0, int editMax = -1);
  // A track with a value label (named when labelName is given).
  QWidget* slider(const QByteArray& name, BrushControl control, const QByteArray& labelName = {},
                  const QString& suffix = {});
  QWidget* real(const QByteArray& name, BrushControl control);
  QWidget* check(const QByteArray& name, const QString& caption, BrushControl control);
  QWidget* combo(const QByteArray& name, BrushControl control, const QStringList& items);
  QAbstractButton* choice(const QByteArray& name, const QString& caption, BrushControl control,
                          int value, bool toolButton = false);
  // A spin edit and its twin track.
  QWidget* pair(const QByteArray& editName, const QByteArray& trackName, BrushControl control,
                int editMin = 0, int editMax = -1);

  void changed(const Binding& binding, int value);
  // Loads every control except `except` (the one being edited keeps what was typed).
  void refresh(const QWidget* except);
  void applyBinding(const Binding& binding);
  void refreshLabels();
  void fillFileList();

  App& app_;
  BrushPair* pair_;
  int cell_ = -1;
  bool loading_ = false;
  std::vector<Binding> bindings_;
  QStackedWidget* brushBook_ = nullptr;
  QWidget* shapePreview_ = nullptr;
  QLabel* shiftUD_ = nullptr;
  QLabel* shiftLR_ = nullptr;
  QListWidget* files_ = nullptr;
};

}  // namespace q24
