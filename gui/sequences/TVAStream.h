#pragma once

#include <QWidget>
#include <array>

class QLabel;
class QMenu;
class QSpinBox;
class QToolButton;

namespace q24 {

class App;
class FrameStrip;
struct Sequence;

// The sequence panel at the bottom of a page's window: the frame strip, the
// frame buttons and popup, the recording buttons, the delay and mark fields,
// the player, saving and closing. Every control calls core/sequences on its
// page (made current first); `refresh` shows the page's sequence again.
class TVAStream : public QWidget {
  Q_OBJECT
 public:
  TVAStream(App& app, int slot, QWidget* parent = nullptr);

  // Shows the page's sequence: strip, index, delay, marks, recording state.
  void refresh();
  // The page is gone; the panel is about to be deleted.
  void detach() { slot_ = -1; }

  FrameStrip* strip() const { return strip_; }
  QMenu* popup() const { return popup_; }

 private:
  const Sequence* sequence() const;
  // Runs `work` with this panel's page current; nothing once detached.
  template <class Work>
  void onPage(Work work);
  QWidget* buildFrameButtons();
  QWidget* buildFieldRow();
  QWidget* buildRightColumn();
  void buildPopup();
  void showPopup(int index, QPoint globalPos);
  void openPlayer();

  App& app_;
  int slot_;
  FrameStrip* strip_ = nullptr;
  QMenu* popup_ = nullptr;
  QLabel* frameIndex_ = nullptr;
  QSpinBox* delay_ = nullptr;
  QSpinBox* markStart_ = nullptr;
  QSpinBox* markEnd_ = nullptr;
  QSpinBox* recordSpeed_ = nullptr;
  std::array<QToolButton*, 3> recording_{};
};

}  // namespace q24
