/*
 * Builds Qt's own file dialog with a preview pane beside the file list, and keeps that pane
 * current from the dialog's currentChanged signal. Each highlighted path goes through
 * readThumbnail, capped at kPreviewSide pixels and kMaxPreviewBytes. The pane then shows either
 * the picture with its size or the reader's error text.
 */
#include "gui/app/PreviewFileDialog.h"

#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QSplitter>
#include <QVBoxLayout>

#include "core/pages/Thumbnails.h"

namespace q24 {

PreviewFileDialog::PreviewFileDialog(QWidget* parent, const QString& caption, const QString& folder,
                                     const QString& filter)
    : QFileDialog(parent, caption, folder, filter) {
  // This must be set before the pane is placed, because the splitter and grid layout looked up
  // below belong to Qt's own dialog widgets.
  setOption(QFileDialog::DontUseNativeDialog, true);

  auto* pane = new QFrame(this);
  pane->setObjectName(QStringLiteral("PreviewPane"));
  pane->setFrameShape(QFrame::StyledPanel);
  picture_ = new QLabel(pane);
  picture_->setObjectName(QStringLiteral("PreviewPicture"));
  picture_->setAlignment(Qt::AlignCenter);
  // The picture sits centred in this fixed square. For example, a 400 x 200 picture arrives from
  // the reader as 160 x 80.
  picture_->setFixedSize(kPreviewSide, kPreviewSide);
  text_ = new QLabel(pane);
  text_->setObjectName(QStringLiteral("PreviewText"));
  text_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  text_->setWordWrap(true);
  text_->setFixedWidth(kPreviewSide);
  auto* column = new QVBoxLayout(pane);
  column->addWidget(picture_);
  column->addWidget(text_);
  column->addStretch(1);

  // Beside the list, in the splitter that holds it; else a column of its own.
  if (auto* splitter = findChild<QSplitter*>(QStringLiteral("splitter"))) {
    splitter->addWidget(pane);
    // Keeps the splitter handle from dragging the pane shut.
    splitter->setCollapsible(splitter->indexOf(pane), false);
  } else if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
    // Adds the pane as a new last column that spans every existing row.
    grid->addWidget(pane, 0, grid->columnCount(), grid->rowCount(), 1);
  }
  connect(this, &QFileDialog::currentChanged, this, &PreviewFileDialog::showPreview);
}

void PreviewFileDialog::showPreview(const QString& path) {
  picture_->clear();
  text_->clear();
  // Both labels are cleared first, so a folder or an empty path leaves the pane blank instead of
  // still showing the previous file.
  if (path.isEmpty() || !QFileInfo(path).isFile()) return;
  const Thumbnail thumbnail = readThumbnail(path, kPreviewSide, kMaxPreviewBytes);
  if (thumbnail.image.isNull()) {
    // The readers name the whole path; the list shows which file it is.
    text_->setText(QString(thumbnail.error).replace(path, QFileInfo(path).fileName()));
    return;
  }
  picture_->setPixmap(QPixmap::fromImage(thumbnail.image));
  // These are the file's own dimensions, not the thumbnail's: a 400 x 200 file reads "400 x 200"
  // beside a 160 x 80 picture.
  text_->setText(QStringLiteral("%1 x %2").arg(thumbnail.width).arg(thumbnail.height));
}

}  // namespace q24
