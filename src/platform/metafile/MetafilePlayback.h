#pragma once
// The device context that EMF and WMF records drive, over a QPainter: mapping
// modes, world transform, object table, saved states, paths and clipping, and the
// drawing operations with GDI meaning. The record players (EmfPlayer.cpp,
// WmfPlayer.cpp) only decode records and call in here.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <QTransform>
#include <variant>
#include <vector>

namespace molvex::metafile {

struct GdiPen {
  quint32 style = 0;  // PS_* with end cap, join and PS_GEOMETRIC bits
  double width = 0;   // logical units; 0 = one device pixel
  QColor color = Qt::black;
  bool explicitCaps = false;  // caps and joins come from the style bits
};

struct GdiBrush {
  quint32 style = 0;  // BS_*
  QColor color = Qt::white;
  quint32 hatch = 0;  // HS_*
  QImage pattern;     // BS_PATTERN / BS_DIBPATTERN
};

struct GdiFont {
  double height = 0;  // logical units; negative: character (em) height
  int escapement = 0; // tenths of a degree, counter-clockwise
  int weight = 400;
  bool italic = false, underline = false, strikeOut = false;
  int charSet = 0;
  QString face;
};

// Region object (WMF CREATEREGION); logical units.
struct GdiRegion {
  QPainterPath path;
};

using GdiObject = std::variant<std::monostate, GdiPen, GdiBrush, GdiFont, GdiRegion>;

// Text as the ANSI records store it (Windows-1252).
QString DecodeAnsi(const char* data, size_t length);

class GdiPlayer {
 public:
  // deviceFrame: the picture's extent in the record device space; it is mapped onto
  // target. For a WMF, deviceFrame is the placeable bounding box (logical units)
  // and a window without viewport maps onto it. pxPerMm: the EMF reference device.
  GdiPlayer(QPainter& painter, const QRectF& deviceFrame, const QRectF& target, bool wmf,
            double pxPerMmX = 96 / 25.4, double pxPerMmY = 96 / 25.4);
  ~GdiPlayer();
  GdiPlayer(const GdiPlayer&) = delete;
  GdiPlayer& operator=(const GdiPlayer&) = delete;

  // Mapping
  void setMapMode(int mode);
  void setWindowOrg(QPointF p) { s_.windowOrg = p; }
  void setWindowExt(QSizeF e);
  void setViewportOrg(QPointF p) { s_.viewportOrg = p; }
  void setViewportExt(QSizeF e);
  void offsetWindowOrg(QPointF d) { s_.windowOrg += d; }
  void offsetViewportOrg(QPointF d) { s_.viewportOrg += d; }
  void scaleWindowExt(double xNum, double xDen, double yNum, double yDen);
  void scaleViewportExt(double xNum, double xDen, double yNum, double yDen);
  void setWorldTransform(const QTransform& t);
  void modifyWorldTransform(const QTransform& t, int mode);

  void saveDC();
  void restoreDC(int which);

  // Objects (EMF: explicit index; WMF: lowest free slot). Stock objects: EMF ids
  // without the high bit.
  void setObject(quint32 index, GdiObject object);
  void insertObject(GdiObject object);
  void selectObject(quint32 index);
  void selectStockObject(quint32 id);
  void deleteObject(quint32 index);
  const GdiObject* object(quint32 index) const;

  // State
  void setBkMode(int mode) { s_.bkMode = mode; }
  void setBkColor(QColor c) { s_.bkColor = c; }
  void setTextColor(QColor c) { s_.textColor = c; }
  void setTextAlign(quint32 a) { s_.textAlign = a; }
  void setPolyFillMode(int m) { s_.polyFillMode = m; }
  void setRop2(int r) { s_.rop2 = r; }
  void setArcDirection(int d) { s_.arcDirection = d; }
  void setMiterLimit(double m) { s_.miterLimit = m; }
  QPointF currentPosition() const { return s_.current; }

  // Drawing, logical coordinates
  void moveTo(QPointF p);
  void lineTo(QPointF p);
  void rectangle(const QRectF& box);  // GDI box: right and bottom edge excluded
  void roundRect(const QRectF& box, QSizeF corner);
  void ellipse(const QRectF& box);
  enum class ArcKind { Arc, Chord, Pie, ArcTo };
  void arc(ArcKind kind, const QRectF& box, QPointF start, QPointF end);
  void angleArc(QPointF centre, double radius, double startDeg, double sweepDeg);
  void polygon(const QPolygonF& points);
  void polyline(const QPolygonF& points);
  void polylineTo(const QPolygonF& points);
  void polyPolygon(const std::vector<QPolygonF>& polys);
  void polyPolyline(const std::vector<QPolygonF>& polys);
  void polyBezier(const QPolygonF& points);
  void polyBezierTo(const QPolygonF& points);
  void polyDraw(const QPolygonF& points, const std::vector<quint8>& types);
  void setPixel(QPointF p, QColor c);
  void fillRegionRects(const QPainterPath& logical, const GdiBrush* brush);
  void invertRegion(const QPainterPath& logical);

  void beginPath();
  void endPath() { inPath_ = false; }
  void abortPath();
  void closeFigure();
  void fillPath();
  void strokePath();
  void strokeAndFillPath();
  void flattenPath() {}
  void widenPath();
  void selectClipPath(int mode);

  // Clipping: rectangles in logical units; regions in device units.
  void intersectClipRect(const QRectF& r);
  void excludeClipRect(const QRectF& r);
  void selectClipRegion(const QPainterPath& device, int mode, bool reset);
  void offsetClip(QPointF logicalOffset);

  // Text at a logical point; dx: advances in logical units (may be empty).
  enum : quint32 { kEtoOpaque = 2, kEtoClipped = 4 };
  void textOut(QPointF ref, const QString& text, const std::vector<double>& dx, quint32 options,
               const QRectF* rect);

  // A bitmap block transfer: dest in logical units (negative extents mirror),
  // source rectangle in image pixels (top-down).
  void blit(const QRectF& dest, const QImage& image, const QRectF& source, quint32 rop,
            bool alphaBlend = false, int constantAlpha = 255);
  void patBlt(const QRectF& dest, quint32 rop);

  QTransform logicalToDevice() const;

 private:
  struct DcState {
    int mapMode = 1;
    QPointF windowOrg, viewportOrg;
    QSizeF windowExt{1, 1}, viewportExt{1, 1};
    bool windowExtSet = false, viewportExtSet = false;
    QTransform world;
    GdiPen pen;
    GdiBrush brush;
    GdiFont font;
    QColor textColor = Qt::black, bkColor = Qt::white;
    int bkMode = 2;  // OPAQUE
    quint32 textAlign = 0;
    int polyFillMode = 1;  // ALTERNATE
    int rop2 = 13;         // R2_COPYPEN
    int arcDirection = 1;  // AD_COUNTERCLOCKWISE
    double miterLimit = 10;
    QPointF current;
    bool clipped = false;
    QPainterPath clip;  // device units
  };

  QTransform pageTransform() const;
  QTransform fullTransform() const { return logicalToDevice() * base_; }
  void applyClip();
  void combineClip(const QPainterPath& device, int mode);
  // Sets composition for ROP2; false when nothing is to be drawn (R2_NOP).
  bool applyRop(QColor& penColor, QColor& brushColor);
  QPen makePen(double deviceScale) const;
  QBrush makeBrush(const GdiBrush& b, const QTransform& full) const;
  void drawShape(const QPainterPath& logical, bool fill, bool stroke);
  void paintDevicePath(const QPainterPath& device, bool fill, bool stroke);
  // The shared tail of both: fills (hatch background first when opaque) and strokes a
  // path under a painter transform, the pen sized for penScale and widened by widthFactor.
  void strokeAndFill(const QPainterPath& path, const QTransform& toPixels, double penScale,
                     double widthFactor, bool fill, bool stroke);
  void pathLineTo(QPointF devFrom, QPointF devTo);
  QPainterPath arcPath(ArcKind kind, const QRectF& box, QPointF start, QPointF end,
                       QPointF* endPoint) const;
  QRectF gdiBox(const QRectF& box) const;

  QPainter& painter_;
  QRectF frame_;
  QRectF target_;
  bool wmf_;
  double pxPerMmX_, pxPerMmY_;
  QTransform base_;  // record device space -> painter device
  QTransform original_;
  bool originalClipping_;
  QPainterPath originalClip_;
  DcState s_;
  std::vector<DcState> saved_;
  std::vector<GdiObject> objects_;
  bool inPath_ = false;
  QPainterPath path_;  // device units
};

}  // namespace molvex::metafile
