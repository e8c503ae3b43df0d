// Object, Align on the editor: what moves, what stays, one step each.

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QUndoStack>

#include "editor/EditorActions.h"
#include "editor/EditorDocument.h"
#include "editor/EditorFixture.h"
#include "editor/undo/EditorUndo.h"
#include "editor/view/ObjectContextMenu.h"
#include "plan_control/MolvexPlan.h"
#include "plan_objects/PlanShapes.h"

namespace molvex::test {
namespace {

// Boxes A, B, C on the first layer, a composite K holding the box KB there too, and the
// box R on a read-only second layer, left of everything.
QByteArray AlignPlan() {
  // The indent goes in front of every line of the block, so the same lambda writes both a
  // top-level box and one nested in a composite's text.
  auto box = [](const char* name, int layer, int x1, int y1, int x2, int y2, const char* indent = "") {
    const QByteArray in(indent);
    return "" + in + "Object Box\r\n" + in + "  Name=" + name + "\r\n" + in + "  Layer=" +
           QByteArray::number(layer) + "\r\n" + in + "  X1=" + QByteArray::number(x1) + "\r\n" + in +
           "  Y1=" + QByteArray::number(y1) + "\r\n" + in + "  X2=" + QByteArray::number(x2) + "\r\n" + in +
           "  Y2=" + QByteArray::number(y2) + "\r\n" + in + "End\r\n";
  };
  // KB's block stands before the composite's own End, which is what makes it a child of K. The
  // last number of a NewLayer line is the read-only mark: 0 for Default, 1 for Locked, the layer R
  // is on.
  return "Scale 500,400\r\nSetPenColor White\r\nSetBrushColor Black\r\n"
         "NewLayer Default,1,0\r\nNewLayer Locked,1,1\r\n" +
         box("A", 0, 100, 100, 150, 140) + box("B", 0, 200, 50, 220, 90) + box("C", 0, 300, 200, 360, 260) +
         "Object Composite\r\n  Name=K\r\n  Layer=0\r\n  X1=400\r\n  Y1=300\r\n  X2=480\r\n  Y2=380\r\n" +
         box("KB", 0, 410, 310, 430, 330, "  ") + "End\r\n" + box("R", 1, 10, 10, 40, 40);
}

// Each test starts from a freshly opened plan, picks objects by name with Select, runs a command
// with Trigger and then reads the edges with Box or the whole plan with Script.
class AlignCommandsTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    Form->OpenPlanFile(WriteFile("align.pln", AlignPlan()));
    ASSERT_TRUE(Named("A") && Named("KB") && Named("R"));
  }
  TMolvexPlan& Plan() const { return *Form->Plan; }
  EditorActions& Actions() const { return Form->Actions(); }
  QUndoStack& Stack() const { return Form->Document().Undo().Stack(); }
  // The composite K is looked up as a TPlanBox as well, and KB is found by its name although it
  // sits inside K.
  TPlanBox* Named(const char* name) const { return Plan().FindObjectByName<TPlanBox>(QByteArray(name)); }
  // A composite is marked selected apart from the list its children join.
  void Deselect() {
    // The names are those of all the objects in AlignPlan; an object added there has to be added
    // here too, or it may stay selected from one Select to the next.
    for (const char* name : {"A", "B", "C", "K", "KB", "R"}) Named(name)->Deselect();
    Plan().SetActiveObject(nullptr);
  }
  // Replaces the selection rather than adding to it; an empty list leaves nothing selected. The
  // commands are updated here because the tests read their enabled state right afterwards.
  void Select(std::initializer_list<const char*> names) {
    Deselect();
    QList<TPlanObject*> objects;
    for (const char* name : names) objects.append(Named(name));
    Plan().SelectObjects(objects);
    Form->UpdateCommands();
    QApplication::processEvents();
  }
  // A QRect built from two corners includes both, so right() is X2 and bottom() is Y2, but the
  // width is X2 - X1 + 1: C, from 300 to 360, is 61 wide.
  QRect Box(const char* name) const {
    const TPlanBox* box = Named(name);
    return QRect(QPoint(box->X1(), box->Y1()), QPoint(box->X2(), box->Y2()));
  }
  void Trigger(QAction* EditorActions::*item) {
    QAction* action = Actions().*item;
    // A failed check leaves only this helper, before the action is triggered; the calling test
    // goes on.
    ASSERT_TRUE(action->isVisible());
    action->trigger();
    QApplication::processEvents();
  }
};

TEST_F(AlignCommandsTest, EachAlignmentIsOneStepThatUndoAndRedoTakeBackAndForth) {
  struct TCase {
    QAction* EditorActions::*Item;
    const char* StepName;
    int A, B, C;  // the left edges (or tops) afterwards
    bool Horizontal;
  };
  // All rows start from the loaded plan, whose three boxes span x 100..360 and y 50..260. Right: A
  // is 50 wide, so 360 - 50 = 310. Centres: the middle of the span is 230, so A starts at 230 - 25
  // = 205. Middles: 155 - 20 = 135 for A and 155 - 30 = 125 for C.
  const TCase cases[] = {
      {&EditorActions::AlignLeftItem, "Align left", 100, 100, 100, true},
      {&EditorActions::AlignRightItem, "Align right", 310, 340, 300, true},
      {&EditorActions::AlignCentersItem, "Align centres", 205, 220, 200, true},
      {&EditorActions::AlignTopItem, "Align top", 50, 50, 50, false},
      {&EditorActions::AlignBottomItem, "Align bottom", 220, 220, 200, false},
      {&EditorActions::AlignMiddlesItem, "Align middles", 135, 135, 125, false},
      // 260 units hold 50 + 20 + 60 of boxes: two gaps of 65.
      {&EditorActions::DistributeHorizontallyItem, "Distribute horizontally", 100, 215, 300, true},
      // From the top: B (50..90), A, C (..260); 210 units hold 140 of boxes: gaps of 35.
      {&EditorActions::DistributeVerticallyItem, "Distribute vertically", 125, 50, 200, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.StepName);
    Select({"A", "B", "C"});
    const std::string before = Script();
    const int steps = Stack().index();
    Trigger(c.Item);
    const auto edge = [&](const char* name) { return c.Horizontal ? Box(name).left() : Box(name).top(); };
    EXPECT_EQ(edge("A"), c.A);
    EXPECT_EQ(edge("B"), c.B);
    EXPECT_EQ(edge("C"), c.C);
    // Only the one axis moves, and sizes stay.
    EXPECT_EQ(c.Horizontal ? Box("A").top() : Box("A").left(), 100);
    EXPECT_EQ(Box("C").size(), QSize(61, 61));
    // Three boxes are selected, yet the stack may grow by one step only. The check is fatal
    // because the next line reads the step at index `steps`, the one just made.
    ASSERT_EQ(Stack().index(), steps + 1);
    EXPECT_EQ(Stack().text(steps), QString::fromLatin1(c.StepName));
    const std::string after = Script();
    Form->Document().Undo().Undo();
    EXPECT_EQ(Script(), before);
    Form->Document().Undo().Redo();
    EXPECT_EQ(Script(), after);
    // Takes the redone step back, so that the next row starts from the loaded positions its
    // numbers are worked out from.
    Form->Document().Undo().Undo();
  }
}

TEST_F(AlignCommandsTest, ObjectsOnAReadOnlyLayerNeitherMoveNorCount) {
  // R's left edge at 10 is the leftmost of the three. If it counted, A and B would go to 10; they
  // line up on A's 100 instead.
  Select({"A", "B", "R"});
  Trigger(&EditorActions::AlignLeftItem);
  EXPECT_EQ(Box("R"), QRect(QPoint(10, 10), QPoint(40, 40)));
  EXPECT_EQ(Box("A").left(), 100);
  EXPECT_EQ(Box("B").left(), 100);
}

TEST_F(AlignCommandsTest, TooFewObjectsLeaveTheCommandsOffAndMakeNoStep) {
  struct TCase {
    std::initializer_list<const char*> Selection;
    bool Align, Distribute;
  };
  // The read-only box counts for nothing.
  const TCase cases[] = {{{}, false, false},          {{"A"}, false, false},         {{"A", "R"}, false, false},
                         {{"A", "B"}, true, false},   {{"A", "B", "R"}, true, false}, {{"A", "B", "C"}, true, true}};
  for (const TCase& c : cases) {
    Select(c.Selection);
    SCOPED_TRACE(c.Selection.size());
    EXPECT_EQ(Actions().AlignLeftItem->isEnabled(), c.Align);
    EXPECT_EQ(Actions().AlignBottomItem->isEnabled(), c.Align);
    // Aligning needs two objects that can move and distributing needs three, so A, B and R
    // together still leave distributing off.
    EXPECT_EQ(Actions().DistributeVerticallyItem->isEnabled(), c.Distribute);
  }
  Select({"A"});
  const int steps = Stack().index();
  const std::string before = Script();
  // As a menu whose state is not yet updated would.
  for (QAction* EditorActions::*item : {&EditorActions::DistributeHorizontallyItem, &EditorActions::AlignRightItem}) {
    (Actions().*item)->setEnabled(true);
    // The action was enabled by hand, so the command runs and has to find out by itself that one
    // object is too few.
    Trigger(item);
  }
  EXPECT_EQ(Stack().index(), steps);
  EXPECT_EQ(Script(), before);
}

TEST_F(AlignCommandsTest, ACompositeMovesWithItsChildrenAndAChildAloneByItself) {
  Select({"A", "K"});
  Trigger(&EditorActions::AlignLeftItem);
  EXPECT_EQ(Named("K")->X1(), 100);
  // K goes from 400 to 100, and its child makes the same move of -300: 410..430 becomes 110..130,
  // while its rows stay as they were.
  EXPECT_EQ(Box("KB"), QRect(QPoint(110, 310), QPoint(130, 330)));
  EXPECT_EQ(Box("A").left(), 100);
  // One undo brings the child back along with its composite.
  Form->Document().Undo().Undo();
  EXPECT_EQ(Box("KB").left(), 410);

  // The child picked out of its composite lines up by its own edges.
  Select({"A", "KB"});
  Trigger(&EditorActions::AlignTopItem);
  EXPECT_EQ(Box("KB").top(), 100);
  // K keeps its top at 300 although its child has moved up to 100, outside K's own edges: moving a
  // child does not stretch or drag the composite.
  EXPECT_EQ(Named("K")->Y1(), 300);
}

TEST_F(AlignCommandsTest, TheAlignMenuAndTheContextMenuOfferTheCommandsWithTheirKeys) {
  ASSERT_TRUE(Actions().ObjectAlignMenu);
  EXPECT_TRUE(Actions().ObjectAlignMenu->menuAction()->isVisible());
  EXPECT_TRUE(Actions().ObjectMenu->actions().contains(Actions().ObjectAlignMenu->menuAction()));
  EXPECT_EQ(Actions().AlignLeftItem->shortcut(), QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_L));
  EXPECT_EQ(Actions().DistributeVerticallyItem->shortcut(), QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_V));

  // The context menu offers the submenu while it can do something.
  ObjectContextMenu menu(Form->Document(), Actions());
  for (const bool many : {true, false}) {
    SCOPED_TRACE(many);
    if (many)
      Select({"A", "B", "C"});
    else
      Select({"A"});
    menu.Popup(Named("A"), QPoint(10, 10));
    QMenu* shown = nullptr;
    // A menu from the earlier round may still exist under the form, so the visible one is taken
    // rather than the first one found.
    for (QMenu* candidate : Form->findChildren<QMenu*>(QStringLiteral("ObjectContextMenu")))
      if (candidate->isVisible()) shown = candidate;
    ASSERT_TRUE(shown);
    // The submenu is offered for three selected objects and left out for one, while the Move item
    // on the next line is there in both rounds.
    EXPECT_EQ(shown->actions().contains(Actions().ObjectAlignMenu->menuAction()), many);
    EXPECT_TRUE(shown->actions().contains(Actions().ObjectMoveItem));
    // Closed so that the next round's search for a visible menu cannot pick this one.
    shown->close();
  }
}

}  // namespace
}  // namespace molvex::test
