/*
 * Draws one horizontally scrolled row of thumbnails for whatever sequence the `source` callback
 * returns. Each frame gets a cell kCell wide, and mouse presses, double clicks and context menu
 * requests become frame-index signals. After the frames change, refresh() must be called. It drops
 * the cache when the sequence object is a different one, prunes thumbnails whose revision no frame
 * carries, resets the scroll range and scrolls a newly current frame into view. Painting makes
 * thumbnails lazily, keyed by revision, and trims the cache to the frames in view once it holds
 * more than kKeptThumbnails.
 */
#include "gui/sequences/FrameStrip.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <algorithm>

#include "core/pages/PlaneImages.h"
#include "core/sequences/Sequence.h"

namespace q24 {
namespace {

constexpr int kMargin = 2;  // above and below the frames
// 100 + 2 * 3 + 2 * 2 = 110 pixels: the thumbnail, the selection band on both sides and the
// margins. frameAt treats points below this as outside every frame.
constexpr int kRowHeight = FrameStrip::kThumbnail + 2 * FrameStrip::kFrameWidth + 2 * kMargin;
const QColor kSelection(255, 0, 0);
// Past this many thumbnails only the frames in view keep theirs.
constexpr int kKeptThumbnails = 256;

}  // namespace

// The horizontal bar is always on so the row's height never changes, and sizeHint counts the bar's
// height.
FrameStrip::FrameStrip(std::function<const Sequence*()> source, QWidget* parent)
    : QAbstractScrollArea(parent), source_(std::move(source)) {
  setObjectName(QStringLiteral("VA_MView"));
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameShape(QFrame::StyledPanel);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  horizontalScrollBar()->setSingleStep(kCell);
  viewport()->setBackgroundRole(QPalette::Mid);
  viewport()->setAutoFillBackground(true);
}

// Four cells wide, 4 * 110 = 440 pixels plus the frame; the height is the row plus frame and
// scroll bar.
QSize FrameStrip::sizeHint() const {
  const int chrome = 2 * frameWidth() + horizontalScrollBar()->sizeHint().height();
  return {4 * kCell + 2 * frameWidth(), kRowHeight + chrome};
}

// The height is the same as sizeHint's, so the fixed vertical policy always keeps the whole row.
QSize FrameStrip::minimumSizeHint() const {
  return {kCell + 2 * frameWidth(), sizeHint().height()};
}

int FrameStrip::frameCount() const {
  const Sequence* s = source_();
  return s ? s->count() : 0;
}

// Each cell starts at index * kCell, then kGap / 2 = 2 pixels of gap and the 3-pixel band, so x =
// 5 + 110 * index - scroll; index 2 at scroll 100 gives 125.
QRect FrameStrip::thumbnailBox(int index) const {
  const int x = kGap / 2 + kFrameWidth + index * kCell - horizontalScrollBar()->value();
  return {x, kMargin + kFrameWidth, kThumbnail, kThumbnail};
}

// The whole cell, gap included, belongs to its frame: x 50 at scroll 200 gives 250 / 110 = 2. The
// x < 0 test is needed because integer division rounds toward zero, so -50 / 110 would give frame
// 0.
int FrameStrip::frameAt(QPoint at) const {
  const int x = at.x() + horizontalScrollBar()->value();
  if (x < 0 || at.y() < 0 || at.y() >= kRowHeight) return -1;
  const int index = x / kCell;
  return index < frameCount() ? index : -1;
}

void FrameStrip::refresh() {
  const Sequence* s = source_();
  // Another Sequence object means the cached pictures belong to other frames. Resetting
  // shownCurrent_ makes its current frame scroll into view below.
  if (s != cachedFor_) {
    thumbnails_.clear();
    cachedFor_ = s;
    shownCurrent_ = -1;
  }
  if (s) {
    // Forget the pictures no frame shows any more.
    QSet<std::uint64_t> live;
    for (const SequenceFrame& f : s->frames) live.insert(f.revision);
    // erase returns the next iterator, so the loop advances only when it keeps an entry.
    for (auto it = thumbnails_.begin(); it != thumbnails_.end();)
      it = live.contains(it.key()) ? std::next(it) : thumbnails_.erase(it);
  }
  // The range is set first because setValue in scrollToCurrent clamps to the current range.
  updateScrollRange();
  const int current = s ? s->current : -1;
  // The strip scrolls only when the current index changed, so scrolling by hand is not undone by
  // every refresh.
  if (current != shownCurrent_) {
    shownCurrent_ = current;
    scrollToCurrent();
  }
  viewport()->update();
}

void FrameStrip::updateScrollRange() {
  QScrollBar* bar = horizontalScrollBar();
  const int width = viewport()->width();
  // 30 frames in a 440-pixel viewport give 3300 - 440 = 2860; a shorter row gives 0.
  bar->setRange(0, std::max(0, frameCount() * kCell - width));
  bar->setPageStep(std::max(kCell, width));
}

// This is the smallest scroll that shows the whole cell. For frame 29 in 440 pixels, left is 3190
// and right is 3300, so the value becomes 3300 - 440 = 2860.
void FrameStrip::scrollToCurrent() {
  if (shownCurrent_ < 0) return;
  QScrollBar* bar = horizontalScrollBar();
  const int left = shownCurrent_ * kCell;
  const int right = left + kCell;
  if (left < bar->value())
    bar->setValue(left);
  else if (right > bar->value() + viewport()->width())
    bar->setValue(right - viewport()->width());
}

const QPixmap& FrameStrip::thumbnail(const Sequence& s, int index) {
  const SequenceFrame& frame = s.frames[std::size_t(index)];
  auto it = thumbnails_.find(frame.revision);
  if (it == thumbnails_.end()) {
    // A null image is stored as a null pixmap, so it is not converted again at each paint. Scaling
    // fits 100 x 100 both ways: a 64 x 48 picture becomes 100 x 75.
    const QImage full = imageFromPlane(frame.picture.view());
    QPixmap small;
    if (!full.isNull())
      small = QPixmap::fromImage(
          full.scaled(kThumbnail, kThumbnail, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    it = thumbnails_.insert(frame.revision, small);
  }
  // The reference points into thumbnails_. paintEvent uses it before the next call can insert.
  return *it;
}

void FrameStrip::paintEvent(QPaintEvent* event) {
  const Sequence* s = source_();
  if (!s || s->empty()) return;
  QPainter painter(viewport());
  const QRect exposed = event->rect();
  const int scroll = horizontalScrollBar()->value();
  // Only the cells that the exposed rectangle touches are drawn, clamped to the existing frames.
  const int first = std::max(0, (exposed.left() + scroll) / kCell);
  const int last = std::min(s->count() - 1, (exposed.right() + scroll) / kCell);
  for (int i = first; i <= last; ++i) {
    const QRect box = thumbnailBox(i);
    painter.fillRect(box, palette().color(QPalette::Dark));
    const QPixmap& picture = thumbnail(*s, i);
    if (!picture.isNull()) {
      QRect placed(QPoint(), picture.deviceIndependentSize().toSize());
      placed.moveCenter(box.center());
      painter.drawPixmap(placed, picture);
    }
    if (i == s->current) {
      const int w = kFrameWidth;
      const QRect outer = box.adjusted(-w, -w, w, w);
      // The top and bottom strips span the outer width. The side strips cover only the box height,
      // so the corners are filled once.
      painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), w), kSelection);
      painter.fillRect(QRect(outer.left(), box.bottom() + 1, outer.width(), w), kSelection);
      painter.fillRect(QRect(outer.left(), box.top(), w, box.height()), kSelection);
      painter.fillRect(QRect(box.right() + 1, box.top(), w, box.height()), kSelection);
    }
  }
  // Trimming after drawing keeps the pictures just shown.
  if (thumbnails_.size() > kKeptThumbnails) forgetOutOfView(*s);
}

void FrameStrip::forgetOutOfView(const Sequence& s) {
  const int scroll = horizontalScrollBar()->value();
  const int first = std::max(0, scroll / kCell);
  // The division rounds down, so a cell only partly in view on the right is kept too.
  const int last = std::min(s.count() - 1, (scroll + viewport()->width()) / kCell);
  QHash<std::uint64_t, QPixmap> kept;
  for (int i = first; i <= last; ++i) {
    const std::uint64_t revision = s.frames[std::size_t(i)].revision;
    if (auto it = thumbnails_.constFind(revision); it != thumbnails_.constEnd())
      kept.insert(revision, *it);
  }
  thumbnails_.swap(kept);
}

void FrameStrip::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A new viewport width changes how far the row can scroll.
  updateScrollRange();
}

void FrameStrip::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (const int index = frameAt(event->position().toPoint()); index >= 0) emit frameClicked(index);
}

void FrameStrip::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (const int index = frameAt(event->position().toPoint()); index >= 0)
    emit frameDoubleClicked(index);
}

void FrameStrip::contextMenuEvent(QContextMenuEvent* event) {
  // Delivered through the viewport: the position is the viewport's.
  emit menuRequested(frameAt(event->pos()), event->globalPos());
}

}  // namespace q24
