// Arranging as a user does it with the keys: stacking order (Home, End, Page Up, Page
// Down), Group and Ungroup, Duplicate and the paste that steps off its original; each one
// undo step.

#include <QImage>
#include <QTest>
#include <QUndoStack>

#include "editor/objects/ObjectsFixture.h"
#include "editor/undo/EditorUndo.h"
#include "editor/view/PlanGrid.h"
#include "plan_objects/PlanComposite.h"

namespace molvex::test {
namespace {

// Boxes A to D side by side on "Default" (filled, so stacking shows in pixels), a
// composite K holding X, Y, Z, and a second layer with one box. 1:1 at 500 x 400.
QByteArray ArrangePlan() {
  // Both layers are made first, so the Layer=0 and Layer=1 entries of the objects below have
  // something to refer to.
  QByteArray text = "Scale 500,400\r\nSetPenColor Black\r\nSetBrushColor White\r\n"
                    "NewLayer Default,1,0\r\nNewLayer Second,1,0\r\n";
  // Writes one square box with side w. The indent goes before each line except the first, "Object
  // Box", so a caller that nests a box must write the indent of that line itself, as the K lines
  // below do. A name that starts with B gets a red brush and the others a blue one, so B can be
  // told from its neighbours in the pixels.
  const auto box = [](const char* name, int x, int y, int w, const char* indent = "") {
    const QByteArray in(indent);
    return "Object Box\r\n" + in + "  Name=" + name + "\r\n" + in + "  Layer=0\r\n" + in + "  X1=" +
           QByteArray::number(x) + "\r\n" + in + "  Y1=" + QByteArray::number(y) + "\r\n" + in + "  X2=" +
           QByteArray::number(x + w) + "\r\n" + in + "  Y2=" + QByteArray::number(y + w) + "\r\n" + in +
           "  BrushColor=" + (name[0] == 'B' ? "Red" : "Blue") + "\r\n" + in + "End\r\n";
  };
  // Neighbours overlap on purpose: A ends at 80,80 while B starts at 60,40, C at 100,60 runs under
  // or over B's corner at 120,100, and so on. Without the overlap a change of stacking would leave
  // the drawing as it was.
  text += box("A", 20, 20, 60) + box("B", 60, 40, 60) + box("C", 100, 60, 60) + box("D", 140, 80, 60);
  // K is left open here; its End follows the three boxes, which makes X, Y and Z its children.
  text += "Object Composite\r\n  Name=K\r\n  Layer=0\r\n  X1=250\r\n  Y1=200\r\n  X2=450\r\n  Y2=350\r\n";
  text += "  " + box("X", 260, 210, 60, "  ") + "  " + box("Y", 290, 240, 60, "  ") + "  " +
          box("Z", 320, 270, 60, "  ");
  text += "End\r\n";
  // S gives the second layer an entry, so Listed would also show a command that touched the wrong
  // layer.
  text += "Object Box\r\n  Name=S\r\n  Layer=1\r\n  X1=300\r\n  Y1=20\r\n  X2=340\r\n  Y2=60\r\nEnd\r\n";
  return text;
}

// Fixture for the arranging commands. A test usually opens the plan, selects, calls Before, runs
// one command and hands the result to ExpectUndoRedo. Plan is made public because the case tables
// hold lambdas that reach it through an ArrangeTest&, which a protected member would not allow.
class ArrangeTest : public ObjectsTest {
 public:
  using ObjectsTest::Plan;
  // The window must be shown and active before keys are sent, since focus and shortcuts depend on
  // it. Tests with a table call this once per case and then expect a step count that starts from
  // zero, so a fresh opening must also mean an empty undo stack.
  void OpenShown(const QByteArray& script = ArrangePlan()) {
    Open(script);
    Form->show();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    QApplication::processEvents();
  }
  // Looks the object up anew at each call. Prefer it to a kept pointer across undo and redo, which
  // may make objects again. Copies share the name of their original, so tests reach those by
  // position or as the active object.
  TPlanObject* Named(const char* name) const { return Plan().FindObjectByName(QByteArray(name)); }
  // Top-level names of a layer in drawing order; a composite's children in brackets.
  std::string Order(int layer = 0) {
    std::string text;
    // A group made by the command has no name and shows as "?", so A and B grouped read "?(AB)".
    const auto name = [](const TPlanObject* o) { return o->Name().isEmpty() ? std::string("?") : o->Name().toStdString(); };
    for (const TPlanObject* object : Plan().Layers()[layer]->ObjectList()) {
      // The layer's list is flat and holds children beside top-level objects. They are skipped
      // here and written from their parent's Children() instead, so the text doesn't tell where in
      // the list a child sits; Listed does.
      if (object->Parent()) continue;
      text += name(object);
      if (object->ChildCount() > 0) {
        text += "(";
        for (const TPlanObject* child : object->Children()) text += name(child);
        text += ")";
      }
      // The space also follows the last name, which is why the expected strings end in one.
      text += " ";
    }
    return text;
  }
  void Click(QPoint at) { QTest::mouseClick(&Plan(), Qt::LeftButton, {}, at); }
  void Drag(QPoint from, QPoint to) {
    // The pointer passes through the midpoint, so the plan gets a move on the way as well as one
    // at the end point. Events are then processed so that the test reads the finished state.
    QTest::mousePress(&Plan(), Qt::LeftButton, {}, from);
    QTest::mouseMove(&Plan(), from + (to - from) / 2);
    QTest::mouseMove(&Plan(), to);
    QTest::mouseRelease(&Plan(), Qt::LeftButton, {}, to);
    QApplication::processEvents();
  }
  void Key(int key, Qt::KeyboardModifiers modifiers = {}) {
    // The plan takes the focus first, because a key such as End means something else to another
    // widget.
    Plan().setFocus();
    QTest::keyClick(&Plan(), Qt::Key(key), modifiers);
    QApplication::processEvents();
  }
  // Selects without the plan's bringing each to the front, so a test starts from any order.
  void SelectInPlace(std::initializer_list<const char*> names) {
    // The options are put back after selecting, so later clicks and commands in the test run with
    // the plan's usual ones. Names are added to the selection one by one in the order given;
    // nothing here clears an earlier selection.
    const TPlanOptions options = Plan().Options();
    Plan().SetOptions(TPlanOptions(options | poKeepOrderOnClick));
    for (const char* name : names) Named(name)->Select();
    Plan().SetOptions(options);
    // The selection was changed from code, so the commands are brought up to date before a test
    // triggers one.
    Form->Document().UpdateCommands();
    QApplication::processEvents();
  }
  // The plan as pixels, without any selection marks.
  QImage Pixels() {
    {
      // The guard covers just the two changes that drop the selection and ends before the drawing.
      // The selection isn't put back: a test that goes on to a command must select again after
      // calling Pixels.
      TMolvexPlan::TKnownChanges known(&Plan());
      Plan().SelectedObjects().Clear();
      Plan().SetActiveObject(nullptr);
    }
    return RenderPlanImage(Plan(), 1);
  }
  QUndoStack& Stack() { return Form->Document().Undo().Stack(); }
  // Filled by Before and read by ExpectUndoRedo. A test that skips Before would compare with an
  // empty or older list.
  std::string ListedBefore;
  // Every object the layers list, children included, in the lists' order.
  std::string Listed() {
    // A bar closes each layer, so an object that moved to another layer changes the text even if
    // the order of names stays the same.
    std::string text;
    for (int l = 0; l < Plan().Layers().Count(); ++l) {
      for (const TPlanObject* object : Plan().Layers()[l]->ObjectList()) text += object->Name().toStdString() + " ";
      text += "| ";
    }
    return text;
  }
  // The script before a command, with the lists kept for ExpectUndoRedo.
  std::string Before() {
    const std::string script = Script();
    ListedBefore = Listed();
    return script;
  }
  // Undo gives back `before` (and the lists Before saw), redo `after`, twice over.
  void ExpectUndoRedo(const std::string& before, const std::string& after) {
    // Read before the first undo, so the command must have just been applied when this is called.
    // One undo has to take back the whole command. The second round runs on objects that the first
    // may have made again, and the plan is left in the redone state.
    const std::string listedAfter = Listed();
    const std::string listedBefore = ListedBefore;
    for (int round = 0; round < 2; ++round) {
      Form->Document().Undo().Undo();
      EXPECT_EQ(Script(), before) << "undone, round " << round;
      EXPECT_EQ(Listed(), listedBefore) << "undone, round " << round;
      Form->Document().Undo().Redo();
      EXPECT_EQ(Script(), after) << "redone, round " << round;
      EXPECT_EQ(Listed(), listedAfter) << "redone, round " << round;
    }
  }
};

// ---- the quality bar, with the mouse and the keys only ----

TEST_F(ArrangeTest, RubberBandAndCtrlGGroupsTwoBoxesAndCtrlZUndoes) {
  OpenShown();
  const std::string opened = Script();
  // The band ends at 125,125. C starts inside it at 100,60 but reaches 160,120, so the count of
  // two also shows that a box partly covered is not taken.
  Drag({10, 10}, {125, 125});  // around A and B only
  ASSERT_EQ(Plan().SelectedObjects().Count(), 2);
  // Taken after the drag, because selecting with the mouse has already moved A and B to the front.
  // Undo must lead back to this order, not to the one in the file.
  const std::string before = Before();
  Key(Qt::Key_G, Qt::ControlModifier);
  // A and B stand behind K in the list since the drag, and the group takes their place there.
  EXPECT_EQ(Order(), "C D K(XYZ) ?(AB) ");
  const TPlanObject* group = Named("A")->Parent();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetObjectType(), "Composite");
  EXPECT_EQ(Named("B")->Parent(), group);
  // Layer follows the object line directly because the new group has no name to write. The script
  // read back ends its lines with \n alone, though the plan was opened with \r\n.
  EXPECT_NE(Script().find("Object Composite\n  Layer=0\n"), std::string::npos);
  // The reordering by the drag made no step of its own; the one step is the group.
  EXPECT_EQ(Stack().count(), 1);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Script(), before);
  EXPECT_EQ(Named("A")->Parent(), nullptr);
  EXPECT_NE(opened, "");
}

TEST_F(ArrangeTest, ClickAndEndWritesTheObjectFirstInItsLayer) {
  OpenShown();
  // The point lies in D alone: C ends at 160,120.
  Click({180, 130});  // D, brought to the front by the click
  ASSERT_EQ(Plan().ActiveObject(), Named("D"));
  Key(Qt::Key_End);
  EXPECT_EQ(Order(), "D A B C K(XYZ) ");
  const std::string script = Script();
  // Objects are written in stacking order from the bottom up, so the one sent to the back comes
  // first.
  EXPECT_LT(script.find("Name=D"), script.find("Name=A"));
}

TEST_F(ArrangeTest, CtrlDOnABoxWritesAThirdBoxElsewhere) {
  OpenShown("Scale 500,400\r\nNewLayer Default,1,0\r\n"
            "Object Box\r\n  Name=P\r\n  Layer=0\r\n  X1=20\r\n  Y1=20\r\n  X2=80\r\n  Y2=80\r\nEnd\r\n"
            "Object Box\r\n  Name=Q\r\n  Layer=0\r\n  X1=200\r\n  Y1=20\r\n  X2=260\r\n  Y2=80\r\nEnd\r\n");
  Click({50, 50});
  const std::string before = Before();
  Key(Qt::Key_D, Qt::ControlModifier);
  ASSERT_EQ(Plan().Layers()[0]->Count(), 3);
  // The copy is taken as the active object, because its name may not tell it from P.
  const auto* copy = dynamic_cast<const TPlanBox*>(Plan().ActiveObject());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, Named("P"));
  // With no grid shown the step is 10 both ways: 20 becomes 30 and 80 becomes 90.
  EXPECT_EQ(std::vector<int>({copy->X1(), copy->Y1(), copy->X2(), copy->Y2()}), std::vector<int>({30, 30, 90, 90}));
  ExpectUndoRedo(before, Script());
}

// ---- stacking order ----

struct RestackCase {
  const char* Name;
  // A pointer to member, so the table can be built before any form exists and be resolved against
  // the actions of the form in use.
  QAction* EditorActions::*Item;
  // In the order of selecting, which some cases choose to differ from the stacking order.
  std::initializer_list<const char*> Selected;
  const char* Order;
};

// The moved objects keep their stacking order whatever the order of selecting: D then B sent to
// the back gives B D, not D B. Raise and lower go past one neighbour that isn't itself moving: A
// and C raised pass B and D, giving B A D C, while B and C together both pass D. An object already
// at the bottom stays and the others still move, so lowering A and C gives A C B D. A child moves
// among its siblings only.
const RestackCase kRestacks[] = {
    {"front, two", &EditorActions::ArrangeBringToFrontItem, {"B", "D"}, "A C K(XYZ) B D "},
    {"back, two", &EditorActions::ArrangeSendToBackItem, {"D", "B"}, "B D A C K(XYZ) "},
    {"raise, two", &EditorActions::ArrangeRaiseItem, {"A", "C"}, "B A D C K(XYZ) "},
    {"lower, two", &EditorActions::ArrangeLowerItem, {"B", "D"}, "B A D C K(XYZ) "},
    {"raise, two together", &EditorActions::ArrangeRaiseItem, {"B", "C"}, "A D B C K(XYZ) "},
    {"lower, the bottom one stays", &EditorActions::ArrangeLowerItem, {"A", "C"}, "A C B D K(XYZ) "},
    {"back, a child within its parent", &EditorActions::ArrangeSendToBackItem, {"Z"}, "A B C D K(ZXY) "},
    {"raise, a child within its parent", &EditorActions::ArrangeRaiseItem, {"X"}, "A B C D K(YXZ) "},
    {"back, the composite whole", &EditorActions::ArrangeSendToBackItem, {"K"}, "K(XYZ) A B C D "},
    // A composite selected with its children moves once, whichever comes first.
    {"lower, the composite then its children", &EditorActions::ArrangeLowerItem, {"K", "X", "Y"},
     "A B C K(XYZ) D "},
    {"lower, a child then the composite", &EditorActions::ArrangeLowerItem, {"X", "K"}, "A B C K(XYZ) D "},
    {"lower, two children of a selected composite", &EditorActions::ArrangeLowerItem, {"K", "Z", "Y"},
     "A B C K(XYZ) D "},
};

TEST_F(ArrangeTest, RestackingKeepsTheOrderOfTheMovedAndUndoes) {
  for (const RestackCase& restack : kRestacks) {
    SCOPED_TRACE(restack.Name);
    OpenShown();
    SelectInPlace(restack.Selected);
    // Makes sure that selecting left the order alone; otherwise the expected orders below would
    // start from the wrong place.
    ASSERT_EQ(Order(), "A B C D K(XYZ) ");
    const std::string before = Before();
    (Actions().*restack.Item)->trigger();
    EXPECT_EQ(Order(), restack.Order);
    EXPECT_EQ(Stack().count(), 1);
    ExpectUndoRedo(before, Script());
  }
}

TEST_F(ArrangeTest, RestackingWithNothingToMoveMakesNoStep) {
  // Set runs on the opened plan before the script is taken, so its own changes don't count as the
  // command's. In the layer case A is selected first and the layer locked afterwards.
  const struct {
    const char* Name;
    std::function<void(ArrangeTest&)> Set;
  } cases[] = {
      {"nothing selected", [](ArrangeTest&) {}},
      {"a read-only layer", [](ArrangeTest& t) {
         t.SelectInPlace({"A"});
         t.Plan().CurrentLayer()->SetReadOnly(true);
       }},
      {"a read-only object", [](ArrangeTest& t) {
         t.Named("A")->SetReadOnly(true);
         t.SelectInPlace({"A"});
       }},
      {"already at the back", [](ArrangeTest& t) { t.SelectInPlace({"A"}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    OpenShown();
    c.Set(*this);
    const std::string before = Before();
    // Both commands can run on the same state because neither may change it. A is the lowest
    // object, so it has nowhere to go either way.
    Actions().ArrangeSendToBackItem->trigger();
    Actions().ArrangeLowerItem->trigger();
    EXPECT_EQ(Script(), before);
    EXPECT_EQ(Stack().count(), 0);
  }
}

// The keys are the plan's only while it has the focus: a list keeps its own Home and End.
TEST_F(ArrangeTest, HomeAndEndInTheLayerListMoveInTheList) {
  OpenShown();
  // With B selected, an End that reached the plan would send B to the back and show in the script.
  // With no selection the test would pass without proving anything.
  SelectInPlace({"B"});
  const std::string before = Before();
  QListWidget* list = Form->LayersPanel().LayersListBox;
  list->setFocus();
  list->setCurrentRow(0);
  // Sent straight to the list; the Key helper would move the focus to the plan.
  QTest::keyClick(list, Qt::Key_End);
  QApplication::processEvents();
  // The plan has two layers, so the last row is 1.
  EXPECT_EQ(list->currentRow(), 1);
  EXPECT_EQ(Script(), before);
  EXPECT_EQ(Stack().count(), 0);
}

// ---- group and ungroup ----

// Grouping adds the composite's dashed frame and nothing else; ungrouping gives back the
// very pixels.
TEST_F(ArrangeTest, GroupKeepsTheDrawingAndUngroupGivesItBack) {
  OpenShown();
  // Taken before the pen changes. It clears the selection, so the boxes are selected afterwards.
  const QImage original = Pixels();
  // The frame takes the pen of new objects: a colour that shows on the page and the boxes.
  TPen pen = Plan().Pen();
  // Green, since the boxes are red and blue: the frame then differs from whatever lies under it.
  pen.color = 0x00FF00;
  Plan().SetPen(pen);
  SelectInPlace({"B", "C"});
  Actions().ObjectGroupItem->trigger();
  TPlanObject* group = Named("B")->Parent();
  ASSERT_NE(group, nullptr);
  const auto* box = dynamic_cast<const TPlanBox*>(group);
  ASSERT_NE(box, nullptr);
  // The smallest rectangle around both boxes: B is 60,40 to 120,100 and C is 100,60 to 160,120.
  EXPECT_EQ(std::vector<int>({box->X1(), box->Y1(), box->X2(), box->Y2()}), std::vector<int>({60, 40, 160, 120}));
  EXPECT_EQ(Order(), "A ?(BC) D K(XYZ) ");
  const QImage grouped = Pixels();
  ASSERT_EQ(grouped.size(), original.size());
  // The frame's corners in pixels, to compare with the image coordinates below.
  const QRect frame(group->PlanToPixel(box->X1(), box->Y1()), group->PlanToPixel(box->X2(), box->Y2()));
  int changed = 0;
  for (int y = 0; y < original.height(); ++y)
    for (int x = 0; x < original.width(); ++x) {
      if (original.pixel(x, y) == grouped.pixel(x, y)) continue;
      ++changed;
      // A changed pixel must lie within one pixel of an edge and also inside the frame grown by
      // one. The second test is needed because the first holds along the whole line of an edge: a
      // pixel at the left edge's x but far below the frame would pass it.
      const bool onFrame = (std::abs(x - frame.left()) <= 1 || std::abs(x - frame.right()) <= 1 ||
                            std::abs(y - frame.top()) <= 1 || std::abs(y - frame.bottom()) <= 1) &&
                           frame.adjusted(-1, -1, 1, 1).contains(x, y);
      ASSERT_TRUE(onFrame) << x << "," << y;
    }
  // Without this a frame that was never drawn would pass, as the loop would find nothing to check.
  EXPECT_GT(changed, 0) << "the frame shows";

  // Pixels dropped the selection. One child is enough to ungroup its parent.
  SelectInPlace({"B"});
  Actions().ObjectUngroupItem->trigger();
  EXPECT_EQ(Order(), "A B C D K(XYZ) ");
  EXPECT_EQ(Named("B")->Parent(), nullptr);
  EXPECT_TRUE(Pixels() == original);
}

// The children take the composite's place in their order, wherever the layer lists them
// (a click brings a child to the end of the list, apart from its parent).
TEST_F(ArrangeTest, UngroupPutsTheChildrenInTheCompositesPlace) {
  const struct {
    const char* Name;
    // In the second case the list goes from A B C D K X Y Z to A X Y Z B K C D. The children then
    // stand before B, and K between B and C.
    std::vector<std::pair<const char*, int>> Moves;  // list positions, in turn
  } cases[] = {
      {"children listed after it", {{"K", 2}}},
      {"children listed before it", {{"X", 1}, {"Y", 2}, {"Z", 3}, {"K", 5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    OpenShown();
    SelectInPlace({"K"});
    for (const auto& [name, index] : c.Moves) Plan().Layers()[0]->MoveObjectTo(Named(name), index);
    // Both lists give the same order, because Order leaves out where the children are listed. The
    // result below must therefore be the same too.
    ASSERT_EQ(Order(), "A B K(XYZ) C D ");
    const std::string before = Before();
    Key(Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Order(), "A B X Y Z C D ");
    EXPECT_EQ(Named("K"), nullptr);
    EXPECT_EQ(Plan().SelectedObjects().Count(), 3);
    // The moves made directly on the layer added no step, so the count is the ungrouping alone.
    EXPECT_EQ(Stack().count(), 1);
    ExpectUndoRedo(before, Script());
    // ExpectUndoRedo ends redone, so one more undo is needed to look at K and its children again.
    Form->Document().Undo().Undo();
    EXPECT_EQ(Order(), "A B K(XYZ) C D ");
  }
}

TEST_F(ArrangeTest, GroupAndUngroupEdgeCases) {
  // Grouping uses stacking order, not the order of selecting: K then A gives ?(AK), and the group
  // stands where K, the upper one, stood. A child selected alone can't be grouped, yet it is
  // enough to ungroup its parent.
  const struct {
    const char* Name;
    QAction* EditorActions::*Item;
    std::function<void(ArrangeTest&)> Set;
    const char* Order;  // none: nothing changes and no step
  } cases[] = {
      {"group with nothing selected", &EditorActions::ObjectGroupItem, [](ArrangeTest&) {}, nullptr},
      {"group on a read-only layer", &EditorActions::ObjectGroupItem,
       [](ArrangeTest& t) {
         t.SelectInPlace({"A", "B"});
         t.Plan().CurrentLayer()->SetReadOnly(true);
       },
       nullptr},
      {"group of one", &EditorActions::ObjectGroupItem, [](ArrangeTest& t) { t.SelectInPlace({"D"}); },
       "A B C ?(D) K(XYZ) "},
      {"group a composite with a box", &EditorActions::ObjectGroupItem,
       [](ArrangeTest& t) { t.SelectInPlace({"K", "A"}); }, "B C D ?(AK) "},
      {"a child alone is no top-level object", &EditorActions::ObjectGroupItem,
       [](ArrangeTest& t) { t.SelectInPlace({"Y"}); }, nullptr},
      {"ungroup a box", &EditorActions::ObjectUngroupItem, [](ArrangeTest& t) { t.SelectInPlace({"A"}); }, nullptr},
      {"ungroup through a child", &EditorActions::ObjectUngroupItem,
       [](ArrangeTest& t) { t.SelectInPlace({"Y"}); }, "A B C D X Y Z "},
      {"ungroup on a read-only layer", &EditorActions::ObjectUngroupItem,
       [](ArrangeTest& t) {
         t.SelectInPlace({"K"});
         t.Plan().CurrentLayer()->SetReadOnly(true);
       },
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    OpenShown();
    c.Set(*this);
    const std::string before = Before();
    // Kept for the last check, which compares nesting and order after the final undo.
    const std::string order = Order();
    (Actions().*c.Item)->trigger();
    // A case without an expected order must leave both the script and the undo stack untouched.
    if (!c.Order) {
      EXPECT_EQ(Script(), before);
      EXPECT_EQ(Stack().count(), 0);
      continue;
    }
    EXPECT_EQ(Order(), c.Order);
    EXPECT_EQ(Stack().count(), 1);
    ExpectUndoRedo(before, Script());
    Form->Document().Undo().Undo();
    EXPECT_EQ(Order(), order);
  }
}

// Steps before a group still reach the objects the group's undo and redo made again.
TEST_F(ArrangeTest, StepsAroundAGroupFollowTheirObjects) {
  OpenShown();
  const std::string opened = Script();
  SelectInPlace({"A", "B"});
  // The earliest step names A and B themselves, which the later steps then put into a group and
  // take out again.
  Key(Qt::Key_Right);  // a nudge of both
  const std::string nudged = Script();
  Actions().ObjectGroupItem->trigger();
  Actions().ArrangeBringToFrontItem->trigger();  // the group as a whole
  const std::string front = Script();
  Actions().ObjectUngroupItem->trigger();
  const std::string last = Script();
  // Four steps: nudge, group, bring to front, ungroup. The redos below stop after the first, the
  // third and the fourth.
  for (int i = 0; i < 4; ++i) Form->Document().Undo().Undo();
  EXPECT_EQ(Script(), opened);
  Form->Document().Undo().Redo();
  EXPECT_EQ(Script(), nudged);
  Form->Document().Undo().Redo();
  Form->Document().Undo().Redo();
  EXPECT_EQ(Script(), front);
  Form->Document().Undo().Redo();
  EXPECT_EQ(Script(), last);
}

// ---- duplicate and paste ----

TEST_F(ArrangeTest, DuplicateStepsOneGridStepOff) {
  // The spacing is 25 in both cases, so the first shows that a grid that is not shown has no say
  // and the step stays 10.
  const struct {
    const char* Name;
    bool Grid;
    int Spacing;
    int Step;
  } cases[] = {
      {"no grid", false, 25, 10},
      {"a grid of 25", true, 25, 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    OpenShown();
    Form->Grid().SetSpacing(c.Spacing);
    Form->Grid().SetShown(c.Grid);
    SelectInPlace({"A", "K"});
    const std::string before = Before();
    Actions().ObjectDuplicateItem->trigger();
    ASSERT_EQ(Plan().SelectedObjects().Count(), 4);  // the copy of A and K's three children
    EXPECT_EQ(Order(), "A B C D K(XYZ) A K(XYZ) ");
    // The copies of A, K, X, Y and Z are the last five entries of the flat list, so the fifth from
    // the end is A's copy. Its name would find the original as well.
    const auto* a = dynamic_cast<const TPlanBox*>(Plan().Layers()[0]->ObjectList()[Plan().Layers()[0]->Count() - 5]);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->X1(), 20 + c.Step);
    EXPECT_EQ(a->Y2(), 80 + c.Step);
    // The last entry is a child of K's copy. Going up to its parent and down to the first child
    // gives the copy of X, which shows that children step along with their composite: 260 becomes
    // 270 or 285.
    const auto* x = dynamic_cast<const TPlanBox*>(Plan().Layers()[0]->ObjectList().back()->Parent()->Children().front());
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->X1(), 260 + c.Step);
    EXPECT_EQ(Stack().count(), 1);
    ExpectUndoRedo(before, Script());
  }
}

TEST_F(ArrangeTest, DuplicateWithNothingOrALockedLayerDoesNothing) {
  // The first round has nothing selected; the second has A selected on a layer that is locked
  // afterwards.
  for (const bool locked : {false, true}) {
    OpenShown();
    if (locked) {
      SelectInPlace({"A"});
      Plan().CurrentLayer()->SetReadOnly(true);
    }
    const std::string before = Before();
    Actions().ObjectDuplicateItem->trigger();
    EXPECT_EQ(Script(), before) << locked;
    EXPECT_EQ(Stack().count(), 0);
  }
}

TEST_F(ArrangeTest, EachPasteOverTheOriginalStepsOn) {
  OpenShown();
  Activate(Named("A"));
  Actions().ObjectCopyItem->trigger();
  std::vector<int> lefts;
  // Each paste leaves its copy in the spot it took, so the next has to step further: 20 is held by
  // A, then 30 and 40 by the copies before.
  for (int i = 0; i < 3; ++i) {
    Actions().ObjectPasteItem->trigger();
    lefts.push_back(dynamic_cast<const TPlanBox*>(Plan().ActiveObject())->X1());
  }
  EXPECT_EQ(lefts, std::vector<int>({30, 40, 50}));
  // With the original moved away the spot is free again.
  Form->Document().Undo().Undo();
  // Each paste is one step, so three undos take all the copies away again.
  Form->Document().Undo().Undo();
  Form->Document().Undo().Undo();
  // A goes from 20 to 120. The paste then lands at 20, the place A had when it was copied.
  Named("A")->MoveBy(100, 0);
  Actions().ObjectPasteItem->trigger();
  EXPECT_EQ(dynamic_cast<const TPlanBox*>(Plan().ActiveObject())->X1(), 20);
}

}  // namespace
}  // namespace molvex::test
