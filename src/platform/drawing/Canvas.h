#pragma once
// Canvas: drawing with the semantics plan files were made for (the classic Windows
// drawing model) over a QPainter, so one drawing routine serves the screen, images,
// printers, PDF, SVG and the metafile recorder alike.
//
// What differs from plain QPainter use:
// - rectangles and ellipses cover left .. right-1 and top .. bottom-1 (the right and
//   bottom edges lie outside); with a clear pen the filled area is one pixel smaller;
// - pen widths 0 and 1 draw one pixel; dashed styles apply to one-pixel pens only
//   (wider pens draw solid), and the gaps are filled with the brush colour while the
//   brush is solid; polylines leave out their last pixel;
// - the pen mode applies to the pen and the fill of shapes (not to FillRect, text or
//   pictures); the raster modes work where the device supports raster operations
//   (images, the screen) and fall back to their nearest plain colour elsewhere;
// - text cells are painted opaque in the brush colour while the brush is solid;
// - colours are plan colour values (0x00BBGGRR; negative values are system colours,
//   resolved through the classic Windows scheme).

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QRect>
#include <QRegion>
#include <QString>
#include <mutex>
#include <optional>

#include "platform/drawing/GdiTypes.h"

class QPaintDevice;

namespace molvex {

class Graphic;
class Picture;

// The plain 0x00BBGGRR value of a colour: a system colour (negative; the low byte is its
// index) is looked up in the classic Windows scheme, unknown indexes give black.
ColorValue ColorToRGB(ColorValue color);
QColor ToQColor(ColorValue color);
ColorValue FromQColor(const QColor& color);

// Regions in device pixels, right and bottom edges outside.
QRegion CreateRectRegion(int left, int top, int right, int bottom);
// Shapes from plan coordinates can be any size; they are built only where they meet
// `visible` (the control or the canvas), and the result is cut to it.
QRegion CreateEllipticRegion(int left, int top, int right, int bottom, const QRect& visible);
QRegion CreateEllipticRegion(const QRect& rect, const QRect& visible);
// Alternate (odd-even) fill, as polygons fill.
QRegion CreatePolygonRegion(const QPolygon& points, const QRect& visible);
// Nonzero winding fill.
QRegion CreateWindingPolygonRegion(const QPolygon& points, const QRect& visible);

// Text layout in a rectangle.
enum TTextAlign : quint8 { taLeftJustify, taRightJustify, taCenter };

class Canvas {
 public:
  // Opens a painter on the device for the canvas's life.
  explicit Canvas(QPaintDevice* device);
  // Draws through a painter that is active and owned elsewhere (a widget's paint event).
  // visibleArea, when given, is the part of the device that is being painted.
  explicit Canvas(QPainter& painter, const QRect& visibleArea = QRect());
  // One band of the device, painted while other threads paint the other bands through
  // devices of their own over the same pixels: drawing stays inside the band whatever
  // the clip is set to.
  Canvas(QPaintDevice* device, const QRect& band);
  // A band as above, painted into an image that holds only part of the device: the
  // image's pixel (0, 0) is the device point `origin`. Drawing, clips and the band stay in
  // the device's coordinates.
  Canvas(QImage* image, QPoint origin, const QRect& band);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  bool IsActive() const;
  QPainter& Painter() { return *painter_; }
  QPaintDevice* Device() const;
  // The device's pixel size.
  QSize Size() const;
  // The device when it is an image; what CopyRect can read from.
  QImage* Image() const;
  // Whether the device applies raster operations (pen modes beyond copy).
  bool SupportsRasterOps() const { return rasterOps_; }

  // Drawing state, applied at every drawing call.
  TPen Pen;
  TBrush Brush;
  TFont Font;
  int FontEscapement = 0;  // tenths of a degree, counter-clockwise

  // Whether other threads paint other bands of the same objects at the same time (see
  // the band constructor): drawing code must then leave what objects keep between paints
  // as it is, and take LockSharedPictures around graphics that decode or compose lazily.
  bool IsBand() const { return band_; }
  // The one lock of graphics shared between bands; holds nothing on a canvas that is no
  // band.
  std::unique_lock<std::mutex> LockSharedPictures() const;

  // The platform's canvas lock: a canvas is painted by one thread, so it only counts.
  void Lock() { ++lockCount_; }
  void Unlock() { if (lockCount_ > 0) --lockCount_; }
  int LockCount() const { return lockCount_; }

  // ---- shapes (pen and brush, pen mode) ----
  void Rectangle(int left, int top, int right, int bottom);
  void Rectangle(const QRect& rect) { Rectangle(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1); }
  void Ellipse(int left, int top, int right, int bottom);
  void Ellipse(const QRect& rect) { Ellipse(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1); }
  void Polygon(const QPolygon& points);
  void Polyline(const QPolygon& points);
  void MoveTo(int x, int y) { penPos_ = QPoint(x, y); }
  void LineTo(int x, int y);

  // ---- fills (brush only, no pen mode) ----
  void FillRect(const QRect& rect);
  // Fills with a solid colour, leaving the canvas brush as it is.
  void FillRect(const QRect& rect, ColorValue color);
  // Fills a region with the brush.
  void FillRegion(const QRegion& region);
  // One-pixel frame in the brush colour.
  void FrameRect(const QRect& rect);

  // ---- text (font colour; opaque cells on a solid brush) ----
  // One line from a point: the top-left of the text cell, turned with FontEscapement.
  void TextOut(int x, int y, const QString& text);
  // Wrapped at the rectangle's width, lines from the top, clipped to the rectangle; line
  // breaks start new lines; "&" is shown as it is.
  void TextRect(const QRect& rect, const QString& text, TTextAlign align = taLeftJustify,
                bool wordWrap = true);
  QSize TextExtent(const QString& text);
  int TextWidth(const QString& text) { return TextExtent(text).width(); }
  int TextHeight(const QString& text) { return TextExtent(text).height(); }
  // The QFont the canvas font gives (escapement not applied).
  QFont CurrentQFont() const;

  // ---- pictures ----
  // Stretches the graphic over the rectangle, with its own transparency when it has one.
  void StretchDraw(const QRect& rect, const Graphic& graphic);
  void StretchDraw(const QRect& rect, const Picture& picture);
  // Always opaque.
  void StretchDrawOpaque(const QRect& rect, const Graphic& graphic);
  // Stretches an image, leaving pixels of the key colour unpainted.
  void StretchDrawTransparent(const QRect& rect, const QImage& image, QRgb keyColor);
  void DrawImage(const QRect& rect, const QImage& image);
  // Copies a rectangle of another canvas (which must draw on an image) into this one.
  void CopyRect(const QRect& dest, Canvas& source, const QRect& sourceRect);
  void CopyRect(const QRect& dest, const QImage& source, const QRect& sourceRect);

  // ---- clipping (device pixels) ----
  bool HasClipRegion() const { return clip_.has_value(); }
  // The clip region; empty when there is none (see HasClipRegion).
  QRegion ClipRegion() const { return clip_.value_or(QRegion()); }
  // A copy of the clip, or none.
  std::optional<QRegion> SaveClip() const { return clip_; }
  void RestoreClip(const std::optional<QRegion>& clip);
  void SetClipRegion(const QRegion& region);
  void ClearClipRegion();
  void IntersectClipRegion(const QRegion& region);
  void IntersectClipRect(const QRect& rect) { IntersectClipRegion(QRegion(rect)); }
  // The rectangle being painted: the clip's bounds within what the device shows.
  QRect ClipRect() const;
  // Whether a rectangle can show anything; drawing code skips what cannot.
  bool MayTouch(const QRect& rect) const { return rect.intersects(clipBounds_); }

 private:
  void Init();
  // Sets painter pen, brush and mode for a shape; false when nothing is to be drawn.
  bool RealizeShape(bool withBrush);
  void RealizeFill(const QBrush& brush);
  void RealizeTextState();
  QPen MakePen() const;
  QBrush MakeBrush() const;
  void UpdateClipBounds();

  QPainter* painter_ = nullptr;
  bool ownsPainter_ = false;
  bool rasterOps_ = false;
  bool band_ = false;
  QRect deviceRect_;
  QRect clipBounds_;
  std::optional<QRegion> clip_;
  int lockCount_ = 0;
  QPoint penPos_;
  // Last realized state, to keep painter changes to what changed.
  std::optional<TPen> realizedPen_;
  std::optional<TBrush> realizedBrush_;
  bool realizedForShape_ = false;
  bool realizedWithBrush_ = false;
  bool realizedDraws_ = false;
};

}  // namespace molvex
