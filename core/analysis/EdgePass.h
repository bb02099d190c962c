#pragma once

#include "core/analysis/EdgeSettings.h"
#include "kernels/analysis/EdgeDetectors.h"

namespace q24 {

class App;

// The kernel's parameters from the settings, every value clamped into its
// declared range.
analysis::EdgeParams edgeParamsOf(const EdgeSettings& settings);

// One detector pass on the current page: backup plane in, image plane out,
// with the busy cursor. False when no page is open or memory ran out (the
// image is then unchanged, and status panel 0 says so).
bool runEdgePass(App& app, const EdgeSettings& settings);

// The pass a standalone "Accept" makes final: on every frame of the page's
// sequence when the user agrees, else once on the page.
void runFinalEdgePass(App& app, const EdgeSettings& settings);

// Reset group 27.
void registerEdgeSettings(App& app);

enum class EdgeDialogMode { Standalone, Embedded };

// The edge detector dialog without its widgets: the form shows `values`,
// writes the user's changes into it and calls the handlers.
class EdgeDialog {
 public:
  EdgeDialog(App& app, EdgeDialogMode mode);

  EdgeSettings values;

  EdgeDialogMode mode() const { return mode_; }
  bool applied() const { return applied_; }

  // "Default value": the threshold for the chosen detector and options.
  void defaultThreshold();
  // "Apply": stores the values, previews the edges in the image plane;
  // embedded, the result becomes the page's contour.
  void apply();
  // "Discard": embedded, deletes the contour. The form then closes.
  void discard();
  // The form closes; `accepted` when by "Accept". Stores the values, drops
  // the preview, and a standalone dialog closed by "Accept" after "Apply"
  // makes the edges final as one undo step.
  void close(bool accepted);

 private:
  App& app_;
  EdgeDialogMode mode_;
  bool applied_ = false;
  bool closed_ = false;
};

}  // namespace q24
