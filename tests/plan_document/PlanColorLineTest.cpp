// The page colour in the plan script: written only when it is not black, read back,
// and ignored or given the colour text's fallback where it cannot be used.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "DocumentFixture.h"

namespace molvex::test {
namespace {

QList<QByteArray> ScriptLines(TPlanDocument& doc) {
  QList<QByteArray> lines = doc.PlanScriptText().split('\n');
  for (QByteArray& line : lines) line = line.trimmed();
  return lines;
}

TEST(PlanColorLine, WrittenAfterTheDefaultsOnlyForAColourOtherThanBlack) {
  const struct {
    ColorValue color;
    const char* line;  // none: no line at all
  } cases[] = {
      {0x000000, nullptr},
      {0xFFFFFF, "SetPlanColor White"},
      {0x0000FF, "SetPlanColor Red"},
      {0x123456, "SetPlanColor 1193046"},
      {0x000001, "SetPlanColor 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.color);
    TPlanDocument doc;
    doc.ParsePlanText(kThreeBoxes);
    doc.SetColor(c.color);
    const QList<QByteArray> lines = ScriptLines(doc);
    int found = 0;
    for (const QByteArray& line : lines) found += line.startsWith("SetPlanColor") ? 1 : 0;
    ASSERT_EQ(found, c.line ? 1 : 0);
    const qsizetype width = lines.indexOf("SetLineWidth 1");
    ASSERT_GE(width, 0);
    if (c.line) EXPECT_EQ(lines.value(width + 1), QByteArray(c.line));
    // The list form says the same as the file text.
    StringList listed;
    doc.WritePlan(listed);
    EXPECT_EQ(listed.contains(c.line ? QByteArray(c.line) : QByteArray("SetPlanColor Black")), c.line != nullptr);
  }
}

TEST(PlanColorLine, ReadingSetsTheColourAndABadValueFallsBackToWhite) {
  const struct {
    const char* line;
    ColorValue color;
  } cases[] = {
      {"SetPlanColor White", 0xFFFFFF},
      {"setplancolor navy", 0x800000},
      {"SetPlanColor 255", 0x0000FF},
      {"SetPlanColor $00FF00", 0x00FF00},
      {"SetPlanColor nonsense", 0xFFFFFF},
      {"SetPlanColor ", 0x654321},  // trimmed to the bare word: no command
      {"SetPlanColor 99999999999999999999", 0xFFFFFF},
      {"SetPlanColor Black", 0x000000},
      {"SetPlanColour Red", 0x654321},  // another word: ignored, the colour stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    TPlanDocument doc;
    doc.SetColor(0x654321);
    doc.ParsePlanText(QByteArray("Scale 500,400\r\n") + c.line + "\r\nNewLayer Default,1,0\r\n" +
                      BoxScript("Red", "$0000FF", 10, 10, 110, 110));
    EXPECT_EQ(doc.Color(), c.color);
    EXPECT_EQ(doc.ObjectCount(), 1);
  }
}

// A line the reader does not know, among the lines before the first object, changes
// nothing (after an object it would be that object's: hence the colour's place).
TEST(PlanColorLine, UnknownGlobalLinesAreIgnored) {
  TPlanDocument plain;
  plain.ParsePlanText(kThreeBoxes);
  TPlanDocument withUnknown;
  withUnknown.ParsePlanText("SetPageShade Blue\r\nScale 500,400\r\nSomething else\r\n" + kThreeBoxes);
  EXPECT_EQ(withUnknown.PlanScriptText(), plain.PlanScriptText());
  EXPECT_EQ(withUnknown.Color(), kDefaultPlanColor);
}

TEST(PlanColorLine, AWhitePageComesBackWhiteThroughAFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("white.pln");
  TPlanDocument doc;
  doc.SetPixelSize(QSize(500, 400));
  doc.ParsePlanText(kThreeBoxes);
  doc.SetColor(0xFFFFFF);
  doc.SaveToFile(path);
  TPlanDocument back;
  back.SetPixelSize(QSize(500, 400));
  back.LoadFromFile(path);
  EXPECT_EQ(back.Color(), 0xFFFFFF);
  EXPECT_EQ(back.RenderImage().pixel(480, 20), 0xFFFFFFFFu);
  EXPECT_EQ(back.PlanScriptText(), doc.PlanScriptText());
}

// Plans written before the line existed are black pages: read and written again they
// come back byte for byte.
TEST(PlanColorLine, BlackPagePlansStayByteIdentical) {
  const QDir samples(QStringLiteral(MOLVEX_SAMPLES_DIR));
  const QStringList names = samples.entryList({QStringLiteral("*.pln")}, QDir::Files);
  ASSERT_FALSE(names.isEmpty());
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    TPlanDocument doc;
    doc.LoadFromFile(samples.filePath(name));
    const QByteArray first = doc.PlanScriptText();
    EXPECT_FALSE(first.contains("SetPlanColor"));
    TPlanDocument again;
    again.ParsePlanText(first);
    EXPECT_EQ(again.PlanScriptText(), first);
  }
  TPlanDocument fresh;
  StringList lines;
  fresh.WritePlan(lines);
  EXPECT_EQ(lines.size(), 5);
}

// A read cancelled half way leaves the colour of the plan it leaves.
TEST(PlanColorLine, ACancelledReadKeepsTheColour) {
  QTemporaryDir dir;
  const QString path = dir.filePath("blue.pln");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("SetPlanColor Blue\r\n" + kThreeBoxes);
  }
  TPlanDocument doc;
  doc.SetColor(0x00FF00);
  doc.ProgressHandler = [&doc](int percent) {
    if (percent > 50) doc.CancelReading();
  };
  EXPECT_THROW(doc.LoadFromFile(path), EPlanReadCancelled);
  EXPECT_EQ(doc.Color(), 0x00FF00);
}

}  // namespace
}  // namespace molvex::test
