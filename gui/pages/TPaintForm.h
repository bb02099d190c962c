#pragma once

#include <QPointer>
#include <QWidget>

#include "gui/sequences/TVAStream.h"

class QAction;
class QMenuBar;

namespace q24 {

class App;
class PaintView;
class Ruler;

// The window of one page: the image view with its two rulers, and the
// "Dock image" menu it shows while it floats. Docked it fills its notebook
// tab; floating it is a tool window kept above the main window.
class TPaintForm : public QWidget {
  Q_OBJECT
 public:
  TPaintForm(App& app, int slot, QWidget* parent = nullptr);

  int slot() const { return slot_; }
  PaintView* view() const { return view_; }
  bool isFloating() const { return isWindow(); }

  // The page is gone; the window is about to be deleted.
  void detach();
  // Takes caption, names, rulers and view state from the page record.
  void syncFromPage();
  // Makes, refreshes or frees the sequence panel as the page's sequence says.
  void syncSequence();
  // The sequence panel while the page has a sequence, else null.
  TVAStream* sequencePanel() const { return sequencePanel_; }
  // Turns the window into a floating tool window over `owner`, shrunk to the
  // image where the image is smaller than the window.
  void makeFloating(QWidget* owner);
  // Back into a notebook: the caller inserts it as a tab, which makes it a
  // child widget again.
  void makeDocked();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  App& app_;
  int slot_;
  QMenuBar* menu_ = nullptr;
  QAction* dockItem_ = nullptr;
  Ruler* rulerH_ = nullptr;
  Ruler* rulerV_ = nullptr;
  PaintView* view_ = nullptr;
  QPointer<TVAStream> sequencePanel_;
};

}  // namespace q24
