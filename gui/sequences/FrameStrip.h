#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QPixmap>
#include <cstdint>
#include <functional>

namespace q24 {

struct Sequence;

// The sequence panel's row of frames (`VA_MView`): one 100 x 100 thumbnail
// per frame, aspect kept, scrolled sideways, the current frame framed in red.
// Thumbnails are made only when first shown and kept by picture revision, so
// frames that move keep theirs and a changed picture gets a new one.
class FrameStrip : public QAbstractScrollArea {
  Q_OBJECT
 public:
  static constexpr int kThumbnail = 100;
  static constexpr int kFrameWidth = 3;  // the red frame around the current one
  static constexpr int kGap = 4;
  static constexpr int kCell = kThumbnail + 2 * kFrameWidth + kGap;

  // `source` gives the sequence to show, or null; it is asked at each paint.
  explicit FrameStrip(std::function<const Sequence*()> source, QWidget* parent = nullptr);

  // The frames changed: scroll range, forgotten thumbnails, the current
  // frame scrolled into view, repaint.
  void refresh();
  // The frame under a viewport point, or -1.
  int frameAt(QPoint at) const;
  // Where frame `index`'s 100 x 100 box is, in viewport coordinates.
  QRect thumbnailBox(int index) const;
  // Thumbnails made so far and still kept.
  int thumbnailsKept() const { return int(thumbnails_.size()); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void frameClicked(int index);
  void frameDoubleClicked(int index);
  // A context menu asked for over frame `index` (-1 between frames).
  void menuRequested(int index, QPoint globalPos);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  int frameCount() const;
  void updateScrollRange();
  void scrollToCurrent();
  const QPixmap& thumbnail(const Sequence& s, int index);
  void forgetOutOfView(const Sequence& s);

  std::function<const Sequence*()> source_;
  const Sequence* cachedFor_ = nullptr;
  QHash<std::uint64_t, QPixmap> thumbnails_;
  int shownCurrent_ = -1;
};

}  // namespace q24
