#pragma once

#include <QFont>
#include <QPoint>
#include <QString>

#include "core/app/MouseInput.h"
#include "core/paint/strokes/StrokeState.h"

namespace q24 {

class App;

// The text as the tool draws it: one space either side of the trimmed text.
QString paddedText(const QString& text);
QFont fontOf(const FontSpec& spec);
// What the text dialog's font label shows: "Font: bold italic Arial".
QString fontDescription(const FontSpec& spec);

enum class TextMaskResult { Ready, Empty, RotationFailed };

// Renders the padded text of `settings` white on black into `mask` (8 bits,
// the text's measured size): aliased, or drawn `superFactor` times larger and
// reduced by super-sampling; with "Rotate" and a non-zero angle turned into a
// square of side trunc(1.1 x diagonal). Empty (mask untouched) when the text
// measures 0 or no GUI application runs to measure it; RotationFailed leaves
// the square all 0.
TextMaskResult renderTextMask(const TextSettings& settings, PlaneBuffer& mask);

// A press with the tool "Text": the second press of a placed text lets the
// release draw it; otherwise the text dialog opens and, on OK, the mask is
// prepared and follows the pointer from the press point on.
void textToolPress(App& app, const MouseInput& in);
// The mask centred on `centre` in the view's overlay.
void showTextAt(App& app, QPoint centre);
// The placed mask as a shape, centred where it was last shown.
ShapeGeometry placedTextShape(const App& app);

}  // namespace q24
