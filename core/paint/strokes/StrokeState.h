#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>

#include "core/app/UiPort.h"
#include "core/paint/brush/BrushRecord.h"
#include "core/paint/strokes/Dabs.h"
#include "kernels/planes/Plane.h"

namespace q24 {

class App;

// Draws one shape with the current brush and merges it; false when nothing
// was drawn. The stroke tools plot through it so that retouch and automatic
// brushing can put their own plotter in.
using PlotFunction = std::function<bool(App&, const ShapeGeometry&)>;

// Tool codes of the standard-shapes menu; they are also the drag states.
enum ToolCode : int {
  kToolLine = 1,
  kToolGradient = 2,
  kToolRectFilled = 3,
  kToolEllipseFilled = 4,
  kToolCircleFilled = 5,
  kToolText = 6,
  kToolRectOutlined = 7,
  kToolEllipseOutlined = 8,
  kToolCircleOutlined = 9,
  kToolRectFilledThin = 10,
  kToolEllipseFilledThin = 11,
  kToolCircleFilledThin = 12,
  kToolFreeHand = 22,
};

// The items of the fading combo boxes.
enum class FadeKind : int { None = 0, Out = 1, In = 2, OutAndBack = 3, InAndBack = 4 };

// Free-hand fading of one value (pen size or capacity): it moves by
// direction x unit after every segment until `counter` reaches `steps`, and
// never leaves low..high (the stroke's value and the fade target).
struct FadeRun {
  bool active = false;
  bool andBack = false;
  int steps = 0;
  int counter = 0;
  int direction = 0;
  std::int32_t unit = 1;
  std::int32_t low = 0;
  std::int32_t high = 0;
  std::int32_t saved = 0;  // the value of the stroke start, restored at the release
};

// The text tool's settings, kept between uses.
struct TextSettings {
  QString text;
  bool superSampling = false;
  int superFactor = 2;  // 2..5
  bool rotate = false;
  int angle = 0;  // degrees, -360..360
  FontSpec font;
};

// The rendered text: 8-bit, white text on black, read by image rows.
struct TextMaskState {
  PlaneBuffer mask;
  QImage preview;  // the same pixels for the view's overlay
  int width = 0;
  int height = 0;
  bool pending = false;  // placed and following the pointer until the next press
  QPoint pressPoint;     // image coordinates of the press that opened the dialog
  QPoint screenPoint;
  QPoint shownAt;  // centre of the mask where it was last shown
};

// The stroke tools' state on the main window.
struct StrokeState {
  // The current segment, image coordinates from the top.
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  QPoint strokeStart;  // the press point of the stroke
  QPoint anchor;       // where the shape preview is anchored
  QPoint lastPreviewEnd;
  bool previewShown = false;

  PlotFunction plot;
  bool wrap = false;  // "Wrap FH" as the last Draw or retouch stroke start took it
  // Retouch's "Pick jitterd": jittered dabs pick their colour from the backup plane.
  bool pickJitterColour = false;

  FadeRun sizeFade;
  FadeRun capacityFade;

  TextSettings text;
  TextMaskState textMask;

  // The brush as the release found it; restored after the shape is drawn.
  BrushRecord savedBrush;
};

}  // namespace q24
