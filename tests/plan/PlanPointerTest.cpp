// Pointer interaction of the plan widget, driven with QTest mouse events: hit testing at
// the pointer, selection with and without Ctrl, dragging, resizing by handles, hover
// events, drawing every kind with the pointer, pointer shapes and read-only rules.

#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "PlanFixture.h"
#include "platform/system/Cursors.h"

namespace molvex::test {
namespace {

// Sends synthetic mouse input to a shown plan widget and checks what it does to objects,
// selection, hover state and callbacks. SetUp hooks the enter, leave and click callbacks to Log,
// which appends "what name" strings to one list in the order they arrive. Objects are built from
// property keys and applied before any input is sent. A test then plays presses, moves and
// releases through the helpers and compares coordinates, Selection() and the event list. That list
// is not cleared within a test, so an expected list covers all input since SetUp.
class PointerTest : public PlanTest {
 protected:
  void SetUp() override {
    PlanTest::SetUp();
    plan.show();
    plan.OnObjectMouseEnter = [this](TMolvexPlan*, TPlanObject* o) { Log("enter", o); };
    plan.OnObjectMouseLeave = [this](TMolvexPlan*, TPlanObject* o) { Log("leave", o); };
    plan.OnObjectClick = [this](TMolvexPlan*, TPlanObject* o, Qt::MouseButton, Qt::KeyboardModifiers,
                                int, int) { Log("click", o); };
  }
  // Copies the name while the callback runs, so the log stays readable after the object itself has
  // been deleted.
  void Log(const char* what, TPlanObject* o) { events.push_back(std::string(what) + " " + o->Name().toStdString()); }

  // Builds an object the way a script would: numeric values become text keys, the name follows,
  // and ApplyProperties turns the finished set into object state. The caller gets a plain pointer
  // and does not delete it.
  template <class T>
  T* Add(std::initializer_list<std::pair<const char*, int>> keys, const char* name) {
    auto* object = new T(&plan);
    for (const auto& [key, value] : keys) object->Properties().SetValue(key, QByteArray::number(value));
    object->Properties().SetValue("Name", name);
    object->ApplyProperties();
    return object;
  }
  TPlanBox* AddBox(int x1, int y1, int x2, int y2, const char* name) {
    return Add<TPlanBox>({{"X1", x1}, {"Y1", y1}, {"X2", x2}, {"Y2", y2}}, name);
  }

  void Press(int x, int y, Qt::KeyboardModifiers mods = {}, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(&plan, button, mods, QPoint(x, y));
  }
  void Release(int x, int y, Qt::KeyboardModifiers mods = {}, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseRelease(&plan, button, mods, QPoint(x, y));
  }
  // Takes no modifiers, so in these helpers a Ctrl state travels with the press and the release
  // alone.
  void Move(int x, int y) { QTest::mouseMove(&plan, QPoint(x, y)); }
  void Click(int x, int y, Qt::KeyboardModifiers mods = {}) {
    Press(x, y, mods);
    Release(x, y, mods);
  }
  // Press, drag in steps, release.
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {}) {
    // The halfway stop makes the widget handle two moves per drag, which exposes code that adds
    // the whole offset again on each move. From (150,150) to (170,170) the stop is (160,160).
    Press(from.x(), from.y(), mods);
    Move((from.x() + to.x()) / 2, (from.y() + to.y()) / 2);
    Move(to.x(), to.y());
    Release(to.x(), to.y(), mods);
  }
  // Keeps the order of the plan's own selection list, so comparisons against it check the order as
  // well as the members.
  std::vector<TPlanObject*> Selection() {
    std::vector<TPlanObject*> list;
    for (int i = 0; i < plan.SelectedObjects().Count(); ++i) list.push_back(plan.SelectedObjects().Items(i));
    return list;
  }

  std::vector<std::string> events;
};

TEST_F(PointerTest, PressInAnOverlapPicksTheTopmostAndBringsItToFront) {
  TPlanBox* a = AddBox(50, 50, 150, 150, "A");
  TPlanBox* b = AddBox(100, 100, 200, 200, "B");
  // The point lies in both boxes, A reaching to 150 and B starting at 100. B was added later and
  // lies on top.
  Click(125, 125);
  EXPECT_EQ(plan.ActiveObject(), b);
  EXPECT_EQ(Selection(), std::vector<TPlanObject*>{b});
  Click(75, 75);  // only A is there: it comes to the front of the layer
  EXPECT_EQ(plan.Layers()[0]->Objects(1), a);
  // Same point as the first click, but A now comes last in the layer and wins the hit test.
  Click(125, 125);
  EXPECT_EQ(plan.ActiveObject(), a);
  EXPECT_EQ(events, (std::vector<std::string>{"click B", "click A", "click A"}));
}

TEST_F(PointerTest, PressThreePixelsInsideTheTopEdgeResizesByIt) {
  TPlanBox* box = AddBox(100, 100, 200, 200, "A");
  Press(150, 103);
  EXPECT_EQ(plan.PressedHandle(), hTop);
  Move(150, 90);
  Move(150, 80);
  Release(150, 80);
  // The edge goes to the pointer itself. Keeping the 3-pixel grab offset would give 100 - 23 = 77
  // instead of 80.
  EXPECT_EQ(box->Y1(), 80);
  EXPECT_EQ(box->X1(), 100);
  EXPECT_EQ(box->Y2(), 200);
}

TEST_F(PointerTest, ObjectsOfOtherLayersAreNeverFoundSelectedOrReported) {
  AddBox(100, 100, 200, 200, "Below");
  const int top = plan.Layers().Add("Top");
  auto* other = new TPlanBox(&plan);
  // Only the first element spells out std::pair; the list takes its element type from it, so that
  // one must keep the full form.
  for (auto [k, v] : {std::pair{"X1", 50}, {"Y1", 50}, {"X2", 300}, {"Y2", 300}, {"Layer", top}})
    other->Properties().SetValue(k, QByteArray::number(v));
  other->Properties().SetValue("Name", "Other");
  other->ApplyProperties();
  Move(60, 60);      // only the other layer's box is here
  Click(60, 60);
  EXPECT_EQ(plan.ActiveObject(), nullptr);
  EXPECT_TRUE(Selection().empty());
  // Other covers this point too, from 50 to 300, so Below can be reported here only if the search
  // keeps to the current layer.
  Move(150, 150);
  Click(150, 150);
  EXPECT_EQ(plan.ActiveObject()->Name(), "Below");
  EXPECT_FALSE(other->Selected());
  EXPECT_EQ(events, (std::vector<std::string>{"enter Below", "click Below"}));
}

TEST_F(PointerTest, CtrlPressTogglesAndTheRestOfTheSelectionStillDrags) {
  TPlanBox* a = AddBox(50, 50, 100, 100, "A");
  TPlanBox* b = AddBox(200, 50, 250, 100, "B");
  Click(75, 75);
  Click(225, 75, Qt::ControlModifier);
  EXPECT_EQ(Selection(), (std::vector<TPlanObject*>{a, b}));
  Press(225, 75, Qt::ControlModifier);  // deselects B
  EXPECT_FALSE(b->Selected());
  // The press took B out of the selection but still started a drag. The offset (10,5) goes to A,
  // from (50,50) to (60,55), while B stays at 200.
  Move(235, 80);
  Release(235, 80, Qt::ControlModifier);
  EXPECT_EQ(a->X1(), 60);
  EXPECT_EQ(a->Y1(), 55);
  EXPECT_EQ(b->X1(), 200);
  EXPECT_EQ(Selection(), std::vector<TPlanObject*>{a});
}

TEST_F(PointerTest, TwoDragsOfTwoObjectsAddUp) {
  TPlanBox* a = AddBox(50, 50, 100, 100, "A");
  TPlanBox* b = AddBox(200, 50, 250, 100, "B");
  Click(75, 75);
  // Adds B and starts the drag in one press, so both boxes already follow the moves below.
  Press(225, 75, Qt::ControlModifier);
  Move(230, 75);
  Move(235, 75);
  Release(235, 75, Qt::ControlModifier);
  // Offsets count from the press: the moves give 5 and then 10, so A ends at 50 + 10. Adding both
  // to the current position would give 65.
  EXPECT_EQ(a->X1(), 60);
  EXPECT_EQ(b->X1(), 210);
  Drag(QPoint(235, 75), QPoint(240, 75));  // B is selected: no clearing, both move
  // The second drag must start from where the first one ended: 60 + 5 = 65, not 50 + 5.
  EXPECT_EQ(a->X1(), 65);
  EXPECT_EQ(b->X1(), 215);
  EXPECT_EQ(a->X2(), 115);
  EXPECT_EQ(Selection().size(), 2u);
}

TEST_F(PointerTest, ClickOnEmptySpaceClearsTheSelectionUnlessCtrlIsHeld) {
  TPlanBox* a = AddBox(50, 50, 100, 100, "A");
  Click(75, 75);
  Click(300, 300, Qt::ControlModifier);
  EXPECT_TRUE(a->Selected());
  Click(300, 300);
  EXPECT_FALSE(a->Selected());
  EXPECT_TRUE(Selection().empty());
  EXPECT_EQ(plan.ActiveObject(), nullptr);
}

// Both boxes are selected when the handle is pressed. A resize, unlike a drag, applies to the box
// whose handle was hit, and the press cuts the selection down to that box.
TEST_F(PointerTest, CornerResizeTouchesOnlyThatBoxAndLeavesItAloneSelected) {
  TPlanBox* a = AddBox(50, 50, 100, 100, "A");
  TPlanBox* b = AddBox(200, 50, 250, 100, "B");
  Click(75, 75);
  Click(225, 75, Qt::ControlModifier);
  Drag(QPoint(250, 100), QPoint(270, 130));  // B's bottom-right corner
  EXPECT_EQ(b->X2(), 270);
  EXPECT_EQ(b->Y2(), 130);
  EXPECT_EQ(b->X1(), 200);
  EXPECT_EQ(a->X1(), 50);
  EXPECT_EQ(a->X2(), 100);
  EXPECT_EQ(Selection(), std::vector<TPlanObject*>{b});
}

TEST_F(PointerTest, EnterAndLeaveComeInPairs) {
  AddBox(50, 50, 100, 100, "A");
  AddBox(100, 50, 150, 100, "B");
  int moves = 0;
  plan.OnObjectMouseMove = [&](TMolvexPlan*, TPlanObject*) { ++moves; };
  Move(10, 10);
  Move(70, 70);
  Move(80, 70);
  Move(130, 70);  // straight from A onto B
  Move(300, 300);
  EXPECT_EQ(events, (std::vector<std::string>{"enter A", "leave A", "enter B", "leave B"}));
  // The moves to (70,70), (80,70) and (130,70) count, including the two that also enter a box.
  // Those over empty space do not.
  EXPECT_EQ(moves, 3);
}

TEST_F(PointerTest, DeletedHoverObjectGetsNoLeave) {
  TPlanBox* a = AddBox(50, 50, 100, 100, "A");
  Move(70, 70);
  a->Delete();
  // Both hover pointers have to be cleared by the deletion. A stale one would pass a deleted
  // object to the leave callback on the next move, and Log reads its name.
  EXPECT_EQ(plan.HoverObject(), nullptr);
  EXPECT_EQ(plan.LastHoverObject(), nullptr);
  Move(300, 300);
  EXPECT_EQ(events, (std::vector<std::string>{"enter A"}));
}

// Neither box is clicked before the table runs, so the handle shapes come from hovering over
// objects that are not selected.
TEST_F(PointerTest, PointerShapes) {
  TPlanBox* box = AddBox(100, 100, 200, 200, "A");
  TPlanBox* locked = AddBox(300, 100, 350, 150, "Locked");
  locked->SetReadOnly(true);
  locked->SetCursor(crHandPoint);
  box->SetCursor(crHelp);
  const struct {
    QPoint at;
    int cursor;
  } cases[] = {
      {{150, 150}, crDefault},  // editable object, no handle: its own cursor is not shown
      {{100, 100}, crSizeNWSE}, {{200, 100}, crSizeNESW}, {{150, 101}, crSizeNS},
      {{200, 150}, crSizeWE},   {{100, 150}, crSizeWE},   {{150, 200}, crSizeNS},
      {{325, 125}, crHandPoint},  // read-only object: its cursor
      {{450, 350}, crDefault},
  };
  for (const auto& c : cases) {
    Move(c.at.x(), c.at.y());
    EXPECT_EQ(plan.PointerCursor(), c.cursor) << c.at.x() << "," << c.at.y();
    // Compares the widget's real Qt cursor as well, so the plan's cursor number and the shape on
    // screen cannot drift apart.
    EXPECT_EQ(plan.cursor().shape(), CursorShapeOf(c.cursor));
  }
  // Has to come after the loop: its third vertex sits on (450,350), which the table uses as empty
  // space.
  auto* polygon = Add<TPlanPolygon>({{"PointCount", 3}, {"X1", 400}, {"Y1", 300}, {"X2", 450},
                                     {"Y2", 300}, {"X3", 450}, {"Y3", 350}}, "P");
  Move(451, 299);
  EXPECT_EQ(plan.PointerCursor(), crDrag);
  Drag(QPoint(451, 299), QPoint(470, 280));  // the vertex follows
  // Points are counted from 0 here and from 1 in the keys, so this is X2/Y2. The vertex lands on
  // the pointer; moving it by the drag offset would give (469,281).
  EXPECT_EQ(polygon->GetPoint(1), QPoint(470, 280));
}

TEST_F(PointerTest, ReadOnlyPlanOnlySelectsAndReports) {
  TPlanBox* box = AddBox(100, 100, 200, 200, "A");
  box->SetCursor(crHelp);
  auto* hidden = AddBox(300, 100, 350, 150, "Hidden");
  hidden->SetVisible(false);
  auto* hiddenLocked = AddBox(300, 200, 350, 250, "HiddenLocked");
  hiddenLocked->SetVisible(false);
  // It takes both flags on the object itself to hide it from the pointer. The plan's read-only
  // state does not count towards this, since Hidden is still found below.
  hiddenLocked->SetReadOnly(true);
  plan.SetReadOnly(true);

  Move(150, 150);
  EXPECT_EQ(plan.PointerCursor(), crHelp);
  Drag(QPoint(150, 150), QPoint(170, 170));
  EXPECT_EQ(box->X1(), 100);  // no dragging
  EXPECT_TRUE(box->Selected());
  Press(100, 100);  // a corner: no resizing either
  // 0 means no handle. On an editable box the same corner would start a resize.
  EXPECT_EQ(plan.PressedHandle(), 0);
  Move(80, 80);
  Release(80, 80);
  EXPECT_EQ(box->X1(), 100);

  Move(325, 125);
  Click(325, 125);  // invisible but not read-only: found and reported
  Move(325, 225);
  Click(325, 225);  // invisible and read-only: never found
  // A is pressed twice but appears with a single click, and entering Hidden is reported although
  // it is not drawn.
  EXPECT_EQ(events, (std::vector<std::string>{"enter A", "click A", "leave A", "enter Hidden",
                                              "click Hidden", "leave Hidden"}));
}

TEST_F(PointerTest, ReadOnlyLayerKeepsAnArmedToolFromPresses) {
  plan.CurrentLayer()->SetReadOnly(true);
  // A line needs two presses, so the two clicks below would finish it if the layer accepted them.
  // The tool stays armed with its count at 0.
  plan.StartDrawNewObject(PlanClass<TPlanLine>());
  Click(10, 10);
  Click(50, 50);
  EXPECT_NE(plan.NewObject(), nullptr);
  EXPECT_EQ(plan.NewObjectClicks(), 0);
  EXPECT_EQ(plan.CurrentLayer()->Count(), 0);
}

// Read-only blocks a drag that starts on the object itself. As part of a selection dragged by
// another object it moves along, here from 200 to 210.
TEST_F(PointerTest, ReadOnlyObjectIsSelectedButNotDraggedAndMovesAlongWithOthers) {
  TPlanBox* a = AddBox(50, 50, 100, 100, "A");
  TPlanBox* locked = AddBox(200, 50, 250, 100, "Locked");
  locked->SetReadOnly(true);
  Drag(QPoint(225, 75), QPoint(235, 75));
  EXPECT_EQ(locked->X1(), 200);
  EXPECT_TRUE(locked->Selected());
  Click(75, 75, Qt::ControlModifier);
  Drag(QPoint(75, 75), QPoint(85, 75));
  EXPECT_EQ(a->X1(), 60);
  EXPECT_EQ(locked->X1(), 210);
}

TEST_F(PointerTest, DrawingALineTakesTwoPressesAndAsksBeforeEach) {
  int before = 0;
  std::vector<TPlanObject*> drawn;
  plan.OnBeforeDrawNewObject = [&](TMolvexPlan*, TPlanObject*) { ++before; };
  plan.OnAfterDrawNewObject = [&](TMolvexPlan*, TPlanObject* o) { drawn.push_back(o); };
  AddBox(300, 300, 350, 350, "Old");
  // Leaves Old selected, so the final check also shows that finishing the line replaces an earlier
  // selection.
  Click(325, 325);
  plan.StartDrawNewObject(PlanClass<TPlanLine>());
  auto* line = dynamic_cast<TPlanLine*>(plan.NewObject());
  ASSERT_TRUE(line);
  EXPECT_FALSE(line->Visible());
  Move(20, 30);
  Click(20, 30);
  EXPECT_TRUE(line->Visible());
  EXPECT_TRUE(line->Selected());  // handles show after the first release
  EXPECT_EQ(plan.CurrentLayer()->Objects(plan.CurrentLayer()->Count() - 1), line);
  // No button is held: between the two presses the loose end follows the plain pointer moves.
  Move(100, 60);
  EXPECT_EQ(line->X2(), 100);
  // There is no move to (120,80) first, so the end point must be taken from the press, not from
  // the last move at (100,60).
  Press(120, 80);
  // Checked before the release, which shows that the callback runs on the press, while completion
  // waits for the release.
  EXPECT_EQ(before, 2);
  EXPECT_EQ(plan.NewObjectClicks(), 2);
  Release(120, 80);  // the release completes the line
  EXPECT_EQ(plan.NewObject(), nullptr);
  ASSERT_EQ(drawn, std::vector<TPlanObject*>{line});
  EXPECT_EQ(line->X1(), 20);
  EXPECT_EQ(line->Y1(), 30);
  EXPECT_EQ(line->X2(), 120);
  EXPECT_EQ(line->Y2(), 80);
  EXPECT_EQ(Selection(), std::vector<TPlanObject*>{line});
  // The finished line has written its state back to its keys, with the layer on the first line and
  // the coordinates as text.
  EXPECT_EQ(line->Properties().Line(0), "Layer=0");
  EXPECT_EQ(line->Properties().Value("X2"), "120");
}

TEST_F(PointerTest, RefusingANewObjectDisarmsTheTool) {
  // The widget has to catch this exception itself. Click returns normally, and the refused object
  // reaches neither the layer nor the active object.
  plan.OnBeforeDrawNewObject = [](TMolvexPlan*, TPlanObject*) { throw EMolvexPlanException("no"); };
  plan.StartDrawNewObject(PlanClass<TPlanBox>());
  Click(20, 20);
  EXPECT_EQ(plan.NewObject(), nullptr);
  EXPECT_EQ(plan.NewObjectClicks(), 0);
  EXPECT_EQ(plan.CurrentLayer()->Count(), 0);
  EXPECT_EQ(plan.ActiveObject(), nullptr);
}

TEST_F(PointerTest, DrawingBoxesEllipsesAndCircles) {
  TPlanObject* last = nullptr;
  plan.OnAfterDrawNewObject = [&](TMolvexPlan*, TPlanObject* o) { last = o; };
  plan.StartDrawNewObject(PlanClass<TPlanBox>());
  Click(10, 10);
  Move(60, 40);
  Click(60, 40);
  auto* box = dynamic_cast<TPlanBox*>(last);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->P2(), QPoint(60, 40));

  plan.StartDrawNewObject(PlanClass<TPlanEllipse>());
  Click(100, 100);
  Move(140, 130);
  Click(140, 130);
  auto* ellipse = dynamic_cast<TPlanEllipse*>(last);
  ASSERT_TRUE(ellipse);
  EXPECT_EQ(ellipse->P1(), QPoint(100, 100));
  EXPECT_EQ(ellipse->P2(), QPoint(140, 130));

  plan.StartDrawNewObject(PlanClass<TPlanCircle>());
  Click(300, 200);  // centre
  Move(330, 240);   // radius follows the pointer distance
  Click(330, 240);
  auto* circle = dynamic_cast<TPlanCircle*>(last);
  ASSERT_TRUE(circle);
  EXPECT_EQ(circle->Centre(), QPoint(300, 200));
  // The pointer is 30 across and 40 down from the centre, and the root of 900 + 1600 is 50.
  EXPECT_EQ(circle->PixelRadius(), 50);
  EXPECT_EQ(plan.CurrentLayer()->Count(), 3);
}

TEST_F(PointerTest, NewObjectFirstPressedOnAContainerBecomesItsChild) {
  TPlanBox* room = AddBox(100, 100, 300, 300, "Room");
  auto* wall = Add<TPlanLine>({{"X1", 0}, {"Y1", 50}, {"X2", 400}, {"Y2", 50}}, "Wall");
  TPlanObject* last = nullptr;
  plan.OnAfterDrawNewObject = [&](TMolvexPlan*, TPlanObject* o) { last = o; };
  plan.StartDrawNewObject(PlanClass<TPlanBox>());
  // The first press decides the parent. (150,150) lies inside Room, which spans 100 to 300.
  Click(150, 150);
  Click(200, 200);
  Move(201, 201);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->Parent(), room);
  // A line draws no children: an object started on it stays on its own.
  plan.StartDrawNewObject(PlanClass<TPlanBox>());
  Click(200, 50);
  Click(250, 80);
  Move(251, 81);
  // Also proves that the second box was finished: otherwise last would still be the first one,
  // whose parent is Room.
  EXPECT_EQ(last->Parent(), nullptr);
  Q_UNUSED(wall);
}

TEST_F(PointerTest, DrawingPolygonsPolylinesAndTraceLines) {
  TPlanObject* last = nullptr;
  plan.OnAfterDrawNewObject = [&](TMolvexPlan*, TPlanObject* o) { last = o; };

  plan.StartDrawNewObject(PlanClass<TPlanPolygon>());
  for (QPoint p : {QPoint(100, 100), QPoint(200, 100), QPoint(200, 200)}) {
    Move(p.x(), p.y());
    Click(p.x(), p.y());
  }
  // The closing click adds no point of its own, so the polygon keeps the three placed before it.
  Move(102, 102);
  Click(102, 102);  // within 4 pixels of the first point: closes
  auto* polygon = dynamic_cast<TPlanPolygon*>(last);
  ASSERT_TRUE(polygon);
  EXPECT_EQ(plan.NewObject(), nullptr);
  EXPECT_EQ(polygon->Points(), (std::vector<QPoint>{{100, 100}, {200, 100}, {200, 200}}));
  EXPECT_EQ(polygon->Properties().Value("PointCount"), "3");

  last = nullptr;
  plan.StartDrawNewObject(PlanClass<TPlanPolyLine>());
  for (QPoint p : {QPoint(10, 300), QPoint(60, 300), QPoint(60, 350), QPoint(110, 350)}) {
    Move(p.x(), p.y());
    Click(p.x(), p.y());
  }
  Move(111, 351);
  Click(111, 351);  // within 4 pixels of the last placed point: ends
  auto* polyline = dynamic_cast<TPlanPolyLine*>(last);
  ASSERT_TRUE(polyline);
  EXPECT_EQ(polyline->PointCount(), 5);  // the point under the pointer stays
  EXPECT_EQ(polyline->GetPoint(3), QPoint(110, 350));

  // Reset so that the null check after two points cannot see the polyline drawn before.
  last = nullptr;
  plan.StartDrawNewObject(PlanClass<TPlanTraceLine>());
  Click(300, 50);
  Move(400, 50);
  Click(400, 50);
  Move(400, 51);
  EXPECT_EQ(last, nullptr);  // only two pressed points so far
  Move(401, 52);
  Click(401, 52);  // too early to end: accepted as a point
  EXPECT_EQ(plan.NewObjectClicks(), 3);
  Move(450, 150);
  Click(450, 150);
  Move(451, 151);
  Click(451, 151);
  ASSERT_TRUE(dynamic_cast<TPlanTraceLine*>(last));
  // Index 3 counts the early click as well: (300,50), (400,50), (401,52), then (450,150).
  EXPECT_EQ(static_cast<TPlanTraceLine*>(last)->GetPoint(3), QPoint(450, 150));
}

TEST_F(PointerTest, DoubleClickReportsTheActiveObject) {
  AddBox(50, 50, 100, 100, "A");
  std::vector<std::string> dbl;
  plan.OnObjectDblClick = [&](TMolvexPlan*, TPlanObject* o) { dbl.push_back(o->Name().toStdString()); };
  // What the window system delivers: press, release, double click (the second press), release.
  Click(75, 75);
  QTest::mouseDClick(&plan, Qt::LeftButton, {}, QPoint(75, 75));
  Release(75, 75);
  EXPECT_EQ(dbl, std::vector<std::string>{"A"});
  // The double click and its release add one ordinary click to the first. Double clicks go to a
  // separate list, so their order against the clicks is not checked.
  EXPECT_EQ(events, (std::vector<std::string>{"click A", "click A"}));
}

TEST_F(PointerTest, PressWithoutAPrecedingMoveHitsWhereItIs) {
  TPlanBox* a = AddBox(50, 50, 100, 100, "A");
  Move(300, 300);
  // Calls the handler directly with the last move still at (300,300). A hit test at the remembered
  // position would miss A, so the press must update the pointer first.
  plan.MouseDown(Qt::LeftButton, {}, Qt::LeftButton, 75, 75);
  EXPECT_EQ(plan.ActiveObject(), a);
  EXPECT_EQ(plan.PointerPos(), QPoint(75, 75));
}

}  // namespace
}  // namespace molvex::test
