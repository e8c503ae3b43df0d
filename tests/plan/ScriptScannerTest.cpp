// A script's lines and commands, found ahead of the reader (on a second thread for big
// files): the same lines, commands and property table either way, and a read of big
// file text equal to a read of its lines one by one.

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <string_view>

#include "PlanFixture.h"
#include "codecs/TextLines.h"
#include "plan_document/ScriptScanner.h"
#include "plan_objects/PropertyLineTable.h"
#include "plan_objects/PropertyList.h"

namespace molvex::test {
namespace {

qsizetype LinesOneByOne(const QByteArray& text) {
  TScriptLines lines(text);
  QByteArrayView line;
  qsizetype count = 0;
  while (lines.Next(line)) ++count;
  return count;
}

TEST(ScriptScanner, LineCountAgreesWithTheLinesRead) {
  using namespace std::string_view_literals;
  // The text ends at its first zero byte.
  for (const std::string_view text : {""sv, "a"sv, "a\n"sv, "a\r\n"sv, "a\n\r"sv, "\r"sv, "\n"sv, "\r\n"sv, "\r\r\n"sv,
                                      "\n\n"sv, "a\r\nb"sv, "a\rb\n"sv, "\r\n\r\n\r"sv, "ab\0cd\n"sv, "\0\n\n"sv}) {
    const QByteArray bytes(text.data(), qsizetype(text.size()));
    SCOPED_TRACE(bytes.toPercentEncoding().toStdString());
    EXPECT_EQ(CountScriptLines(bytes), LinesOneByOne(bytes));
  }
  QRandomGenerator random(7);
  const char alphabet[] = {'a', '\r', '\n', ';', '=', '\0'};
  for (int round = 0; round < 2000; ++round) {
    // Now and then long enough to be counted many blocks at a time.
    QByteArray bytes(round % 100 == 0 ? 10000 + random.bounded(40) : random.bounded(40), ' ');
    for (char& c : bytes) c = alphabet[random.bounded(round % 3 == 0 ? 6 : 5)];
    SCOPED_TRACE(bytes.toPercentEncoding().toStdString());
    ASSERT_EQ(CountScriptLines(bytes), LinesOneByOne(bytes));
  }
}

// The lines as the rules say, byte by byte: where each starts and how long it is.
std::vector<std::pair<qsizetype, qsizetype>> LinesByTheRules(const QByteArray& text) {
  std::vector<std::pair<qsizetype, qsizetype>> lines;
  const qsizetype zero = text.indexOf('\0');
  const qsizetype end = zero >= 0 ? zero : text.size();
  qsizetype p = 0;
  while (p < end) {
    qsizetype e = p;
    while (e < end && text[e] != '\r' && text[e] != '\n') ++e;
    lines.emplace_back(p, e - p);
    p = e;
    if (p < end && text[p] == '\r') ++p;
    if (p < end && text[p] == '\n') ++p;
  }
  return lines;
}

TEST(ScriptScanner, LinesSemicolonsAndBlanksAreFoundAsTheRulesSay) {
  QRandomGenerator random(11);
  const char alphabet[] = {'a', '=', ' ', ';', '\r', '\n', '\0'};
  for (int round = 0; round < 3000; ++round) {
    // Lines from none to several blocks of 64 bytes long; zero bytes now and then.
    const int size = round % 50 == 0 ? 1000 + random.bounded(200) : random.bounded(200);
    const int newlineOdds = 2 + random.bounded(round % 4 == 0 ? 200 : 20);
    QByteArray text(size, 'a');
    for (char& c : text) {
      const int roll = random.bounded(newlineOdds);
      c = roll == 0 ? alphabet[4 + random.bounded(round % 5 == 0 ? 3 : 2)] : alphabet[random.bounded(4)];
    }
    SCOPED_TRACE(text.toPercentEncoding().toStdString());
    const auto expected = LinesByTheRules(text);
    TScriptLines lines(text);
    QByteArrayView line;
    size_t i = 0;
    while (lines.Next(line)) {
      ASSERT_LT(i, expected.size());
      ASSERT_EQ(line.data() - text.constData(), expected[i].first) << i;
      ASSERT_EQ(line.size(), expected[i].second) << i;
      ASSERT_EQ(lines.FindSemicolon(line), line.indexOf(';')) << i;
      ASSERT_EQ(lines.HasBlank(line), line.contains(' ')) << i;
      ++i;
    }
    ASSERT_EQ(i, expected.size());
  }
}

// Keys are loaded a word at a time where the text goes on far enough: a key at the very
// end of the text (here of its allocation) hashes as it does anywhere else.
TEST(ScriptScanner, KeysAtTheEndOfTheTextAreFiledWithTheirHash) {
  for (int length = 1; length <= 12; ++length) {
    for (const QByteArray& tail : {QByteArray("="), QByteArray("=1"), QByteArray("=12345678")}) {
      const QByteArray script = "Object Line\r\n  " + QByteArray("xY_9aBcD\xc4zQw").first(length) + tail;
      std::vector<char> exact(script.begin(), script.end());  // no slack after the last byte
      const QByteArray text = QByteArray::fromRawData(exact.data(), qsizetype(exact.size()));
      SCOPED_TRACE(script.toStdString());
      TPropertyLineBlock* block = TPropertyLineBlock::Create(size_t(CountScriptLines(text)));
      {
        TScriptScanner scanner(text, block, false);
        TScriptCommand command;
        while (scanner.Next(command)) {
        }
        ASSERT_EQ(scanner.PropertyCount(), 1u);
        const TPropertyLine& line = block->Lines()[0];
        EXPECT_EQ(line.hash, TPropertyList::LineKeyHash(QByteArrayView(text.constData() + line.start, line.length)));
        EXPECT_NE(line.hash, 0u);
      }
      block->Unref();
    }
  }
}

// The scanner's table is sized before the lines are counted, for the most property lines
// a text of its size can hold. The densest texts, one byte a line with every kind of line
// end, fill it to the last slot.
TEST(ScriptScanner, TheTableSizedByTheTextHoldsTheDensestScripts) {
  struct Case {
    const char* name;
    QByteArray end;
    bool endsWithLineEnd;
  };
  const Case cases[] = {{"LF", "\n", false},    {"CR", "\r", false},    {"CR LF", "\r\n", false},
                        {"LF, last too", "\n", true}, {"CR LF, last too", "\r\n", true}};
  for (const Case& c : cases) {
    for (const int lines : {1, 2, 7, 1000}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(lines) + " lines");
      QByteArray text;
      for (int i = 0; i < lines; ++i) text += "x" + (i + 1 < lines || c.endsWithLineEnd ? c.end : QByteArray());
      TPropertyLineBlock* block = TPropertyLineBlock::Create(MostScriptPropertyLines(text.size()));
      {
        TScriptScanner scanner(text, block, false);
        TScriptCommand command;
        EXPECT_FALSE(scanner.Next(command));  // property lines only: no command
        EXPECT_EQ(scanner.PropertyCount(), size_t(lines));
      }
      block->Unref();
    }
  }
  // The same through a plan, big enough to be scanned on a thread of its own.
  QByteArray script = "Object Line\n";
  for (int i = 0; i < 700'000; ++i) script += "a\n";
  script += "X1=5";
  TMolvexPlan plan;
  plan.ParsePlanText(script);
  ASSERT_EQ(plan.ObjectCount(), 1);
  EXPECT_EQ(static_cast<TPlanLine*>(plan.Layers()[0]->Objects(0))->X1(), 5);
  EXPECT_EQ(plan.Layers()[0]->Objects(0)->Properties().Count(), 700'001);
}

// The facts the scanner files for each object's run of lines, read off its End command.
std::vector<quint32> RunFacts(const QByteArray& text) {
  std::vector<quint32> facts;
  TPropertyLineBlock* block = TPropertyLineBlock::Create(size_t(CountScriptLines(text)));
  {
    TScriptScanner scanner(text, block, false);
    TScriptCommand command;
    while (scanner.Next(command))
      if (command.kind == TScriptCommandKind::End) facts.push_back(command.runFacts);
  }
  block->Unref();
  return facts;
}

TEST(ScriptScanner, RunsOfLinesAreFiledWithWhatIsKnownOfThem) {
  QByteArray many = "Object Line\r\n";
  for (int i = 0; i < 49; ++i) many += "  K" + QByteArray::number(i) + "=1\r\n";
  const struct {
    const char* what;
    QByteArray text;
    quint32 facts;
  } cases[] = {
      {"distinct keys", "Object Line\r\n  X1=1\r\n  Y1=2\r\n  Caption=a b\r\n  NoKey\r\nEnd\r\n",
       kKeysDistinct | kNoSpacedLine},
      {"a key twice, in other case", "Object Line\r\n  X1=1\r\n  Y1=2\r\n  x1=3\r\nEnd\r\n", kNoSpacedLine},
      {"a key twice, beyond ASCII", "Object Line\r\n  \xc4=1\r\n  \xc4=2\r\nEnd\r\n", kNoSpacedLine},
      {"Key = Value", "Object Line\r\n  X1 = 1\r\n  Y1=2\r\nEnd\r\n", kKeysDistinct},
      {"spaced in a later \"=\"", "Object Line\r\n  Note=a = b\r\nEnd\r\n", kKeysDistinct},
      {"blanks cut off by a comment", "Object Line\r\n  X1=1 ; a = b\r\nEnd\r\n", kKeysDistinct | kNoSpacedLine},
      {"too many lines to compare keys", many + "End\r\n", kNoSpacedLine},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RunFacts(c.text), std::vector<quint32>{c.facts});
  }
  // Each run starts afresh.
  EXPECT_EQ(RunFacts("Object Line\r\n  X1 = 1\r\n  x1 = 2\r\nEnd\r\nObject Box\r\n  X1=1\r\nEnd\r\n"),
            (std::vector<quint32>{kNoLineFacts, kKeysDistinct | kNoSpacedLine}));
}

// Objects of a few lines each, with comments, blank lines, odd line ends and nesting.
QByteArray Script(int objects) {
  QByteArray text = "Scale 900,700 ; size\r\n\r\nNewLayer Other,1,0\n";
  for (int i = 0; i < objects; ++i) {
    const QByteArray n = QByteArray::number(i);
    text += "Object Line\r\n  Name=L" + n + "\r\n  ; note\r\n  X1=" + QByteArray::number(i % 400) +
            "\n  y1=5 ; five\r  X2=" + QByteArray::number(i % 400 + 10) + "\r\n  \xc4ngstr\xf6m=1\r\nEnd\r\n";
    if (i % 1000 == 0) text += "Object Composite\r\n  Name=C" + n + "\r\nObject Box\r\n  X2=9\r\nEnd\r\nEnd\r\n";
  }
  return text;
}

struct TScanned {
  std::vector<TScriptCommand> commands;
  std::vector<TPropertyLine> properties;
};

TScanned Scan(const QByteArray& text, bool concurrent) {
  TScanned scanned;
  TPropertyLineBlock* block = TPropertyLineBlock::Create(size_t(CountScriptLines(text)));
  {
    TScriptScanner scanner(text, block, concurrent);
    TScriptCommand command;
    while (scanner.Next(command)) scanned.commands.push_back(command);
    scanned.properties.assign(block->Lines(), block->Lines() + scanner.PropertyCount());
  }
  block->Unref();
  return scanned;
}

TEST(ScriptScanner, ScanningAheadOnAThreadFindsWhatScanningInLineFinds) {
  const QByteArray text = Script(30000);  // far more commands than the scanner may run ahead
  const TScanned inLine = Scan(text, false);
  const TScanned ahead = Scan(text, true);

  ASSERT_EQ(inLine.commands.size(), 2u * 30000 + 2 + 4 * 30);
  ASSERT_EQ(ahead.commands.size(), inLine.commands.size());
  for (size_t i = 0; i < ahead.commands.size(); ++i) {
    ASSERT_EQ(ahead.commands[i].lineNumber, inLine.commands[i].lineNumber) << i;
    ASSERT_EQ(ahead.commands[i].line, inLine.commands[i].line) << i;
    ASSERT_EQ(ahead.commands[i].kind, inLine.commands[i].kind) << i;
    ASSERT_EQ(ahead.commands[i].propertiesBefore, inLine.commands[i].propertiesBefore) << i;
  }
  ASSERT_EQ(ahead.properties.size(), inLine.properties.size());
  ASSERT_EQ(ahead.properties.size(), 5u * 30000 + 2 * 30);

  // Each filed line is the line without blanks and comment, with its key's hash.
  for (size_t i = 0; i < ahead.properties.size(); ++i) {
    const TPropertyLine& a = ahead.properties[i];
    const TPropertyLine& b = inLine.properties[i];
    ASSERT_TRUE(a.start == b.start && a.length == b.length && a.hash == b.hash) << i;
    const QByteArrayView line(text.constData() + a.start, a.length);
    ASSERT_EQ(a.hash, TPropertyList::LineKeyHash(line)) << i;
  }
  const auto lineAt = [&](size_t i) {
    return QByteArrayView(text.constData() + ahead.properties[i].start, ahead.properties[i].length);
  };
  EXPECT_EQ(lineAt(0), "Name=L0");
  EXPECT_EQ(lineAt(2), "y1=5 ");
  EXPECT_EQ(lineAt(4), "\xc4ngstr\xf6m=1");
  // The first object's lines are those between its command and the next.
  EXPECT_EQ(ahead.commands[2].kind, TScriptCommandKind::Object);
  EXPECT_EQ(ahead.commands[2].argument, "Line");
  EXPECT_EQ(ahead.commands[2].propertiesBefore, 0u);
  EXPECT_EQ(ahead.commands[3].kind, TScriptCommandKind::End);
  EXPECT_EQ(ahead.commands[3].propertiesBefore, 5u);
}

TEST(ScriptScanner, AReaderThatStopsEarlyStopsTheScanner) {
  const QByteArray text = Script(30000);
  TPropertyLineBlock* block = TPropertyLineBlock::Create(size_t(CountScriptLines(text)));
  {
    TScriptScanner scanner(text, block, true);
    TScriptCommand command;
    for (int i = 0; i < 10 && scanner.Next(command); ++i) {
    }
  }  // must not wait for a reader that is gone
  block->Unref();
}

// Big file text goes the concurrent way: the plan must equal one read line by line.
TEST(ScriptScanner, BigTextReadsAsItsLinesDo) {
  const QByteArray text = Script(20000);
  ASSERT_GT(text.size(), 1 << 20);
  TMolvexPlan fromText;
  fromText.ParsePlanText(text);
  TMolvexPlan fromLines;
  fromLines.ParsePlan(SplitTextLines(text));
  ASSERT_EQ(fromText.ObjectCount(), 20000 + 2 * 20);
  EXPECT_EQ(fromText.PlanStrings(), fromLines.PlanStrings());
  TPlanObject* last = fromText.Layers()[0]->Objects(fromText.Layers()[0]->Count() - 1);
  EXPECT_EQ(last->Properties().Value("Name"), "L19999");
  EXPECT_EQ(last->Properties().Value("x2"), "409");
}

// Look-ups may skip ahead in lines known to hold each key once: a key given twice (the
// first one counts) or a "Key = Value" line must still read as line by line.
TEST(ScriptScanner, BigTextWithRepeatedKeysAndSpacedLinesReadsAsItsLinesDo) {
  QByteArray text = "Scale 900,700\r\n";
  for (int i = 0; text.size() < (1 << 20) + 1000; ++i) {
    const QByteArray n = QByteArray::number(i % 300);
    if (i % 2 == 0)
      text += "Object Line\r\n  X1=" + n + "\r\n  Name=L\r\n  PenWidth=2\r\n  x1=999\r\n  Y1=" + n +
              "\r\n  X2=5\r\n  Y2=6\r\nEnd\r\n";
    else
      text += "Object Line\r\n  Name=L\r\n  X1=" + n + "\r\n  Y1 = " + n + "\r\n  X2=5\r\n  Y2=6\r\nEnd\r\n";
  }
  TMolvexPlan fromText;
  fromText.ParsePlanText(text);
  TMolvexPlan fromLines;
  fromLines.ParsePlan(SplitTextLines(text));
  ASSERT_EQ(fromText.ObjectCount(), fromLines.ObjectCount());
  ASSERT_GT(fromText.ObjectCount(), 10000);
  for (int i = 0; i < fromText.Layers()[0]->Count(); i += 97) {
    const std::vector<int> expected{i % 300, i % 300, 5, 6};
    EXPECT_EQ(fromText.Layers()[0]->Objects(i)->GetGeometry(), expected) << i;
    EXPECT_EQ(fromLines.Layers()[0]->Objects(i)->GetGeometry(), expected) << i;
  }
  EXPECT_EQ(fromText.PlanStrings(), fromLines.PlanStrings());
}

TEST(ScriptScanner, AnUnknownKindInBigTextStopsTheReadAndKeepsWhatWasRead) {
  QByteArray text = Script(20000);
  text.insert(text.indexOf("Object Line\r\n  Name=L15000\r\n"), "Object Nothing\r\n");
  TMolvexPlan plan;
  EXPECT_THROW(plan.ParsePlanText(text), EMolvexPlanException);
  ASSERT_EQ(plan.ObjectCount(), 15000 + 2 * 15);
  TPlanObject* last = plan.Layers()[0]->Objects(plan.Layers()[0]->Count() - 1);
  EXPECT_EQ(last->Properties().Value("Name"), "L14999");
}

}  // namespace
}  // namespace molvex::test
