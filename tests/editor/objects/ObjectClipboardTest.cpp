// Copy and Paste: the object block through the clipboard.

#include <QDir>
#include <QFile>
#include <QSet>
#include <typeinfo>

#include "editor/objects/ObjectsFixture.h"
#include "plan_document/PlanBlockReader.h"
#include "plan_objects/PlanAniGif.h"
#include "plan_objects/PlanPicture.h"

namespace molvex::test {
namespace {

// Copies are judged by the text of their blocks, which covers each value an object writes without
// naming its properties. The helpers supply the objects to copy, the comparable text and the
// sample plan.
class ObjectClipboardTest : public ObjectsTest {
 protected:
  // Objects in all layers, children excluded: what the plan's look-ups visit.
  std::vector<TPlanObject*> AllObjects() const {
    // The pointers are gathered in a vector of their own because the tests paste while they walk
    // through it. Pasting adds to the layers' lists, so a loop over those would also meet the new
    // copies.
    std::vector<TPlanObject*> all;
    for (int i = 0; i < Plan().Layers().Count(); ++i)
      for (TPlanObject* object : Plan().Layers()[i]->ObjectList()) all.push_back(object);
    return all;
  }
  // The object's block without its own ID line.
  static QByteArray BlockWithoutID(TPlanObject* object) {
    StringList lines;
    object->WriteBlock(0, lines);
    // A paste gets a new ID, so that line must go before two blocks can be equal. Only a line with
    // exactly two blanks before ID= matches; one indented deeper, as in a child's block, stays in
    // the comparison.
    lines.removeIf([](const QByteArray& line) { return line.startsWith("  ID="); });
    return lines.join("\n");
  }
  QByteArray KindsPlan() const {
    QFile file(QDir::cleanPath(QStringLiteral(MOLVEX_TEST_DATA_DIR "/../../samples/kinds.pln")));
    // The fatal ASSERT macros return without a value and cannot stand in a function that returns
    // one. If opening fails, the failure is recorded and the caller gets an empty array.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }
};

// Plan units a paste steps off a like object it would cover, without a grid.
constexpr int kPasteStep = 10;

constexpr char kTwoLayers[] =
    "Scale 500,400\r\nNewLayer First,1,0\r\nNewLayer Second,1,0\r\n";

TEST_F(ObjectClipboardTest, CopyThenPasteLaysASecondObjectOneStepOffTheFirst) {
  Open(LinePlan(2));
  TPlanObject* source = Object(0, 0);
  Activate(source);
  Actions().ObjectCopyItem->trigger();
  const QString text = ClipboardText();
  EXPECT_TRUE(text.startsWith("Object Line\r\n"));
  EXPECT_TRUE(text.endsWith("\r\nEnd\r\n"));
  EXPECT_EQ(text.count("\r\n"), text.count("\n"));  // every line ends with CR LF
  EXPECT_TRUE(Form->Saved());  // a copy changes nothing

  Actions().ObjectPasteButton->trigger();
  ASSERT_EQ(Plan().Layers()[0]->Count(), 3);
  TPlanObject* pasted = Object(0, 2);
  EXPECT_EQ(pasted->GetObjectType(), "Line");
  EXPECT_EQ(pasted->Name(), "L1");
  EXPECT_EQ(pasted->ID(), source->ID() + 1);
  std::vector<int> stepped = source->GetGeometry();
  for (int& value : stepped) value += kPasteStep;
  EXPECT_EQ(pasted->GetGeometry(), stepped);
  EXPECT_TRUE(pasted->Selected());
  EXPECT_FALSE(source->Selected());
  EXPECT_EQ(Plan().ActiveObject(), pasted);
  EXPECT_EQ(Shown, std::vector<TPlanObject*>{pasted});
  EXPECT_FALSE(Form->Saved());
  EXPECT_TRUE(Dialogs.Questions.isEmpty());
}

// Every kind of the registry goes through the clipboard and comes back as itself.
TEST_F(ObjectClipboardTest, EveryKindPastesAsItsKind) {
  Open(KindsPlan());
  QSet<QByteArray> kinds;
  for (TPlanObject* source : AllObjects()) {
    SCOPED_TRACE(source->GetObjectType().toStdString());
    Activate(source);
    Shown.clear();
    Actions().ObjectCopyItem->trigger();
    Deactivate();  // an active container would take the copy in as a child
    Actions().ObjectPasteItem->trigger();
    TPlanObject* pasted = LastShown();
    ASSERT_NE(pasted, nullptr);
    ASSERT_NE(pasted, source);
    const TPlanObject& made = *pasted;
    const TPlanObject& copied = *source;
    EXPECT_TRUE(typeid(made) == typeid(copied));
    EXPECT_EQ(pasted->ChildCount(), source->ChildCount());
    EXPECT_EQ(pasted->ID(), source->ID() + 1);
    // One step off its original, where it would have hidden it; moved back, the same values.
    EXPECT_NE(BlockWithoutID(pasted), BlockWithoutID(source));
    pasted->MoveBy(-kPasteStep, -kPasteStep);
    EXPECT_EQ(BlockWithoutID(pasted), BlockWithoutID(source));
    kinds.insert(pasted->GetObjectType().toUpper());
  }
  const TPlanObjectInfoList& registry = PlanObjectKinds();
  for (int i = 0; i < registry.Count(); ++i)
    if (registry.Entries(i).Class->Create)
      EXPECT_TRUE(kinds.contains(registry.Entries(i).TypeWord)) << registry.Entries(i).TypeWord.data();
  EXPECT_TRUE(Dialogs.Questions.isEmpty());
}

// Text that is no object block, or one that cannot be made, leaves the plan as it was.
TEST_F(ObjectClipboardTest, TextThatIsNoObjectLeavesThePlanAlone) {
  struct Case {
    const char* Name;
    QString Text;
    QString Message;  // empty: nothing is said
  };
  // The outer composite and the kMaxPastedDepth + 5 inside it are never closed, so the limit has
  // to act while the blocks are still being opened.
  QString deep = "Object Composite\r\n";
  for (int i = 0; i < kMaxPastedDepth + 5; ++i) deep += "Object Composite\r\n";
  // Text that does not amount to an object block is passed over silently, even a lone "Object
  // Line" with its line end. A message comes when a block is there but cannot be made. An unknown
  // child refuses the whole composite: no partial group is left in the plan.
  const Case cases[] = {
      {"empty", "", ""},
      {"one line", "Object Line", ""},
      {"one line ended", "Object Line\r\n", ""},
      {"no object line", "Hello\r\nEnd\r\n", ""},
      {"object without blank", "ObjectLine\r\nEnd\r\n", ""},
      {"unknown kind", "Object Gizmo\r\n  Name=G\r\nEnd\r\n", "Unknown object type!"},
      {"unknown child kind",
       "Object Composite\r\n  X2=10\r\n  Object Gizmo\r\n  End\r\nEnd\r\n", "Unknown object type!"},
      {"nested beyond the limit", deep, "The object on the clipboard is nested too deeply to be pasted."},
      {"huge", "Object Line\r\n" + QString(64 * 1024 * 1024, QLatin1Char('x')),
       "The clipboard text is too large to be pasted as an object."},
  };
  Open(LinePlan(1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Dialogs.Questions.clear();
    if (!c.Message.isEmpty()) Dialogs.Answers.push_back(QMessageBox::Ok);
    SetClipboard(c.Text);
    Actions().ObjectPasteButton->trigger();
    // The one object is the line the plan was opened with. The plan is shared by the rows, so an
    // object slipping in would also upset the rows after it.
    EXPECT_EQ(Plan().ObjectCount(), 1);
    EXPECT_EQ(Dialogs.Questions, c.Message.isEmpty() ? QStringList() : QStringList{c.Message});
  }
  EXPECT_TRUE(Form->Saved());
}

// A block of odd lines still makes its object; letter case, blanks and LF or CR line
// ends are the reader's.
TEST_F(ObjectClipboardTest, OddButReadableBlocksAreObjects) {
  // The plan starts with no objects, so the object count equals the number of pastes so far.
  Open(LinePlan(0));
  struct Case {
    const char* Name;
    QString Text;
    QByteArray Type;
  };
  // The first row is indented and in lower case, yet the object reports its type as "Ellipse". In
  // the second the end of the text closes the block. In the third, unreadable lines are skipped
  // and reading stops at the first End: the line object after it is not made, so the count rises
  // by one and not two.
  const Case cases[] = {
      {"lower case, LF", "  object ellipse\n  X2=40\n  Y2=30\nend\n", "Ellipse"},
      {"CR only, no End", "OBJECT Circle\rX=5\rY=5\rRadius=3\r", "Circle"},
      {"junk lines", "Object Box\r\n\x01\x02\r\n=\r\n;;\r\n==x\r\nEnd\r\nObject Line\r\nEnd\r\n", "Box"},
  };
  int count = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetClipboard(c.Text);
    Actions().ObjectPasteButton->trigger();
    // The assertion evaluates its arguments once, so count goes up by one in each round.
    ASSERT_EQ(Plan().ObjectCount(), ++count);
    ASSERT_NE(LastShown(), nullptr);
    EXPECT_EQ(LastShown()->GetObjectType(), c.Type);
  }
  EXPECT_TRUE(Dialogs.Questions.isEmpty());
}

TEST_F(ObjectClipboardTest, LayerNumberOutsideTheLayersGivesTheFirstLayer) {
  Open(QByteArray(kTwoLayers) + "Object Line\r\n  Layer=1\r\nEnd\r\n");
  struct Case {
    const char* Layer;
    int Expected;
  };
  // With two layers the valid numbers are 0 and 1. So 1 is taken as given, while 7, -1 and the
  // non-number x all lead to layer 0.
  for (const Case& c : {Case{"1", 1}, Case{"7", 0}, Case{"-1", 0}, Case{"x", 0}}) {
    SCOPED_TRACE(c.Layer);
    SetClipboard(QStringLiteral("Object Box\r\n  Name=B\r\n  Layer=%1\r\nEnd\r\n").arg(c.Layer));
    Actions().ObjectPasteButton->trigger();
    ASSERT_NE(LastShown(), nullptr);
    EXPECT_EQ(LastShown()->Name(), "B");
    EXPECT_EQ(LastShown()->Layer(), Plan().Layers()[c.Expected]);
  }
}

constexpr char kCompositePlan[] =
    "Scale 500,400\r\nNewLayer Default,1,0\r\n"
    "Object Composite\r\n  Name=Group\r\n  X1=10\r\n  Y1=10\r\n  X2=200\r\n  Y2=200\r\n"
    "  Object Line\r\n    Name=Inner\r\n    X1=20\r\n    Y1=20\r\n    X2=50\r\n    Y2=50\r\n  End\r\n"
    "End\r\n";

TEST_F(ObjectClipboardTest, PasteWhileAChildIsActiveJoinsItsComposite) {
  Open(kCompositePlan);
  TPlanObject* group = Plan().FindObjectByName(nullptr, "Group");
  ASSERT_EQ(group->ChildCount(), 1);
  // The child is active here, not the group, yet the paste must become its sibling: the parent
  // expected below is the group.
  Activate(group->GetChild(0));
  SetClipboard("Object Line\r\n  Name=New\r\n  X2=5\r\nEnd\r\n");
  Actions().ObjectPasteItem->trigger();
  TPlanObject* pasted = LastShown();
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(pasted->Name(), "New");
  EXPECT_EQ(pasted->Parent(), group);
  EXPECT_EQ(group->ChildCount(), 2);
}

// A pasted composite has its children at once, and a save and a reading give it back
// as it was pasted.
TEST_F(ObjectClipboardTest, PastedCompositeHasItsChildrenAndSurvivesSaving) {
  Open(kCompositePlan);
  TPlanObject* group = Plan().FindObjectByName(nullptr, "Group");
  Activate(group);
  Actions().ObjectCopyItem->trigger();
  Deactivate();
  SetClipboard(ClipboardText().replace("Name=Group", "Name=Pasted").replace(
      "  End\r\n", "    Object Composite\r\n      Name=Deep\r\n      Object Circle\r\n"
                   "        Name=Deepest\r\n      End\r\n    End\r\n  End\r\n"));
  Actions().ObjectPasteButton->trigger();
  TPlanObject* pasted = LastShown();
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(pasted->Name(), "Pasted");
  EXPECT_EQ(pasted->Parent(), nullptr);
  ASSERT_EQ(pasted->ChildCount(), 1);
  pasted->MoveBy(-kPasteStep, -kPasteStep);  // it stepped off the composite it copies
  TPlanObject* inner = pasted->GetChild(0);
  EXPECT_EQ(inner->Name(), "Inner");
  EXPECT_EQ(inner->GetBoundsRect(), group->GetChild(0)->GetBoundsRect());
  ASSERT_EQ(inner->ChildCount(), 1);
  ASSERT_EQ(inner->GetChild(0)->ChildCount(), 1);
  EXPECT_EQ(inner->GetChild(0)->GetChild(0)->Name(), "Deepest");
  // The children's lines are theirs, not the composite's.
  for (int i = 0; i < pasted->Properties().Count(); ++i)
    EXPECT_FALSE(pasted->Properties().Line(i).contains("Object")) << i;

  const QByteArray block = Block(pasted);
  const QString saved = Path("saved.pln");
  Plan().SaveToFile(saved);
  Form->OpenPlanFile(saved);
  TPlanObject* read = Plan().FindObjectByName(nullptr, "Pasted");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(Block(read), block);
}

// Pictures keep their images through Clone and through the clipboard when the plan does
// not save pictures: the lines that carry the image are the copy's only source.
TEST_F(ObjectClipboardTest, PicturesKeepTheirImagesWhenPicturesAreNotSaved) {
  Open(KindsPlan());
  // Only the bit for saving pictures is cleared; the other options stay as the sample sets them.
  Plan().SetOptions(TPlanOptions(Plan().Options() & ~poSavePictures));
  // Tells whether an object holds an image now: a picture that is not empty, or an animation with
  // at least one frame. Other kinds give false and are skipped below.
  auto image = [](const TPlanObject* object) -> bool {
    if (auto* picture = dynamic_cast<const TPlanPicture*>(object)) return !picture->GetPicture().isEmpty();
    if (auto* gif = dynamic_cast<const TPlanAniGif*>(object)) return gif->FrameCount() > 0;
    return false;
  };
  int pictures = 0;
  for (TPlanObject* source : AllObjects()) {
    if (!image(source)) continue;
    ++pictures;
    SCOPED_TRACE(source->GetObjectType().toStdString());
    for (QAction* command : {Actions().CloneObjectItem, Actions().ObjectCopyItem}) {
      // Activated again for each command, because the round before ends with another object active
      // or with none.
      Activate(source);
      Shown.clear();
      command->trigger();
      // Clone makes its copy in one step; Copy only fills the clipboard and needs a paste, with
      // nothing active so that the copy does not become a child.
      if (command == Actions().ObjectCopyItem) {
        Deactivate();
        Actions().ObjectPasteItem->trigger();
      }
      ASSERT_NE(LastShown(), nullptr);
      ASSERT_NE(LastShown(), source);
      EXPECT_TRUE(image(LastShown())) << command->text().toStdString();
    }
  }
  // Guards against a loop that passes because it found nothing to test.
  EXPECT_GE(pictures, 3);
  // The commands must carry the image without leaving the option switched on behind them.
  EXPECT_FALSE(Plan().HasOption(poSavePictures));
  // Nor may they get the image by asking the user for a file.
  EXPECT_TRUE(Dialogs.OpenDialogs.isEmpty());
}

}  // namespace
}  // namespace molvex::test
