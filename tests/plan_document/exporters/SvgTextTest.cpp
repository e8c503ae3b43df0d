// The pieces the named SVG is made of: a writer's drawing with its definitions kept apart
// per piece, and ids that are XML IDs.

#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include "plan_document/exporters/SvgText.h"
#include "plan_document/exporters/SvgWriter.h"
#include "SvgTree.h"

namespace molvex::test {
namespace {

// What the writer writes for a gradient-filled shape and a plain one.
TSvgPiece WrittenPiece() {
  // The writer is the paint device, and what it recorded is taken from it only after the painter
  // has ended.
  TSvgWriter svg(100, 80);
  QPainter painter(&svg);
  QLinearGradient gradient(0, 0, 10, 10);
  gradient.setColorAt(0, Qt::red);
  gradient.setColorAt(1, Qt::blue);
  painter.setPen(Qt::green);
  painter.setBrush(gradient);
  painter.drawRect(10, 10, 30, 30);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::yellow);
  // Equal width and height, so the writer gives a circle element and not an ellipse.
  painter.drawEllipse(50, 10, 20, 20);
  painter.end();
  return svg.Take();
}

TEST(SvgTextTest, PiecesKeepTheirDrawingAndGetIdsOfTheirOwn) {
  const TSvgPiece piece = WrittenPiece();
  EXPECT_TRUE(piece.defs.contains("<linearGradient"));
  // A piece holds bare elements without a document around them, so that it can be put inside a
  // group of a larger drawing.
  EXPECT_FALSE(piece.body.contains("<svg"));
  EXPECT_FALSE(piece.body.contains("<title"));
  EXPECT_FALSE(piece.body.contains("<defs"));
  EXPECT_TRUE(piece.body.contains("<rect"));
  EXPECT_TRUE(piece.body.contains("<circle"));
  EXPECT_TRUE(piece.body.contains("fill=\"#ffff00\""));
  // Two pieces in one document: every reference names an id, and no id is there twice.
  QByteArray text = "<svg xmlns=\"http://www.w3.org/2000/svg\"><g>";
  // The number becomes part of the piece's ids. The same piece added again as 2 must therefore not
  // clash with this one.
  AppendPiece(text, piece, 1);
  text += "</g><g>";
  AppendPiece(text, piece, 2);
  text += "</g></svg>";
  const auto svg = ParseSvg(text);
  ASSERT_TRUE(svg);
  QSet<QString> ids;
  // A set drops repeats, so as many ids as definitions means that none is shared. Each piece
  // brings one gradient and two shapes, which makes 2 and 4 in total.
  int defined = 0, shapes = 0;
  svg->Walk([&](const SvgElement& element) {
    if (element.name == QLatin1String("rect") || element.name == QLatin1String("circle")) ++shapes;
    if (!element.Has(QStringLiteral("id"))) return;
    ++defined;
    ids.insert(element[QStringLiteral("id")]);
  });
  EXPECT_EQ(shapes, 4);
  EXPECT_EQ(defined, 2);
  EXPECT_EQ(ids.size(), defined);
  // Captures the id between url(# and the closing bracket.
  const QRegularExpression reference(QStringLiteral("url\\(#([^)]+)\\)"));
  int references = 0;
  for (auto match = reference.globalMatch(QString::fromUtf8(text)); match.hasNext();) {
    ++references;
    EXPECT_TRUE(ids.contains(match.next().captured(1)));
  }
  EXPECT_EQ(references, 2);
}

TEST(SvgTextTest, ACaptionThatLooksLikeAReferenceKeepsItsText) {
  TSvgWriter svg(100, 80);
  QPainter painter(&svg);
  QLinearGradient gradient(0, 0, 10, 10);
  gradient.setColorAt(0, Qt::red);
  gradient.setColorAt(1, Qt::blue);
  painter.setBrush(gradient);
  painter.drawRect(10, 10, 30, 30);
  // The caption copies the form of a real reference. Giving a piece its own ids must change
  // references in attributes but not the text someone wrote.
  painter.drawText(QPointF(10, 60), QStringLiteral("see url(#d1) or href=\"#d1\""));
  painter.end();
  const TSvgPiece piece = svg.Take();
  // Without a definition there would be no reference to renumber, and the checks below would say
  // nothing about keeping the two apart.
  ASSERT_FALSE(piece.defs.trimmed().isEmpty());
  QByteArray text;
  AppendPiece(text, piece, 1);
  // Quotes in the caption are escaped, so it cannot contain an equals sign followed by a plain
  // quote. That is how the next check finds only a real attribute.
  EXPECT_TRUE(text.contains("see url(#d1) or href=&quot;#d1&quot;")) << text.toStdString();
  EXPECT_TRUE(text.contains("=\"url(#molvex-1-d")) << text.toStdString();
}

TEST(SvgTextTest, OnlyXmlIdsAreIds) {
  struct Case {
    const char* name;
    bool id;
  };
  // A colon is refused because an XML ID must be a name without one. Digits, hyphens and dots may
  // follow the first character but not be it, and letters outside ASCII are accepted.
  const Case cases[] = {{"Desk", true}, {"_x", true}, {"a-b.c_1", true}, {"Zürich", true}, {"", false},
                        {"1st", false}, {"-a", false}, {".a", false}, {"a b", false}, {"a:b", false},
                        {"a\"b", false}, {"a<b", false}};
  for (const Case& c : cases) EXPECT_EQ(IsXmlId(QString::fromUtf8(c.name)), c.id) << c.name;
}

}  // namespace
}  // namespace molvex::test
