/*
 * Converts an SVG drawing into the text script of a plan and lists what could not be carried over.
 * The bytes become an element tree; one importer then gathers the style sheets, works out the page
 * and walks the tree with an explicit stack of frames. A frame hands its computed style and its
 * transform into plan units down to its children and collects the objects they yield. A closed
 * frame passes its objects up, and the finished list is written out as script. Styles need the
 * sheets and percentages need the page size, so both are settled before the walk.
 */
#include "plan_document/importers/SvgImport.h"

#include <QColor>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QRegularExpression>
#include <QRectF>
#include <QSet>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "codecs/PlanUtils.h"
#include "plan_document/importers/SvgColors.h"
#include "plan_document/importers/SvgDocumentTree.h"
#include "plan_document/importers/SvgNumbers.h"
#include "plan_document/importers/SvgPathParser.h"
#include "plan_document/importers/SvgStyleSheet.h"

namespace molvex {

namespace {

// The longer side of the page in plan units: fine enough that rounding to whole units
// stays far below a pixel at any sensible size.
constexpr double kPlanSide = 10000;
// Strokes up to this width (pixels at the drawing's own size) become the objects' pens;
// wider ones become filled outlines, so their joins, caps and width scale with the plan.
constexpr double kWidestPen = 2.0;
constexpr double kCoordinateLimit = 1e9;  // plan units; beyond it an object is dropped
constexpr qsizetype kMaxPoints = 2'000'000;  // in the whole plan
constexpr qsizetype kMaxPathSegments = 1'000'000;
constexpr qsizetype kMaxVisits = 250'000;  // elements drawn, counting each use again
// Sixteen uses may be nested inside one another; a seventeenth is left out with a note.
constexpr int kMaxUseDepth = 16;
// Frames deeper than this are still walked, but they form no composite of their own: their objects
// join the frame above.
constexpr int kMaxCompositeDepth = 32;

// A paint as written, not yet a colour. Current and Url depend on the element that is finally
// painted, so they are inherited in this form and turned into a colour in ResolvePaint.
struct TPaint {
  enum Kind { None, Color, Current, Url } kind = None;
  QColor color;
  QString url;
  QColor fallback;  // of a url paint; invalid: none
  TPaint() = default;
  TPaint(Kind k, QColor c = QColor()) : kind(k), color(c) {}
};

// The computed style of one element. The initial values are those SVG gives to a drawing without
// any styling: black fill, no stroke, width 1, miter limit 4.
struct TStyle {
  TPaint fill{TPaint::Color, QColor(Qt::black)};
  TPaint stroke;
  QColor color = Qt::black;
  double fillOpacity = 1, strokeOpacity = 1, opacity = 1;
  double strokeWidth = 1;
  double miterLimit = 4;
  Qt::PenJoinStyle join = Qt::MiterJoin;
  Qt::PenCapStyle cap = Qt::FlatCap;
  // User units, dash and gap in turn, with an even count; empty means a solid line.
  QList<double> dashes;
  bool evenOdd = false;
  bool visible = true, display = true;
  double fontSize = 16;
  QString fontFamily = QStringLiteral("sans-serif");
  bool bold = false, italic = false;
  QString anchor = QStringLiteral("start");
};

// One object of the plan script before it is written. The lines are finished "Key=Value" texts
// without indentation or line end; children are filled for composites alone.
struct TItem {
  QByteArray kind;
  QList<QByteArray> lines;
  QRectF bounds;  // plan units
  QList<TItem> children;
};

QString Attr(const TSvgElement& e, const char* name) { return e.Attributes.value(QLatin1String(name)); }

// Serves one import: the sheet, the notes and the counters build up over Run and are not reset.
// The tree and the result are held by reference and must outlive the importer.
class TSvgImporter {
 public:
  TSvgImporter(const TSvgDocumentTree& tree, TImportResult& result) : FTree(tree), FResult(result) {}
  bool Run(QString& error);

 private:
  // A container or use that is open in the walk. Its items are gathered here and move to the frame
  // above, or to the top list, when Finish closes it.
  struct TFrame {
    int element = 0;
    TStyle style;
    QTransform ctm;  // user units to plan units
    int useDepth = 0;
    bool composite = false;  // this frame collects objects into a composite
    qsizetype nextChild = 0;
    QList<TItem> items;
    // Three states: -1 for an ordinary container, whose children are walked; an index of 0 or more
    // for an element still to be entered; -2 once it has been entered. The -2 also keeps the
    // children of the use element itself from being walked.
    int referenced = -1;  // a use: the element it draws, not yet entered
  };

  void Note(const QString& text);
  double Length(const QString& text, const TStyle& style, int axis, double fallback, bool* valid = nullptr) const;
  void ApplyProperty(TStyle& style, const TStyle& parent, const QString& name, const QString& value);
  TStyle ComputeStyle(const TSvgElement& e, const TStyle& parent);
  bool ParsePaint(const QString& value, TPaint& paint, const TStyle& parent, bool isFill);
  void DrawShape(const TSvgElement& e, const TStyle& style, const QTransform& ctm, QList<TItem>& out);
  void DrawText(const TSvgElement& e, const TStyle& style, const QTransform& ctm, QList<TItem>& out);
  QColor ResolvePaint(const TPaint& paint, const TStyle& style, double opacity, const QRectF& box,
                      const QTransform& ctm, QList<QByteArray>* gradient);
  bool PlanPoint(QPointF p, QByteArray& x, QByteArray& y);
  void AddPolygonItem(const QList<QPolygonF>& rings, const QColor& brush, const QColor& pen, int penWidth,
                      const QList<QByteArray>& gradient, QList<TItem>& out, bool open);
  void Finish(QList<TItem>& items, TFrame& frame);
  void WriteItems(const QList<TItem>& items, int indent, QByteArray& out) const;

  const TSvgDocumentTree& FTree;
  TImportResult& FResult;
  TSvgStyleSheet FSheet;
  // Texts already reported, so a message is listed once however often its cause turns up.
  QSet<QString> FNoted;
  double FViewW = 100, FViewH = 100;  // the viewBox, for percentages
  double FRootFontSize = 16;
  double FPixelsPerUnit = 1;  // plan units to pixels at the drawing's own size
  // Points written so far over the whole plan, including the extra ones that join the rings of a
  // polygon.
  qsizetype FPoints = 0;
  qsizetype FDroppedHuge = 0;
  bool FPointsFull = false;
};

// Equality is by the whole text, so a message with an argument in it is listed once for each
// different argument.
void TSvgImporter::Note(const QString& text) {
  if (!FNoted.contains(text)) {
    FNoted.insert(text);
    FResult.LeftOut.append(text);
  }
}

// Returns user units. Axis 0 takes percentages of the viewBox width, 1 of its height and any other
// value of its diagonal. Empty text, a missing number or an unknown unit gives the fallback, and
// "valid" lets the caller tell that from a real length. For example "25.4mm" is 25.4 * 96 / 25.4 =
// 96, and "50%" on axis 0 of a viewBox 200 wide is 100.
double TSvgImporter::Length(const QString& raw, const TStyle& style, int axis, double fallback, bool* valid) const {
  const QString text = raw.trimmed();
  if (valid) *valid = false;
  if (text.isEmpty()) return fallback;
  TSvgNumberScanner scan(text);
  double v = 0;
  if (!scan.Number(v)) return fallback;
  const QString unit = QStringView(text).mid(scan.Position()).trimmed().toString().toLower();
  const double em = style.fontSize;
  // The SVG measure for lengths that belong to neither axis, such as radii and stroke widths. It
  // is a root mean square, not the plain diagonal: a viewBox of 70 by 10 gives sqrt((4900 + 100) /
  // 2) = 50.
  const double diagonal = std::sqrt((FViewW * FViewW + FViewH * FViewH) / 2);
  static const std::map<QString, double> fixed = {
      {QString(), 1}, {QStringLiteral("px"), 1}, {QStringLiteral("mm"), 96 / 25.4}, {QStringLiteral("cm"), 96 / 2.54},
      {QStringLiteral("in"), 96}, {QStringLiteral("pt"), 4.0 / 3}, {QStringLiteral("pc"), 16},
      {QStringLiteral("q"), 96 / 25.4 / 4}};
  double factor = 0;
  if (auto it = fixed.find(unit); it != fixed.end()) factor = it->second;
  else if (unit == u"%") factor = (axis == 0 ? FViewW : axis == 1 ? FViewH : diagonal) / 100;
  else if (unit == u"em" || unit == u"ic") factor = em;
  else if (unit == u"ex" || unit == u"ch") factor = em / 2;
  else if (unit == u"cap") factor = em * 0.7;
  else if (unit == u"lh") factor = em * 1.2;
  else if (unit == u"rem") factor = FRootFontSize;
  else if (unit == u"rlh") factor = FRootFontSize * 1.2;
  else if (unit == u"vw" || unit == u"vi") factor = FViewW / 100;
  else if (unit == u"vh" || unit == u"vb") factor = FViewH / 100;
  else if (unit == u"vmin") factor = std::min(FViewW, FViewH) / 100;
  else if (unit == u"vmax") factor = std::max(FViewW, FViewH) / 100;
  else return fallback;
  if (valid) *valid = true;
  return v * factor;
}

// On false the paint is left as it was, so an unreadable value does not disturb the inherited one
// or an earlier declaration. ApplyProperty relies on that and ignores the result.
bool TSvgImporter::ParsePaint(const QString& raw, TPaint& paint, const TStyle& parent, bool isFill) {
  const QString value = raw.trimmed();
  if (value == u"none") {
    paint = TPaint{};
    return true;
  }
  if (value == u"inherit") {
    paint = isFill ? parent.fill : parent.stroke;
    return true;
  }
  if (value.compare(u"currentColor", Qt::CaseInsensitive) == 0) {
    paint = TPaint{TPaint::Current};
    return true;
  }
  if (value.startsWith(u"url(")) {
    const qsizetype close = value.indexOf(u')');
    if (close < 0) return false;
    TPaint p{TPaint::Url};
    // In "url(#a) red" the bracket closes at index 6, so mid(4, 2) yields "#a" and the rest,
    // "red", becomes the fallback.
    p.url = value.mid(4, close - 4).trimmed();
    if (p.url.size() >= 2 && (p.url.startsWith(u'"') || p.url.startsWith(u'\''))) p.url = p.url.mid(1, p.url.size() - 2);
    const QString rest = value.mid(close + 1).trimmed();
    QColor c;
    if (rest.compare(u"currentColor", Qt::CaseInsensitive) == 0) p.fallback = parent.color;
    else if (!rest.isEmpty() && rest != u"none" && ParseSvgColor(rest, c)) p.fallback = c;
    paint = p;
    return true;
  }
  QColor c;
  if (!ParseSvgColor(value, c)) return false;
  paint = TPaint{TPaint::Color, c};
  return true;
}

// Writes one declaration into the style. "parent" supplies the values for "inherit". Most
// unreadable values leave the field alone, so the value set before stays in force; a property name
// without a branch here is ignored.
void TSvgImporter::ApplyProperty(TStyle& s, const TStyle& parent, const QString& name, const QString& raw) {
  const QString value = raw.trimmed();
  const bool inherit = value == u"inherit";
  // Reads a plain number or a percentage, so "50%" is 0.5, and clamps it to the range. Text that
  // is no finite number changes nothing.
  const auto number = [&](double& field, double parentValue, double low, double high) {
    if (inherit) {
      field = parentValue;
      return;
    }
    bool ok = false;
    double v = 0;
    if (value.endsWith(u'%')) v = value.chopped(1).toDouble(&ok) / 100;
    else v = value.toDouble(&ok);
    if (ok && std::isfinite(v)) field = std::clamp(v, low, high);
  };
  if (name == u"fill") ParsePaint(value, s.fill, parent, true);
  else if (name == u"stroke") ParsePaint(value, s.stroke, parent, false);
  else if (name == u"color") {
    QColor c;
    if (inherit) s.color = parent.color;
    else if (ParseSvgColor(value, c)) s.color = c;
  } else if (name == u"fill-opacity") number(s.fillOpacity, parent.fillOpacity, 0, 1);
  else if (name == u"stroke-opacity") number(s.strokeOpacity, parent.strokeOpacity, 0, 1);
  else if (name == u"opacity") number(s.opacity, parent.opacity, 0, 1);
  else if (name == u"stroke-width") {
    bool valid = false;
    const double w = inherit ? parent.strokeWidth : Length(value, s, 2, -1, &valid);
    // A negative width draws no stroke, as the reference renderer does.
    if (inherit || valid) s.strokeWidth = std::max(0.0, w);
  } else if (name == u"stroke-miterlimit") {
    // Goes through a copy because a limit below 1 is to be refused, not clamped: the old limit
    // then stays.
    double m = s.miterLimit;
    number(m, parent.miterLimit, 0, 1e6);
    if (m >= 1) s.miterLimit = m;
  } else if (name == u"stroke-linejoin") {
    if (inherit) s.join = parent.join;
    else if (value == u"round") s.join = Qt::RoundJoin;
    else if (value == u"bevel") s.join = Qt::BevelJoin;
    else if (value == u"miter") s.join = Qt::MiterJoin;
    else if (value == u"miter-clip" || value == u"arcs") s.join = Qt::SvgMiterJoin;
  } else if (name == u"stroke-linecap") {
    if (inherit) s.cap = parent.cap;
    else if (value == u"round") s.cap = Qt::RoundCap;
    else if (value == u"square") s.cap = Qt::SquareCap;
    else if (value == u"butt") s.cap = Qt::FlatCap;
  } else if (name == u"stroke-dasharray") {
    if (inherit) {
      s.dashes = parent.dashes;
      return;
    }
    // One unreadable or negative entry, or a list of zeros alone, makes the whole line solid
    // rather than dropping that entry. Zeros among positive lengths are kept and get a tiny length
    // when the stroke is built.
    QList<double> dashes;
    bool ok = value != u"none";
    for (const QString& part : QString(value).replace(u',', u' ').split(u' ', Qt::SkipEmptyParts)) {
      bool valid = false;
      const double d = Length(part, s, 2, 0, &valid);
      if (!valid || d < 0 || dashes.size() > 64) ok = false;
      dashes.append(d);
    }
    if (ok && std::any_of(dashes.begin(), dashes.end(), [](double d) { return d > 0; })) {
      // An odd list is repeated so that dashes and gaps keep alternating: 5,3,2 becomes
      // 5,3,2,5,3,2.
      if (dashes.size() % 2) dashes += dashes;
      s.dashes = dashes;
    } else {
      s.dashes.clear();
    }
  } else if (name == u"fill-rule") {
    if (inherit) s.evenOdd = parent.evenOdd;
    else if (value == u"evenodd") s.evenOdd = true;
    else if (value == u"nonzero") s.evenOdd = false;
  } else if (name == u"visibility") {
    // A hidden container is still walked, because a child may set itself visible again. The test
    // sits in DrawShape and DrawText, where the single element is drawn.
    if (inherit) s.visible = parent.visible;
    else s.visible = value != u"hidden" && value != u"collapse";
  } else if (name == u"display") {
    if (value == u"none") s.display = false;
  } else if (name == u"font-size") {
    bool valid = false;
    TStyle p = parent;  // em of a font size is the parent's
    const double size = inherit ? parent.fontSize : Length(value, p, 2, -1, &valid);
    if (inherit || (valid && size >= 0)) s.fontSize = size;
  } else if (name == u"font-family") {
    s.fontFamily = inherit ? parent.fontFamily : value;
  } else if (name == u"font-weight") {
    // The plan's text style knows bold or not bold, so numeric weights are split at 600: 500 is
    // normal, 600 and 700 are bold.
    if (inherit) s.bold = parent.bold;
    else if (value == u"bold" || value == u"bolder") s.bold = true;
    else if (value == u"normal" || value == u"lighter") s.bold = false;
    else if (bool ok = false; value.toInt(&ok), ok) s.bold = value.toInt() >= 600;
  } else if (name == u"font-style") {
    s.italic = inherit ? parent.italic : (value == u"italic" || value == u"oblique");
  } else if (name == u"text-anchor") {
    s.anchor = inherit ? parent.anchor : value;
  } else if (name == u"font") {
    Note(QStringLiteral("The \"font\" shorthand is not read; fonts of such texts are approximated"));
  }
}

// The names read as plain XML attributes. A property handled in ApplyProperty but missing here, as
// "font" is, takes effect from style sheets and style attributes only, so a new property usually
// has to be added in both places.
const QStringList& PresentationAttributes() {
  static const QStringList names = {
      "fill", "stroke", "color", "fill-opacity", "stroke-opacity", "opacity", "stroke-width",
      "stroke-miterlimit", "stroke-linejoin", "stroke-linecap", "stroke-dasharray", "fill-rule",
      "visibility", "display", "font-size", "font-family", "font-weight", "font-style", "text-anchor"};
  return names;
}

// Starts from a copy of the parent, which is what makes properties inherit, and then undoes that
// for the ones that must not. It does not look at the parent element itself, so the referenced
// content of a use inherits from the use.
TStyle TSvgImporter::ComputeStyle(const TSvgElement& e, const TStyle& parent) {
  TStyle s = parent;
  s.opacity = 1;  // not inherited: a group's opacity is folded in by the caller
  s.display = true;
  // Collected from weakest to strongest: attributes, sheet rules, then the style attribute. They
  // are applied in this order and the last one wins, so fill="red" with style="fill:blue" comes
  // out blue.
  TCssDeclarations all;
  // font-size first: other lengths in em depend on it.
  for (const QString& name : PresentationAttributes())
    if (auto it = e.Attributes.find(name); it != e.Attributes.end()) all.append({name, *it});
  all += FSheet.Matching(e.Name, Attr(e, "id"), Attr(e, "class").split(u' ', Qt::SkipEmptyParts));
  all += ParseCssDeclarations(Attr(e, "style"));
  // The two passes split off the font size but keep the order within each group, so precedence is
  // unchanged.
  for (const auto& [name, value] : all)
    if (name == u"font-size") ApplyProperty(s, parent, name, value);
  for (const auto& [name, value] : all)
    if (name != u"font-size") ApplyProperty(s, parent, name, value);
  return s;
}

// Red goes into the lowest byte, the reverse of the usual #rrggbb: #112233 is packed as 0x332211.
QByteArray PlanColor(const QColor& c) {
  return ColorToText(ColorValue(c.red() | (c.green() << 8) | (c.blue() << 16)));
}

// The plan has no transparency: a colour seen through is mixed with the white page.
QColor OverWhite(QColor c, double alpha) {
  // The colour's own alpha is multiplied in here, so callers pass just the outside opacity. Pure
  // red at 0.5 gives 255, 128, 128, since 0 * 0.5 + 255 * 0.5 rounds to 128.
  alpha = std::clamp(alpha * c.alphaF(), 0.0, 1.0);
  const auto mix = [&](int v) { return int(std::lround(v * alpha + 255 * (1 - alpha))); };
  return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
}

// An invalid colour as result means that nothing is to be painted, and callers test for that.
// "box" is the shape's box in user units. When the plan can draw the gradient itself, its lines
// are added to "gradient" and the returned colour still serves as the brush; callers that cannot
// use a gradient pass null and get the first stop's colour.
QColor TSvgImporter::ResolvePaint(const TPaint& paint, const TStyle& style, double opacity, const QRectF& box,
                                  const QTransform& ctm, QList<QByteArray>* gradient) {
  QColor base;
  switch (paint.kind) {
    case TPaint::None:
      return QColor();
    case TPaint::Color:
      base = paint.color;
      break;
    case TPaint::Current:
      base = style.color;
      break;
    case TPaint::Url: {
      QString id = paint.url;
      if (!id.startsWith(u'#')) {
        Note(QStringLiteral("Paint from other files (%1) left out").arg(id));
        return paint.fallback;
      }
      id = id.mid(1);
      int index = FTree.ById.value(id, -1);
      if (index < 0 || (FTree.Elements[index].Name != u"linearGradient" && FTree.Elements[index].Name != u"radialGradient")) {
        if (index >= 0) Note(QStringLiteral("Patterns are painted in their fallback colour or left out"));
        if (!paint.fallback.isValid()) return QColor();
        base = paint.fallback;
        break;
      }
      // Stops and attributes may come from the gradients it refers to.
      const TSvgElement* g = &FTree.Elements[index];
      const TSvgElement* withStops = nullptr;
      // Attributes merged along the chain of references. The walk starts at the gradient named by
      // the paint and a key is taken once, so the nearer definition overrides the one it refers
      // to.
      QHash<QString, QString> attrs;
      QSet<int> seen;
      // The set of seen indices ends a ring of gradients that refer to each other, and the hop
      // count bounds a long chain.
      for (int hop = 0; index >= 0 && hop < 16 && !seen.contains(index); ++hop) {
        seen.insert(index);
        const TSvgElement& cur = FTree.Elements[index];
        for (auto it = cur.Attributes.begin(); it != cur.Attributes.end(); ++it)
          if (!attrs.contains(it.key())) attrs.insert(it.key(), it.value());
        // Stops are not merged: the first gradient in the chain that has a stop of its own
        // supplies the whole list.
        if (!withStops) {
          for (int child : cur.Children)
            if (FTree.Elements[child].Name == u"stop") {
              withStops = &cur;
              break;
            }
        }
        const QString href = cur.Attributes.value(QStringLiteral("href"));
        index = href.startsWith(u'#') ? FTree.ById.value(href.mid(1), -1) : -1;
      }
      QList<QPair<double, QColor>> stops;
      if (withStops) {
        for (int child : withStops->Children) {
          const TSvgElement& stop = FTree.Elements[child];
          if (stop.Name != u"stop") continue;
          QString color = stop.Attributes.value(QStringLiteral("stop-color"), QStringLiteral("black"));
          QString stopOpacity = stop.Attributes.value(QStringLiteral("stop-opacity"), QStringLiteral("1"));
          // The style attribute is read after the plain attributes and so overrides them.
          for (const auto& [n, v] : ParseCssDeclarations(Attr(stop, "style"))) {
            if (n == u"stop-color") color = v;
            if (n == u"stop-opacity") stopOpacity = v;
          }
          QColor c;
          if (color.trimmed().compare(u"currentColor", Qt::CaseInsensitive) == 0) c = style.color;
          else if (!ParseSvgColor(color, c)) c = Qt::black;
          bool ok = false;
          const double a = stopOpacity.toDouble(&ok);
          // The stop's opacity multiplies an alpha the colour may already have: rgba with alpha
          // 0.5 and stop-opacity 0.5 give 0.25.
          if (ok) c.setAlphaF(float(std::clamp(a, 0.0, 1.0) * c.alphaF()));
          QString offsetText = stop.Attributes.value(QStringLiteral("offset"), QStringLiteral("0")).trimmed();
          double offset = offsetText.endsWith(u'%') ? offsetText.chopped(1).toDouble() / 100 : offsetText.toDouble();
          // Offsets may not run backwards. A stop at 0.3 after one at 0.5 is moved up to 0.5,
          // which keeps first and last the outer ends for the test further down.
          if (!stops.isEmpty()) offset = std::max(offset, stops.last().first);
          stops.append({std::clamp(offset, 0.0, 1.0), c});
        }
      }
      // A gradient without stops paints nothing, as SVG prescribes for it.
      if (stops.isEmpty()) return QColor();
      base = stops.first().second;
      bool fits = false;
      // The plan's gradient runs straight across or straight down over the whole object between
      // two colours. The tests below let a gradient through when it comes close to that; the
      // others fall back to their first colour.
      if (gradient && g->Name == u"linearGradient" && stops.size() >= 2 && !attrs.contains(QStringLiteral("gradientTransform"))) {
        const bool userSpace = attrs.value(QStringLiteral("gradientUnits")) == u"userSpaceOnUse";
        // Without userSpaceOnUse the coordinates are fractions of the box, so "50%" and "0.5" mean
        // the same; they are turned into user units just below.
        const auto coordinate = [&](const char* key, double fallbackValue) {
          const QString t = attrs.value(QLatin1String(key)).trimmed();
          if (t.isEmpty()) return fallbackValue;
          if (!userSpace && t.endsWith(u'%')) return t.chopped(1).toDouble() / 100;
          return userSpace ? Length(t, style, 0, fallbackValue) : t.toDouble();
        };
        double x1 = coordinate("x1", 0), y1 = coordinate("y1", 0), x2 = coordinate("x2", userSpace ? box.right() : 1),
               y2 = coordinate("y2", 0);
        if (!userSpace) {
          x1 = box.left() + x1 * box.width(), x2 = box.left() + x2 * box.width();
          y1 = box.top() + y1 * box.height(), y2 = box.top() + y2 * box.height();
        }
        const QPointF a = ctm.map(QPointF(x1, y1)), b = ctm.map(QPointF(x2, y2));
        const QRectF planBox = ctm.mapRect(box);
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        int direction = -1;
        // A slant of up to 2 percent still counts as level: with dx = 1000, dy may reach 20. The
        // direction written is 2 for a run to the right, 3 to the left, 0 downwards and 1 upwards,
        // as seen after the transform, so a mirrored drawing gets the opposite code.
        if (std::abs(dy) <= std::abs(dx) * 0.02 && dx != 0) {
          direction = dx > 0 ? 2 : 3;
          // Both ends have to meet the edges of the object within 5 percent of its width, as the
          // plan's gradient always fills the whole object. For a box 1000 units wide an end may be
          // off by 50.
          fits = std::abs(a.x() - (dx > 0 ? planBox.left() : planBox.right())) <= planBox.width() * 0.05 &&
                 std::abs(b.x() - (dx > 0 ? planBox.right() : planBox.left())) <= planBox.width() * 0.05;
        } else if (std::abs(dx) <= std::abs(dy) * 0.02 && dy != 0) {
          direction = dy > 0 ? 0 : 1;
          fits = std::abs(a.y() - (dy > 0 ? planBox.top() : planBox.bottom())) <= planBox.height() * 0.05 &&
                 std::abs(b.y() - (dy > 0 ? planBox.bottom() : planBox.top())) <= planBox.height() * 0.05;
        }
        // The outer stops must lie near the ends too, otherwise the plain areas before the first
        // or after the last stop would be lost.
        fits = fits && stops.first().first <= 0.05 && stops.last().first >= 0.95;
        if (fits) {
          gradient->append("GradientActive=1");
          gradient->append("GradientStartColor=" + PlanColor(OverWhite(stops.first().second, opacity)));
          gradient->append("GradientEndColor=" + PlanColor(OverWhite(stops.last().second, opacity)));
          gradient->append("GradientDirection=" + QByteArray::number(direction));
          gradient->append("GradientColors=128");
          if (stops.size() > 2) Note(QStringLiteral("Gradients with more than two colours are drawn from their first to their last colour"));
        }
      }
      if (!fits) Note(QStringLiteral("Gradients the plan cannot draw are filled with their first colour"));
      break;
    }
  }
  const double alpha = opacity * base.alphaF();
  // Something fully transparent is left out instead of being mixed to solid white, which would
  // cover the objects beneath it.
  if (alpha <= 0) return QColor();
  if (alpha < 1) Note(QStringLiteral("Transparency is approximated by mixing colours with the white page"));
  // Passes "opacity" and not "alpha", because OverWhite multiplies the colour's own alpha in
  // itself.
  return OverWhite(base, opacity);
}

// Rounds to whole plan units. The range test has to come first, since rounding a value that is not
// finite or does not fit has no defined result. On false x and y stay unset and the caller must
// drop its object.
bool TSvgImporter::PlanPoint(QPointF p, QByteArray& x, QByteArray& y) {
  if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || std::abs(p.x()) > kCoordinateLimit ||
      std::abs(p.y()) > kCoordinateLimit)
    return false;
  x = QByteArray::number(qint64(std::llround(p.x())));
  y = QByteArray::number(qint64(std::llround(p.y())));
  return true;
}

// An invalid colour means no pen, matching what ResolvePaint returns for nothing to paint. The
// width is kept at 1 or more.
QByteArray PenLines(const QColor& pen, int width, QList<QByteArray>& lines) {
  if (!pen.isValid()) {
    lines.append("PenStyle=5");
  } else {
    lines.append("PenColor=" + PlanColor(pen));
    lines.append("PenStyle=0");
    lines.append("PenWidth=" + QByteArray::number(std::max(1, width)));
  }
  return {};
}

// Follows the same convention as the pen: an invalid colour gives an object without a fill.
void BrushLines(const QColor& brush, QList<QByteArray>& lines) {
  if (!brush.isValid()) {
    lines.append("BrushStyle=1");
  } else {
    lines.append("BrushStyle=0");
    lines.append("BrushColor=" + PlanColor(brush));
  }
}

// Writes the rings, already in plan units, as one object with a single run of points numbered from
// 1. With more than one ring, the first must not be empty, because the run keeps returning to its
// start; the callers filter out short rings. If a point is out of range or the point limit is
// reached, the object is dropped whole, never cut in the middle.
void TSvgImporter::AddPolygonItem(const QList<QPolygonF>& rings, const QColor& brush, const QColor& pen, int penWidth,
                                  const QList<QByteArray>& gradient, QList<TItem>& out, bool open) {
  TItem item;
  item.kind = open ? "PolyLine" : "Polygon";
  QList<QByteArray> points;
  int count = 0;
  QRectF bounds;
  QPointF first;
  for (const QPolygonF& ring : rings) {
    for (qsizetype i = 0; i < ring.size(); ++i) {
      // Closed rings repeat their first point; the polygon closes itself.
      if (!open && rings.size() == 1 && i + 1 == ring.size() && ring.size() > 1 && ring[i] == ring[0]) break;
      if (FPoints >= kMaxPoints) {
        // Makes Run end its walk before the next element.
        FPointsFull = true;
        return;
      }
      QByteArray x, y;
      if (!PlanPoint(ring[i], x, y)) {
        ++FDroppedHuge;
        return;
      }
      ++count, ++FPoints;
      points.append("X" + QByteArray::number(count) + "=" + x);
      points.append("Y" + QByteArray::number(count) + "=" + y);
      // The tiny size matters: QRectF::united ignores a rectangle of zero width and height, so
      // bare points would leave the bounds empty.
      bounds = bounds.united(QRectF(ring[i], QSizeF(0.001, 0.001)));
    }
    // Back to where the rings started, so the even-odd fill leaves holes where they overlap.
    if (rings.size() > 1 && !ring.isEmpty()) {
      if (count == 0) first = ring[0];
      QByteArray x, y;
      // With rings A and B starting at a and b, the run is A, a, B, a. The link from a to b is
      // thus travelled once each way and encloses no area, so it does not show in the fill. It
      // would show under a pen, which is why DrawShape gives a pen to single rings only.
      PlanPoint(rings[0][0], x, y);
      ++count, ++FPoints;
      points.append("X" + QByteArray::number(count) + "=" + x);
      points.append("Y" + QByteArray::number(count) + "=" + y);
    }
  }
  if (count < 2) return;
  item.lines = points;
  item.lines.append("PointCount=" + QByteArray::number(count));
  PenLines(pen, penWidth, item.lines);
  // An open line is never filled, whatever brush is passed.
  BrushLines(open ? QColor() : brush, item.lines);
  item.lines += gradient;
  item.bounds = bounds;
  out.append(item);
}

// Builds the shape as a path in user units, resolves fill and stroke, and picks the simplest
// object that shows it: a box or ellipse, a polygon, lines, or a filled outline of the stroke.
// Where fill and stroke need separate objects the fill is added first, so the stroke lies on top.
// "ctm" maps user units to plan units.
void TSvgImporter::DrawShape(const TSvgElement& e, const TStyle& style, const QTransform& ctm, QList<TItem>& out) {
  QPainterPath path;
  bool closedShape = true;  // rect, circle, ellipse, polygon
  const QString& n = e.Name;
  enum { Other, Rect, Ellipse, Line } shape = Other;
  if (n == u"rect") {
    const double x = Length(Attr(e, "x"), style, 0, 0), y = Length(Attr(e, "y"), style, 1, 0);
    const double w = Length(Attr(e, "width"), style, 0, 0), h = Length(Attr(e, "height"), style, 1, 0);
    // Written as a negation so that a NaN is refused along with zero and negative sizes.
    if (!(w > 0 && h > 0)) return;
    bool rxValid = false, ryValid = false;
    double rx = Length(Attr(e, "rx"), style, 0, 0, &rxValid), ry = Length(Attr(e, "ry"), style, 1, 0, &ryValid);
    rxValid = rxValid && rx >= 0, ryValid = ryValid && ry >= 0;
    // A single given radius serves for both axes, and it has to be copied before the limit of half
    // a side is applied. A rect of 20 by 8 with rx = 5 gets ry = 5 first and then ry = 4, while rx
    // stays 5.
    if (!rxValid && ryValid) rx = ry;
    if (!ryValid && rxValid) ry = rx;
    if (!rxValid && !ryValid) rx = ry = 0;
    rx = std::min(rx, w / 2), ry = std::min(ry, h / 2);
    // With rounded corners the shape stays Other and is drawn as a polygon, since just the plain
    // rectangle is written as a box.
    if (rx > 0 && ry > 0) path.addRoundedRect(QRectF(x, y, w, h), rx, ry);
    else path.addRect(QRectF(x, y, w, h)), shape = Rect;
  } else if (n == u"circle" || n == u"ellipse") {
    const double cx = Length(Attr(e, "cx"), style, 0, 0), cy = Length(Attr(e, "cy"), style, 1, 0);
    double rx, ry;
    if (n == u"circle") {
      rx = ry = Length(Attr(e, "r"), style, 2, 0);
    } else {
      bool rxValid = false, ryValid = false;
      rx = Length(Attr(e, "rx"), style, 0, 0, &rxValid), ry = Length(Attr(e, "ry"), style, 1, 0, &ryValid);
      // A negative radius counts as missing: the other one is taken.
      rxValid = rxValid && rx >= 0, ryValid = ryValid && ry >= 0;
      if (!rxValid && ryValid) rx = ry;
      if (!ryValid && rxValid) ry = rx;
    }
    // Also catches an ellipse for which neither radius is usable.
    if (!(rx > 0 && ry > 0)) return;
    path.addEllipse(QPointF(cx, cy), rx, ry);
    shape = Ellipse;
  } else if (n == u"line") {
    path.moveTo(Length(Attr(e, "x1"), style, 0, 0), Length(Attr(e, "y1"), style, 1, 0));
    path.lineTo(Length(Attr(e, "x2"), style, 0, 0), Length(Attr(e, "y2"), style, 1, 0));
    closedShape = false;
    shape = Line;
  } else if (n == u"polyline" || n == u"polygon") {
    bool truncated = false;
    const QList<QPointF> points = ParseSvgPoints(Attr(e, "points"), kMaxPathSegments, truncated);
    if (truncated) Note(QStringLiteral("Point lists are cut after %1 points").arg(kMaxPathSegments));
    if (points.size() < 2) return;
    path.moveTo(points[0]);
    for (qsizetype i = 1; i < points.size(); ++i) path.lineTo(points[i]);
    if (n == u"polygon") path.closeSubpath();
    closedShape = n == u"polygon";
  } else if (n == u"path") {
    TSvgPathParse parsed = ParseSvgPath(Attr(e, "d"), kMaxPathSegments);
    if (parsed.Truncated) Note(QStringLiteral("Paths are cut after %1 commands").arg(kMaxPathSegments));
    path = parsed.Path;
    // Even a path that ends in a close command is treated as open here. Its fill and its thin
    // stroke therefore become separate objects, with one line object for each subpath.
    closedShape = false;
  }
  if (path.isEmpty()) return;
  if (!style.visible) return;
  // The box of the bare geometry, without stroke or transform, which is what fractions in a
  // gradient refer to.
  const QRectF box = path.boundingRect();
  QList<QByteArray> gradient;
  // A line has no inside, so its fill is not even resolved. The stroke passes null for the
  // gradient, because only the fill of an object can carry the gradient lines.
  const QColor fill = shape == Line ? QColor() : ResolvePaint(style.fill, style, style.fillOpacity, box, ctm, &gradient);
  QColor stroke = style.strokeWidth > 0 ? ResolvePaint(style.stroke, style, style.strokeOpacity, box, ctm, nullptr) : QColor();
  if (!fill.isValid() && !stroke.isValid()) return;

  // True for shifts, scaling and mirroring. A quarter turn fails the test, so a turned rectangle
  // is written as a polygon.
  const bool axisAligned = std::abs(ctm.m12()) < 1e-9 && std::abs(ctm.m21()) < 1e-9;
  // True when the transform scales equally in all directions, turned or mirrored or not: the area
  // factor equals the squared length of one axis, and the axes stay at right angles. Only then can
  // a pen of one width stand for the stroke. For scale(2,1) the area factor is 2 but the squared
  // length is 4, so it is not uniform.
  const bool uniform = std::abs(std::abs(ctm.m11() * ctm.m22() - ctm.m12() * ctm.m21()) -
                                (ctm.m11() * ctm.m11() + ctm.m12() * ctm.m12())) <=
                       1e-6 * (ctm.m11() * ctm.m11() + ctm.m12() * ctm.m12()) &&
                       std::abs(ctm.m11() * ctm.m21() + ctm.m12() * ctm.m22()) <= 1e-6 * (std::abs(ctm.m11()) + std::abs(ctm.m12()) + 1e-12) * (std::abs(ctm.m21()) + std::abs(ctm.m22()) + 1e-12);
  const double scale = std::sqrt(std::abs(ctm.determinant()));
  // From user units to plan units to pixels. On a page 500 pixels wide with a viewBox of the same
  // size, one unit is 20 plan units and FPixelsPerUnit is 0.05, so a width of 1.8 gives 1.8 * 20 *
  // 0.05 = 1.8 pixels. That is below the pen limit and becomes a pen of width 2.
  const double penPixels = style.strokeWidth * scale * FPixelsPerUnit;
  const bool asPen = stroke.isValid() && uniform && penPixels <= kWidestPen && style.dashes.isEmpty();
  const int penWidth = std::max(1, int(std::lround(penPixels)));
  if (stroke.isValid() && !style.dashes.isEmpty() && penPixels <= kWidestPen)
    Note(QStringLiteral("Dashed strokes are drawn as outlines"));

  if (!asPen && stroke.isValid() && penPixels * 4 < 0.5) {
    // A hairline far below a pixel: a one-pixel pen shows it best.
  }
  // From here on a valid pen means that the object carries the stroke itself; otherwise the stroke
  // is handled at the end as an outline.
  const QColor pen = asPen ? stroke : QColor();
  // Shapes the plan draws itself, when nothing turns them.
  if (axisAligned && (shape == Rect || shape == Ellipse)) {
    // mapRect returns a normalized rectangle, so a mirrored shape still has its top left corner
    // first.
    const QRectF r = ctm.mapRect(box);
    QByteArray x1, y1, x2, y2;
    if (!PlanPoint(r.topLeft(), x1, y1) || !PlanPoint(r.bottomRight(), x2, y2)) {
      ++FDroppedHuge;
      return;
    }
    // With no fill and a stroke too wide for a pen there is nothing to add here; the outline below
    // is the whole drawing.
    if (fill.isValid() || asPen) {
      TItem item;
      item.kind = shape == Rect ? "Box" : "Ellipse";
      item.lines = {"X1=" + x1, "Y1=" + y1, "X2=" + x2, "Y2=" + y2};
      // Without a pen the classic fill of a box stops a pixel short of its right and
      // bottom edges; a one-pixel pen of the fill's colour covers exactly the box.
      PenLines(pen.isValid() ? pen : fill, pen.isValid() ? penWidth : 1, item.lines);
      BrushLines(fill, item.lines);
      item.lines += gradient;
      item.bounds = r;
      out.append(item);
    }
  } else if (fill.isValid() || asPen) {
    if (fill.isValid()) {
      // Mapped before it is broken into polygons, because curves are flattened to a tolerance in
      // the path's own units. In plan units the steps are fine; in a tiny viewBox they would be
      // visible corners.
      QPainterPath mapped = ctm.map(path);
      mapped.setFillRule(style.evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
      // Overlapping rings of a non-zero fill are merged first, so the plan's even-odd
      // fill paints the same area.
      QList<QPolygonF> rings;
      for (QPolygonF ring : mapped.toSubpathPolygons())
        if (ring.size() >= 2) {
          // SVG fills an open subpath as though it were closed, so the missing last edge is added.
          if (ring.first() != ring.last()) ring.append(ring.first());
          rings.append(ring);
        }
      if (rings.size() > 1 && !style.evenOdd) {
        rings.clear();
        // Rings with fewer than three points enclose nothing and are dropped.
        for (const QPolygonF& ring : mapped.simplified().toSubpathPolygons())
          if (ring.size() >= 3) rings.append(ring);
      }
      // One polygon can carry fill and pen together only if it is a single closed ring. With
      // several rings the pen would trace the links between them, and on an open shape it would
      // draw the closing edge, which SVG does not stroke.
      const bool penOnFill = asPen && rings.size() == 1 && closedShape;
      AddPolygonItem(rings, fill, penOnFill ? pen : QColor(), penWidth, gradient, out, false);
      if (penOnFill) return;
    }
    if (asPen) {
      // The outline as lines, subpath by subpath.
      for (const QPolygonF& ring : ctm.map(path).toSubpathPolygons()) {
        if (ring.size() < 2) continue;
        // A subpath of just two points becomes a plain line object; longer ones become a polyline,
        // which ends on its starting point if the subpath was closed.
        if (ring.size() == 2 && !closedShape) {
          TItem item;
          item.kind = "Line";
          QByteArray x1, y1, x2, y2;
          if (!PlanPoint(ring[0], x1, y1) || !PlanPoint(ring[1], x2, y2)) {
            ++FDroppedHuge;
            continue;
          }
          item.lines = {"X1=" + x1, "Y1=" + y1, "X2=" + x2, "Y2=" + y2};
          PenLines(pen, penWidth, item.lines);
          item.bounds = QRectF(ring[0], ring[1]).normalized();
          out.append(item);
        } else {
          AddPolygonItem({ring}, QColor(), pen, penWidth, {}, out, true);
        }
      }
    }
  }
  if (stroke.isValid() && !asPen) {
    QPainterPathStroker stroker;
    // The outline is made in user units and mapped afterwards, so an uneven transform distorts the
    // stroke as it should: under scale(2,1) a stroke of width 4 is 8 wide on upright lines and 4
    // on level ones.
    stroker.setWidth(style.strokeWidth);
    stroker.setJoinStyle(style.join);
    stroker.setCapStyle(style.cap);
    stroker.setMiterLimit(style.miterLimit);
    if (!style.dashes.isEmpty()) {
      QList<qreal> pattern;
      // Qt counts dash lengths in multiples of the pen width, so a dash of 6 on a stroke of width
      // 3 is passed as 2. The division is sound because a stroke is resolved only for a width
      // above zero. The lower bound keeps a zero dash from vanishing, so round or square caps
      // still draw dots.
      for (double d : style.dashes) pattern.append(std::max(1e-3, d / style.strokeWidth));
      stroker.setDashPattern(pattern);
    }
    // Merging the overlaps is needed for the even-odd fill: where a stroke crosses itself, the
    // doubled area would otherwise become a hole.
    const QPainterPath outline = ctm.map(stroker.createStroke(path)).simplified();
    QList<QPolygonF> rings;
    for (const QPolygonF& ring : outline.toSubpathPolygons())
      if (ring.size() >= 3) rings.append(ring);
    AddPolygonItem(rings, stroke, QColor(), 1, {}, out, false);
  }
}

// Writes one text object for the whole element. Its own characters come first, followed by those
// of its direct tspan and link children, and the object takes one style, that of the text element.
void TSvgImporter::DrawText(const TSvgElement& e, const TStyle& style, const QTransform& ctm, QList<TItem>& out) {
  QString caption = e.Text;
  int firstChild = -1;
  for (int child : e.Children) {
    const TSvgElement& c = FTree.Elements[child];
    if (c.Name == u"tspan" || c.Name == u"a") {
      caption += c.Text;
      if (firstChild < 0) firstChild = child;
    }
  }
  // Also turns line breaks into spaces, which keeps the caption on the single script line it is
  // written to.
  caption = caption.simplified();
  if (caption.isEmpty() || !style.visible) return;
  // There is no box to fit a gradient to, so a text painted with one takes its first colour.
  const QColor color = ResolvePaint(style.fill, style, style.fillOpacity, QRectF(), ctm, nullptr);
  if (!color.isValid()) return;
  QString xText = Attr(e, "x"), yText = Attr(e, "y");
  // A text often leaves its position to its first tspan, so each missing coordinate is taken from
  // there.
  if (xText.isEmpty() && firstChild >= 0) xText = Attr(FTree.Elements[firstChild], "x");
  if (yText.isEmpty() && firstChild >= 0) yText = Attr(FTree.Elements[firstChild], "y");
  // The attribute may list a position for each character; the first one places the whole text.
  // Without any, value(0) is empty and Length returns 0.
  const double x = Length(xText.split(QRegularExpression(QStringLiteral("[ ,]+")), Qt::SkipEmptyParts).value(0), style, 0, 0);
  const double y = Length(yText.split(QRegularExpression(QStringLiteral("[ ,]+")), Qt::SkipEmptyParts).value(0), style, 1, 0);
  const double size = style.fontSize;
  if (size <= 0) return;
  // The box holds one line of the caption above the baseline, with room to spare so
  // the plan's wrapping does not break it.
  const double width = size * (0.65 * caption.size() + 1);
  double left = x;
  QByteArray alignment = "Left";
  // The anchor point becomes the middle or the right edge of the box. At size 10, four characters
  // give a width of 10 * (0.65 * 4 + 1) = 36, so a text centred on x = 100 has its left edge at
  // 82.
  if (style.anchor == u"middle") left = x - width / 2, alignment = "Center";
  else if (style.anchor == u"end") left = x - width, alignment = "Right";
  // The baseline lies a little above the lower edge: at size 10 and y = 50 the box runs from 40.5
  // to 53.5.
  const double top = y - size * 0.95;
  const QPointF p1 = ctm.map(QPointF(left, top)), p2 = ctm.map(QPointF(left + width, top + size * 1.3));
  const QPointF origin = ctm.map(QPointF(left, top));
  // The direction in which the transformed x axis points, in degrees. It grows clockwise, because
  // y runs downwards.
  const double angle = std::atan2(ctm.m12(), ctm.m11()) * 180 / std::numbers::pi;
  const double scale = std::sqrt(std::abs(ctm.determinant()));
  TItem item;
  item.kind = "Text";
  QByteArray x1, y1, x2, y2;
  // For a turned text the second corner is that of the unturned box at the same origin, only
  // scaled, as the turn itself is written separately as Escapement. Under half a degree the mapped
  // corner is used directly.
  const QPointF end = std::abs(angle) < 0.5 ? p2 : origin + QPointF(width * scale, size * 1.3 * scale);
  if (!PlanPoint(origin, x1, y1) || !PlanPoint(end, x2, y2)) {
    ++FDroppedHuge;
    return;
  }
  Q_UNUSED(p1);
  if (std::abs(ctm.m11() * ctm.m21() + ctm.m12() * ctm.m22()) > 1e-6 * scale * scale)
    Note(QStringLiteral("Skewed texts are drawn turned only"));
  // The pen and brush values are those that PenLines and BrushLines write for an invalid colour:
  // no frame and no fill.
  item.lines = {"X1=" + x1, "Y1=" + y1, "X2=" + x2, "Y2=" + y2, "PenStyle=5", "BrushStyle=1"};
  // Of a list of families just the first is used, without its quotes; the generic names are
  // replaced by concrete fonts.
  QString family = style.fontFamily.split(u',').value(0).trimmed();
  if (family.size() >= 2 && (family.startsWith(u'\'') || family.startsWith(u'"'))) family = family.mid(1, family.size() - 2);
  if (family == u"sans-serif" || family.isEmpty()) family = QStringLiteral("Arial");
  else if (family == u"serif") family = QStringLiteral("Times New Roman");
  else if (family == u"monospace") family = QStringLiteral("Courier New");
  item.lines.append("Caption=" + caption.toUtf8());
  item.lines.append("FontName=" + family.toUtf8());
  // Negative: a size in pixels (of plan units here), which the plan scales with its size.
  item.lines.append("FontSize=" + QByteArray::number(-std::max<qint64>(1, std::llround(std::min(size * scale, 1e8)))));
  item.lines.append("FontColor=" + PlanColor(color));
  QByteArray styleText;
  if (style.bold) styleText += "B";
  if (style.italic) styleText += "I";
  item.lines.append("Style=" + styleText);
  item.lines.append("Alignment=" + alignment);
  // The sign is turned round: rotate(30) gives an angle of 30 and is written as -30, in whole
  // degrees.
  item.lines.append("Escapement=" + QByteArray::number(int(std::lround(-angle))));
  item.bounds = QRectF(p1, p2).normalized();
  out.append(item);
}

// Passes the objects of a closed frame on to "items". Two or more become one composite. A single
// object goes up unwrapped, so chains of groups around one shape leave no nesting behind, and an
// empty group leaves nothing. "frame" is used up by the call.
void TSvgImporter::Finish(QList<TItem>& items, TFrame& frame) {
  if (frame.composite && frame.items.size() >= 2) {
    TItem group;
    group.kind = "Composite";
    QRectF bounds;
    for (const TItem& i : frame.items) bounds = bounds.united(i.bounds);
    QByteArray x1, y1, x2, y2;
    PlanPoint(bounds.topLeft(), x1, y1);
    PlanPoint(bounds.bottomRight(), x2, y2);
    // Its guide frame stays hidden (no-op pen): the drawing is what shows.
    group.lines = {"X1=" + x1, "Y1=" + y1, "X2=" + x2, "Y2=" + y2, "PenMode=2", "BrushStyle=1"};
    // For a use this is the id of the use element, not of what it refers to. The name is reduced
    // to one line because it is written as a script line.
    const QString id = Attr(FTree.Elements[frame.element], "id");
    if (!id.isEmpty()) group.lines.prepend("Name=" + id.simplified().toUtf8());
    group.bounds = bounds;
    group.children = std::move(frame.items);
    items.append(std::move(group));
  } else {
    items += std::move(frame.items);
  }
}

// Writes "Object", the lines and "End", with members two spaces further in. Nothing is escaped
// here, so a line that held a line break would split the script; captions and names are simplified
// before they get this far.
void TSvgImporter::WriteItems(const QList<TItem>& items, int indent, QByteArray& out) const {
  const QByteArray pad(indent, ' ');
  for (const TItem& item : items) {
    out += pad + "Object " + item.kind + "\r\n";
    for (const QByteArray& line : item.lines) out += pad + "  " + line + "\r\n";
    // Composites nest at most kMaxCompositeDepth deep, so this recursion is bounded.
    WriteItems(item.children, indent + 2, out);
    out += pad + "End\r\n";
  }
}

// Needs a tree with at least the root element, which ImportSvg ensures by stopping at a tree with
// an error. Returns false only for a page that is too large; everything else that cannot be drawn
// ends in a note.
bool TSvgImporter::Run(QString& error) {
  const TSvgElement& root = FTree.Elements[0];
  // A style element counts for the whole drawing wherever it stands, so all of them are read
  // before the first style is computed.
  for (const TSvgElement& e : FTree.Elements)
    if (e.Name == u"style") FSheet.AddSheet(e.Text);
  if (FSheet.Skipped()) Note(QStringLiteral("%1 style rule(s) with selectors beyond a type, class or id left out").arg(FSheet.Skipped()));

  TStyle base;
  // This first pass supplies the root font size and the em for width and height. The root's frame
  // computes its style again later, when the viewBox is known.
  TStyle rootStyle = ComputeStyle(root, base);
  FRootFontSize = rootStyle.fontSize > 0 ? rootStyle.fontSize : 16;
  // The page: viewBox, else width and height.
  double vx = 0, vy = 0, vw = 0, vh = 0;
  {
    TSvgNumberScanner scan(Attr(root, "viewBox"));
    double v[4];
    bool ok = true;
    for (int i = 0; i < 4 && ok; ++i) ok = scan.Number(v[i]), scan.SkipCommaBlanks();
    // A viewBox with fewer than four numbers or without a positive size is treated as absent,
    // which vw = 0 signals from here on.
    if (ok && v[2] > 0 && v[3] > 0) vx = v[0], vy = v[1], vw = v[2], vh = v[3];
  }
  FViewW = vw > 0 ? vw : 100, FViewH = vh > 0 ? vh : 100;
  bool wValid = false, hValid = false;
  const QString wText = Attr(root, "width"), hText = Attr(root, "height");
  // A percentage would refer to a surrounding page that does not exist here, so it counts as not
  // given.
  double width = wText.trimmed().endsWith(u'%') ? 0 : Length(wText, rootStyle, 0, 0, &wValid);
  double height = hText.trimmed().endsWith(u'%') ? 0 : Length(hText, rootStyle, 1, 0, &hValid);
  if (!(width > 0)) width = 0;
  if (!(height > 0)) height = 0;
  // A missing side follows from the proportions of the viewBox: 200 by 100 with a width of 400
  // gives a height of 400 * 100 / 200 = 200. With neither side given, the viewBox size is the page
  // size.
  if (vw > 0) {
    if (width == 0 && height == 0) width = vw, height = vh;
    else if (width == 0) width = height * vw / vh;
    else if (height == 0) height = width * vh / vw;
  } else {
    if (width == 0) width = 100;
    if (height == 0) height = 100;
    // Without a viewBox one user unit is one pixel, and percentages refer to the page itself.
    vw = width, vh = height;
    FViewW = vw, FViewH = vh;
  }
  if (width > 1e7 || height > 1e7) {
    error = QStringLiteral("the drawing's page is too large (%1 x %2)").arg(width).arg(height);
    return false;
  }
  // viewBox into the page (preserveAspectRatio: meet, centred, or none).
  QTransform page;
  const QString aspect = Attr(root, "preserveAspectRatio").simplified();
  double sx = width / vw, sy = height / vh;
  double tx = -vx * sx, ty = -vy * sy;
  if (!aspect.startsWith(u"none")) {
    const bool slice = aspect.contains(u"slice");
    // "meet" takes the smaller factor, so the whole viewBox fits; "slice" takes the larger one, so
    // the page is filled. A viewBox of 100 by 100 on a page of 200 by 100 gets min(2, 1) = 1, and
    // centring shifts it by (200 - 100) * 0.5 = 50.
    const double s = slice ? std::max(sx, sy) : std::min(sx, sy);
    const QString align = aspect.split(u' ').value(0);
    const double fx = align.contains(u"xMin") ? 0 : align.contains(u"xMax") ? 1 : 0.5;
    const double fy = align.contains(u"YMin") ? 0 : align.contains(u"YMax") ? 1 : 0.5;
    tx = (width - vw * s) * fx - vx * s;
    ty = (height - vh * s) * fy - vy * s;
    sx = sy = s;
  }
  // Brings the longer side to kPlanSide: a page of 500 by 250 gets k = 20 and a plan of 10000 by
  // 5000.
  const double k = kPlanSide / std::max(width, height);
  FPixelsPerUnit = 1 / k;
  page = QTransform(sx * k, 0, 0, sy * k, tx * k, ty * k);
  // At least 1, so that an extremely narrow page does not round to a side of zero.
  const qint64 scaleX = std::max<qint64>(1, std::llround(width * k)), scaleY = std::max<qint64>(1, std::llround(height * k));

  QList<TItem> top;
  QList<TFrame> stack;
  // Opens a frame for a container or use. On false nothing was added, and the element with all it
  // contains is skipped. On true the caller has to append one entry to "opacities" as well, since
  // both lists are popped together.
  const auto push = [&](int element, const TStyle& parentStyle, const QTransform& parentCtm, int useDepth,
                        const QTransform& extra) -> bool {
    const TSvgElement& e = FTree.Elements[element];
    TFrame f;
    f.element = element;
    f.style = ComputeStyle(e, parentStyle);
    f.useDepth = useDepth;
    if (!f.style.display) return false;
    QTransform own;
    const QString transformText = Attr(e, "transform");
    if (!transformText.trimmed().isEmpty() && !ParseSvgTransform(transformText, own)) own = QTransform();
    f.ctm = own * extra * parentCtm;
    // A transform such as scale(0) squeezes everything onto a line or point, so there is nothing
    // to draw.
    if (!std::isfinite(f.ctm.m11()) || !std::isfinite(f.ctm.dx()) || std::abs(f.ctm.determinant()) < 1e-300) return false;
    // The root forms no composite, so its objects stand directly in the plan. The stack size is
    // taken before the append and thus equals the number of frames above this one.
    f.composite = stack.size() < kMaxCompositeDepth && e.Name != u"svg";
    stack.append(std::move(f));
    return true;
  };
  // Group opacity carries down as a factor on every colour inside.
  QList<double> opacities;
  if (!push(0, base, page, 0, QTransform())) {
    FResult.PlanScript.clear();
  }
  // If the root itself is not shown the stack stays empty, the walk does not start and the script
  // holds just its header.
  opacities.append(stack.isEmpty() ? 1 : stack.last().style.opacity);
  qsizetype visits = 0;
  static const QSet<QString> containers = {"svg", "g", "a", "switch"};
  static const QSet<QString> shapes = {"rect", "circle", "ellipse", "line", "polyline", "polygon", "path"};
  // Passed over without a note. Children are reached only through frames, so skipping defs skips
  // all it holds; a shape in there is still drawn when a use names its id.
  static const QSet<QString> silent = {"defs", "title", "desc", "metadata", "style", "linearGradient",
                                       "radialGradient", "symbol", "script", "stop", "tspan"};
  // Each turn looks at the innermost frame and either takes its next element or, when none is
  // left, closes it. Objects are added in document order, which is also the painting order.
  while (!stack.isEmpty()) {
    TFrame& frame = stack.last();
    const TSvgElement& fe = FTree.Elements[frame.element];
    int next = -1;
    if (frame.referenced >= 0) {
      next = frame.referenced;
      frame.referenced = -2;
    } else if (frame.referenced == -1 && frame.nextChild < fe.Children.size()) {
      next = fe.Children[frame.nextChild++];
    }
    if (next < 0) {
      // Moved out before the pop, as Finish needs both the closed frame and the items of the one
      // that is then on top.
      TFrame done = std::move(stack.last());
      stack.removeLast();
      opacities.removeLast();
      Finish(stack.isEmpty() ? top : stack.last().items, done);
      continue;
    }
    if (++visits > kMaxVisits) {
      Note(QStringLiteral("Elements past the first %1 drawn left out").arg(kMaxVisits));
      break;
    }
    if (FPointsFull) break;
    const TSvgElement& e = FTree.Elements[next];
    const double opacity = opacities.last();
    for (const char* unsupported : {"clip-path", "mask", "filter"})
      if (!Attr(e, unsupported).isEmpty() && Attr(e, unsupported) != u"none")
        Note(QStringLiteral("%1 is left out; the elements are drawn without it").arg(QLatin1String(unsupported)));
    if (containers.contains(e.Name) || e.Name == u"use") {
      QTransform extra;
      int referenced = -1;
      if (e.Name == u"use") {
        const QString href = Attr(e, "href");
        referenced = href.startsWith(u'#') ? FTree.ById.value(href.mid(1), -1) : -1;
        if (!href.startsWith(u'#') && !href.isEmpty()) Note(QStringLiteral("References to other files are never opened: %1").arg(href.left(80)));
        bool cycle = frame.useDepth >= kMaxUseDepth;
        // Catches rings that run through other references: if #b contains a use of #c, and #c a
        // use of #b, then #b is still open on the stack when it is asked for again.
        for (const TFrame& f : stack) cycle = cycle || f.element == referenced;
        // Stepping into an ancestor would repeat without end.
        for (int p = next; p >= 0 && !cycle; p = FTree.Elements[p].Parent) cycle = p == referenced;
        if (referenced < 0 || cycle) {
          if (cycle) Note(QStringLiteral("A <use> that refers to itself or nests too deep is left out"));
          continue;
        }
        extra.translate(Length(Attr(e, "x"), frame.style, 0, 0), Length(Attr(e, "y"), frame.style, 1, 0));
      } else if (e.Name == u"svg") {
        Note(QStringLiteral("Nested <svg> elements are drawn without their own viewBox and clipping"));
        extra.translate(Length(Attr(e, "x"), frame.style, 0, 0), Length(Attr(e, "y"), frame.style, 1, 0));
      }
      // Copies, because push appends to the list that "frame" refers into. After a successful push
      // the frames may have moved, so "frame" must not be used again in this turn.
      const TStyle parentStyle = frame.style;
      const QTransform parentCtm = frame.ctm;
      const int useDepth = frame.useDepth + (e.Name == u"use" ? 1 : 0);
      if (push(next, parentStyle, parentCtm, useDepth, extra)) {
        TFrame& pushed = stack.last();
        // The use now has its own frame; the element it names is entered on the next turn and
        // inherits the style and transform of that frame.
        if (referenced >= 0) pushed.referenced = referenced;
        if (pushed.style.opacity < 1) Note(QStringLiteral("Transparency is approximated by mixing colours with the white page"));
        // Opacities multiply down the tree: a group at 0.5 inside another at 0.5 passes on 0.25.
        opacities.append(opacity * pushed.style.opacity);
      }
      continue;
    }
    if (shapes.contains(e.Name) || e.Name == u"text") {
      TStyle style = ComputeStyle(e, frame.style);
      if (!style.display) continue;
      QTransform own;
      const QString transformText = Attr(e, "transform");
      if (!transformText.trimmed().isEmpty() && !ParseSvgTransform(transformText, own)) own = QTransform();
      const QTransform ctm = own * frame.ctm;
      if (std::abs(ctm.determinant()) < 1e-300 || !std::isfinite(ctm.determinant())) continue;
      const double factor = opacity * style.opacity;
      if (style.opacity < 1) Note(QStringLiteral("Transparency is approximated by mixing colours with the white page"));
      // The group factor and the element's own opacity end up in the fill and stroke opacity, the
      // only ones ResolvePaint is given. A fill-opacity of 0.5 on an element at 0.5 in a group at
      // 0.5 becomes 0.125.
      style.fillOpacity *= factor, style.strokeOpacity *= factor;
      if (e.Name == u"text") DrawText(e, style, ctm, frame.items);
      else DrawShape(e, style, ctm, frame.items);
      continue;
    }
    if (silent.contains(e.Name)) continue;
    if (e.Name == u"image") Note(QStringLiteral("Pictures inside the drawing (<image>) are left out"));
    else Note(QStringLiteral("<%1> elements are left out").arg(e.Name.left(40)));
  }
  if (FPointsFull) Note(QStringLiteral("The drawing holds more than %1 points; the rest is left out").arg(kMaxPoints));
  if (FDroppedHuge) Note(QStringLiteral("%1 object(s) with coordinates far outside the page left out").arg(FDroppedHuge));

  QString title;
  // Only titles directly below the root name the drawing; those inside groups describe their
  // group.
  for (int child : root.Children)
    if (FTree.Elements[child].Name == u"title") title = FTree.Elements[child].Text.simplified();
  // Commas separate the fields of the NewLayer line, so one in the title would shift the values
  // after it.
  title.remove(u',');
  if (title.isEmpty()) title = QStringLiteral("SVG drawing");
  QByteArray script = "// Imported from an SVG drawing\r\n";
  script += "Scale " + QByteArray::number(scaleX) + "," + QByteArray::number(scaleY) + "\r\n";
  script += "SetPlanColor " + ColorToText(0xFFFFFF) + "\r\n";
  script += "NewLayer " + title.left(200).toUtf8() + ",1,0\r\n";
  WriteItems(top, 0, script);
  FResult.PlanScript = QString::fromUtf8(script);
  return true;
}

}  // namespace

// Clears the result first, so nothing of an earlier import remains. On false the error says why.
// The tree's own problems lead the list of what was left out, and the importer appends its notes
// to them.
bool ImportSvg(const QByteArray& data, TImportResult& result, QString& error) {
  result = TImportResult{};
  const TSvgDocumentTree tree = ReadSvgTree(data);
  if (!tree.Error.isEmpty()) {
    error = tree.Error;
    return false;
  }
  result.LeftOut = tree.Problems;
  TSvgImporter importer(tree, result);
  return importer.Run(error);
}

}  // namespace molvex
