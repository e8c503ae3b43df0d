/*
 * Records what a QPainter draws as SVG text. TSvgWriter is the paint device and hands QPainter its
 * engine, whose updateState copies the changed pen, brush, transform and clip before the draw
 * calls turn shapes into elements. A shape goes through Open, its own attributes and Close, which
 * adds the cached pen and brush styles; gradients, patterns and clips go to a separate text of
 * definitions. Take hands over the definitions and body gathered so far. With sharing on, pictures
 * and patterns are gathered apart and fetched with TakeShared, and the document needs both.
 */
#include "plan_document/exporters/SvgWriter.h"

#include <QBuffer>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>
#include <charconv>
#include <cmath>
#include <utility>

namespace molvex {

// Writes at most three decimals without trailing zeros: 12.5 is first 12.500, then 12.5, and 3
// goes from 3.000 to 3. std::to_chars does not look at the locale, so the decimal sign stays a
// point.
void AppendSvgNumber(QByteArray& out, double value) {
  if (!std::isfinite(value)) value = 0;
  const double rounded = std::round(value * 1000) / 1000;
  // Catches small negative values too: -0.0004 rounds to minus zero, which equals 0 and is written
  // without a sign.
  if (rounded == 0) {
    out += '0';
    return;
  }
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed, 3);
  if (error != std::errc()) {
    out += '0';
    return;
  }
  const char* last = end;
  while (last[-1] == '0') --last;
  // The three decimals guarantee a point, so the loop above stops there and never eats the zeros
  // of a whole number such as 100.
  if (last[-1] == '.') --last;
  out.append(text, last - text);
}

namespace {

// Writes the colour as # and six hex digits. Alpha is dropped here, so callers add an opacity
// attribute of their own.
void AppendColour(QByteArray& out, const QColor& colour) {
  static const char hex[] = "0123456789abcdef";
  const QRgb rgb = colour.rgb();
  const char text[7] = {'#', hex[qRed(rgb) >> 4], hex[qRed(rgb) & 15], hex[qGreen(rgb) >> 4],
                        hex[qGreen(rgb) & 15], hex[qBlue(rgb) >> 4], hex[qBlue(rgb) & 15]};
  out.append(text, 7);
}

void AppendAttribute(QByteArray& out, const char* name, double value) {
  out += ' ';
  out += name;
  out += "=\"";
  AppendSvgNumber(out, value);
  out += '"';
}

void AppendPoints(QByteArray& out, const QPointF* points, int count) {
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += ' ';
    AppendSvgNumber(out, points[i].x());
    out += ',';
    AppendSvgNumber(out, points[i].y());
  }
}

// QPainterPath keeps a cubic curve as one CurveToElement and two data elements: both control
// points and the end point. The letter C goes before the first and spaces before the rest, giving
// C1,2 3,4 5,6 as SVG expects.
void AppendPathData(QByteArray& out, const QPainterPath& path) {
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    switch (e.type) {
      case QPainterPath::MoveToElement: out += 'M'; break;
      case QPainterPath::LineToElement: out += 'L'; break;
      case QPainterPath::CurveToElement: out += 'C'; break;
      case QPainterPath::CurveToDataElement: out += ' '; break;
    }
    AppendSvgNumber(out, e.x);
    out += ',';
    AppendSvgNumber(out, e.y);
  }
}

QByteArray PngDataUri(const QImage& image) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return "data:image/png;base64," + png.toBase64();
}

// A hatch as Qt paints it, one tile of the pattern in its colour.
QImage HatchTile(const QBrush& brush) {
  QImage tile(8, 8, QImage::Format_ARGB32_Premultiplied);
  // The gaps between the hatch lines stay see-through, so what lies below shows between them.
  tile.fill(Qt::transparent);
  QPainter painter(&tile);
  painter.fillRect(tile.rect(), brush);
  return tile;
}

// Whether the path is one rectangle with its sides on the axes.
bool IsAxisRectangle(const QPainterPath& path) {
  // Four corners, or five points when the path returns to its start, as QPainterPath::addRect
  // makes it. An empty path has no elements and is refused here.
  if (path.elementCount() < 4 || path.elementCount() > 5) return false;
  const QRectF bounds = path.boundingRect();
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.type == QPainterPath::CurveToElement || e.type == QPainterPath::CurveToDataElement) return false;
    // Each point has to sit on a corner of the bounds. The comparison is exact; UpdateClip writes
    // a path that fails it point by point.
    if ((e.x != bounds.left() && e.x != bounds.right()) || (e.y != bounds.top() && e.y != bounds.bottom())) return false;
  }
  return true;
}

}  // namespace

// The paint engine behind TSvgWriter. Its drawing state lasts for one painter, from begin on, but
// encoded pictures and shared ids last as long as the engine.
class TSvgWriterEngine : public QPaintEngine {
 public:
  TSvgWriterEngine(int width, int height, bool share)
      // Without raster operations: the canvas then draws their nearest plain colour,
      // which SVG can show.
      : QPaintEngine(QPaintEngine::AllFeatures &
                     ~(QPaintEngine::PerspectiveTransform | QPaintEngine::ConicalGradientFill |
                       QPaintEngine::PorterDuff | QPaintEngine::RasterOpModes | QPaintEngine::BlendModes)),
        FView(0, 0, width, height), FShare(share) {}

  // Empties the text but keeps FSharedIds: a picture handed over once is only referred to
  // afterwards. The texts of all calls therefore belong in the same document as the pieces.
  QByteArray TakeShared() { return std::exchange(FShared, QByteArray()); }

  // Hands over the text so far and starts anew. FDefCount runs on, so a later piece of the same
  // painter does not use a d<N> again. The clear calls give the moved-from arrays a known empty
  // state.
  TSvgPiece Take() {
    TSvgPiece piece{std::move(FDefs), std::move(FBody)};
    FDefs.clear();
    FBody.clear();
    return piece;
  }

  // Starts a new painter run: text not yet taken is dropped and ids count from d1 again, which is
  // why AppendPiece adds a prefix. FImages, FSharedIds and FSharedCount are left alone, so sharing
  // works across painters.
  bool begin(QPaintDevice*) override {
    FDefs.clear();
    FBody.clear();
    FDefCount = 0;
    FClipId.clear();
    FPen = QPen();
    FBrush = QBrush();
    FFont = QFont();
    FTransform = QTransform();
    FOpacity = 1;
    FSmoothPictures = false;
    FPenStyle.clear();
    FBrushStyle.clear();
    FPenStyleValid = FBrushStyleValid = false;
    return true;
  }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }

  // Copies only the parts QPainter marks as changed. The style texts are not built here but at the
  // next shape that needs them, so a pen that is set and never used costs nothing.
  void updateState(const QPaintEngineState& state) override {
    const DirtyFlags dirty = state.state();
    if (dirty & DirtyPen) {
      FPen = state.pen();
      FPenStyleValid = false;
    }
    // The origin counts as part of the brush, because a pattern's definition holds its position.
    // While neither changes, the cached style lets several shapes use one definition.
    if (dirty & (DirtyBrush | DirtyBrushOrigin)) {
      FBrush = state.brush();
      FBrushOrigin = state.brushOrigin();
      FBrushStyleValid = false;
    }
    if (dirty & DirtyFont) FFont = state.font();
    if (dirty & DirtyTransform) {
      FTransform = state.transform();
      FPenStyleValid = false;  // cosmetic pens depend on it
    }
    if (dirty & DirtyOpacity) FOpacity = state.opacity();
    if (dirty & DirtyHints) FSmoothPictures = state.renderHints() & QPainter::SmoothPixmapTransform;
    if (dirty & (DirtyClipRegion | DirtyClipPath | DirtyClipEnabled)) UpdateClip();
  }

  void drawRects(const QRectF* rects, int count) override {
    for (int i = 0; i < count; ++i) {
      // A rectangle with negative width or height is turned round first, as SVG accepts no
      // negative sizes.
      const QRectF r = rects[i].normalized();
      Open("<rect");
      AppendAttribute(FBody, "x", r.x());
      AppendAttribute(FBody, "y", r.y());
      AppendAttribute(FBody, "width", r.width());
      AppendAttribute(FBody, "height", r.height());
      Close(true, true);
    }
  }

  void drawEllipse(const QRectF& rect) override {
    const QRectF r = rect.normalized();
    const bool circle = r.width() == r.height();
    Open(circle ? "<circle" : "<ellipse");
    AppendAttribute(FBody, "cx", r.center().x());
    AppendAttribute(FBody, "cy", r.center().y());
    if (circle) {
      AppendAttribute(FBody, "r", r.width() / 2);
    } else {
      AppendAttribute(FBody, "rx", r.width() / 2);
      AppendAttribute(FBody, "ry", r.height() / 2);
    }
    Close(true, true);
  }

  void drawLines(const QLineF* lines, int count) override {
    for (int i = 0; i < count; ++i) {
      Open("<line");
      AppendAttribute(FBody, "x1", lines[i].x1());
      AppendAttribute(FBody, "y1", lines[i].y1());
      AppendAttribute(FBody, "x2", lines[i].x2());
      AppendAttribute(FBody, "y2", lines[i].y2());
      // A line encloses nothing, so no fill is written.
      Close(true, false);
    }
  }

  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    if (count <= 0) return;
    const bool polyline = mode == PolylineMode;
    Open(polyline ? "<polyline" : "<polygon");
    FBody += " points=\"";
    AppendPoints(FBody, points, count);
    FBody += '"';
    // The other modes write no rule and take the inherited one. The element around the piece has
    // to set evenodd, since SVG's own default is nonzero; drawPath relies on the same.
    if (mode == WindingMode) FBody += " fill-rule=\"nonzero\"";
    Close(true, !polyline);
  }

  void drawPath(const QPainterPath& path) override {
    if (path.isEmpty()) return;
    Open("<path");
    FBody += " d=\"";
    AppendPathData(FBody, path);
    FBody += '"';
    if (path.fillRule() == Qt::WindingFill) FBody += " fill-rule=\"nonzero\"";
    Close(true, true);
  }

  void drawPoints(const QPointF* points, int count) override {
    // A point is the pen's dot: a zero-length line shows nothing in SVG, so a square.
    const double w = FPen.widthF() > 0 ? FPen.widthF() : 1;
    for (int i = 0; i < count; ++i) {
      Open("<rect");
      // The square is centred on the point: a pen of width 3 at 10,10 covers 8.5 to 11.5 both
      // ways.
      AppendAttribute(FBody, "x", points[i].x() - w / 2);
      AppendAttribute(FBody, "y", points[i].y() - w / 2);
      AppendAttribute(FBody, "width", w);
      AppendAttribute(FBody, "height", w);
      FBody += " stroke=\"none\" fill=\"";
      AppendColour(FBody, FPen.color());
      FBody += '"';
      if (FPen.color().alpha() < 255) AppendAttribute(FBody, "fill-opacity", FPen.color().alphaF());
      // Fill and stroke are already written above; the pen and brush styles would repeat these
      // attributes, which XML does not allow.
      Close(false, false);
    }
  }

  void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& source) override {
    drawImage(r, pixmap.toImage(), source, Qt::AutoColor);
  }

  // Draws the source part of the picture into r. With sharing, the picture is stored once and
  // placed by a use element; without it, the encoded picture is written into the body at each
  // call.
  void drawImage(const QRectF& r, const QImage& image, const QRectF& source, Qt::ImageConversionFlags) override {
    if (image.isNull() || r.isEmpty()) return;
    // The source may have fractions: it is widened to whole pixels, then cut to the picture.
    // Nothing is drawn if no pixel is left.
    const QRect part = source.toAlignedRect() & image.rect();
    if (part.isEmpty()) return;
    const bool whole = part == image.rect();
    // The cache key changes when the picture's pixels are altered, so equal keys mean equal
    // content. The part belongs to the key because only that part is encoded.
    const QString key = QString::number(image.cacheKey()) + u'/' + QString::number(part.x()) + u',' +
                        QString::number(part.y()) + u',' + QString::number(part.width()) + u',' +
                        QString::number(part.height());
    if (FShare) {
      // The lookup adds an empty id for a new key, and that marks the picture as not yet written.
      // The reference is used to the end of the branch, so nothing may be added to FSharedIds
      // before then.
      QByteArray& id = FSharedIds[key];
      if (id.isEmpty()) {
        id = NewSharedId();
        FShared += "<image id=\"" + id + '"';
        AppendAttribute(FShared, "width", part.width());
        AppendAttribute(FShared, "height", part.height());
        FShared += " preserveAspectRatio=\"none\" xlink:href=\"";
        FShared += PngDataUri(whole ? image : image.copy(part));
        FShared += "\"/>";
      }
      // The picture at its pixel size, stretched into place.
      const QTransform place(r.width() / part.width(), 0, 0, r.height() / part.height(), r.x(), r.y());
      // Qt applies the left matrix first: the picture is scaled and moved to r, then follows the
      // painter's transform. A 32 x 32 part drawn at 10,20 in size 64 x 64 gives scale 2 and
      // offset 10,20.
      Open("<use", place * FTransform);
      if (!FSmoothPictures) FBody += " image-rendering=\"optimizeSpeed\"";
      FBody += " xlink:href=\"#" + id + "\"";
      Close(false, false);
      return;
    }
    // Saves only the encoding: the text of the data URI is still repeated in each image element.
    auto found = FImages.constFind(key);
    if (found == FImages.constEnd()) found = FImages.insert(key, PngDataUri(whole ? image : image.copy(part)));
    Open("<image");
    AppendAttribute(FBody, "x", r.x());
    AppendAttribute(FBody, "y", r.y());
    AppendAttribute(FBody, "width", r.width());
    AppendAttribute(FBody, "height", r.height());
    FBody += " preserveAspectRatio=\"none\"";
    if (!FSmoothPictures) FBody += " image-rendering=\"optimizeSpeed\"";
    FBody += " xlink:href=\"";
    FBody += *found;
    FBody += '"';
    Close(false, false);
  }

  // Text takes the pen's colour, as in Qt, and neither pen nor brush style. The element has
  // content and cannot end through Close, so the group that Open may have started is closed here.
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    const QString text = item.text();
    if (text.isEmpty()) return;
    const QFont font = item.font();
    Open("<text");
    AppendAttribute(FBody, "x", p.x());
    AppendAttribute(FBody, "y", p.y());
    FBody += " stroke=\"none\" fill=\"";
    AppendColour(FBody, FPen.color());
    FBody += '"';
    if (FPen.color().alpha() < 255) AppendAttribute(FBody, "fill-opacity", FPen.color().alphaF());
    FBody += " font-family=\"";
    AppendXmlEscaped(FBody, font.family());
    FBody += '"';
    // pixelSize is -1 for a font set in points, which is then converted at 96 pixels an inch: 12
    // points give 16.
    AppendAttribute(FBody, "font-size", font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96 / 72);
    if (font.weight() != QFont::Normal) FBody += " font-weight=\"" + QByteArray::number(int(font.weight())) + '"';
    if (font.italic()) FBody += " font-style=\"italic\"";
    // Underlines and strike-outs come as lines of their own: the painter draws them.
    FBody += " xml:space=\"preserve\">";
    // Quotes are escaped here too, though XML does not ask for it in content: AppendPiece relies
    // on it to tell attributes from text.
    AppendXmlEscaped(FBody, text);
    // A break after each text: a page's text content keeps the lines apart.
    FBody += "</text>\n";
    if (FWrapped) FBody += "</g>";
    FWrapped = false;
  }

 private:
  // Starts an element; a clipped element with a transform is put into a group that
  // holds the clip, as the clip is in the drawing's coordinates and not the element's.
  void Open(const char* tag) { Open(tag, FTransform); }

  // Leaves the tag unfinished so that the caller can add attributes. Close has to follow, or the
  // ending in drawTextItem, before the next Open, because FWrapped remembers only one group.
  void Open(const char* tag, const QTransform& transform) {
    FWrapped = !FClipId.isEmpty() && !transform.isIdentity();
    if (FWrapped) FBody += "<g clip-path=\"url(#" + FClipId + ")\">";
    FBody += tag;
    if (!FClipId.isEmpty() && !FWrapped) FBody += " clip-path=\"url(#" + FClipId + ")\"";
    if (!transform.isIdentity()) {
      FBody += " transform=\"matrix(";
      // Qt's order is the one SVG's matrix takes: scale 2 with offset 10,20 becomes
      // matrix(2,0,0,2,10,20).
      const double m[6] = {transform.m11(), transform.m12(), transform.m21(),
                           transform.m22(), transform.dx(), transform.dy()};
      for (int i = 0; i < 6; ++i) {
        if (i > 0) FBody += ',';
        AppendSvgNumber(FBody, m[i]);
      }
      FBody += ")\"";
    }
    if (FOpacity < 1) AppendAttribute(FBody, "opacity", FOpacity);
  }

  // Adds the asked-for styles, ends the element and then the clip group if Open made one. A shape
  // that writes its own colours passes false for both.
  void Close(bool stroked, bool filled) {
    if (stroked) FBody += PenStyle();
    if (filled) FBody += BrushStyle();
    FBody += "/>";
    if (FWrapped) FBody += "</g>";
    FWrapped = false;
  }

  // Builds the stroke attributes once and keeps them until updateState marks them stale. Values
  // equal to the expected surroundings are left out, namely black, width 1, solid, flat cap and
  // miter limit 2, so the element around the piece has to supply them.
  const QByteArray& PenStyle() {
    if (FPenStyleValid) return FPenStyle;
    FPenStyleValid = true;
    QByteArray& out = FPenStyle;
    out.clear();
    if (FPen.style() == Qt::NoPen || FPen.color().alpha() == 0) {
      // Has to be written out, or the shape would inherit the stroke of the element around it.
      out = " stroke=\"none\"";
      return out;
    }
    if (FPen.color().rgb() != qRgb(0, 0, 0)) {
      out += " stroke=\"";
      AppendColour(out, FPen.color());
      out += '"';
    }
    if (FPen.color().alpha() < 255) AppendAttribute(out, "stroke-opacity", FPen.color().alphaF());
    // Width 0 is Qt's thinnest pen, one pixel wide, whereas SVG would draw no stroke at all.
    const double width = FPen.widthF() > 0 ? FPen.widthF() : 1;
    if (width != 1) AppendAttribute(out, "stroke-width", width);
    if (FPen.style() != Qt::SolidLine) {
      out += " stroke-dasharray=\"";
      // Qt counts dashes in pen widths, SVG in units of the drawing. The dashed pattern 4,2 with a
      // pen of width 3 becomes 12,6, and the offset is scaled likewise.
      const QList<qreal> pattern = FPen.dashPattern();
      for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (i > 0) out += ',';
        AppendSvgNumber(out, pattern[i] * width);
      }
      out += '"';
      if (FPen.dashOffset() != 0) AppendAttribute(out, "stroke-dashoffset", FPen.dashOffset() * width);
    }
    switch (FPen.capStyle()) {
      case Qt::SquareCap: out += " stroke-linecap=\"square\""; break;
      case Qt::RoundCap: out += " stroke-linecap=\"round\""; break;
      default: break;
    }
    switch (FPen.joinStyle()) {
      case Qt::BevelJoin: out += " stroke-linejoin=\"bevel\""; break;
      case Qt::RoundJoin: out += " stroke-linejoin=\"round\""; break;
      default:
        if (FPen.miterLimit() != 2) AppendAttribute(out, "stroke-miterlimit", FPen.miterLimit());
    }
    // A cosmetic pen keeps its width whatever the transform, so the viewer is told not to scale
    // the stroke. This is why a new transform makes the cached style stale.
    if (FPen.isCosmetic() && !FTransform.isIdentity()) out += " vector-effect=\"non-scaling-stroke\"";
    return out;
  }

  // Works like PenStyle, with one side effect: a gradient or pattern brush also adds its
  // definition through Define.
  const QByteArray& BrushStyle() {
    if (FBrushStyleValid) return FBrushStyle;
    FBrushStyleValid = true;
    QByteArray& out = FBrushStyle;
    out.clear();
    const Qt::BrushStyle style = FBrush.style();
    // Without a fill nothing is written, so the element around the piece has to set fill to none;
    // SVG's own default is black.
    if (style == Qt::NoBrush || (style == Qt::SolidPattern && FBrush.color().alpha() == 0)) return out;
    out += " fill=\"";
    if (style == Qt::SolidPattern) {
      AppendColour(out, FBrush.color());
      out += '"';
      if (FBrush.color().alpha() < 255) AppendAttribute(out, "fill-opacity", FBrush.color().alphaF());
      return out;
    }
    out += "url(#" + Define(style) + ")\"";
    return out;
  }

  // The count starts at 1 and begin does not reset it, so a shared id is unique within one writer,
  // but not between two.
  QByteArray NewSharedId() { return "molvex-s" + QByteArray::number(++FSharedCount); }

  // The definition for the current brush's gradient or pattern; its id.
  QByteArray Define(Qt::BrushStyle style) {
    // Gradients go into the piece's own definitions even when sharing is on; only patterns and
    // pictures are shared.
    if (style == Qt::LinearGradientPattern || style == Qt::RadialGradientPattern) {
      const QByteArray id = "d" + QByteArray::number(++FDefCount);
      const QGradient& gradient = *FBrush.gradient();
      const bool linear = style == Qt::LinearGradientPattern;
      FDefs += linear ? "<linearGradient id=\"" : "<radialGradient id=\"";
      FDefs += id + '"';
      // For the two object modes nothing is written, as SVG already measures gradients by the
      // shape's bounding box unless told otherwise.
      if (gradient.coordinateMode() != QGradient::ObjectBoundingMode &&
          gradient.coordinateMode() != QGradient::ObjectMode)
        FDefs += " gradientUnits=\"userSpaceOnUse\"";
      if (gradient.spread() == QGradient::ReflectSpread) FDefs += " spreadMethod=\"reflect\"";
      if (gradient.spread() == QGradient::RepeatSpread) FDefs += " spreadMethod=\"repeat\"";
      if (linear) {
        const auto& g = static_cast<const QLinearGradient&>(gradient);
        AppendAttribute(FDefs, "x1", g.start().x());
        AppendAttribute(FDefs, "y1", g.start().y());
        AppendAttribute(FDefs, "x2", g.finalStop().x());
        AppendAttribute(FDefs, "y2", g.finalStop().y());
      } else {
        const auto& g = static_cast<const QRadialGradient&>(gradient);
        AppendAttribute(FDefs, "cx", g.center().x());
        AppendAttribute(FDefs, "cy", g.center().y());
        AppendAttribute(FDefs, "r", g.radius());
        AppendAttribute(FDefs, "fx", g.focalPoint().x());
        AppendAttribute(FDefs, "fy", g.focalPoint().y());
      }
      FDefs += '>';
      for (const QGradientStop& stop : gradient.stops()) {
        FDefs += "<stop";
        AppendAttribute(FDefs, "offset", stop.first);
        FDefs += " stop-color=\"";
        AppendColour(FDefs, stop.second);
        FDefs += '"';
        if (stop.second.alpha() < 255) AppendAttribute(FDefs, "stop-opacity", stop.second.alphaF());
        FDefs += "/>";
      }
      FDefs += linear ? "</linearGradient>" : "</radialGradient>";
      return id;
    }
    // Patterns and pictures: one tile, repeated from the brush origin.
    QString key;
    QImage tile;
    if (style == Qt::TexturePattern) {
      tile = FBrush.textureImage();
      key = QString::number(tile.cacheKey());
    } else {
      // The h keeps hatch keys apart from picture keys, which start with a number. The colour is
      // included because the tile is painted in it.
      key = u'h' + QString::number(int(style)) + u'/' + QString::number(FBrush.color().rgba());
    }
    const QSize size = style == Qt::TexturePattern ? tile.size() : QSize(8, 8);
    QByteArray* shared = nullptr;
    if (FShare) {
      QByteArray place;
      AppendPoints(place, &FBrushOrigin, 1);
      // The origin is added because the definition holds the tile's position: one hatch at two
      // origins needs two patterns, though its encoded tile in FImages serves both. The pointer
      // stays valid because nothing is added to FSharedIds before its last use.
      shared = &FSharedIds[key + u'@' + QString::fromLatin1(place)];
      if (!shared->isEmpty()) return *shared;
    }
    // Storing the new id at once makes the next brush with this key return early above, so the
    // pattern is defined only once.
    const QByteArray id = shared ? (*shared = NewSharedId()) : "d" + QByteArray::number(++FDefCount);
    auto found = FImages.constFind(key);
    if (found == FImages.constEnd()) {
      if (style != Qt::TexturePattern) tile = HatchTile(FBrush);
      found = FImages.insert(key, PngDataUri(tile));
    }
    QByteArray& defs = shared ? FShared : FDefs;
    defs += "<pattern id=\"" + id + "\" patternUnits=\"userSpaceOnUse\"";
    AppendAttribute(defs, "x", FBrushOrigin.x());
    AppendAttribute(defs, "y", FBrushOrigin.y());
    AppendAttribute(defs, "width", size.width());
    AppendAttribute(defs, "height", size.height());
    defs += "><image";
    AppendAttribute(defs, "width", size.width());
    AppendAttribute(defs, "height", size.height());
    defs += " xlink:href=\"" + *found + "\"/></pattern>";
    return id;
  }

  // The clip in the drawing's coordinates; none when it leaves the whole view.
  void UpdateClip() {
    // Forgets the old clip first, so that both early returns leave later shapes unclipped. Its
    // definition stays in FDefs for the elements that already name it.
    FClipId.clear();
    QPainter* p = painter();
    if (!p || !p->hasClipping()) return;
    // The painter gives the clip in its current coordinates. Mapping it now fixes it in the
    // drawing's, so a later change of transform does not move it.
    const QPainterPath clip = p->transform().map(p->clipPath());
    const bool rectangle = IsAxisRectangle(clip);
    if (rectangle && clip.boundingRect().contains(QRectF(FView))) return;
    FClipId = "d" + QByteArray::number(++FDefCount);
    FDefs += "<clipPath id=\"" + FClipId + "\">";
    if (clip.isEmpty()) {
      // An empty clip hides everything, which a rectangle without size expresses; leaving the clip
      // out would show it all.
      FDefs += "<rect width=\"0\" height=\"0\"/>";
    } else if (rectangle) {
      const QRectF r = clip.boundingRect();
      FDefs += "<rect";
      AppendAttribute(FDefs, "x", r.x());
      AppendAttribute(FDefs, "y", r.y());
      AppendAttribute(FDefs, "width", r.width());
      AppendAttribute(FDefs, "height", r.height());
      FDefs += "/>";
    } else {
      FDefs += "<path d=\"";
      AppendPathData(FDefs, clip);
      FDefs += '"';
      if (clip.fillRule() == Qt::WindingFill) FDefs += " clip-rule=\"nonzero\"";
      else FDefs += " clip-rule=\"evenodd\"";
      FDefs += "/>";
    }
    FDefs += "</clipPath>";
  }

  // The whole drawing from 0,0; a rectangular clip that covers it is not written.
  QRect FView;
  QByteArray FDefs, FBody;
  int FDefCount = 0;
  // Empty while no clip applies.
  QByteArray FClipId;
  bool FWrapped = false;
  QPen FPen;
  QBrush FBrush;
  QPointF FBrushOrigin;
  QFont FFont;
  QTransform FTransform;
  double FOpacity = 1;
  bool FSmoothPictures = false;
  QByteArray FPenStyle, FBrushStyle;
  bool FPenStyleValid = false, FBrushStyleValid = false;
  // Data URIs of pictures and pattern tiles already encoded, by picture and part.
  QHash<QString, QByteArray> FImages;
  // Sharing: the definitions not yet taken, and the id of each picture and pattern.
  bool FShare;
  // FShared is emptied by TakeShared, while FSharedIds and the count go on, so that written
  // definitions can still be named.
  QByteArray FShared;
  QHash<QString, QByteArray> FSharedIds;
  int FSharedCount = 0;
};

// The engine gets the size as well, to recognise clips that cut nothing off.
TSvgWriter::TSvgWriter(int width, int height, bool sharePictures)
    : FW(width), FH(height), FEngine(std::make_unique<TSvgWriterEngine>(width, height, sharePictures)) {}

TSvgWriter::~TSvgWriter() = default;

// The writer keeps ownership, so it has to outlive the painter that draws on it.
QPaintEngine* TSvgWriter::paintEngine() const { return FEngine.get(); }

TSvgPiece TSvgWriter::Take() { return FEngine->Take(); }

QByteArray TSvgWriter::TakeShared() { return FEngine->TakeShared(); }

int TSvgWriter::metric(PaintDeviceMetric metric) const {
  switch (metric) {
    case PdmWidth: return FW;
    case PdmHeight: return FH;
    // An inch is 25.4 mm and 96 pixels: 960 pixels give 254 mm.
    case PdmWidthMM: return qRound(FW * 25.4 / 96);
    case PdmHeightMM: return qRound(FH * 25.4 / 96);
    case PdmNumColors: return int(0xffffffff);
    case PdmDepth: return 32;
    // One resolution for all four, equal to the 96 that drawTextItem uses to turn points into
    // pixels.
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return 96;
    case PdmDevicePixelRatio: return 1;
    // Qt asks for this ratio as a scaled whole number, so a ratio of 1 is the scale itself.
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    default: return 0;
  }
}

}  // namespace molvex
