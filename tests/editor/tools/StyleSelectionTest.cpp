// Style to the selection: every gesture of the palette, the strip and the Format menu
// reaches each selected object that has what it sets, as one undo step.

#include <QApplication>
#include <QUndoStack>
#include <functional>
#include <map>
#include <set>

#include "editor/EditorActions.h"
#include "editor/panels/ColorBox.h"
#include "editor/tools/StylePanelsFixture.h"
#include "editor/undo/EditorUndo.h"
#include "plan_objects/PlanComposite.h"

namespace molvex::test {
namespace {

// The boxes B1 and B2, the line L and the text T; the composite K holding the text KT;
// the box R on the read-only layer.
QByteArray SelectionPlan() {
  // The last number of NewLayer makes the layer read-only, and Layer= refers to the layers by
  // index, so R on layer 1 is locked. KT stands inside K's block and is therefore its child. The
  // values differ from those the gestures set, such as pen width 3 against 7 and font sizes 14 and
  // 12 against 31 and 33, because a gesture that set an equal value would look as if it had missed
  // the object.
  return "Scale 500,400\r\nSetPenColor White\r\nSetBrushColor Black\r\nSetLineWidth 1\r\n"
         "NewLayer Default,1,0\r\nNewLayer Locked,1,1\r\n"
         "Object Box\r\n  Name=B1\r\n  Layer=0\r\n  X1=10\r\n  Y1=10\r\n  X2=100\r\n  Y2=80\r\n"
         "  PenColor=" + ColorToText(kBoxPen) + "\r\n  PenWidth=3\r\n  PenStyle=1\r\n  BrushColor=" +
         ColorToText(kBoxBrush) + "\r\n  BrushStyle=2\r\nEnd\r\n"
         "Object Box\r\n  Name=B2\r\n  Layer=0\r\n  X1=120\r\n  Y1=10\r\n  X2=200\r\n  Y2=80\r\nEnd\r\n"
         "Object Line\r\n  Name=L\r\n  Layer=0\r\n  X1=10\r\n  Y1=100\r\n  X2=200\r\n  Y2=120\r\nEnd\r\n"
         "Object Text\r\n  Name=T\r\n  Layer=0\r\n  X1=200\r\n  Y1=150\r\n  X2=400\r\n  Y2=200\r\n"
         "  Caption=Hello\r\n  FontName=Serif\r\n  FontSize=14\r\nEnd\r\n"
         "Object Composite\r\n  Name=K\r\n  Layer=0\r\n  X1=10\r\n  Y1=200\r\n  X2=150\r\n  Y2=300\r\n"
         "  Object Text\r\n    Name=KT\r\n    Layer=0\r\n    X1=20\r\n    Y1=210\r\n    X2=140\r\n    Y2=250\r\n"
         "    Caption=Room\r\n    FontName=Serif\r\n    FontSize=12\r\n  End\r\nEnd\r\n"
         "Object Box\r\n  Name=R\r\n  Layer=1\r\n  X1=300\r\n  Y1=300\r\n  X2=350\r\n  Y2=350\r\nEnd\r\n";
}

// Each object of the plan, including those a gesture must leave alone. SetUp asserts that all of
// them exist, which lets the tests dereference Named() without checking.
const char* const kNames[] = {"B1", "B2", "L", "T", "K", "KT", "R"};

class StyleSelectionTest : public StylePanelsTest {
 protected:
  // The base opens style.pln first, and this plan then replaces it. It has no object "B", so tests
  // here use Named() and not Box().
  void SetUp() override {
    StylePanelsTest::SetUp();
    Form->OpenPlanFile(WriteFile("selection.pln", SelectionPlan()));
    for (const char* name : kNames) ASSERT_TRUE(Named(name)) << name;
  }
  TPlanObject* Named(const char* name) const { return Plan().FindObjectByName(QByteArray(name)); }
  QUndoStack& Stack() const { return Document().Undo().Stack(); }
  // The objects selected, the last of them shown as a click shows i
  void SelectShowing(std::initializer_list<const char*> names) {
    // A composite is marked selected apart from the list its children join.
    for (const char* name : kNames) Named(name)->Deselect();
    QList<TPlanObject*> objects;
    for (const char* name : names) objects.append(Named(name));
    Plan().SelectObjects(objects);
    // The last name becomes the active object and fills the strip. The list must not be empty,
    // since constLast() needs an element.
    Show(objects.constLast());
    QApplication::processEvents();
  }
};

using TProbe = std::function<qint64(TPlanObject&)>;
// The probes bring colours, styles and widths to one integer type, so a single table and a single
// map of earlier values serve every gesture.
qint64 PenColor(TPlanObject& o) { return o.Pen().color; }
qint64 PenStyle(TPlanObject& o) { return o.Pen().style; }
qint64 PenWidth(TPlanObject& o) { return o.Pen().width; }
qint64 BrushColor(TPlanObject& o) { return o.Brush().color; }
qint64 BrushStyle(TPlanObject& o) { return o.Brush().style; }
// An object that is no text gives -1 before and after the gesture, so it counts as unchanged.
qint64 FontSize(TPlanObject& o) {
  auto* text = dynamic_cast<TPlanText*>(&o);
  return text ? text->Font().size : -1;
}
// As with the size, an object without a font gives the same fixed value each time and never counts
// as changed.
qint64 FontColor(TPlanObject& o) {
  auto* text = dynamic_cast<TPlanText*>(&o);
  return text ? text->Font().color : -1;
}
qint64 FontStyle(TPlanObject& o) {
  auto* text = dynamic_cast<TPlanText*>(&o);
  return text ? text->Font().style : -1;
}

TEST_F(StyleSelectionTest, EveryGestureReachesTheSelectedObjectsThatHaveItAsOneStep) {
  // KT is not selected by name in the test. It is expected here because a style given to the
  // composite K also reaches the child inside it.
  const std::set<std::string> pens = {"B1", "B2", "L", "T", "K", "KT"};
  // A line has no fill; the read-only box takes nothing.
  const std::set<std::string> brushes = {"B1", "B2", "T", "K", "KT"};
  // K itself has no font to probe, so only its child KT is listed beside T.
  const std::set<std::string> texts = {"T", "KT"};
  struct TCase {
    // Used for the trace and also compared with the text of the undo step, so it has to match the
    // command's text exactly.
    const char* Name;
    std::function<void()> Gesture;
    TProbe Probe;
    std::set<std::string> Changed;
  };
  const TCase cases[] = {
      {"Pen colour", [this] { PressGrid(1, 4, Qt::LeftButton); }, PenColor, pens},
      {"Brush colour", [this] { PressGrid(1, 6, Qt::RightButton); }, BrushColor, brushes},
      {"Pen style", [this] { Choose(Strip().PenStyleCombo, psDot); }, PenStyle, pens},
      {"Pen width", [this] { Strip().PenWidthEdit->setValue(7); }, PenWidth, pens},
      {"Brush style", [this] { Choose(Strip().BrushStyleCombo, bsCross); }, BrushStyle,
       brushes},
      {"Font size", [this] { Strip().FontSizeEdit->setValue(31); }, FontSize, texts},
      {"Font style", [this] { QTest::mouseClick(Strip().FontBoldButton, Qt::LeftButton); },
       FontStyle, texts},
      {"Font colour",
       [this] {
         Dialogs.Colors.push_back(QColor(0x12, 0x34, 0x56));
         QTest::mouseClick(Strip().FontColorPanel, Qt::LeftButton);
       },
       FontColor, texts},
      {"Font",
       [this] {
         // Only the size differs from the default font, which is enough for the FontSize probe to
         // notice the change.
         TFont font = Plan().Font();
         font.size = 33;
         Dialogs.Fonts.push_back(font);
         Form->Actions().FormatFontItem->trigger();
       },
       FontSize, texts},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // B1 comes last and so is the active object. R is selected on purpose: its layer is read-only,
    // and no case lists it as changed.
    SelectShowing({"B2", "L", "T", "K", "R", "B1"});
    ASSERT_EQ(Plan().ActiveObject(), Named("B1"));
    std::map<std::string, qint64> before;
    for (const char* name : kNames) before[name] = c.Probe(*Named(name));
    const std::string script = Script();
    // index() is the position the next command will take. After one gesture it must be exactly one
    // higher, and the new command's text is then found at the old index.
    const int steps = Stack().index();
    c.Gesture();
    QApplication::processEvents();
    // Checks both directions: a listed object must differ from its earlier value, and an unlisted
    // one must not.
    for (const char* name : kNames)
      EXPECT_EQ(c.Probe(*Named(name)) != before[name], c.Changed.count(name) == 1) << name;
    ASSERT_EQ(Stack().index(), steps + 1);
    EXPECT_EQ(Stack().text(steps), QString::fromLatin1(c.Name));
    const std::string after = Script();
    Document().Undo().Undo();
    EXPECT_EQ(Script(), script);
    for (const char* name : kNames) EXPECT_EQ(c.Probe(*Named(name)), before[name]) << name;
    Document().Undo().Redo();
    EXPECT_EQ(Script(), after);
    // Leaves the plan as it was before the gesture, so the next case starts from the same values.
    Document().Undo().Undo();
  }
}

TEST_F(StyleSelectionTest, TheShownObjectAloneStillTakesWhatItAlwaysTook) {
  // A line shown on its own takes a brush colour, as before; a box selected besides it
  // does not when nothing else is selected.
  for (const char* name : kNames) Named(name)->Deselect();
  // Nothing is selected at this point. The line is only the active object, and that path does not
  // leave out objects without a fill.
  Show(Named("L"));
  const qint64 box = BrushColor(*Named("B2"));
  PressGrid(1, 6, Qt::RightButton);
  EXPECT_EQ(BrushColor(*Named("L")), qint64(TColorGrid::CellColor(1, 6)));
  EXPECT_EQ(BrushColor(*Named("B2")), box);
}

TEST_F(StyleSelectionTest, AChildPickedOutOfItsCompositeTakesTheStyleAlone) {
  // Only the child is selected, the reverse of the table above, where choosing K also changed KT.
  // The style must not travel up from the child to its composite.
  SelectShowing({"KT"});
  const qint64 composite = PenColor(*Named("K"));
  PressGrid(1, 4, Qt::LeftButton);
  EXPECT_EQ(PenColor(*Named("KT")), qint64(TColorGrid::CellColor(1, 4)));
  EXPECT_EQ(PenColor(*Named("K")), composite);
}

}  // namespace
}  // namespace molvex::test
