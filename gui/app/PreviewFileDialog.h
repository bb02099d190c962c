#pragma once

#include <QFileDialog>

class QLabel;

namespace q24 {

// Qt's own file dialog (never the system's, which has no room for it) with a
// pane beside the file list that shows the highlighted file small, read
// through the program's readers; a file that does not read shows why.
class PreviewFileDialog : public QFileDialog {
  Q_OBJECT
 public:
  // The longest side of the picture shown.
  static constexpr int kPreviewSide = 160;
  // Larger files are not read for the pane.
  static constexpr qint64 kMaxPreviewBytes = qint64(64) << 20;

  PreviewFileDialog(QWidget* parent, const QString& caption, const QString& folder,
                    const QString& filter);

  // Shows `path` in the pane; anything but a file clears it.
  void showPreview(const QString& path);

 private:
  QLabel* picture_ = nullptr;
  QLabel* text_ = nullptr;
};

}  // namespace q24
