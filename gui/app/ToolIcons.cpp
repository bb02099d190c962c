/*
 * Makes tool-panel button icons keyed by button name. Four names map to the style's standard
 * pixmaps, "saveas" is the standard save pixmap with a red "A" stamped in its lower-right corner,
 * and every other name is looked up in a static table of drawing lambdas that paint into a
 * transparent 20 by 20 pixmap. The standard and "saveas" cases need a style; with a null style
 * those names fall through to the glyph table, which does not hold them, so they get an empty
 * icon, as do unknown names.
 */
#include "gui/app/ToolIcons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <cmath>
#include <functional>

namespace q24 {
namespace {

// Glyph side in pixels; ToolPanel shows these icons at 20 by 20, so drawing coordinates stay
// within 0 to 20.
constexpr int kGlyphSize = 20;

using Glyph = std::function<void(QPainter&)>;

// Fills the pixmap with transparency so unpainted pixels show the button behind, and sets
// antialiasing and a dark-grey 1.5 pen as the default that each glyph may override.
QIcon drawn(const Glyph& glyph) {
  QPixmap pixmap(kGlyphSize, kGlyphSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 40, 40), 1.5));
  glyph(p);
  return QIcon(pixmap);
}

// Draws a lens circle in the 11-pixel box at (2, 2), a round-capped handle from (12, 12) to (17.5,
// 17.5), and centres the sign in the lens in bold blue 10-pixel text.
void magnifier(QPainter& p, const QString& sign) {
  p.drawEllipse(QRectF(2, 2, 11, 11));
  p.setPen(QPen(QColor(40, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(12, 12), QPointF(17.5, 17.5));
  QFont f = p.font();
  f.setPixelSize(10);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(20, 60, 160));
  p.drawText(QRectF(2, 2, 11, 11), Qt::AlignCenter, sign);
}

// Centres the text over the whole 20-pixel glyph, in bold at 14 pixels unless a size is given.
void letter(QPainter& p, const QString& text, const QColor& color, int pixelSize = 14) {
  QFont f = p.font();
  f.setPixelSize(pixelSize);
  f.setBold(true);
  p.setFont(f);
  p.setPen(color);
  p.drawText(QRectF(0, 0, kGlyphSize, kGlyphSize), Qt::AlignCenter, text);
}

// A function-local static, so the table is built once on first use and then shared by every
// lookup.
const QHash<QString, Glyph>& glyphs() {
  static const QHash<QString, Glyph> table{
      {QStringLiteral("printer"),
       [](QPainter& p) {
         p.setBrush(Qt::white);
         p.drawRect(QRectF(5.5, 2.5, 9, 6));
         p.setBrush(QColor(160, 160, 160));
         p.drawRoundedRect(QRectF(2.5, 8.5, 15, 7), 1.5, 1.5);
         p.setBrush(Qt::white);
         p.drawRect(QRectF(5.5, 13.5, 9, 4));
       }},
      {QStringLiteral("acquire"),
       [](QPainter& p) {
         p.setBrush(QColor(200, 200, 200));
         p.drawRoundedRect(QRectF(2.5, 8.5, 15, 7), 1.5, 1.5);
         p.setPen(QPen(QColor(60, 160, 60), 2));
         p.drawLine(QPointF(4, 12), QPointF(16, 12));
         p.setPen(QPen(QColor(40, 40, 40), 1.5));
         p.drawLine(QPointF(3, 8), QPointF(8, 3));
       }},
      {QStringLiteral("zoomin"), [](QPainter& p) { magnifier(p, QStringLiteral("+")); }},
      {QStringLiteral("zoomout"), [](QPainter& p) { magnifier(p, QStringLiteral("-")); }},
      {QStringLiteral("fzoom"), [](QPainter& p) { magnifier(p, QStringLiteral("%")); }},
      {QStringLiteral("repan"),
       [](QPainter& p) {
         p.drawRect(QRectF(2.5, 2.5, 15, 15));
         p.drawEllipse(QPointF(10, 10), 3.5, 3.5);
         p.drawLine(QPointF(10, 4), QPointF(10, 16));
         p.drawLine(QPointF(4, 10), QPointF(16, 10));
       }},
      {QStringLiteral("tiles"),
       [](QPainter& p) {
         p.setPen(Qt::NoPen);
         // A 4 by 4 checkerboard of 4-pixel cells covering (2, 2) to (18, 18); cells where i + j
         // is odd get the darker colour, so (0, 0) is light.
         for (int i = 0; i < 4; ++i)
           for (int j = 0; j < 4; ++j)
             p.fillRect(QRectF(2 + 4 * i, 2 + 4 * j, 4, 4),
                        (i + j) % 2 ? QColor(180, 120, 60) : QColor(240, 220, 170));
       }},
      {QStringLiteral("textures"),
       [](QPainter& p) {
         // Diagonal lines run from (k, 20) to (k + 20, 0) for k = -16 to 16 in steps of 4, nine
         // lines in all, and the clip trims them to the square; clipping is turned off before the
         // outline so the border is not cut.
         p.setClipRect(QRectF(2.5, 2.5, 15, 15));
         p.setPen(QPen(QColor(90, 90, 150), 1.2));
         for (int k = -16; k < 20; k += 4) p.drawLine(QPointF(k, 20), QPointF(k + 20, 0));
         p.setClipping(false);
         p.setPen(QPen(QColor(40, 40, 40), 1));
         p.drawRect(QRectF(2.5, 2.5, 15, 15));
       }},
      {QStringLiteral("conture"),
       [](QPainter& p) {
         p.setPen(QPen(QColor(40, 40, 40), 1.5, Qt::DashLine));
         p.drawEllipse(QRectF(2.5, 4.5, 15, 11));
       }},
      {QStringLiteral("brushes"),
       [](QPainter& p) {
         p.setPen(QPen(QColor(150, 90, 40), 2.5, Qt::SolidLine, Qt::RoundCap));
         p.drawLine(QPointF(16, 3), QPointF(9, 10));
         p.setPen(Qt::NoPen);
         p.setBrush(QColor(40, 90, 200));
         // The brush tip is a closed shape of two cubic curves meeting at (9, 9), filled with no
         // outline.
         QPainterPath tip;
         tip.moveTo(9, 9);
         tip.cubicTo(5, 10, 6, 15, 2, 18);
         tip.cubicTo(8, 18, 11, 15, 11, 11);
         tip.closeSubpath();
         p.drawPath(tip);
       }},
      {QStringLiteral("restrict"),
       [](QPainter& p) {
         p.setPen(QPen(QColor(190, 30, 30), 2));
         p.drawEllipse(QRectF(3, 3, 14, 14));
         p.drawLine(QPointF(5.5, 5.5), QPointF(14.5, 14.5));
       }},
      {QStringLiteral("channels"),
       [](QPainter& p) {
         p.setPen(Qt::NoPen);
         // Multiply mode darkens the places where the three circles overlap, so the overlaps show
         // as mixed colours.
         p.setCompositionMode(QPainter::CompositionMode_Multiply);
         p.setBrush(QColor(255, 80, 80));
         p.drawEllipse(QPointF(7, 7.5), 5, 5);
         p.setBrush(QColor(80, 220, 80));
         p.drawEllipse(QPointF(13, 7.5), 5, 5);
         p.setBrush(QColor(90, 120, 255));
         p.drawEllipse(QPointF(10, 13), 5, 5);
       }},
      {QStringLiteral("adraw"),
       [](QPainter& p) {
         letter(p, QStringLiteral("A"), QColor(40, 40, 40));
         p.setPen(QPen(QColor(200, 60, 160), 1.5));
         QPainterPath wave;
         wave.moveTo(2, 18);
         wave.cubicTo(6, 14, 10, 20, 18, 16);
         p.drawPath(wave);
       }},
      {QStringLiteral("shadow"),
       [](QPainter& p) {
         p.fillRect(QRectF(6, 6, 11, 11), QColor(120, 120, 120));
         p.setBrush(QColor(250, 230, 120));
         p.drawRect(QRectF(2.5, 2.5, 11, 11));
       }},
      {QStringLiteral("script"),
       [](QPainter& p) {
         // Four rows at y = 4, 8, 12 and 16, each a dot at x = 3.5 followed by a line from 6.5 to
         // 17.
         for (int i = 0; i < 4; ++i) {
           const double y = 4 + 4 * i;
           p.drawPoint(QPointF(3.5, y));
           p.drawLine(QPointF(6.5, y), QPointF(17, y));
         }
       }},
      {QStringLiteral("panic"),
       [](QPainter& p) {
         p.setPen(Qt::NoPen);
         p.setBrush(QColor(210, 40, 40));
         p.drawEllipse(QRectF(1.5, 1.5, 17, 17));
         letter(p, QStringLiteral("!"), Qt::white);
       }},
      {QStringLiteral("undo"),
       [](QPainter& p) {
         p.setPen(QPen(QColor(30, 80, 170), 2, Qt::SolidLine, Qt::RoundCap));
         QPainterPath arc;
         arc.moveTo(5, 8);
         arc.cubicTo(11, 2, 19, 7, 15, 15);
         p.drawPath(arc);
         p.setBrush(QColor(30, 80, 170));
         p.setPen(Qt::NoPen);
         p.drawPolygon(QPolygonF({QPointF(2, 5), QPointF(8, 4), QPointF(4, 11)}));
       }},
      {QStringLiteral("stshapes"),
       [](QPainter& p) {
         p.drawRect(QRectF(2.5, 2.5, 9, 9));
         p.drawEllipse(QRectF(8.5, 8.5, 9, 9));
       }},
      {QStringLiteral("marquee"),
       [](QPainter& p) {
         p.setPen(QPen(QColor(40, 40, 40), 1.2, Qt::DashLine));
         p.drawRect(QRectF(2.5, 4.5, 15, 11));
       }},
      {QStringLiteral("spshapes"),
       [](QPainter& p) {
         QPolygonF star;
         // Ten points alternate between radius 8.5 and 3.5 at 36-degree steps starting straight
         // up; for i = 0 the angle is -pi/2, which gives the top point (10, 2).
         for (int i = 0; i < 10; ++i) {
           const double r = i % 2 ? 3.5 : 8.5;
           const double a = 3.14159265358979 * (i / 5.0 - 0.5);
           star << QPointF(10 + r * std::cos(a), 10.5 + r * std::sin(a));
         }
         p.setBrush(QColor(250, 210, 60));
         p.drawPolygon(star);
       }},
  };
  return table;
}

}  // namespace

QIcon toolButtonIcon(const QString& name, const QStyle* style) {
  static const QHash<QString, QStyle::StandardPixmap> standard{
      {QStringLiteral("createnew"), QStyle::SP_FileIcon},
      {QStringLiteral("open"), QStyle::SP_DialogOpenButton},
      {QStringLiteral("save"), QStyle::SP_DialogSaveButton},
      {QStringLiteral("revert"), QStyle::SP_BrowserReload},
  };
  // A standard icon is used only when a style is given; otherwise the name goes on to the checks
  // below.
  if (auto it = standard.constFind(name); it != standard.constEnd() && style)
    return style->standardIcon(*it);
  if (name == QLatin1String("saveas") && style) {
    // The "A" is drawn over the save pixmap, aligned to its bottom-right corner, so the result
    // differs from the plain save icon.
    QPixmap pixmap = style->standardIcon(QStyle::SP_DialogSaveButton).pixmap(kGlyphSize);
    QPainter p(&pixmap);
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(200, 30, 30));
    p.drawText(QRectF(0, 0, pixmap.width(), pixmap.height()), Qt::AlignRight | Qt::AlignBottom,
               QStringLiteral("A"));
    return QIcon(pixmap);
  }
  // Names missing from the glyph table give a default QIcon, which is empty.
  if (auto it = glyphs().constFind(name); it != glyphs().constEnd()) return drawn(*it);
  return {};
}

}  // namespace q24
