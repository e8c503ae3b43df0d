// Canvas: the classic Windows drawing model over QPainter.

#include "platform/drawing/Canvas.h"

#include "platform/images/Bitmap.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRegularExpression>
#include <QTransform>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/images/Graphic.h"
#include "platform/images/Picture.h"

namespace molvex {

namespace {

constexpr int kMaxPenWidth = 32767;

// The classic Windows scheme, by system colour index (COLOR_SCROLLBAR = 0 ...).
constexpr ColorValue Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
constexpr ColorValue kSystemColors[] = {
    Rgb(192, 192, 192),  //  0 scroll bar
    Rgb(0, 128, 128),    //  1 desktop
    Rgb(0, 0, 128),      //  2 active caption
    Rgb(128, 128, 128),  //  3 inactive caption
    Rgb(192, 192, 192),  //  4 menu
    Rgb(255, 255, 255),  //  5 window
    Rgb(0, 0, 0),        //  6 window frame
    Rgb(0, 0, 0),        //  7 menu text
    Rgb(0, 0, 0),        //  8 window text
    Rgb(255, 255, 255),  //  9 caption text
    Rgb(192, 192, 192),  // 10 active border
    Rgb(192, 192, 192),  // 11 inactive border
    Rgb(128, 128, 128),  // 12 application workspace
    Rgb(0, 0, 128),      // 13 highlight
    Rgb(255, 255, 255),  // 14 highlight text
    Rgb(192, 192, 192),  // 15 button face
    Rgb(128, 128, 128),  // 16 button shadow
    Rgb(128, 128, 128),  // 17 grey text
    Rgb(0, 0, 0),        // 18 button text
    Rgb(192, 192, 192),  // 19 inactive caption text
    Rgb(255, 255, 255),  // 20 button highlight
    Rgb(0, 0, 0),        // 21 3-D dark shadow
    Rgb(192, 192, 192),  // 22 3-D light
    Rgb(0, 0, 0),        // 23 info text
    Rgb(255, 255, 225),  // 24 info background
    Rgb(180, 180, 180),  // 25 (unused slot)
    Rgb(0, 0, 128),      // 26 hot light
    Rgb(16, 132, 208),   // 27 gradient active caption
    Rgb(181, 181, 181),  // 28 gradient inactive caption
    Rgb(0, 0, 128),      // 29 menu highlight
    Rgb(192, 192, 192),  // 30 menu bar
};

QPainter::CompositionMode RasterMode(quint8 mode) {
  switch (mode) {
    case pmNot: return QPainter::RasterOp_NotDestination;
    case pmNotCopy: return QPainter::RasterOp_NotSource;
    case pmMergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
    case pmMaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
    case pmMergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
    case pmMaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
    case pmMerge: return QPainter::RasterOp_SourceOrDestination;
    case pmNotMerge: return QPainter::RasterOp_NotSourceAndNotDestination;
    case pmMask: return QPainter::RasterOp_SourceAndDestination;
    case pmNotMask: return QPainter::RasterOp_NotSourceOrNotDestination;
    case pmXor: return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    default: return QPainter::CompositionMode_SourceOver;
  }
}

Qt::BrushStyle HatchStyle(quint8 style) {
  switch (style) {
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern;
    case bsBDiagonal: return Qt::BDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
  }
}

// The pattern image of a brush bitmap; the last one is kept, brushes repeat a lot. One a
// thread, as bands are painted side by side.
QImage PatternImage(const std::shared_ptr<const Graphic>& bitmap) {
  thread_local const Graphic* lastGraphic = nullptr;
  thread_local std::weak_ptr<const Graphic> lastOwner;
  thread_local QImage lastImage;
  if (lastGraphic == bitmap.get() && !lastOwner.expired()) return lastImage;
  lastGraphic = bitmap.get();
  lastOwner = bitmap;
  lastImage = bitmap->isEmpty() ? QImage() : bitmap->toImage();
  return lastImage;
}

bool HasPattern(const TBrush& brush) {
  return brush.bitmap && !brush.bitmap->isEmpty() && brush.style != bsClear;
}

}  // namespace

ColorValue ColorToRGB(ColorValue color) {
  if (color < 0) {
    const int index = color & 0xFF;
    return index < int(std::size(kSystemColors)) ? kSystemColors[index] : 0;
  }
  return color & 0xFFFFFF;
}

QColor ToQColor(ColorValue color) {
  const ColorValue rgb = ColorToRGB(color);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

ColorValue FromQColor(const QColor& color) {
  return Rgb(color.red(), color.green(), color.blue());
}

QRegion CreateRectRegion(int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  return QRegion(QRect(left, top, right - left, bottom - top));
}

namespace {

// Qt builds elliptic and polygon regions from a scan over their whole height and
// overflows on shapes of about 100,000 pixels; plan coordinates can make any size. Up
// to this side the shape is handed to Qt whole; bigger ones are cut to what can be seen
// first.
constexpr int kWholeShapeSide = 8192;

bool FitsWhole(const QRect& bounds) {
  return bounds.width() <= kWholeShapeSide && bounds.height() <= kWholeShapeSide;
}

// The rows of an ellipse inside a window, one rectangle per run of equal rows; a pixel
// belongs when its centre lies inside.
QRegion ScanEllipse(const QRect& rect, const QRect& window) {
  const double a = rect.width() / 2.0, b = rect.height() / 2.0;
  const double cx = rect.left() + a, cy = rect.top() + b;
  const int top = std::max(rect.top(), window.top());
  const int bottom = std::min(rect.bottom(), window.bottom());
  QList<QRect> rows;
  int runLeft = 0, runRight = -1, runTop = 0;
  const auto close = [&](int y) {
    if (runRight >= runLeft) rows.append(QRect(QPoint(runLeft, runTop), QPoint(runRight, y - 1)));
  };
  for (int y = top; y <= bottom; ++y) {
    const double dy = (y + 0.5 - cy) / b;
    int left = 0, right = -1;
    if (dy > -1.0 && dy < 1.0) {
      const double dx = a * std::sqrt(1.0 - dy * dy);
      left = std::max<double>(std::ceil(cx - dx - 0.5), window.left());
      right = std::min<double>(std::floor(cx + dx - 0.5), window.right());
    }
    if (left != runLeft || right != runRight) {
      close(y);
      runLeft = left;
      runRight = right;
      runTop = y;
    }
  }
  close(bottom + 1);
  QRegion region;
  if (!rows.isEmpty()) region.setRects(rows.constData(), int(rows.size()));
  return region;
}

// Cuts a closed outline to a rectangle (one half-plane after the other). For points
// inside the rectangle the winding number is unchanged, so both fill rules give the same
// region there.
QPolygon ClipOutline(const QPolygon& points, const QRect& window) {
  std::vector<QPointF> current(points.begin(), points.end());
  std::vector<QPointF> next;
  const double edges[4] = {double(window.left()), double(window.right() + 1), double(window.top()),
                           double(window.bottom() + 1)};
  for (int side = 0; side < 4 && !current.empty(); ++side) {
    const bool vertical = side < 2;
    const double limit = edges[side];
    const auto inside = [&](const QPointF& p) {
      const double v = vertical ? p.x() : p.y();
      return side % 2 == 0 ? v >= limit : v <= limit;
    };
    next.clear();
    for (size_t i = 0; i < current.size(); ++i) {
      const QPointF& from = current[i];
      const QPointF& to = current[(i + 1) % current.size()];
      const bool fromIn = inside(from), toIn = inside(to);
      if (fromIn) next.push_back(from);
      if (fromIn != toIn) {
        const double f = vertical ? (limit - from.x()) / (to.x() - from.x())
                                  : (limit - from.y()) / (to.y() - from.y());
        next.push_back(from + (to - from) * f);
      }
    }
    current.swap(next);
  }
  QPolygon clipped;
  clipped.reserve(qsizetype(current.size()));
  for (const QPointF& p : current) clipped.append(p.toPoint());
  return clipped;
}

QRegion PolygonRegion(const QPolygon& points, const QRect& visible, Qt::FillRule rule) {
  if (points.size() < 3 || visible.isEmpty()) return QRegion();
  if (FitsWhole(points.boundingRect())) return QRegion(points, rule) & visible;
  const QPolygon clipped = ClipOutline(points, visible.adjusted(-2, -2, 2, 2));
  if (clipped.size() < 3) return QRegion();
  return QRegion(clipped, rule) & visible;
}

}  // namespace

QRegion CreateEllipticRegion(int left, int top, int right, int bottom, const QRect& visible) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  if (right - left <= 0 || bottom - top <= 0 || visible.isEmpty()) return QRegion();
  const QRect rect(left, top, right - left, bottom - top);
  if (!rect.intersects(visible)) return QRegion();
  if (FitsWhole(rect)) return QRegion(rect, QRegion::Ellipse) & visible;
  return ScanEllipse(rect, visible);
}

QRegion CreateEllipticRegion(const QRect& rect, const QRect& visible) {
  return CreateEllipticRegion(rect.left(), rect.top(), rect.left() + rect.width(),
                              rect.top() + rect.height(), visible);
}

QRegion CreatePolygonRegion(const QPolygon& points, const QRect& visible) {
  return PolygonRegion(points, visible, Qt::OddEvenFill);
}

QRegion CreateWindingPolygonRegion(const QPolygon& points, const QRect& visible) {
  return PolygonRegion(points, visible, Qt::WindingFill);
}

// ---- Canvas ----

Canvas::Canvas(QPaintDevice* device) : painter_(new QPainter), ownsPainter_(true) {
  if (device) painter_->begin(device);
  Init();
}

Canvas::Canvas(QPainter& painter, const QRect& visibleArea) : painter_(&painter) {
  Init();
  if (!visibleArea.isNull()) {
    deviceRect_ = deviceRect_.isEmpty() ? visibleArea : deviceRect_ & visibleArea;
    UpdateClipBounds();
  }
}

// The band is a clip, not a smaller device: Qt clips one-pixel lines to the device before
// laying out their dashes, so a band device would restart them at its edges.
Canvas::Canvas(QPaintDevice* device, const QRect& band)
    : painter_(new QPainter), ownsPainter_(true), band_(true) {
  if (device) painter_->begin(device);
  Init();
  deviceRect_ &= band;
  UpdateClipBounds();
  if (painter_->isActive()) painter_->setClipRect(deviceRect_, Qt::ReplaceClip);
}

Canvas::Canvas(QImage* image, QPoint origin, const QRect& band)
    : painter_(new QPainter), ownsPainter_(true), band_(true) {
  if (image) painter_->begin(image);
  Init();
  if (painter_->isActive()) painter_->translate(-origin.x(), -origin.y());
  deviceRect_ = deviceRect_.translated(origin) & band;
  UpdateClipBounds();
  if (painter_->isActive()) painter_->setClipRect(deviceRect_, Qt::ReplaceClip);
}

std::unique_lock<std::mutex> Canvas::LockSharedPictures() const {
  static std::mutex shared;
  return band_ ? std::unique_lock<std::mutex>(shared) : std::unique_lock<std::mutex>();
}

Canvas::~Canvas() {
  if (ownsPainter_) {
    if (painter_->isActive()) painter_->end();
    delete painter_;
  }
}

void Canvas::Init() {
  if (painter_->isActive()) {
    QPaintDevice* device = painter_->device();
    deviceRect_ = QRect(0, 0, device->width(), device->height());
    rasterOps_ = painter_->paintEngine() &&
                 painter_->paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
    painter_->setClipping(false);
  }
  UpdateClipBounds();
}

bool Canvas::IsActive() const { return painter_->isActive(); }

QPaintDevice* Canvas::Device() const { return painter_->device(); }

QSize Canvas::Size() const {
  QPaintDevice* device = painter_->device();
  return device ? QSize(device->width(), device->height()) : QSize();
}

QImage* Canvas::Image() const {
  QPaintDevice* device = painter_->device();
  if (device && device->devType() == QInternal::Image) return static_cast<QImage*>(device);
  return nullptr;
}

QPen Canvas::MakePen() const {
  if (Pen.style == psClear) return QPen(Qt::NoPen);
  const int width = std::clamp(Pen.width, 1, kMaxPenWidth);
  QPen pen(ToQColor(Pen.color), width);
  const bool dashed = width == 1 && Pen.style >= psDash && Pen.style <= psDashDotDot;
  if (dashed) {
    switch (Pen.style) {
      case psDash: pen.setDashPattern({18, 6}); break;
      case psDot: pen.setDashPattern({3, 3}); break;
      case psDashDot: pen.setDashPattern({9, 6, 3, 6}); break;
      default: pen.setDashPattern({9, 3, 3, 3, 3, 3}); break;
    }
  }
  if (width == 1) {
    // One-pixel lines leave out their last pixel.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
  } else {
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
  }
  return pen;
}

QBrush Canvas::MakeBrush() const {
  if (Brush.style == bsClear) return QBrush(Qt::NoBrush);
  if (HasPattern(Brush)) {
    const std::unique_lock<std::mutex> lock = LockSharedPictures();  // toImage may decode
    const QImage image = PatternImage(Brush.bitmap);
    if (!image.isNull()) return QBrush(image);
  }
  return QBrush(ToQColor(Brush.color), HatchStyle(Brush.style));
}

void Canvas::RealizeFill(const QBrush& brush) {
  painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter_->setPen(Qt::NoPen);
  painter_->setBrush(brush);
  painter_->setBackgroundMode(Qt::TransparentMode);
  realizedPen_.reset();
  realizedBrush_.reset();
}

bool Canvas::RealizeShape(bool withBrush) {
  const quint8 mode = Pen.mode;
  if (mode == pmNop) return false;
  if (realizedForShape_ && realizedWithBrush_ == withBrush && realizedPen_ == Pen &&
      realizedBrush_ == Brush)
    return realizedDraws_;
  QPen pen = MakePen();
  QBrush brush = withBrush ? MakeBrush() : QBrush(Qt::NoBrush);
  QPainter::CompositionMode composition = QPainter::CompositionMode_SourceOver;
  auto recolour = [&](const QColor& colour) {
    if (pen.style() != Qt::NoPen) pen.setColor(colour);
    if (brush.style() != Qt::NoBrush) brush = QBrush(colour, brush.style() == Qt::TexturePattern ? Qt::SolidPattern : brush.style());
  };
  if (mode == pmBlack) {
    recolour(Qt::black);
  } else if (mode == pmWhite) {
    recolour(Qt::white);
  } else if (mode != pmCopy && mode <= pmNotXor) {
    if (rasterOps_) {
      composition = RasterMode(mode);
    } else if (mode == pmNotCopy) {
      // Without raster operations the inverted pen colour is the nearest result.
      const QColor c = ToQColor(Pen.color);
      recolour(QColor(255 - c.red(), 255 - c.green(), 255 - c.blue()));
    }
  }
  painter_->setCompositionMode(composition);
  painter_->setPen(pen);
  painter_->setBrush(brush);
  const bool opaque = Brush.style == bsSolid;
  painter_->setBackgroundMode(opaque ? Qt::OpaqueMode : Qt::TransparentMode);
  if (opaque) painter_->setBackground(ToQColor(Brush.color));
  realizedForShape_ = true;
  realizedWithBrush_ = withBrush;
  realizedPen_ = Pen;
  realizedBrush_ = Brush;
  realizedDraws_ = pen.style() != Qt::NoPen || brush.style() != Qt::NoBrush;
  return realizedDraws_;
}

void Canvas::Rectangle(int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  if (!RealizeShape(true)) return;
  if (Pen.style == psInsideFrame && Pen.width > 1 && Pen.style != psClear) {
    const int w = std::min(Pen.width, kMaxPenWidth);
    left += w / 2;
    top += w / 2;
    right -= (w - 1) / 2;
    bottom -= (w - 1) / 2;
    if (right <= left || bottom <= top) return;
  }
  if (right - left <= 1 || bottom - top <= 1) {
    // A figure one pixel thin is its outline.
    if (painter_->pen().style() == Qt::NoPen) return;
    painter_->drawLine(left, top, std::max(left, right - 1), std::max(top, bottom - 1));
    return;
  }
  painter_->drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

void Canvas::Ellipse(int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  if (!RealizeShape(true)) return;
  if (Pen.style == psInsideFrame && Pen.width > 1) {
    const int w = std::min(Pen.width, kMaxPenWidth);
    left += w / 2;
    top += w / 2;
    right -= (w - 1) / 2;
    bottom -= (w - 1) / 2;
    if (right <= left || bottom <= top) return;
  }
  if (right - left <= 1 || bottom - top <= 1) {
    if (painter_->pen().style() == Qt::NoPen) return;
    painter_->drawLine(left, top, std::max(left, right - 1), std::max(top, bottom - 1));
    return;
  }
  // With a pen the outline's centre runs through the pixel centres of left .. right-1;
  // without one the fill is a pixel smaller, as in the classic model.
  if (painter_->pen().style() == Qt::NoPen)
    painter_->drawEllipse(QRectF(left, top, right - left - 1, bottom - top - 1));
  else
    painter_->drawEllipse(QRectF(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1));
}

void Canvas::Polygon(const QPolygon& points) {
  if (points.size() < 2 || !RealizeShape(true)) return;
  painter_->drawPolygon(points, Qt::OddEvenFill);
}

void Canvas::Polyline(const QPolygon& points) {
  if (points.size() < 2 || !RealizeShape(false)) return;
  painter_->drawPolyline(points);
}

void Canvas::LineTo(int x, int y) {
  const QPoint to(x, y);
  if (RealizeShape(false)) painter_->drawLine(penPos_, to);
  penPos_ = to;
}

void Canvas::FillRect(const QRect& rect) {
  if (Brush.style == bsClear || rect.isEmpty()) return;
  const QBrush brush = MakeBrush();
  RealizeFill(brush);
  painter_->fillRect(rect, brush);
  realizedForShape_ = false;
}

void Canvas::FillRect(const QRect& rect, ColorValue color) {
  if (rect.isEmpty()) return;
  if (painter_->compositionMode() != QPainter::CompositionMode_SourceOver) {
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    realizedForShape_ = false;
  }
  painter_->fillRect(rect, ToQColor(color));
}

void Canvas::FillRegion(const QRegion& region) {
  if (Brush.style == bsClear || region.isEmpty()) return;
  const QBrush brush = MakeBrush();
  RealizeFill(brush);
  for (const QRect& r : region) painter_->fillRect(r, brush);
  realizedForShape_ = false;
}

void Canvas::FrameRect(const QRect& rect) {
  if (Brush.style == bsClear || rect.isEmpty()) return;
  const QBrush brush = MakeBrush();
  RealizeFill(brush);
  const int l = rect.left(), t = rect.top(), w = rect.width(), h = rect.height();
  painter_->fillRect(QRect(l, t, w, 1), brush);
  painter_->fillRect(QRect(l, t + h - 1, w, 1), brush);
  painter_->fillRect(QRect(l, t, 1, h), brush);
  painter_->fillRect(QRect(l + w - 1, t, 1, h), brush);
  realizedForShape_ = false;
}

// ---- text ----

QFont Canvas::CurrentQFont() const {
  QFont font(QString::fromUtf8(Font.name));
  // Qt's SVG writer copies the family name into an attribute unescaped: a name from a
  // hostile file could end the attribute and put markup (a script, in a web page) into
  // the drawing. Those characters name no real font.
  if (painter_ && painter_->paintEngine() && painter_->paintEngine()->type() == QPaintEngine::SVG) {
    static const QRegularExpression markup(QStringLiteral("[\"'<>&]"));
    QString family = font.family();
    if (family.contains(markup)) font.setFamily(family.remove(markup));
  }
  // Sizes are points at 96 pixels an inch whatever the device, as the program's fonts
  // always were; a negative size is a pixel height.
  int pixels = Font.size >= 0 ? int(std::lround(Font.size * 96.0 / 72.0)) : -Font.size;
  pixels = std::clamp(pixels, 0, 16384);
  if (pixels > 0) font.setPixelSize(pixels);
  font.setBold(Font.style & fsBold);
  font.setItalic(Font.style & fsItalic);
  font.setUnderline(Font.style & fsUnderline);
  font.setStrikeOut(Font.style & fsStrikeOut);
  return font;
}

void Canvas::RealizeTextState() {
  painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter_->setFont(CurrentQFont());
  painter_->setPen(ToQColor(Font.color));
  painter_->setBrush(Qt::NoBrush);
  painter_->setBackgroundMode(Qt::TransparentMode);
  realizedForShape_ = false;
  realizedPen_.reset();
  realizedBrush_.reset();
}

QSize Canvas::TextExtent(const QString& text) {
  const QFontMetrics metrics(CurrentQFont(), painter_->device());
  return QSize(metrics.horizontalAdvance(text), metrics.height());
}

void Canvas::TextOut(int x, int y, const QString& text) {
  // A size of 0 (a font scaled down to nothing) draws nothing.
  if (text.isEmpty() || Font.size == 0) return;
  RealizeTextState();
  const QFontMetrics metrics(painter_->font(), painter_->device());
  const QRect cell(0, 0, metrics.horizontalAdvance(text), metrics.height());
  painter_->save();
  painter_->translate(x, y);
  if (FontEscapement % 3600 != 0) painter_->rotate(-FontEscapement / 10.0);
  if (Brush.style == bsSolid) painter_->fillRect(cell, ToQColor(Brush.color));
  painter_->drawText(QPoint(0, metrics.ascent()), text);
  painter_->restore();
}

void Canvas::TextRect(const QRect& rect, const QString& text, TTextAlign align, bool wordWrap) {
  if (text.isEmpty() || rect.isEmpty() || Font.size == 0) return;
  RealizeTextState();
  int flags = Qt::AlignTop;
  flags |= align == taRightJustify ? Qt::AlignRight
           : align == taCenter     ? Qt::AlignHCenter
                                   : Qt::AlignLeft;
  if (wordWrap) flags |= Qt::TextWordWrap;
  painter_->save();
  painter_->setClipRect(rect, clip_ || band_ ? Qt::IntersectClip : Qt::ReplaceClip);
  if (Brush.style == bsSolid) {
    // Opaque cells: each line's own extent, as the text is laid out.
    painter_->setBackgroundMode(Qt::OpaqueMode);
    painter_->setBackground(ToQColor(Brush.color));
  }
  painter_->drawText(rect, flags, text);
  painter_->restore();
}

// ---- pictures ----

void Canvas::StretchDraw(const QRect& rect, const Graphic& graphic) {
  if (graphic.isEmpty()) return;
  RealizeFill(QBrush(Qt::NoBrush));
  realizedForShape_ = false;
  // GIF and JPEG graphics decode and compose on first use and keep the result.
  const std::unique_lock<std::mutex> lock = LockSharedPictures();
  graphic.draw(*painter_, rect, graphic.transparent());
}

void Canvas::StretchDraw(const QRect& rect, const Picture& picture) {
  if (picture.graphic()) StretchDraw(rect, *picture.graphic());
}

void Canvas::StretchDrawOpaque(const QRect& rect, const Graphic& graphic) {
  if (graphic.isEmpty()) return;
  RealizeFill(QBrush(Qt::NoBrush));
  realizedForShape_ = false;
  const std::unique_lock<std::mutex> lock = LockSharedPictures();
  graphic.draw(*painter_, rect, false);
}

void Canvas::StretchDrawTransparent(const QRect& rect, const QImage& image, QRgb keyColor) {
  if (image.isNull()) return;
  QImage keyed = image.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = keyColor | 0xFF000000u;
  for (int y = 0; y < keyed.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
    for (int x = 0; x < keyed.width(); ++x)
      if ((line[x] | 0xFF000000u) == key) line[x] = 0;
  }
  DrawImage(rect, keyed);
}

void Canvas::DrawImage(const QRect& rect, const QImage& image) {
  if (image.isNull()) return;
  RealizeFill(QBrush(Qt::NoBrush));
  realizedForShape_ = false;
  StretchDrawImage(*painter_, rect, image);  // swapped corners mirror, as stretching does
}

void Canvas::CopyRect(const QRect& dest, Canvas& source, const QRect& sourceRect) {
  if (QImage* image = source.Image()) CopyRect(dest, *image, sourceRect);
}

void Canvas::CopyRect(const QRect& dest, const QImage& source, const QRect& sourceRect) {
  if (source.isNull() || dest.isEmpty()) return;
  RealizeFill(QBrush(Qt::NoBrush));
  realizedForShape_ = false;
  // A copy replaces what was there, alpha included, where the device can do so.
  if (rasterOps_) painter_->setCompositionMode(QPainter::CompositionMode_Source);
  painter_->drawImage(dest, source, sourceRect);
  painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// ---- clipping ----

void Canvas::UpdateClipBounds() {
  clipBounds_ = clip_ ? deviceRect_ & clip_->boundingRect() : deviceRect_;
}

void Canvas::RestoreClip(const std::optional<QRegion>& clip) {
  if (clip)
    SetClipRegion(*clip);
  else
    ClearClipRegion();
}

void Canvas::SetClipRegion(const QRegion& region) {
  clip_ = region;
  // Re-enabling after setClipping(false) with a region equal to the one before would
  // leave the raster engine unclipped; clearing first makes the change seen.
  painter_->setClipRegion(QRegion(), Qt::NoClip);
  painter_->setClipRegion(band_ ? region & deviceRect_ : region, Qt::ReplaceClip);
  UpdateClipBounds();
}

void Canvas::ClearClipRegion() {
  clip_.reset();
  if (band_) {
    painter_->setClipRegion(QRegion(), Qt::NoClip);
    painter_->setClipRect(deviceRect_, Qt::ReplaceClip);
  } else {
    painter_->setClipping(false);
  }
  UpdateClipBounds();
}

void Canvas::IntersectClipRegion(const QRegion& region) {
  SetClipRegion(clip_ ? *clip_ & region : region);
}

QRect Canvas::ClipRect() const { return clipBounds_; }

}  // namespace molvex
