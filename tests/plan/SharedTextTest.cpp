// Property lists read from a file keep their lines in the file's text until they change:
// a change must copy them out first and never write into, or depend on, that text.

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QTemporaryDir>

#include "PlanFixture.h"
#include "plan_objects/PropertyList.h"
#include "codecs/TextLines.h"
#include "support/TestPaths.h"

namespace molvex::test {
namespace {

// An object's lines in a file's text (with blanks and line ends between), shared the two
// ways a list can: line by line, or as a slice of a table the reader filled for the whole
// text, which a neighbouring object's list borrows from as well.
enum class TSharing { LineByLine, BorrowedTable };

struct TSharedList {
  QByteArray source =
      "Object Line\r\n  Name=First\r\n  X1=10\r\n  Note=a=b\r\nEnd\r\nObject Box\r\n  X1=77\r\nEnd\r\n";
  TPropertyList list;
  TPropertyList neighbour;
  explicit TSharedList(TSharing sharing = TSharing::LineByLine) {
    const char* lines[] = {"Name=First", "X1=10", "Note=a=b", "X1=77"};
    if (sharing == TSharing::LineByLine) {
      for (const char* line : lines) {
        TPropertyList& to = qstrcmp(line, "X1=77") == 0 ? neighbour : list;
        to.AppendShared(source, QByteArrayView(source.constData() + source.indexOf(line), qsizetype(qstrlen(line))));
      }
      return;
    }
    TPropertyLineBlock* block = TPropertyLineBlock::Create(4);
    for (int i = 0; i < 4; ++i) {
      const qsizetype at = source.indexOf(lines[i]);
      block->Lines()[i] = {quint32(at), quint32(qstrlen(lines[i])), TPropertyList::LineKeyHash(lines[i])};
    }
    list.AdoptShared(source, block, 0, 3);
    neighbour.AdoptShared(source, block, 3, 1);
    block->Unref();  // the lists hold it now
  }
};

TEST(SharedText, ListsShareTheSourceUntilTheirFirstChange) {
  for (const TSharing sharing : {TSharing::LineByLine, TSharing::BorrowedTable}) {
    TSharedList shared(sharing);
    ASSERT_TRUE(shared.list.IsShared());
    EXPECT_EQ(shared.list.Lines(), Lines({"Name=First", "X1=10", "Note=a=b"}));
    // Looking and rewriting an unchanged value change nothing.
    EXPECT_EQ(shared.list.Value("x1"), "10");
    shared.list.SetValue("X1", "10");
    EXPECT_TRUE(shared.list.IsShared());
    // Dropping a line needs no copy of the text either.
    TPropertyList dropped = shared.list;
    dropped.Remove(0);
    EXPECT_TRUE(dropped.IsShared());
    EXPECT_EQ(dropped.Lines(), Lines({"X1=10", "Note=a=b"}));
    EXPECT_EQ(shared.list.Lines(), Lines({"Name=First", "X1=10", "Note=a=b"})) << "a copy's change reached the original";
    EXPECT_EQ(shared.neighbour.Value("x1"), "77");
  }
}

// Each kind of change, made while every line still lies in the source text.
TEST(SharedText, AChangeCopiesTheLinesOutAndLeavesTheSourceAlone) {
  const QByteArray original = TSharedList().source;
  struct Case {
    const char* name;
    std::function<void(TPropertyList&)> change;
    StringList expected;
  };
  const std::vector<Case> cases = {
      {"new value", [](TPropertyList& l) { l.SetValue("X1", "12345"); },
       Lines({"Name=First", "X1=12345", "Note=a=b"})},
      {"new key", [](TPropertyList& l) { l.SetValue("Y1", "7"); },
       Lines({"Name=First", "X1=10", "Note=a=b", "Y1=7"})},
      {"line from itself", [](TPropertyList& l) { l.SetLine(0, l.Line(2)); },
       Lines({"Note=a=b", "X1=10", "Note=a=b"})},
      {"inserted from itself", [](TPropertyList& l) { l.Insert(1, l.Line(0)); },
       Lines({"Name=First", "Name=First", "X1=10", "Note=a=b"})},
      {"appended from itself", [](TPropertyList& l) { l.Append(l.Line(1)); },
       Lines({"Name=First", "X1=10", "Note=a=b", "X1=10"})},
      {"mapped", [](TPropertyList& l) {
         l.MapLines([](QByteArrayView line, QByteArray& out) {
           if (!line.startsWith("Note")) return false;
           out = "Note=changed";
           return true;
         });
       },
       Lines({"Name=First", "X1=10", "Note=changed"})},
  };
  for (const TSharing sharing : {TSharing::LineByLine, TSharing::BorrowedTable}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name + std::string(sharing == TSharing::LineByLine ? ", line by line" : ", borrowed table"));
      TSharedList shared(sharing);
      c.change(shared.list);
      EXPECT_FALSE(shared.list.IsShared());
      EXPECT_EQ(shared.list.Lines(), c.expected);
      EXPECT_EQ(shared.source, original) << "the change was written into the file's text";
      EXPECT_EQ(shared.neighbour.Lines(), Lines({"X1=77"})) << "the change reached another object's lines";
      // The list no longer depends on the text it was read from.
      shared.source.fill('#');
      EXPECT_EQ(shared.list.Lines(), c.expected);
      EXPECT_EQ(shared.list.IndexOfKey("X1") >= 0, c.expected.join().contains("X1="));
    }
  }
}

// Many edits of one value keep the list's own text bounded.
TEST(SharedText, RepeatedEditsDoNotGrowTheListWithoutBound) {
  TSharedList shared;
  for (int i = 0; i < 100000; ++i) shared.list.SetValue("X1", QByteArray::number(i));
  EXPECT_EQ(shared.list.Value("X1"), "99999");
  EXPECT_EQ(shared.list.Lines(), Lines({"Name=First", "X1=99999", "Note=a=b"}));
  EXPECT_LT(shared.list.TextSize(), 64);
}

// A list known to hold each key once may start a look-up where the last one ended:
// look-ups in any order find what a search from the first line finds, and a change,
// which may repeat a key, ends the knowing.
TEST(SharedText, LookUpsInAnyOrderFindWhatASearchFromTheTopFinds) {
  const QList<QByteArray> lines = {"Name=N", "ID=4", "Layer=1", "X1=10", "Y1=20", "NoKey", "x2=30", "Y2 =40", "\xc4=5"};
  QByteArray source;
  for (const QByteArray& line : lines) source += "  " + line + "\r\n";
  TPropertyLineBlock* block = TPropertyLineBlock::Create(size_t(lines.size()));
  for (int i = 0; i < lines.size(); ++i)
    block->Lines()[i] = {quint32(source.indexOf(lines[i])), quint32(lines[i].size()), TPropertyList::LineKeyHash(lines[i])};
  TPropertyList known;
  known.AdoptShared(source, block, 0, size_t(lines.size()), kKeysDistinct | kNoSpacedLine);
  block->Unref();
  TPropertyList plain;
  for (const QByteArray& line : lines) plain.Append(line);
  ASSERT_TRUE(known.Known(kKeysDistinct));
  ASSERT_FALSE(plain.Known(kKeysDistinct));

  const QList<QByteArray> keys = {"Name", "ID", "layer", "X1", "Y1", "X2", "Y2 ", "Y2", "\xe4", "Missing", "NoKey", "", "X1=10"};
  QRandomGenerator random(5);
  for (int round = 0; round < 500; ++round) {
    const QByteArray& key = keys[random.bounded(keys.size())];
    SCOPED_TRACE(key.toStdString());
    ASSERT_EQ(known.IndexOfKey(key), plain.IndexOfKey(key));
    ASSERT_EQ(known.Value(key), plain.Value(key));
  }
  EXPECT_EQ(known.Value("x1"), "10");

  // After a change the list knows nothing: a repeated key is found at its first line.
  known.SetValue("Y1", "21");
  EXPECT_FALSE(known.Known(kKeysDistinct));
  EXPECT_FALSE(known.Known(kNoSpacedLine));
  known.Append("X1=99");
  for (const char* key : {"Name", "X1", "Y1"}) EXPECT_EQ(known.IndexOfKey(QByteArray(key)), plain.IndexOfKey(QByteArray(key)));
  EXPECT_EQ(known.Value("X1"), "10");
}

class SharedPlanTextTest : public PlanTest {
 protected:
  QByteArray Script() {
    QByteArray text = "Scale 500,400\r\nNewLayer Default,1,0\r\n";
    for (int i = 0; i < 50; ++i) {
      const QByteArray n = QByteArray::number(i);
      text += "Object Polygon\r\n  Name=P" + n + "\r\n  $Room=R" + n + "\r\n  PointCount=3\r\n  X1=" + n +
              "\r\n  Y1=1\r\n  X2=" + QByteArray::number(i + 20) + "\r\n  Y2=1\r\n  X3=" + n +
              "\r\n  Y3=30\r\nEnd\r\nObject Line\r\n  Name=L" + n + "\r\n  X1=1\r\n  Y1=2\r\n  X2=3\r\n  Y2=4\r\nEnd\r\n";
    }
    return text;
  }
  QTemporaryDir dir;
};

// Read a file, change a few objects and save: the file must equal what the same edits
// give on a plan whose lists were never shared (read from separate lines).
TEST_F(SharedPlanTextTest, APlanReadEditedAndSavedEqualsTheSameEditsOnUnsharedLists) {
  TMolvexPlan writer;
  writer.resize(500, 400);
  writer.ParsePlanText(Script());
  const QByteArray original = writer.PlanScriptText();  // as the program writes files
  const QString in = dir.filePath("in.pln"), out = dir.filePath("out.pln");
  WriteFileBytes(in, original);

  TMolvexPlan unshared;
  unshared.resize(500, 400);
  unshared.ParsePlan(SplitTextLines(original));
  plan.LoadFromFile(in);
  ASSERT_EQ(plan.ObjectCount(), 100);
  for (TMolvexPlan* p : {&plan, &unshared}) {
    auto* polygon = static_cast<TPlanPolygon*>(p->Layers()[0]->Objects(10));
    ASSERT_EQ(polygon->Name(), "P5");
    polygon->SetPoint(1, QPoint(99, 98));
    p->Layers()[0]->Objects(11)->Properties().SetValue("$Wire", "Copper");
    p->Layers()[0]->Objects(20)->Properties().SetValue("$Room", QByteArray());
    p->Layers()[0]->Objects(30)->MoveBy(5, 5);
  }
  EXPECT_TRUE(plan.Layers()[0]->Objects(0)->Properties().IsShared());
  plan.SaveToFile(out);

  const QByteArray saved = ReadFileBytes(out);
  EXPECT_EQ(saved, unshared.PlanScriptText());
  EXPECT_NE(saved, original);
  EXPECT_TRUE(saved.contains("  X2=99\r\n  Y2=98\r\n"));
  EXPECT_TRUE(saved.contains("  $Wire=Copper\r\n"));
  EXPECT_EQ(ReadFileBytes(in), original);
}

// The file's text outlives a cleared plan only in the lists that still use it.
TEST_F(SharedPlanTextTest, ObjectsKeepTheirLinesWhenThePlanDropsTheFileText) {
  const QString in = dir.filePath("in.pln");
  WriteFileBytes(in, Script());
  plan.LoadFromFile(in);
  TPlanObject* first = plan.Layers()[0]->Objects(0);
  ASSERT_TRUE(first->Properties().IsShared());
  plan.SaveToFile(dir.filePath("other.pln"));  // the plan now holds the text it wrote
  first->Properties().SetValue("$Room", "Hall");
  EXPECT_EQ(first->Properties().Value("Name"), "P0");
  EXPECT_EQ(first->Properties().Value("$Room"), "Hall");
  EXPECT_EQ(plan.Layers()[0]->Objects(2)->Properties().Value("$Room"), "R1");
}

// Unchanged objects are written by copying their lines out of the file text in one
// piece; whatever the file's layout, the text must be what writing line by line gives.
TEST_F(SharedPlanTextTest, ObjectsWrittenStraightFromTheFileTextEqualThoseWrittenLineByLine) {
  // A whole object as the program writes it (an incomplete one gets lines added on
  // writing and is written line by line anyway), then laid out in other ways.
  TMolvexPlan writer;
  writer.ParsePlanText("Scale 500,400\r\nObject Composite\r\nName=C\r\nObject Line\r\nX1=1\r\nEnd\r\nEnd\r\nObject Line\r\nX1=1\r\n");
  const QByteArray canonical = writer.PlanScriptText();
  struct Layout {
    const char* name;
    QByteArray separator;  // put before the top-level line's second property line
  };
  const Layout layouts[] = {
      {"as written", "\r\n  "},          {"deeper indent", "\r\n    "}, {"tab", "\r\n\t"}, {"two tabs", "\r\n\t\t"},
      {"LF only", "\n  "},                {"CR only", "\r  "},          {"a comment", ";c\r\n  "},
      {"a blank line", "\r\n\r\n  "},      {"trailing blanks", "  \r\n  "}, {"a blank, then LF", " \n  "},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    // The last object's first line break, replaced.
    const qsizetype lastObject = canonical.lastIndexOf("Object Line");
    const qsizetype breakAt = canonical.indexOf("\r\n  ", canonical.indexOf("\r\n", lastObject) + 2);
    QByteArray text = canonical;
    text.replace(breakAt, 4, layout.separator);
    for (bool nested : {false, true}) {
      if (nested) {  // the same inside the composite
        const qsizetype childBreak = canonical.indexOf("\r\n    ", canonical.indexOf("    Object Line") + 10);
        text = canonical;
        text.replace(childBreak, 6, "\r\n" + layout.separator.mid(layout.separator.indexOf('\n') + 1) + "  ");
      }
      TMolvexPlan read;
      read.ParsePlanText(text);
      const QByteArray whole = read.PlanScriptText();
      EXPECT_EQ(whole, JoinTextLines(read.PlanStrings()));
      EXPECT_EQ(whole, canonical);
      const QString out = dir.filePath("out.pln");
      read.SaveToFile(out);
      EXPECT_EQ(ReadFileBytes(out), whole);
    }
  }
  // Written as it was read, the lines go out in one piece each.
  TMolvexPlan again;
  again.ParsePlanText(canonical);
  EXPECT_EQ(again.PlanScriptText(), canonical);
  EXPECT_TRUE(again.Layers()[0]->Objects(0)->Properties().IsShared());
}

// A big plan is prepared and written on all cores, a part of its objects at a time. The
// text must be what writing each object on its own gives, with edits that only a write
// brings into the lines (a changed ID, a line added after blanks, a spaced line) spread
// over every part, composites among them.
TEST_F(SharedPlanTextTest, APlanWrittenOnAllCoresEqualsItsObjectsWrittenOneByOne) {
  QByteArray script = "Scale 500,400\r\nNewLayer Walls,1,0\r\nNewLayer Rooms,1,0\r\n";
  constexpr int kObjects = 5000;
  for (int i = 0; i < kObjects; ++i) {
    const QByteArray n = QByteArray::number(i);
    const QByteArray layer = "  Layer=" + QByteArray::number(i % 2) + "\r\n";
    if (i % 3 == 0)
      script += "Object Composite\r\n  Name=C" + n + "\r\n" + layer + "  Object Line\r\n    X1=" + n +
                "\r\n    Y2=7\r\n  End\r\n  Object Circle\r\n    X=" + n + "\r\n    Radius=4\r\n  End\r\nEnd\r\n";
    else
      script += "Object Box\r\n  Name=B" + n + "\r\n" + layer + "  X1=" + n + "\r\n  Y1=1\r\n  X2=" +
                QByteArray::number(i + 9) + "\r\n  Y2=8\r\n  $Room = R" + n + "\r\nEnd\r\n";
  }
  const auto readAndEdit = [&script](TMolvexPlan& p) {
    p.resize(500, 400);
    p.ParsePlanText(script);
    for (int layer = 0; layer < 2; ++layer) {
      const QList<TPlanObject*> objects = p.Layers()[layer]->ObjectList();
      for (qsizetype i = 0; i < objects.size(); i += 97) {
        objects[i]->SetID(int(i) + 1);
        objects[i]->Properties().Append("   $Note=n" + QByteArray::number(i));
        if (objects[i]->ChildCount() > 0) objects[i]->GetChild(1)->SetID(-int(i));
      }
    }
  };
  TMolvexPlan expectedPlan;
  readAndEdit(expectedPlan);
  readAndEdit(plan);
  ASSERT_EQ(plan.ObjectCount(), kObjects + 2 * ((kObjects + 2) / 3));

  const QByteArray written = plan.PlanScriptText();
  // The one-by-one text: the header, then each top-level object's block.
  StringList expected;
  for (const QByteArray& line : expectedPlan.PlanStrings()) {
    if (line.startsWith("Object ")) break;
    expected.append(line);
  }
  for (int layer = 0; layer < 2; ++layer)
    for (TPlanObject* object : expectedPlan.Layers()[layer]->ObjectList())
      if (!object->Parent()) {
        StringList block;
        object->WriteBlock(0, block);
        expected.append(block);
      }
  EXPECT_EQ(written, JoinTextLines(expected));
  EXPECT_TRUE(written.contains("\r\n  $Note=n0\r\n"));
  // The other two ways of writing, each on a plan of its own: a plan written once has
  // its lines up to date.
  TMolvexPlan listed;
  readAndEdit(listed);
  EXPECT_EQ(JoinTextLines(listed.PlanStrings()), written);
  TMolvexPlan saved;
  readAndEdit(saved);
  const QString out = dir.filePath("out.pln");
  saved.SaveToFile(out);
  EXPECT_EQ(ReadFileBytes(out), written);
}

}  // namespace
}  // namespace molvex::test
