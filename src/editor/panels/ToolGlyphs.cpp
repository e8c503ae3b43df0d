/*
 * Paints tool icons from shapes laid out on a 20 by 20 grid. ToolGlyphIcon prepares a pixmap and a
 * scaled painter for each pixel ratio, and DrawGlyph sets the common pen and brush before choosing
 * the shape. The helpers change painter state without restoring it, which works because each
 * pixmap gets its own painter and one glyph.
 */
#include "editor/panels/ToolGlyphs.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace molvex {

namespace {

const QColor kFill(0x9C, 0xC4, 0xE8);

void DrawArrow(QPainter& p) {
  const QPolygonF arrow{{5, 2},  {5, 16}, {8.5, 12.5}, {11, 18},
                        {13, 17}, {10.5, 11.5}, {15, 11.5}};
  p.setBrush(Qt::white);
  p.drawPolygon(arrow);
}

void DrawFrames(QPainter& p, const QColor& ink) {
  // A film strip: two frames between perforated edges.
  p.setBrush(ink);
  p.drawRect(QRectF(1.5, 4.5, 17, 11));
  p.setBrush(kFill);
  p.drawRect(QRectF(3.5, 7.5, 6, 5));
  p.drawRect(QRectF(10.5, 7.5, 6, 5));
  // The holes are about as small as the pen is wide, so an outline would cover them.
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  // x runs 3, 6, 9, 12, 15; the last hole ends at 16.5, inside the strip's right edge at 18.5.
  for (int x = 3; x < 18; x += 3) {
    p.drawRect(QRectF(x, 5.5, 1.5, 1.2));
    p.drawRect(QRectF(x, 13.3, 1.5, 1.2));
  }
}

void DrawPicture(QPainter& p) {
  p.setBrush(Qt::white);
  p.drawRect(QRectF(2.5, 3.5, 15, 13));
  p.setBrush(QColor(0x4C, 0x9A, 0x3C));
  p.drawPolygon(QPolygonF{{3, 16}, {8, 9}, {11, 13}, {13, 11}, {17, 16}});
  p.setBrush(QColor(0xF0, 0xC0, 0x20));
  p.drawEllipse(QPointF(13.5, 7), 1.8, 1.8);
}

void DrawLetters(QPainter& p, const QString& text, int pixelSize, bool bold) {
  QFont font(QStringLiteral("Sans Serif"));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setStyleStrategy(QFont::PreferAntialias);
  p.setFont(font);
  // Letters take the pen's colour, not the brush's, and are centred on the whole grid.
  p.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, text);
}

void DrawGlyph(QPainter& p, TToolGlyph glyph, const QColor& ink) {
  p.setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // Shapes stay hollow unless their case sets a brush.
  p.setBrush(Qt::NoBrush);
  switch (glyph) {
    case TToolGlyph::Arrow:
      DrawArrow(p);
      break;
    case TToolGlyph::Line:
      p.drawLine(QPointF(3, 17), QPointF(17, 3));
      break;
    case TToolGlyph::Rectangle:
      p.drawRect(QRectF(2.5, 4.5, 15, 11));
      break;
    case TToolGlyph::Circle:
      p.drawEllipse(QPointF(10, 10), 7, 7);
      break;
    case TToolGlyph::Ellipse:
      p.drawEllipse(QPointF(10, 10), 8, 5);
      break;
    case TToolGlyph::Text:
      DrawLetters(p, QStringLiteral("A"), 16, true);
      break;
    case TToolGlyph::Polygon:
      p.setBrush(kFill);
      p.drawPolygon(QPolygonF{{3, 8}, {10, 2.5}, {17, 7}, {15, 17}, {5, 16}});
      break;
    case TToolGlyph::PolyLine:
      p.drawPolyline(QPolygonF{{2, 16}, {7, 5}, {12, 14}, {18, 4}});
      break;
    case TToolGlyph::TraceLine: {
      const QPolygonF points{{2, 16}, {7, 5}, {12, 14}, {18, 4}};
      p.drawPolyline(points);
      // Set for the dots at the points; the line itself is never filled.
      p.setBrush(ink);
      for (const QPointF& point : points) p.drawEllipse(point, 1.6, 1.6);
      break;
    }
    case TToolGlyph::Picture:
      DrawPicture(p);
      break;
    case TToolGlyph::FilmStrip:
      DrawFrames(p, ink);
      break;
    case TToolGlyph::Gif:
      p.drawRect(QRectF(1.5, 4.5, 17, 11));
      DrawLetters(p, QStringLiteral("GIF"), 8, true);
      break;
    case TToolGlyph::Generic:
      p.setBrush(kFill);
      p.drawRect(QRectF(3.5, 3.5, 13, 13));
      DrawLetters(p, QStringLiteral("?"), 11, true);
      break;
  }
}

}  // namespace

QIcon ToolGlyphIcon(TToolGlyph glyph, int side, const QColor& ink) {
  QIcon icon;
  for (const qreal ratio : {1.0, 2.0}) {
    // The pixmap holds device pixels: side 20 at ratio 2 gives 40 by 40, still painted in 20
    // logical units once the ratio is set.
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined, so it must be cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps the grid to the requested side: at side 30 the factor is 1.5, and the arrow's tip (5,
    // 2) lands at (7.5, 3).
    painter.scale(side / 20.0, side / 20.0);
    DrawGlyph(painter, glyph, ink);
    // Painting must end before the icon takes its copy of the pixmap.
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace molvex
