#pragma once

#include <QRect>
#include <QString>

#include "core/analysis/EdgePass.h"
#include "core/regions/ContourSettings.h"

namespace q24 {

class App;

// "Contour Setup ..." without its widgets: the three contour settings, the
// preview and the embedded edge detector dialog.
class ContourDialog {
 public:
  explicit ContourDialog(App& app);

  ContourSettings values;
  EdgeDialog& edges() { return edges_; }

  // Where the contour is drawn in the 150 x 150 preview (empty without one)
  // and the preview group's caption.
  QRect previewRect() const;
  QString previewCaption() const;

  // The form closes: stores the settings, closes the edge dialog (which
  // drops its preview) and shows the page's contour state.
  void close();

 private:
  App& app_;
  EdgeDialog edges_;
  bool closed_ = false;
};

}  // namespace q24
