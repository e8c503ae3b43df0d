// What the SVG import makes of each kind of element, style and colour, seen in the
// plan's own drawing of the import and in its script.

#include <gtest/gtest.h>

#include <QImage>

#include "SvgRendering.h"
#include "plan_document/PlanDocument.h"
#include "plan_document/importers/SvgImport.h"

namespace molvex::test {
namespace {

// The one size serves as width and height of the viewBox. With the default of 100 drawn on 100 x
// 100 pixels, one SVG unit is one pixel, so the coordinates in the tests below can be read as
// pixel positions.
QByteArray Svg(const QByteArray& body, const QByteArray& size = "100") {
  return "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 " + size + " " + size + "'>" + body + "</svg>";
}

// A failed import is recorded but the result is still returned, because gtest's fatal ASSERT
// macros cannot be used in a function that returns a value.
TImportResult Import(const QByteArray& svg) {
  TImportResult result;
  QString error;
  EXPECT_TRUE(ImportSvg(svg, result, error)) << error.toStdString();
  return result;
}

// The mask drops the alpha byte, so results compare with plain 0xRRGGBB values. A null image gives
// 0, which equals black, but the expectation above has failed the test by then.
QRgb PixelAt(const QByteArray& svg, QPoint p, QSize size = QSize(100, 100)) {
  const QImage image = DrawImportedSvg(svg, size);
  EXPECT_FALSE(image.isNull());
  return image.isNull() ? 0 : image.pixel(p) & 0xFFFFFF;
}

// The paint is a piece of attribute text pasted into a rect; the expected colour is 0xRRGGBB
// without alpha.
struct TColorCase {
  const char* paint;
  QRgb expected;
};

// Expected values are what shows on the white page. For example, 50% of 255 is 127.5, hence 0x80,
// and blue at half opacity leaves half the white in red and green: 0x8080FF.
TEST(SvgImportTest, FillColoursInEverySyntax) {
  const TColorCase cases[] = {
      {"fill='#0f8'", 0x00FF88},
      {"fill='#1234AB'", 0x1234AB},
      {"fill='rgb(10, 20, 30)'", 0x0A141E},
      {"fill='rgb(100%, 50%, 0%)'", 0xFF8000},
      {"fill='rgb(10 20 30)'", 0x0A141E},
      {"fill='darkorange'", 0xFF8C00},
      {"fill='RebeccaPurple'", 0x663399},
      {"fill='hsl(120, 100%, 25%)'", 0x008000},
      {"fill='hsl(240deg 100% 50%)'", 0x0000FF},
      {"fill='currentColor' color='#C00000'", 0xC00000},
      {"style='fill: teal'", 0x008080},
      {"fill='red' style='fill:#00F'", 0x0000FF},  // the style attribute wins
      {"fill='url(#missing) olive'", 0x808000},
      {"fill='rgba(0, 0, 255, 0.5)'", 0x8080FF},  // half seen through to the white page
      {"fill='blue' fill-opacity='0.5'", 0x8080FF},
      {"fill='no-such-colour'", 0x000000},  // the initial black
  };
  for (const TColorCase& c : cases) {
    const QByteArray svg = Svg("<rect x='10' y='10' width='80' height='80' " + QByteArray(c.paint) + "/>");
    // The centre lies 40 pixels from the rect's edges, so antialiasing cannot touch it. The
    // tolerance of 2 below absorbs rounding in percentages, hsl and blending.
    const QRgb got = PixelAt(svg, QPoint(50, 50));
    EXPECT_NEAR(qRed(got), qRed(c.expected), 2) << c.paint;
    EXPECT_NEAR(qGreen(got), qGreen(c.expected), 2) << c.paint;
    EXPECT_NEAR(qBlue(got), qBlue(c.expected), 2) << c.paint;
  }
}

// The sheets are written so that order and specificity disagree: an id rule placed first still
// beats a later class rule, and a class beats a later element rule. The style attribute beats the
// sheet. The "g rect" case checks that such a selector is not taken for a rule about every rect.
// Where display or visibility hides the shape, the white page is expected.
TEST(SvgImportTest, StylesInheritAndStyleSheetsApplyBySpecificity) {
  struct TCase {
    const char* body;
    QRgb expected;
  } cases[] = {
      {"<g fill='lime'><g><rect x='10' y='10' width='80' height='80'/></g></g>", 0x00FF00},
      {"<g color='#00F'><rect x='10' y='10' width='80' height='80' fill='currentColor'/></g>", 0x0000FF},
      {"<style>rect { fill: red } .a { fill: lime } #r { fill: blue }</style>"
       "<rect id='r' class='a' x='10' y='10' width='80' height='80'/>", 0x0000FF},
      {"<style>#r { fill: blue } .a { fill: lime }</style>"
       "<rect id='r' class='a' x='10' y='10' width='80' height='80'/>", 0x0000FF},
      {"<style>.a { fill: lime } rect { fill: red }</style>"
       "<rect class='b a' x='10' y='10' width='80' height='80'/>", 0x00FF00},
      {"<style>rect { fill: red }</style><rect x='10' y='10' width='80' height='80' style='fill:blue'/>", 0x0000FF},
      {"<style>/* g rect is not simple */ g rect { fill: red }</style>"
       "<rect x='10' y='10' width='80' height='80' fill='lime'/>", 0x00FF00},
      {"<g fill='red'><rect x='10' y='10' width='80' height='80' fill='inherit' style='fill:inherit'/></g>", 0xFF0000},
      {"<g opacity='0.5'><rect x='10' y='10' width='80' height='80' fill='#000'/></g>", 0x808080},
      {"<rect x='10' y='10' width='80' height='80' fill='red' display='none'/>", 0xFFFFFF},
      {"<g visibility='hidden'><rect x='10' y='10' width='80' height='80' fill='red'/></g>", 0xFFFFFF},
  };
  for (const TCase& c : cases) {
    // Every body draws the same rect from 10 to 90, so one sample at the centre tells which rule
    // won.
    const QRgb got = PixelAt(Svg(c.body), QPoint(50, 50));
    EXPECT_NEAR(qRed(got), qRed(c.expected), 2) << c.body;
    EXPECT_NEAR(qGreen(got), qGreen(c.expected), 2) << c.body;
    EXPECT_NEAR(qBlue(got), qBlue(c.expected), 2) << c.body;
  }
}

// Each shape drawn green on a 100 x 100 page: inside points green, outside white.
TEST(SvgImportTest, ShapesAndTransformsLandWhereTheyBelong) {
  // Points are chosen to separate the right result from near misses. With scale(2) translate(30)
  // the square moves first and then doubles, covering x 60 to 100, so (80,20) is inside. The
  // square turned by 45 degrees reaches about 21 units from its centre, which takes in (50,30) but
  // not (38,38). In the evenodd case both outlines run the same way, so the nonzero rule would
  // fill the hole at (20,20).
  struct TCase {
    const char* body;
    QPoint inside, outside;
  } cases[] = {
      {"<rect x='60' y='10' width='30' height='20'/>", {75, 20}, {50, 20}},
      {"<rect x='10' y='10' width='80' height='80' rx='30'/>", {50, 50}, {13, 13}},
      {"<circle cx='70' cy='70' r='20'/>", {70, 70}, {53, 53}},
      {"<ellipse cx='50' cy='50' rx='40' ry='10'/>", {85, 50}, {50, 35}},
      {"<polygon points='10,10 90,10 10,90'/>", {20, 20}, {80, 80}},
      {"<path d='M10 10 H90 V90 z'/>", {80, 20}, {20, 80}},
      {"<path d='m10 10 h80 v80 Z'/>", {80, 20}, {20, 80}},
      {"<path d='M10 50 A40 40 0 0 1 90 50 Z'/>", {50, 30}, {50, 70}},
      {"<path d='M10 90 C10 10 90 10 90 90 Z'/>", {50, 60}, {15, 20}},
      {"<path d='M10 90 Q50 -50 90 90 Z'/>", {50, 60}, {15, 20}},
      {"<path d='M0 0 H40 V40 H0 Z M10 10 H30 V30 H10 Z' fill-rule='evenodd'/>", {5, 5}, {20, 20}},
      {"<rect x='0' y='0' width='20' height='20' transform='translate(60 60)'/>", {70, 70}, {10, 10}},
      {"<rect x='0' y='0' width='20' height='20' transform='scale(2) translate(30)'/>", {80, 20}, {10, 10}},
      {"<g transform='translate(50,0)'><g transform='translate(0,50)'><rect width='20' height='20'/></g></g>",
       {60, 60},
       {10, 10}},
      {"<rect x='35' y='35' width='30' height='30' transform='rotate(45 50 50)'/>", {50, 30}, {38, 38}},
      {"<rect width='20' height='20' transform='matrix(1 0 0 1 70 10)'/>", {80, 20}, {10, 10}},
      {"<rect x='10' y='40' width='30' height='20' transform='skewX(45)'/>", {75, 55}, {15, 50}},
      {"<line x1='10' y1='50' x2='90' y2='50' stroke='#000' stroke-width='10'/>", {50, 53}, {50, 60}},
      {"<polyline points='10,20 90,20 90,80' fill='none' stroke='#000' stroke-width='8'/>", {88, 50}, {50, 50}},
      {"<svg x='50' y='50'><rect width='20' height='20'/></svg>", {60, 60}, {10, 10}},
      {"<defs><rect id='r' width='20' height='20'/></defs><use href='#r' x='70' y='70'/>", {80, 80}, {10, 10}},
  };
  for (const TCase& c : cases) {
    // The wrapping group supplies black, which each shape inherits unless it sets its own fill. It
    // also means that every case passes through group inheritance.
    const QImage image = DrawImportedSvg(Svg(QByteArray("<g fill='#000'>") + c.body + "</g>"), QSize(100, 100));
    ASSERT_FALSE(image.isNull()) << c.body;
    // Exact comparison works here because the sample points keep clear of antialiased edges.
    EXPECT_EQ(image.pixel(c.inside) & 0xFFFFFF, 0x000000u) << c.body << " inside";
    EXPECT_EQ(image.pixel(c.outside) & 0xFFFFFF, 0xFFFFFFu) << c.body << " outside";
  }
}

// The viewBox spans x 100 to 120 and the rect starts at 110, so it must fill the right half of the
// page. An import that ignored the offset would push it off the page.
TEST(SvgImportTest, ViewBoxAndSizeGiveThePlansScale) {
  // A viewBox offset and scaled into a page twice as wide as it is high.
  const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='200mm' height='100mm' viewBox='100 100 20 10'>"
                         "<rect x='110' y='100' width='10' height='10' fill='#000'/></svg>";
  TImportResult result = Import(svg);
  // The longer side gets 10000 plan units and the other follows the proportions, 5000 here. The
  // line breaks on both sides of the text make this match a complete line, not the start of a
  // longer number.
  EXPECT_TRUE(result.PlanScript.contains("\r\nScale 10000,5000\r\n")) << result.PlanScript.toStdString();
  EXPECT_TRUE(result.PlanScript.contains("SetPlanColor White\r\n"));
  const QImage image = DrawImportedSvg(svg, QSize(200, 100));
  EXPECT_EQ(image.pixel(150, 50) & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(image.pixel(50, 50) & 0xFFFFFF, 0xFFFFFFu);
}

// The kind of plan object depends on geometry, not only on the element's name: the same 10 x 10
// rect is a box when plain, and a polygon once it is turned or has rounded corners.
TEST(SvgImportTest, AxisParallelShapesStayPlanShapesAndTurnedOnesBecomePolygons) {
  struct TCase {
    const char* body;
    const char* kind;
  } cases[] = {
      {"<rect width='10' height='10'/>", "Object Box"},
      {"<ellipse cx='50' cy='50' rx='10' ry='20'/>", "Object Ellipse"},
      {"<rect width='10' height='10' transform='rotate(30)'/>", "Object Polygon"},
      {"<rect width='10' height='10' rx='2'/>", "Object Polygon"},
      {"<line x2='50' y2='50' stroke='red'/>", "Object Line"},
      {"<polyline points='0,0 10,10 20,0' fill='none' stroke='red'/>", "Object PolyLine"},
  };
  for (const TCase& c : cases) {
    // Only the object's kind is looked for, so the script may place and colour it in any way.
    const TImportResult result = Import(Svg(c.body));
    EXPECT_TRUE(result.PlanScript.contains(c.kind)) << c.body << "\n" << result.PlanScript.toStdString();
  }
}

TEST(SvgImportTest, GroupsBecomeCompositesWithTheirIdAsName) {
  const TImportResult result = Import(Svg("<g id='door'><rect width='10' height='10'/><circle cx='50' cy='50' r='5'/></g>"
                                          "<g><rect width='10' height='10'/></g>"));
  TPlanDocument doc;
  // The pixel size is set before the script is parsed, the same order DrawImportedSvg uses.
  doc.SetPixelSize(QSize(100, 100));
  doc.ParsePlanText(result.PlanScript.toUtf8());
  // Looking the group up by name in a parsed plan checks more than the script's text: the id has
  // to survive as a name the plan itself recognises.
  TPlanObject* door = doc.FindObjectByName("door");
  ASSERT_NE(door, nullptr) << result.PlanScript.toStdString();
  EXPECT_EQ(door->GetObjectType(), "Composite");
  // A group of one object brings that object alone.
  EXPECT_EQ(result.PlanScript.count(QStringLiteral("Object Composite")), 1);
  // The composite's guide frame is not part of the drawing.
  const QImage image = DrawImportedSvg(Svg("<g><rect x='20' y='20' width='10' height='10'/><rect x='60' y='60' width='10' height='10'/></g>"),
                                       QSize(100, 100));
  // The two squares together span 20 to 70 in both directions. These points lie on the top and
  // left edges of that span, between the squares, where a drawn frame would show.
  EXPECT_EQ(image.pixel(45, 20) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(image.pixel(20, 45) & 0xFFFFFF, 0xFFFFFFu);
}

// The tspan's text is joined to the text before it to give one caption. From the font list the
// quoted first family is taken, without its quotes.
TEST(SvgImportTest, TextKeepsItsCaptionFontAndAnchor) {
  const TImportResult result = Import(
      Svg("<text x='50' y='50' font-family=\"'DejaVu Sans', sans-serif\" font-size='10' font-weight='bold' "
          "text-anchor='middle' fill='blue'>Door <tspan>A</tspan></text>"));
  const QString& s = result.PlanScript;
  EXPECT_TRUE(s.contains("Caption=Door A")) << s.toStdString();
  EXPECT_TRUE(s.contains("FontName=DejaVu Sans"));
  EXPECT_TRUE(s.contains("FontSize=-1000\r\n"));  // 10 of 100 units: a tenth of the 10000 plan units
  EXPECT_TRUE(s.contains("Style=B"));
  EXPECT_TRUE(s.contains("Alignment=Center"));
  EXPECT_TRUE(s.contains("FontColor=Blue"));
  const TImportResult turned = Import(Svg("<text x='10' y='50' transform='rotate(-90 10 50)'>Up</text>"));
  // SVG counts angles clockwise and the plan's Escapement the other way, so rotate(-90) becomes
  // +90.
  EXPECT_TRUE(turned.PlanScript.contains("Escapement=90")) << turned.PlanScript.toStdString();
}

TEST(SvgImportTest, GradientsUseThePlansGradientFillWhereItFits) {
  // h has no coordinates and uses SVG's default direction, left to right. v runs downwards. d has
  // no stops of its own and borrows those of h through href.
  const QByteArray defs =
      "<defs><linearGradient id='h'><stop offset='0' stop-color='#F00'/><stop offset='1' stop-color='#00F'/></linearGradient>"
      "<linearGradient id='v' x2='0' y2='1'><stop offset='0' stop-color='#F00'/><stop offset='1' stop-color='#00F'/></linearGradient>"
      "<linearGradient id='d' x2='1' y2='1' href='#h'/>"
      "<radialGradient id='r'><stop offset='0' stop-color='lime'/><stop offset='1' stop-color='#00F'/></radialGradient></defs>";
  const QByteArray rect = "<rect x='10' y='10' width='80' height='80' fill='url(#";
  const QImage horizontal = DrawImportedSvg(Svg(defs + rect + "h)'/>"), QSize(100, 100));
  // At x 15 the rect, which starts at 10 and is 80 wide, is about 6% into the gradient, so red
  // should be near 239. The limit of 200 leaves room for a plan that draws the gradient in coarser
  // steps.
  EXPECT_GT(qRed(horizontal.pixel(15, 50)), 200);
  EXPECT_GT(qBlue(horizontal.pixel(85, 50)), 200);
  const QImage vertical = DrawImportedSvg(Svg(defs + rect + "v)'/>"), QSize(100, 100));
  EXPECT_GT(qRed(vertical.pixel(50, 15)), 200);
  EXPECT_GT(qBlue(vertical.pixel(50, 85)), 200);
  // A diagonal (stops taken from the gradient it refers to) and a radial one: the first colour.
  EXPECT_EQ(PixelAt(Svg(defs + rect + "d)'/>"), QPoint(80, 80)), 0xFF0000u);
  const TImportResult radial = Import(Svg(defs + rect + "r)'/>"));
  EXPECT_TRUE(radial.PlanScript.contains("BrushColor=Lime"));
  // The simplification must also be reported, not just made.
  EXPECT_FALSE(radial.LeftOut.filter(QStringLiteral("first colour")).isEmpty());
}

TEST(SvgImportTest, WideStrokesBecomeOutlinesThatScaleWithThePlan) {
  const QByteArray svg = Svg("<line x1='10' y1='50' x2='90' y2='50' stroke='#000' stroke-width='20'/>");
  // Drawn at twice the size, the stroke is twice as wide.
  const QImage big = DrawImportedSvg(svg, QSize(200, 200));
  // The 20-unit stroke is 40 pixels wide at this size, reaching from y 80 to 120. Row 118 is
  // inside and row 122 outside; a pen that stayed 20 pixels wide would end near row 110.
  EXPECT_EQ(big.pixel(100, 100 + 18) & 0xFFFFFF, 0u);
  EXPECT_EQ(big.pixel(100, 100 + 22) & 0xFFFFFF, 0xFFFFFFu);
  // A thin stroke stays the object's pen.
  const TImportResult thin = Import(Svg("<rect x='10' y='10' width='10' height='10' fill='none' stroke='red'/>"));
  // With no stroke-width the stroke is one unit wide. The box must not be turned into an outline,
  // and fill='none' arrives as BrushStyle=1.
  EXPECT_TRUE(thin.PlanScript.contains("Object Box")) << thin.PlanScript.toStdString();
  EXPECT_TRUE(thin.PlanScript.contains("PenColor=Red"));
  EXPECT_TRUE(thin.PlanScript.contains("BrushStyle=1"));
}

// Besides dropped elements and effects, the table holds a group that uses itself, which must end
// with a note and not recurse, and a reference to another file.
TEST(SvgImportTest, WhatThePlanCannotHoldIsListed) {
  struct TCase {
    const char* body;
    const char* listed;
  } cases[] = {
      {"<image href='photo.png' width='10' height='10'/>", "<image>"},
      {"<rect width='10' height='10' filter='url(#f)'/>", "filter"},
      {"<rect width='10' height='10' mask='url(#m)'/>", "mask"},
      {"<rect width='10' height='10' opacity='0.5'/>", "Transparency"},
      {"<foreignObject/>", "<foreignObject>"},
      {"<use href='other.svg#a'/>", "never opened"},
      {"<g id='a'><use href='#a'/></g>", "refers to itself"},
  };
  for (const TCase& c : cases) {
    const TImportResult result = Import(Svg(c.body));
    // Each entry needs only to contain the listed text, so a message may say more than the table
    // does.
    EXPECT_FALSE(result.LeftOut.filter(QString::fromLatin1(c.listed)).isEmpty())
        << c.body << ": " << result.LeftOut.join(u'|').toStdString();
  }
  // The counter-check: a drawing the plan can hold completely leaves the list empty, so the notes
  // above are not produced for every import.
  EXPECT_TRUE(Import(Svg("<rect width='10' height='10'/>")).LeftOut.isEmpty());
}

}  // namespace
}  // namespace molvex::test
