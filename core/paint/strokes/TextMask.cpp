/*
 * Turns the text tool's settings into an 8-bit mask and keeps it in the stroke state's text-mask
 * fields until a press places it. renderTextMask measures the padded text with QFontMetrics, draws
 * it white on black into an RGB32 image, copies one byte per pixel into a plane, and can
 * super-sample and rotate it. The first press of the text tool opens the dialog; on OK
 * prepareTextMask stores mask, grey preview and size, and the mask follows the pointer through
 * showTextAt. The next press clears the pending flag so that the release draws placedTextShape at
 * the last shown centre; maskBox gives both the overlay and the drawn shape the same box.
 */
#include "core/paint/strokes/TextMask.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/app/App.h"
#include "core/app/Dialogs.h"
#include "core/paint/strokes/Previews.h"
#include "kernels/imaging/Geometry.h"

namespace q24 {
namespace {

// White text on black, drawn aliased at the top-left corner.
QImage drawText(const QString& text, const QFont& font, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::white);
  // The baseline sits at the font's ascent, so the glyph tops start at row 0 and the text fits the
  // measured height.
  painter.drawText(0, QFontMetrics(font).ascent(), text);
  return image;
}

// The blue byte of each pixel into an 8-bit plane of the same size.
PlaneBuffer planeOf(const QImage& image) {
  // The pixels are white or black or grey between, so the blue byte alone carries the level.
  PlaneBuffer plane(image.width(), image.height(), 1);
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    std::uint8_t* row = plane.view().row(y);
    for (int x = 0; x < image.width(); ++x) row[x] = std::uint8_t(qBlue(line[x]));
  }
  return plane;
}

// The grey level of each mask byte repeated in red, green and blue for the overlay.
QImage previewOf(const PlaneBuffer& mask) {
  const PlaneView v = mask.view();
  QImage image(v.width, v.height, QImage::Format_RGB32);
  for (int y = 0; y < v.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const std::uint8_t* row = v.row(y);
    for (int x = 0; x < v.width; ++x) line[x] = qRgb(row[x], row[x], row[x]);
  }
  return image;
}

bool rotateInto(PlaneBuffer& mask, int angle) {
  const int w = mask.width();
  const int h = mask.height();
  // The square is 1.1 times the diagonal, truncated: a 100 x 20 mask has diagonal about 101.98 and
  // gives a side of 112, room for any angle.
  const int side = int(std::trunc(1.1 * std::sqrt(double(w) * w + double(h) * h)));
  PlaneBuffer square(side, side, 1);
  imaging::Shift shift = imaging::rotateShift(w / 2.0, h / 2.0, -angle);
  // The turn is about the mask's centre, and the added half-differences move that centre to the
  // square's centre.
  shift.x += (side - w) / 2.0;
  shift.y += (side - h) / 2.0;
  const imaging::Status status =
      imaging::rotate(imaging::imageOf(mask.view()), imaging::imageOf(square.view()), -angle, shift,
                      imaging::Resampling{imaging::Interpolation::Cubic});
  // On failure the zeroed square still replaces the mask, so nothing of the unrotated text
  // remains.
  if (status != imaging::Status::Ok) square.fill(0);
  mask = std::move(square);
  return status == imaging::Status::Ok;
}

// Integer halving puts an odd extra pixel to the right and bottom: width 7 centred on x 10 covers
// 7..13.
QRect maskBox(const TextMaskState& t, QPoint centre) {
  return QRect(centre.x() - t.width / 2, centre.y() - t.height / 2, t.width, t.height);
}

// The dialog's OK: the mask from the remembered settings. False when the text
// measures nothing.
bool prepareTextMask(App& app) {
  // On Empty the old mask stays and false stops the press before anything is pending; a failed
  // rotation still keeps the all-zero square, with a status message.
  TextMaskState& t = app.strokes.textMask;
  PlaneBuffer mask;
  const TextMaskResult result = renderTextMask(app.strokes.text, mask);
  if (result == TextMaskResult::Empty) return false;
  if (result == TextMaskResult::RotationFailed)
    app.setStatus(0, QStringLiteral("Rotation error ..."));
  t.mask = std::move(mask);
  t.width = t.mask.width();
  t.height = t.mask.height();
  t.preview = previewOf(t.mask);
  return true;
}

}  // namespace

QString paddedText(const QString& text) {
  // Whitespace, newlines included, is trimmed first: "  ab \n" becomes " ab ".
  return QLatin1Char(' ') + text.trimmed() + QLatin1Char(' ');
}

QFont fontOf(const FontSpec& spec) {
  QFont font(spec.name);
  // Sizes below 1 point become 1; antialiasing is off, so only super-sampling smooths the edges.
  font.setPointSize(std::max(1, spec.pointSize));
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  font.setUnderline(spec.underline);
  font.setStrikeOut(spec.strikeOut);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

QString fontDescription(const FontSpec& spec) {
  QString d = QStringLiteral("Font: ");
  // Bold and italic together come first, then underline and strikeout, then the font name.
  if (spec.bold && spec.italic)
    d += QStringLiteral("bold italic ");
  else if (spec.bold)
    d += QStringLiteral("bold ");
  else if (spec.italic)
    d += QStringLiteral("italic ");
  else
    d += QStringLiteral("regular ");
  if (spec.underline) d += QStringLiteral("underlined ");
  if (spec.strikeOut) d += QStringLiteral("strikeout ");
  return d + spec.name;
}

TextMaskResult renderTextMask(const TextSettings& settings, PlaneBuffer& mask) {
  // Fonts are measured and drawn by the GUI application.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return TextMaskResult::Empty;
  const QString text = paddedText(settings.text);
  const QFont font = fontOf(settings.font);
  const QFontMetrics metrics(font);
  // The mask takes the advance width of the padded text and the font's full line height.
  const int width = metrics.horizontalAdvance(text);
  const int height = metrics.height();
  if (width <= 0 || height <= 0) return TextMaskResult::Empty;

  if (settings.superSampling) {
    // The large font is drawn on a canvas factor times larger in each direction and reduced back
    // to width x height, so the sampled mask keeps the plain mask's size.
    const int factor = std::clamp(settings.superFactor, 2, 5);
    QFont large = font;
    large.setPointSizeF(font.pointSizeF() * factor);
    const PlaneBuffer big = planeOf(drawText(text, large, width * factor, height * factor));
    PlaneBuffer reduced(width, height, 1);
    imaging::resize(imaging::imageOf(big.view()), imaging::imageOf(reduced.view()),
                    imaging::Resampling{imaging::Interpolation::SuperSampling});
    mask = std::move(reduced);
  } else {
    mask = planeOf(drawText(text, font, width, height));
  }
  // Rotation is skipped at angle 0 even with Rotate ticked, so the mask keeps its measured size.
  if (settings.rotate && settings.angle != 0 && !rotateInto(mask, settings.angle))
    return TextMaskResult::RotationFailed;
  return TextMaskResult::Ready;
}

void textToolPress(App& app, const MouseInput& in) {
  TextMaskState& t = app.strokes.textMask;
  // The placing press: clearing pending lets the release draw, since the drag state is still the
  // text tool.
  if (t.pending) {
    t.pending = false;
    return;
  }
  t.pressPoint = QPoint(in.x, in.y);
  t.screenPoint = QPoint(in.screenX, in.screenY);
  // A cancelled dialog or text that measures nothing returns with nothing pending and the drag
  // state unchanged.
  if (!app.showDialog(kTextDialog) || !prepareTextMask(app)) return;
  showTextAt(app, t.pressPoint);
  // Setting the drag state after the mask is shown makes the moves that follow move the mask.
  if (PageRecord* page = app.pages.current()) page->dragState = kToolText;
  t.pending = true;
}

void showTextAt(App& app, QPoint centre) {
  TextMaskState& t = app.strokes.textMask;
  // The centre is remembered so the text is drawn where it was last shown, not at the release
  // point.
  t.shownAt = centre;
  showMaskPreview(app, t.preview, maskBox(t, centre));
}

ShapeGeometry placedTextShape(const App& app) {
  const TextMaskState& t = app.strokes.textMask;
  const QRect box = maskBox(t, t.shownAt);
  ShapeGeometry g;
  g.code = ShapeCode::Text;
  g.x0 = g.boxX0 = box.left();
  g.y0 = g.boxY0 = box.top();
  // QRect's right and bottom are inclusive, left + width - 1, so the shape's box holds exactly
  // width x height pixels.
  g.x1 = g.boxX1 = box.right();
  g.y1 = g.boxY1 = box.bottom();
  g.textMask = t.mask.view();
  return g;
}

}  // namespace q24
