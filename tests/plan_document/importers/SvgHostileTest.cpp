// Hostile SVG files: each gets a clear message or a partial import that says what was
// dropped, never a crash, a hang or memory without bound.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "plan_document/PlanDocument.h"
#include "plan_document/importers/SvgImport.h"

namespace molvex::test {
namespace {

// Reserves the whole length first, so building several megabytes takes one allocation. A count of
// zero gives an empty array.
QByteArray Repeated(const QByteArray& piece, int count) {
  QByteArray out;
  out.reserve(piece.size() * count);
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

// The cases range from no bytes at all to a well-formed drawing of 1e9 by 1e9, so both unreadable
// input and readable input of absurd size must end in a refusal. Matching on a fragment of the
// message leaves its full wording free to change.
TEST(SvgHostileTest, WhatIsNoDrawingIsRefusedWithAMessage) {
  struct TCase {
    QByteArray data;
    const char* message;
  } cases[] = {
      {"", "empty"},
      {"not xml at all", "no readable SVG"},
      {"<html><body/></html>", "no SVG drawing"},
      {"\x89PNG\r\n\x1a\n\0\0\0\rIHDR", "no readable SVG"},
      {"<svg xmlns='http://www.w3.org/2000/svg' width='1e9' height='1e9'/>", "too large"},
  };
  for (const TCase& c : cases) {
    TImportResult result;
    QString error;
    EXPECT_FALSE(ImportSvg(c.data, result, error)) << c.data.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String(c.message))) << error.toStdString();
  }
}

TEST(SvgHostileTest, EntityExpansionIsBounded) {
  QByteArray laughs = "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY a0 'lol'>";
  // Each level names the one below ten times, so a9 stands for 10^9 copies of 'lol', three billion
  // characters, from a file of a few hundred bytes.
  for (int i = 1; i <= 9; ++i)
    laughs += "<!ENTITY a" + QByteArray::number(i) + " '" + Repeated("&a" + QByteArray::number(i - 1) + ";", 10) + "'>";
  laughs += "]><svg xmlns='http://www.w3.org/2000/svg'><rect width='10' height='10'/><text>&a9;</text></svg>";
  TImportResult result;
  QString error;
  // Either refused or cut at the expansion with a note; never a billion characters.
  if (ImportSvg(laughs, result, error)) {
    // Both outcomes pass, but a successful import has to admit the loss in LeftOut, and the size
    // limit shows that the expanded text did not reach the script.
    EXPECT_FALSE(result.LeftOut.filter(QStringLiteral("could not be read")).isEmpty());
    EXPECT_LT(result.PlanScript.size(), 100000);
  } else {
    EXPECT_FALSE(error.isEmpty());
  }
}

// The file really exists and is closed before the import runs, so an importer that did open it
// would find the marker text. The same URL is offered three ways: as an external entity, as a use
// target and as an image.
TEST(SvgHostileTest, ExternalEntitiesAndReferencesAreNeverOpened) {
  QTemporaryDir dir;
  const QString secret = dir.filePath(QStringLiteral("secret.txt"));
  QFile file(secret);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("SECRET-CONTENT");
  file.close();
  const QByteArray url = QUrl::fromLocalFile(secret).toEncoded();
  const QByteArray svg = "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY x SYSTEM '" + url +
                         "'>]><svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'>"
                         "<text x='1' y='10'>&x;</text><use xlink:href='" + url + "#a'/>"
                         "<image href='" + url + "' width='5' height='5'/><rect width='10' height='10'/></svg>";
  TImportResult result;
  QString error;
  ASSERT_TRUE(ImportSvg(svg, result, error)) << error.toStdString();
  EXPECT_FALSE(result.PlanScript.contains(QLatin1String("SECRET")));
  // The plain rect comes last in the drawing, so its box shows that the import went on past the
  // three references.
  EXPECT_TRUE(result.PlanScript.contains(QLatin1String("Object Box")));
  EXPECT_FALSE(result.LeftOut.filter(QStringLiteral("never opened")).isEmpty()) << result.LeftOut.join(u'|').toStdString();
}

TEST(SvgHostileTest, DeepNestingIsCutAndListed) {
  // An importer that took one stack frame per group would run out of stack at this depth.
  const int depth = 100000;
  const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg'>" + Repeated("<g>", depth) + "<rect width='5' height='5'/>" +
                         Repeated("</g>", depth) + "<circle r='3'/></svg>";
  TImportResult result;
  QString error;
  ASSERT_TRUE(ImportSvg(svg, result, error)) << error.toStdString();
  EXPECT_FALSE(result.LeftOut.filter(QStringLiteral("nested deeper")).isEmpty());
  // What follows the deep part is still there, and the plan reads.
  EXPECT_TRUE(result.PlanScript.contains(QLatin1String("Object Ellipse")));
  // Nothing is asserted about the parsed plan; the step passes if the parser returns from the
  // script.
  TPlanDocument doc;
  doc.ParsePlanText(result.PlanScript.toUtf8());
}

TEST(SvgHostileTest, UsesThatMultiplyAreCut) {
  // Each level draws the one below ten times: 10^8 shapes if nothing stopped it.
  QByteArray defs = "<defs><rect id='u0' width='1' height='1'/>";
  for (int i = 1; i <= 8; ++i) {
    defs += "<g id='u" + QByteArray::number(i) + "'>";
    // u1 holds ten rects, u2 a hundred, and u8 10^8, although the file has only 81 use elements.
    for (int j = 0; j < 10; ++j) defs += "<use href='#u" + QByteArray::number(i - 1) + "'/>";
    defs += "</g>";
  }
  const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg'>" + defs + "</defs><use href='#u8'/></svg>";
  TImportResult result;
  QString error;
  ASSERT_TRUE(ImportSvg(svg, result, error)) << error.toStdString();
  EXPECT_FALSE(result.LeftOut.filter(QStringLiteral("drawn left out")).isEmpty()) << result.LeftOut.join(u'|').toStdString();
}

TEST(SvgHostileTest, HugePathsAndCoordinatesAreCutOrDropped) {
  // A second coordinate pair after L is another line, so each repeat adds two segments: 1.6
  // million in about 7 MB of path data.
  const QByteArray path = "<path d='M0 0" + Repeated(" L1 1 2 0", 800000) + "' stroke='red' fill='none'/>";
  // 1e30 still fits a float while 1e300 needs a double, so both magnitudes are tried. The last
  // rect is ordinary and has to survive beside them.
  const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>" + path +
                         "<rect x='1e30' y='0' width='1e30' height='5'/><rect width='1e300' height='1e300' x='-1e300'/>"
                         "<rect width='5' height='5'/></svg>";
  TImportResult result;
  QString error;
  ASSERT_TRUE(ImportSvg(svg, result, error)) << error.toStdString();
  EXPECT_FALSE(result.LeftOut.filter(QStringLiteral("cut after")).isEmpty()) << result.LeftOut.join(u'|').toStdString();
  EXPECT_FALSE(result.LeftOut.filter(QStringLiteral("far outside")).isEmpty()) << result.LeftOut.join(u'|').toStdString();
  EXPECT_TRUE(result.PlanScript.contains(QLatin1String("Object Box")));
}

}  // namespace
}  // namespace molvex::test
