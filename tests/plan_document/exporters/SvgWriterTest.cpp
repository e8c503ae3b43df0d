// The SVG writer: what a painter paints on it, rendered back, is what the same painting
// gives on an image; its elements carry only what differs from the drawing's defaults,
// and texts, font names, clips, transforms and definitions are written safely.

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgRenderer>
#include <cstring>
#include <functional>
#include <map>
#include <gtest/gtest.h>

#include "plan_document/exporters/SvgWriter.h"
#include "SvgTree.h"

namespace molvex::test {
namespace {

// Runs small painting functions on the writer and checks the pieces it gives back in three ways:
// by pixels against the same painting on an image, by exact element text, and by the structure of
// the parsed tree. Written paints and takes a piece, Wrapped puts it into a whole document with
// the defaults the piece leaves out, and Rendered and Painted make the two images that
// DifferingShare compares. The size here is shared by writer, document and images, so pixels line
// up one to one. A painter must have ended before its piece is taken.
constexpr int W = 120, H = 90;

using Paint = std::function<void(QPainter&)>;

// Uses a new writer for each call, so nothing is carried over between pieces. Tests about reuse
// across pieces keep a writer of their own.
TSvgPiece Written(const Paint& paint) {
  TSvgWriter writer(W, H);
  QPainter painter(&writer);
  EXPECT_TRUE(painter.isActive());
  paint(painter);
  // Ended by hand, because the painter would otherwise stay active on the writer until the
  // function returns, after the piece was taken.
  painter.end();
  return writer.Take();
}

// The piece as a document of its own, under the defaults it leaves out.
QByteArray Wrapped(const TSvgPiece& piece) {
  // The xlink namespace is declared because pictures refer to their data through xlink:href;
  // without it the document would not parse.
  QByteArray text = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
                    " width=\"" + QByteArray::number(W) + "\" height=\"" + QByteArray::number(H) +
                    "\" viewBox=\"0 0 " + QByteArray::number(W) + ' ' + QByteArray::number(H) + "\"><g" +
                    QByteArray(kSvgWriterDefaults) + '>';
  // The number only has to keep ids apart between pieces, so with a single piece in the document
  // its value is free.
  AppendPiece(text, piece, 7);
  return text + "</g></svg>";
}

QImage Rendered(const QByteArray& svg) {
  QSvgRenderer renderer(svg);
  EXPECT_TRUE(renderer.isValid()) << svg.toStdString();
  QImage image(W, H, QImage::Format_ARGB32);
  // White like the image in Painted, so that uncovered and translucent areas blend with the same
  // background on both sides.
  image.fill(Qt::white);
  QPainter painter(&image);
  renderer.render(&painter, QRectF(0, 0, W, H));
  return image;
}

QImage Painted(const Paint& paint) {
  QImage image(W, H, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  // The SVG renderer smooths edges, so the direct painting does too; otherwise slanted and curved
  // edges would count as differences.
  painter.setRenderHint(QPainter::Antialiasing);
  paint(painter);
  return image;
}

double DifferingShare(const QImage& a, const QImage& b, int tolerance) {
  qint64 differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
      if (std::abs(qRed(pa) - qRed(pb)) > tolerance || std::abs(qGreen(pa) - qGreen(pb)) > tolerance ||
          std::abs(qBlue(pa) - qBlue(pb)) > tolerance)
        ++differing;
    }
  return double(differing) / (a.width() * a.height());
}

// Red and blue pixels in turn, blue at the top left. Four by three, so swapped sides would show,
// and small enough that each pixel covers a large area when scaled up.
QImage Checker() {
  QImage image(4, 3, QImage::Format_ARGB32);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) image.setPixel(x, y, (x + y) % 2 ? qRgb(200, 20, 20) : qRgb(20, 20, 200));
  return image;
}

struct DrawCase {
  const char* what;
  const char* element;  // the element the call writes
  Paint paint;
};

// Built once and kept for the run, so the returned reference stays good.
const std::vector<DrawCase>& DrawCases() {
  static const std::vector<DrawCase> cases = {
      {"rectangle", "rect",
       [](QPainter& p) {
         p.setPen(QPen(QColor(200, 0, 0), 3));
         p.setBrush(QColor(0, 160, 0));
         p.drawRect(QRectF(10.5, 12, 60, 40));
       }},
      {"ellipse", "ellipse",
       [](QPainter& p) {
         p.setPen(Qt::NoPen);
         p.setBrush(QColor(0, 0, 180));
         p.drawEllipse(QRectF(20, 10, 80, 50));
       }},
      {"circle", "circle",
       [](QPainter& p) {
         p.setPen(QPen(Qt::blue, 2));
         // The sides are equal, which is what makes the writer choose a circle. No brush is set,
         // so the inside must stay empty.
         p.drawEllipse(QRectF(30, 20, 50, 50));
       }},
      {"wide line with round caps", "line",
       [](QPainter& p) {
         QPen pen(QColor(120, 0, 120), 9);
         pen.setCapStyle(Qt::RoundCap);
         p.setPen(pen);
         p.drawLine(QLineF(15, 15, 100, 70));
       }},
      {"dashed line", "line",
       [](QPainter& p) {
         QPen pen(Qt::black, 4);
         // Dash lengths count in pen widths: at width 4 this gives dashes of 12 and gaps of 8. The
         // flat cap keeps the ends from growing into the gaps.
         pen.setDashPattern({3, 2});
         pen.setCapStyle(Qt::FlatCap);
         p.setPen(pen);
         p.drawLine(QLineF(5, 40, 115, 40));
       }},
      {"polygon filled odd-even", "polygon",
       [](QPainter& p) {
         p.setBrush(QColor(250, 150, 0));
         // The points form a five-pointed star whose edges cross. Its middle is enclosed twice, so
         // it stays empty under this rule and is filled under the winding rule in the next case.
         p.drawPolygon(QPolygonF({{60, 5}, {90, 85}, {15, 30}, {105, 30}, {30, 85}}), Qt::OddEvenFill);
       }},
      {"polygon filled winding", "polygon",
       [](QPainter& p) {
         p.setBrush(QColor(250, 150, 0));
         p.drawPolygon(QPolygonF({{60, 5}, {90, 85}, {15, 30}, {105, 30}, {30, 85}}), Qt::WindingFill);
       }},
      {"polyline", "polyline",
       [](QPainter& p) {
         p.setPen(QPen(QColor(0, 120, 120), 5));
         p.setBrush(Qt::red);  // a polyline never fills
         p.drawPolyline(QPolygonF({{10, 80}, {40, 10}, {70, 80}, {100, 10}}));
       }},
      {"path with curves", "path",
       [](QPainter& p) {
         QPainterPath path;
         path.moveTo(10, 80);
         path.cubicTo(30, 0, 90, 0, 110, 80);
         path.closeSubpath();
         p.setBrush(QColor(90, 90, 200));
         p.drawPath(path);
       }},
      {"linear gradient", "rect",
       [](QPainter& p) {
         // The gradient runs over exactly the width of the rectangle, from 10 to 110, so a shift
         // or a wrong scale would change colours across the shape.
         QLinearGradient gradient(10, 0, 110, 0);
         gradient.setColorAt(0, Qt::red);
         gradient.setColorAt(1, Qt::blue);
         p.setPen(Qt::NoPen);
         p.setBrush(gradient);
         p.drawRect(10, 10, 100, 70);
       }},
      {"radial gradient", "rect",
       [](QPainter& p) {
         // The corners lie about 64 from the centre, beyond the radius of 40, so the case also
         // covers the last colour going on outside the circle.
         QRadialGradient gradient(60, 45, 40);
         gradient.setColorAt(0, Qt::yellow);
         gradient.setColorAt(1, QColor(0, 100, 0));
         p.setPen(Qt::NoPen);
         p.setBrush(gradient);
         p.drawRect(10, 5, 100, 80);
       }},
      {"transform", "rect",
       [](QPainter& p) {
         // The calls work on the coordinates from the outside in: the rectangle is stretched
         // first, then turned, then moved to the middle of the view. Another order would give a
         // slanted or misplaced shape.
         p.translate(60, 45);
         p.rotate(30);
         p.scale(1.5, 1);
         p.setBrush(Qt::darkCyan);
         p.drawRect(QRectF(-20, -15, 40, 30));
       }},
      {"picture", "image",
       [](QPainter& p) { p.drawImage(QRectF(10, 10, 100, 60), Checker()); }},
      {"part of a picture", "image",
       [](QPainter& p) { p.drawImage(QRectF(10, 10, 100, 60), Checker(), QRectF(1, 1, 2, 2)); }},
      {"translucent fill", "rect",
       [](QPainter& p) {
         p.setPen(Qt::NoPen);
         // An alpha of 100 out of 255 lets the white background through, so an opacity that got
         // lost would turn the whole rectangle a stronger blue.
         p.setBrush(QColor(0, 0, 255, 100));
         p.drawRect(20, 20, 60, 40);
       }},
  };
  return cases;
}

TEST(SvgWriterTest, EachCallDrawsWhatItDrawsOnAnImage) {
  for (const DrawCase& c : DrawCases()) {
    SCOPED_TRACE(c.what);
    const TSvgPiece piece = Written(c.paint);
    const QByteArray text = Wrapped(piece);
    const auto svg = ParseSvg(text);
    ASSERT_TRUE(svg) << text.toStdString();
    int elements = 0;
    // Adds 1 for each element of the expected name. Exactly one is wanted, so a shape split in
    // two, or drawn as another kind, fails even when its pixels match.
    svg->Walk([&](const SvgElement& e) { elements += e.name == QLatin1String(c.element); });
    EXPECT_EQ(elements, 1) << text.toStdString();
    // The tolerance of 40 leaves room for the two renderers to smooth edges differently.
    EXPECT_LT(DifferingShare(Painted(c.paint), Rendered(text), 40), 0.01) << text.toStdString();
  }
}

// Compares the text exactly, attribute order included, so a change in how the writer orders or
// shortens attributes needs these strings changed too.
TEST(SvgWriterTest, ElementsCarryOnlyWhatDiffersFromTheDefaults) {
  struct Case {
    const char* what;
    Paint paint;
    QByteArray expected;
  };
  // A black pen of width 1 is the default and is not written, but Qt's square cap and bevel join
  // differ from the defaults and are. Numbers keep at most three decimals: 2.0001 becomes 2 and a
  // third becomes 0.333.
  const std::vector<Case> cases = {
      {"Qt's default pen, no brush", [](QPainter& p) { p.drawRect(QRect(1, 2, 3, 4)); },
       R"(<rect x="1" y="2" width="3" height="4" stroke-linecap="square" stroke-linejoin="bevel"/>)"},
      {"short numbers", [](QPainter& p) { p.drawLine(QLineF(0.5, 1.25, 2.0001, 1.0 / 3)); },
       R"(<line x1="0.5" y1="1.25" x2="2" y2="0.333" stroke-linecap="square" stroke-linejoin="bevel"/>)"},
      {"colours and width", [](QPainter& p) {
         p.setPen(QPen(QColor(255, 0, 16), 2.5));
         p.setBrush(QColor(1, 2, 3));
         // The rectangle is turned into centre and radii: 4 by 2 from the origin gives the centre
         // 2,1 and the radii 2 and 1.
         p.drawEllipse(QRectF(0, 0, 4, 2));
       },
       R"(<ellipse cx="2" cy="1" rx="2" ry="1" stroke="#ff0010" stroke-width="2.5" stroke-linecap="square" stroke-linejoin="bevel" fill="#010203"/>)"},
      {"flat caps and miter joins are the defaults", [](QPainter& p) {
         QPen pen(Qt::black, 1);
         pen.setCapStyle(Qt::FlatCap);
         pen.setJoinStyle(Qt::MiterJoin);
         p.setPen(pen);
         // With pen, cap and join at the defaults and no brush, only the points are left.
         p.drawPolyline(QPolygonF({{0, 0}, {1, 1}}));
       },
       R"(<polyline points="0,0 1,1"/>)"},
      {"dashes in pen widths", [](QPainter& p) {
         QPen pen(Qt::black, 2);
         pen.setDashPattern({3, 1});
         // The offset counts in pen widths like the dashes. At width 2 the pattern 3,1 is written
         // as 6,2 and the offset 1 as 2.
         pen.setDashOffset(1);
         pen.setCapStyle(Qt::FlatCap);
         pen.setJoinStyle(Qt::RoundJoin);
         p.setPen(pen);
         p.drawLine(0, 0, 9, 0);
       },
       R"(<line x1="0" y1="0" x2="9" y2="0" stroke-width="2" stroke-dasharray="6,2" stroke-dashoffset="2" stroke-linejoin="round"/>)"},
      {"no pen", [](QPainter& p) {
         p.setPen(Qt::NoPen);
         p.setBrush(Qt::white);
         // No fill is the default, so a white brush has to be written although it would not show
         // on a white page.
         p.drawRect(QRect(0, 0, 2, 2));
       },
       R"(<rect x="0" y="0" width="2" height="2" stroke="none" fill="#ffffff"/>)"},
      {"translucent pen", [](QPainter& p) {
         // An alpha of 51 out of 255 is exactly 0.2. The colour itself is the default black, so
         // only the opacity is written.
         QPen pen(QColor(0, 0, 0, 51), 1);
         pen.setCapStyle(Qt::FlatCap);
         pen.setJoinStyle(Qt::MiterJoin);
         p.setPen(pen);
         p.drawLine(0, 0, 1, 0);
       },
       R"(<line x1="0" y1="0" x2="1" y2="0" stroke-opacity="0.2"/>)"},
      {"transform", [](QPainter& p) {
         p.translate(5, 6);
         // Scaling after the move leaves the move as it was, so the matrix ends in 5,6 and not in
         // 10,18.
         p.scale(2, 3);
         p.drawRect(QRect(0, 0, 1, 1));
       },
       R"x(<rect transform="matrix(2,0,0,3,5,6)" x="0" y="0" width="1" height="1" stroke-linecap="square" stroke-linejoin="bevel"/>)x"},
      {"winding polygon", [](QPainter& p) {
         p.setPen(Qt::NoPen);
         // The fill rule is written although there is no brush. The odd-even rule needs no
         // attribute, as it is the default.
         p.drawPolygon(QPolygonF({{0, 0}, {4, 0}, {0, 4}}), Qt::WindingFill);
       },
       R"(<polygon points="0,0 4,0 0,4" fill-rule="nonzero" stroke="none"/>)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TSvgPiece piece = Written(c.paint);
    EXPECT_EQ(piece.body.toStdString(), c.expected.toStdString());
    EXPECT_TRUE(piece.defs.isEmpty());
  }
}

TEST(SvgWriterTest, AClipThatCutsIsADefinitionAndOneThatLeavesTheViewIsNone) {
  // Draws four shapes under four clip states: the whole view, a cutting rectangle, a region with a
  // transform set after it, and none. The checks below rely on this order.
  const TSvgPiece piece = Written([](QPainter& p) {
    p.setClipRect(QRect(0, 0, W, H));
    p.drawRect(QRect(1, 1, 5, 5));  // the whole view: no clip
    p.setClipRect(QRect(10, 20, 30, 40));
    p.drawRect(QRect(1, 1, 50, 50));
    // Two separate squares cannot be one rectangle, so this clip must become a path.
    p.setClipRegion(QRegion(0, 0, 20, 20) + QRegion(30, 30, 20, 20));
    // Set after the clip, so it moves the ellipse but must not move the clip region.
    p.translate(3, 0);
    p.drawEllipse(QRect(0, 0, 60, 60));
    p.setClipping(false);
    p.drawRect(QRect(2, 2, 5, 5));
  });
  const auto svg = ParseSvg(Wrapped(piece));
  ASSERT_TRUE(svg);
  QHash<QString, const SvgElement*> clips;
  svg->Walk([&](const SvgElement& e) {
    if (e.name == QLatin1String("clipPath")) clips.insert(e[QStringLiteral("id")], &e);
  });
  // The whole view and the switched-off clip need no definition, which leaves two for the four
  // shapes.
  ASSERT_EQ(clips.size(), 2);
  std::vector<QString> used;  // per drawn shape, its clip id or the group's
  // Walks by hand because a shape may take its clip from a group above it, and the tree's own walk
  // does not tell a visitor what lies above.
  std::function<void(const SvgElement&, const QString&)> visit = [&](const SvgElement& e, const QString& inherited) {
    QString clip = inherited;
    // Strips the five characters of url(# and the closing bracket, so that url(#a) gives a.
    if (e.Has(QStringLiteral("clip-path"))) clip = e[QStringLiteral("clip-path")].mid(5).chopped(1);
    if (e.name == QLatin1String("rect") || e.name == QLatin1String("ellipse") || e.name == QLatin1String("circle")) {
      // The rectangle inside a clip definition is not a drawn shape. It is told apart by its
      // address, since by name it looks the same.
      bool inDefs = false;
      for (const auto& [id, def] : clips.asKeyValueRange())
        def->Walk([&](const SvgElement& d) { inDefs |= &d == &e; });
      if (!inDefs) used.push_back(clip);
      // A transformed shape takes its clip from a group around it, in the drawing's space.
      if (e.Has(QStringLiteral("transform"))) {
        EXPECT_FALSE(e.Has(QStringLiteral("clip-path")));
      }
    }
    for (const auto& child : e.children) visit(*child, clip);
  };
  visit(*svg, QString());
  ASSERT_EQ(used.size(), 4u);
  EXPECT_TRUE(used[0].isEmpty());
  EXPECT_TRUE(used[3].isEmpty());
  ASSERT_TRUE(clips.contains(used[1]));
  ASSERT_TRUE(clips.contains(used[2]));
  // The clip's rectangle keeps the numbers given to the painter. It is read with a checked access,
  // so an empty definition throws.
  const SvgElement& rect = *clips[used[1]]->children.at(0);
  EXPECT_EQ(rect.name, QStringLiteral("rect"));
  EXPECT_EQ(rect[QStringLiteral("x")] + ',' + rect[QStringLiteral("y")] + ',' + rect[QStringLiteral("width")] + ',' +
                rect[QStringLiteral("height")],
            QStringLiteral("10,20,30,40"));
  const SvgElement& region = *clips[used[2]]->children.at(0);
  EXPECT_EQ(region.name, QStringLiteral("path"));
  // The region stays where it was set, whatever the transform after it.
  EXPECT_TRUE(region[QStringLiteral("d")].startsWith(QStringLiteral("M0,0"))) << region[QStringLiteral("d")].toStdString();
}

TEST(SvgWriterTest, TextsAndFontNamesAreEscapedAndFontsKept) {
  struct Case {
    const char* what;
    QString family;
    int pixelSize;
    QFont::Weight weight;
    bool italic, underline, strikeOut;
    QString text;
    const char* weightText;  // empty: not written
    const char* style;
  };
  const std::vector<Case> cases = {
      {"plain", QStringLiteral("Sans"), 12, QFont::Normal, false, false, false, QStringLiteral("Hi  there"), "", ""},
      {"bold italic", QStringLiteral("Serif"), 20, QFont::Bold, true, false, false, QStringLiteral("B"), "700",
       "italic"},
      {"underlined and struck", QStringLiteral("Sans"), 9, QFont::Normal, false, true, true, QStringLiteral("u"), "", ""},
      {"markup in the text", QStringLiteral("Sans"), 12, QFont::Normal, false, false, false,
       QStringLiteral("<script>alert(1)</script> & ]]> \"'"), "", ""},
      {"markup in the font name", QStringLiteral("x\"/><script>alert(1)</script><g a='"), 12, QFont::Normal, false,
       false, false, QStringLiteral("T"), "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The font is set on the painter and reaches the writer as drawing state, the same way as for
    // text drawn by the plan.
    const TSvgPiece piece = Written([&](QPainter& p) {
      QFont font(c.family);
      font.setPixelSize(c.pixelSize);
      font.setWeight(c.weight);
      font.setItalic(c.italic);
      font.setUnderline(c.underline);
      font.setStrikeOut(c.strikeOut);
      p.setFont(font);
      p.setPen(QColor(10, 20, 30));
      p.drawText(QPointF(5, 30), c.text);
    });
    // Holds for each case, the ones with a script tag in the caption or the font name included:
    // both must have been escaped.
    EXPECT_FALSE(piece.body.contains("<script")) << piece.body.toStdString();
    const auto svg = ParseSvg(Wrapped(piece));
    ASSERT_TRUE(svg);
    std::vector<const SvgElement*> texts;
    // Counts what is neither text nor a wrapping element, which here means the shapes for
    // underline and strike-out. The case with both expects two.
    int lines = 0;
    QString content;
    svg->Walk([&](const SvgElement& e) {
      if (e.name == QLatin1String("text")) texts.push_back(&e);
      else if (e.name != QLatin1String("svg") && e.name != QLatin1String("g")) ++lines;
    });
    ASSERT_EQ(texts.size(), 1u);
    // The painter draws underlines and strike-outs as shapes of their own, once each.
    EXPECT_EQ(lines, int(c.underline) + int(c.strikeOut));
    // The element tree keeps no text content, so the document is read a second time for it. The
    // double space in the first case shows that spaces are not merged.
    QXmlStreamReader reader(Wrapped(piece));
    while (!reader.atEnd())
      if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("text"))
        content = reader.readElementText();
    EXPECT_EQ(content, c.text);
    const SvgElement& t = *texts[0];
    EXPECT_EQ(t[QStringLiteral("font-family")], c.family);
    EXPECT_EQ(t[QStringLiteral("font-size")], QString::number(c.pixelSize));
    // A missing attribute reads as an empty string, so the empty entries in the table check that
    // normal weight and upright style are not written.
    EXPECT_EQ(t[QStringLiteral("font-weight")], QLatin1String(c.weightText));
    EXPECT_EQ(t[QStringLiteral("font-style")], QLatin1String(c.style));
    // Letters are filled with the pen's colour: 10, 20, 30 is 0a141e in hexadecimal.
    EXPECT_EQ(t[QStringLiteral("fill")], QStringLiteral("#0a141e"));
    // Must be written out, because the default stroke would otherwise draw an outline around each
    // letter.
    EXPECT_EQ(t[QStringLiteral("stroke")], QStringLiteral("none"));
    EXPECT_EQ(t[QStringLiteral("x")], QStringLiteral("5"));
    EXPECT_EQ(t[QStringLiteral("y")], QStringLiteral("30"));
  }
}

TEST(SvgWriterTest, PatternsAndPicturesAreDefinedOncePerPieceAndEncodedOnce) {
  struct Case {
    const char* what;
    QBrush brush;
    // The size of one repeat in pixels, which must come back as the pattern's width and height and
    // as the size of its picture.
    QSize tile;
  };
  const std::vector<Case> cases = {
      {"hatch", QBrush(Qt::red, Qt::DiagCrossPattern), QSize(8, 8)},
      {"picture", QBrush(Checker()), QSize(4, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One writer serves both rounds, so the second shows what is left in it after a piece was
    // taken.
    TSvgWriter writer(W, H);
    std::vector<TSvgPiece> pieces;
    for (int i = 0; i < 2; ++i) {
      QPainter p(&writer);
      p.setPen(Qt::NoPen);
      // Shifts where the tiling starts. The shift must end up in the pattern's x and y and not in
      // the tile's pixels.
      p.setBrushOrigin(3, 4);
      p.setBrush(c.brush);
      p.drawRect(0, 0, 40, 40);
      p.drawRect(50, 0, 40, 40);  // the same brush: the same definition
      // A plain colour goes straight into the fill attribute and needs no definition.
      p.setBrush(Qt::blue);
      p.drawRect(0, 50, 10, 10);
      p.end();
      pieces.push_back(writer.Take());
    }
    // Equal text means that taking a piece also starts the numbering of definitions anew, and that
    // the second piece is complete without the first.
    EXPECT_EQ(pieces[0].defs, pieces[1].defs);
    EXPECT_EQ(pieces[0].body, pieces[1].body);
    EXPECT_EQ(pieces[0].defs.count("<pattern"), 1);
    const auto svg = ParseSvg(Wrapped(pieces[0]));
    ASSERT_TRUE(svg);
    const SvgElement* pattern = nullptr;
    // Collects the three drawn rectangles in the order they were painted; the tile inside the
    // pattern is an image and does not get in.
    std::vector<QString> fills;
    svg->Walk([&](const SvgElement& e) {
      if (e.name == QLatin1String("pattern")) pattern = &e;
      if (e.name == QLatin1String("rect")) fills.push_back(e[QStringLiteral("fill")]);
    });
    ASSERT_TRUE(pattern);
    EXPECT_EQ((*pattern)[QStringLiteral("x")], QStringLiteral("3"));
    EXPECT_EQ((*pattern)[QStringLiteral("y")], QStringLiteral("4"));
    EXPECT_EQ((*pattern)[QStringLiteral("width")], QString::number(c.tile.width()));
    EXPECT_EQ((*pattern)[QStringLiteral("height")], QString::number(c.tile.height()));
    ASSERT_EQ(fills.size(), 3u);
    // The first two rectangles name the one pattern there is, and the third has its plain colour.
    EXPECT_EQ(fills[0], "url(#" + (*pattern)[QStringLiteral("id")] + ')');
    EXPECT_EQ(fills[1], fills[0]);
    EXPECT_EQ(fills[2], QStringLiteral("#0000ff"));
    // The tile is the brush's own pixels.
    const SvgElement& image = *pattern->children.at(0);
    const QString uri = image[QStringLiteral("xlink:href")];
    ASSERT_TRUE(uri.startsWith(QStringLiteral("data:image/png;base64,")));
    // The prefix is 22 characters long; what follows is the picture itself in Base64.
    const QImage tile = QImage::fromData(QByteArray::fromBase64(uri.mid(22).toLatin1()), "PNG");
    ASSERT_EQ(tile.size(), c.tile);
    QImage expected(c.tile, QImage::Format_ARGB32);
    // Transparent to begin with, so the gaps between hatch lines must be transparent in the tile
    // as well.
    expected.fill(Qt::transparent);
    {
      // Painted with the brush origin left at zero: the reference is the tile before any shift.
      // The inner scope ends the painter before the images are compared.
      QPainter p(&expected);
      p.fillRect(expected.rect(), c.brush);
    }
    EXPECT_EQ(tile.convertToFormat(QImage::Format_ARGB32), expected);
  }
}

TEST(SvgWriterTest, PicturesAreEncodedOncePerPartShown) {
  TSvgWriter writer(W, H);
  const QImage checker = Checker();
  std::vector<QString> hrefs;
  // The whole picture, a part of it, and the whole again, each as a piece of its own from the same
  // writer. The last has to match the first although another part came in between.
  for (const QRectF& part : {QRectF(0, 0, 4, 3), QRectF(1, 1, 2, 2), QRectF(0, 0, 4, 3)}) {
    QPainter p(&writer);
    p.drawImage(QRectF(0, 0, 40, 30), checker, part);
    p.end();
    const auto svg = ParseSvg(Wrapped(writer.Take()));
    ASSERT_TRUE(svg);
    svg->Walk([&](const SvgElement& e) {
      if (e.name == QLatin1String("image")) hrefs.push_back(e[QStringLiteral("xlink:href")]);
    });
  }
  ASSERT_EQ(hrefs.size(), 3u);
  EXPECT_EQ(hrefs[0], hrefs[2]);
  // Fatal, because the part is decoded next: it must hold just its own pixels and not the whole
  // picture with a crop on top.
  ASSERT_NE(hrefs[0], hrefs[1]);
  const QImage part = QImage::fromData(QByteArray::fromBase64(hrefs[1].mid(22).toLatin1()), "PNG");
  EXPECT_EQ(part.convertToFormat(QImage::Format_ARGB32), checker.copy(1, 1, 2, 2));
}

// A writer that shares pictures: each picture and tile once for all pieces, the pieces
// only referring to it, and the drawing the same as painted. (Qt's renderer draws no
// patterns and no clip around a <use>: those cases are checked by their structure.)
TEST(SvgWriterTest, SharedPicturesAreWrittenOnceAndDrawTheSame) {
  struct Case {
    const char* what;
    const char* element;  // the element each piece's drawing call writes
    // False leaves out only the comparison of pixels; the structure is checked for each case.
    bool rendered;        // compared with Qt's renderer
    Paint paint;
  };
  const QImage picture = Checker();  // one picture: the same cache key each time
  const std::vector<Case> cases = {
      {"picture", "use", true, [&](QPainter& p) { p.drawImage(QRectF(10, 10, 100, 60), picture); }},
      {"part of a picture", "use", true,
       [&](QPainter& p) { p.drawImage(QRectF(10, 10, 100, 60), picture, QRectF(1, 1, 2, 2)); }},
      {"turned picture", "use", true,
       [&](QPainter& p) {
         p.translate(60, 45);
         p.rotate(90);
         // After the quarter turn the 80 by 60 picture is 60 wide and 80 high. It covers 30 to 90
         // across and 5 to 85 down, so it still fits the view.
         p.drawImage(QRectF(-40, -30, 80, 60), picture);
       }},
      {"clipped picture", "use", false,
       [&](QPainter& p) {
         p.setClipRect(QRectF(20, 0, 60, 90));
         p.drawImage(QRectF(10, 10, 100, 60), picture);
       }},
      {"clipped hatch", "rect", false,
       [&](QPainter& p) {
         p.setClipRect(QRectF(0, 0, 60, 90));  // a definition of the piece's own beside the shared one
         p.setPen(Qt::NoPen);
         p.setBrushOrigin(3, 4);
         // The pattern is shared while the clip belongs to the piece, so one drawing call uses
         // both kinds of definition.
         p.setBrush(QBrush(Qt::red, Qt::DiagCrossPattern));
         p.drawRect(10, 10, 100, 70);
       }},
      {"texture", "rect", false,
       [&](QPainter& p) {
         p.setPen(Qt::NoPen);
         p.setBrush(QBrush(picture));
         p.drawRect(10, 10, 100, 70);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The third argument turns sharing on. Picture data then goes to TakeShared, and the pieces
    // keep only references.
    TSvgWriter writer(W, H, true);
    std::vector<TSvgPiece> pieces;
    std::vector<QByteArray> shared;
    for (int i = 0; i < 2; ++i) {
      QPainter p(&writer);
      c.paint(p);
      p.end();
      pieces.push_back(writer.Take());
      // Taken after each piece, so that the first round gives the definition and the second,
      // painting the same picture, must give nothing.
      shared.push_back(writer.TakeShared());
    }
    EXPECT_TRUE(shared[1].isEmpty()) << shared[1].toStdString();
    EXPECT_EQ(shared[0].count("data:image/png;base64,"), 1) << shared[0].toStdString();
    // The second piece refers to the same shared id as the first, although the definition was
    // handed out before it was painted.
    EXPECT_EQ(pieces[0].body, pieces[1].body);
    QByteArray text = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
                      " width=\"" + QByteArray::number(W) + "\" height=\"" + QByteArray::number(H) + "\"><g" +
                      QByteArray(kSvgWriterDefaults) + "><defs>" + shared[0] + "</defs>";
    for (size_t i = 0; i < pieces.size(); ++i) {
      // Picture data inside a piece would mean a copy for each piece, which sharing is there to
      // avoid.
      EXPECT_FALSE(pieces[i].defs.contains("data:") || pieces[i].body.contains("data:"));
      // The numbers must differ, because a piece can still have definitions of its own, such as
      // the clip in the hatch case.
      AppendPiece(text, pieces[i], qint64(i + 1));
    }
    text += "</g></svg>";
    const auto svg = ParseSvg(text);
    ASSERT_TRUE(svg) << text.toStdString();
    std::map<QString, const SvgElement*> ids;
    std::vector<const SvgElement*> drawn;
    int clippedUses = 0;
    svg->Walk([&](const SvgElement& e) {
      if (e.Has(QStringLiteral("id"))) ids[e[QStringLiteral("id")]] = &e;
      // (not a clip's rectangle)
      if (e.name == QLatin1String(c.element) && (e.name == QLatin1String("use") || e.Has(QStringLiteral("fill"))))
        drawn.push_back(&e);
      // Looks only at direct children, so the clip has to sit on the group right around the placed
      // picture. One such group per piece makes two.
      if (e.name == QLatin1String("g") && e.Has(QStringLiteral("clip-path")))
        for (const auto& child : e.children) clippedUses += child->name == QLatin1String("use");
    });
    ASSERT_EQ(drawn.size(), 2u) << text.toStdString();
    // A clip stays in the drawing's coordinates: around the placed picture, not on it.
    EXPECT_EQ(clippedUses, std::strstr(c.what, "clipped picture") ? 2 : 0);
    // Each drawing names a shared definition of the kind it needs.
    for (const SvgElement* e : drawn) {
      const bool use = e->name == QLatin1String("use");
      QString ref = use ? (*e)[QStringLiteral("xlink:href")] : (*e)[QStringLiteral("fill")];
      // A use element names its target as #id and a fill as url(#id); both are cut down to the
      // bare id.
      ref = use ? ref.mid(1) : ref.mid(5).chopped(1);
      ASSERT_TRUE(ids.count(ref)) << ref.toStdString();
      // Shared ids begin differently from those of a numbered piece, such as molvex-1-d, so the
      // two kinds cannot clash in one document.
      EXPECT_TRUE(ref.startsWith(QStringLiteral("molvex-s")));
      EXPECT_EQ(ids[ref]->name, use ? QStringLiteral("image") : QStringLiteral("pattern"));
    }
    if (c.element == std::string("rect")) {
      const bool hatch = std::strstr(c.what, "hatch");
      // Each case has a new writer, so its only shared definition has number 1. The checked access
      // throws if it is missing.
      const SvgElement& pattern = *ids.at(QStringLiteral("molvex-s1"));
      // The hatch case sets the brush origin to 3,4 and the texture case leaves it at zero, so the
      // shared pattern must carry the origin too.
      EXPECT_EQ(pattern[QStringLiteral("x")], hatch ? QStringLiteral("3") : QStringLiteral("0"));
      EXPECT_EQ(pattern[QStringLiteral("y")], hatch ? QStringLiteral("4") : QStringLiteral("0"));
    }
    // Both pieces draw the same at the same place: one drawing over itself.
    if (c.rendered) EXPECT_LT(DifferingShare(Painted(c.paint), Rendered(text), 40), 0.01) << text.toStdString();
  }
}

TEST(SvgWriterTest, NumbersAreShort) {
  // Rounds to three decimals and drops trailing zeros: 99.9996 carries over to 100 and -7.12345
  // becomes -7.123. A tiny negative value must not come out as -0, and infinity, which SVG cannot
  // express, is written as 0.
  const std::vector<std::pair<double, const char*>> cases = {
      {0, "0"}, {-0.0001, "0"}, {1, "1"}, {-2.5, "-2.5"}, {0.1 + 0.2, "0.3"}, {123456.0004, "123456"},
      {1.0 / 0.0, "0"}, {-7.12345, "-7.123"}, {99.9996, "100"},
  };
  for (const auto& [value, text] : cases) {
    // The function adds to the end of what it is given, so each value gets an empty buffer.
    QByteArray out;
    AppendSvgNumber(out, value);
    EXPECT_EQ(out.toStdString(), text) << value;
  }
}

}  // namespace
}  // namespace molvex::test
