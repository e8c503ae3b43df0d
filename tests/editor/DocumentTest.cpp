// The editor document: what the pointer changes marks the plan changed whoever shows it,
// the hover text follows the pointer and the plan, and panels hear the plan's events.

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "editor/EditorFixture.h"

namespace molvex::test {
namespace {

// One box from (100, 100) to (200, 200) on a plan drawn at 1:1.
QByteArray BoxPlan() {
  // The plan has one layer and one object, so the helpers and tests can reach the box by position
  // and count objects from one.
  return "Scale 500,400\r\nNewLayer Default,1,0\r\nObject Box\r\n  Name=B1\r\n  Layer=0\r\n"
         "  ID=1\r\n  X1=100\r\n  Y1=100\r\n  X2=200\r\n  Y2=200\r\nEnd\r\n";
}

class DocumentTest : public EditorTest {
 protected:
  // The window is shown and waited for, because the tests send mouse events to the plan as a user
  // would. Opening again starts from the box at its first place.
  void OpenBox() {
    Form->OpenPlanFile(WriteFile("box.pln", BoxPlan()));
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  }
  // Looks the box up on each call, so a test that opens the plan again gets the object of the new
  // plan.
  TPlanObject* Box() { return Form->Plan->Layers()[0]->Objects(0); }
  void Drag(QPoint from, QPoint to) {
    // Equal points stand for a plain click. Without this branch the move by (7, 9) below would
    // drag the box away and back.
    if (from == to) {
      QTest::mouseClick(Form->Plan, Qt::LeftButton, {}, from);
      return;
    }
    QTest::mousePress(Form->Plan, Qt::LeftButton, {}, from);
    // A stop on the way gives the drag two moves. The result must depend on the end point alone:
    // from (150, 150) to (170, 180) the box shifts by (20, 30), whatever this stop was.
    QTest::mouseMove(Form->Plan, from + QPoint(7, 9));
    QTest::mouseMove(Form->Plan, to);
    QTest::mouseRelease(Form->Plan, Qt::LeftButton, {}, to);
  }
};

TEST_F(DocumentTest, EveryChangeByThePointerMarksThePlanChanged) {
  struct Case {
    const char* Name;
    QPoint From, To;
    QRect Bounds;  // the box afterwards
    bool Changed;
  };
  const Case cases[] = {
      {"a click changes nothing", {150, 150}, {150, 150}, {100, 100, 101, 101}, false},
      {"moving the box", {150, 150}, {170, 180}, {120, 130, 101, 101}, true},
      {"moving it by one unit", {150, 150}, {150, 151}, {100, 101, 101, 101}, true},
      {"pulling its corner", {200, 200}, {240, 230}, {100, 100, 141, 131}, true},
  };
  // Nothing that shows objects listens: the document marks the change on its own.
  QObject::disconnect(&Form->Document(), &EditorDocument::ObjectClicked, nullptr, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    OpenBox();
    ASSERT_TRUE(Form->Saved());
    // The spy is made after the open, so it counts only what the drag emits.
    QSignalSpy changed(&Form->Document(), &EditorDocument::ObjectsChanged);
    Drag(c.From, c.To);
    const auto* box = static_cast<TPlanBox*>(Box());
    // QRect built from two corners includes both, so its width is X2 - X1 + 1: the untouched box
    // is 200 - 100 + 1 = 101 wide, and with its corner pulled to x = 240 it is 141.
    EXPECT_EQ(QRect(QPoint(box->X1(), box->Y1()), QPoint(box->X2(), box->Y2())), c.Bounds);
    EXPECT_EQ(Form->Saved(), !c.Changed);
    // The whole drag is announced once, though the pointer moved twice.
    EXPECT_EQ(changed.count(), c.Changed ? 1 : 0);
  }
}

TEST_F(DocumentTest, ExitAfterADragAsksAboutTheChange) {
  OpenBox();
  Drag({150, 150}, {160, 160});
  // Cancel answers the save question, so the window must refuse to close and close() returns
  // false.
  Dialogs.Answers = {QMessageBox::Cancel};
  EXPECT_FALSE(Form->close());
  EXPECT_EQ(Dialogs.Questions.value(0), "Current Plan is not saved. Do you want to save it now?");
}

TEST_F(DocumentTest, NewObjectsMarkThePlanChanged) {
  OpenBox();
  QSignalSpy drawn(Form->Plan, &TMolvexPlan::NewObjectDrawn);
  // The line is placed by two clicks, not by a drag. The later move must not draw a second one,
  // which leaves the box and one line.
  Form->Plan->StartDrawNewObject(PlanClass<TPlanLine>());
  QTest::mouseClick(Form->Plan, Qt::LeftButton, {}, QPoint(300, 300));
  QTest::mouseClick(Form->Plan, Qt::LeftButton, {}, QPoint(350, 320));
  QTest::mouseMove(Form->Plan, QPoint(360, 330));
  ASSERT_EQ(drawn.count(), 1);
  EXPECT_EQ(Form->Plan->ObjectCount(), 2);
  EXPECT_FALSE(Form->Saved());
}

TEST_F(DocumentTest, HoverTextFollowsThePointerAndThePlan) {
  OpenBox();
  QTest::mouseMove(Form->Plan, QPoint(150, 150));
  EXPECT_EQ(Form->StatusPanel->text(), "B1 :Box");
  QTest::mouseMove(Form->Plan, QPoint(400, 350));  // empty space
  EXPECT_EQ(Form->StatusPanel->text(), "");

  // The pointer returns to the box so that there is text for the new plan to clear; the assertion
  // keeps the last check from passing on text that was empty already.
  QTest::mouseMove(Form->Plan, QPoint(150, 150));
  ASSERT_FALSE(Form->StatusPanel->text().isEmpty());
  Form->Actions().PlanNewItem->trigger();
  EXPECT_EQ(Form->StatusPanel->text(), "");

  OpenBox();
  QTest::mouseMove(Form->Plan, QPoint(160, 160));  // a move to the same place is no move
  ASSERT_FALSE(Form->StatusPanel->text().isEmpty());
  // The pointer stays still here, so the text is cleared by the open itself.
  Form->OpenPlanFile(WriteFile("other.pln", LinePlan(1)));
  EXPECT_EQ(Form->StatusPanel->text(), "");
}

// Selecting and dragging are frequent; the layers list is rebuilt only when layers change.
TEST_F(DocumentTest, SelectingAndDraggingLeaveTheLayersListAlone) {
  OpenBox();
  // Made after the open, whose own layer changes are not to be counted.
  QSignalSpy layers(&Form->Plan->Document(), &TPlanDocument::LayersChanged);
  Drag({150, 150}, {150, 150});
  Drag({150, 150}, {170, 170});
  Drag({200, 200}, {230, 230});  // a corner
  Form->Document().ShowObject(Box());
  EXPECT_EQ(layers.count(), 0);
}

TEST_F(DocumentTest, ShowingAnObjectIsAnObjectClick) {
  OpenBox();
  QSignalSpy clicked(&Form->Document(), &EditorDocument::ObjectClicked);
  Form->Document().ShowObject(Box());
  // Null is accepted and announces nothing, so the count below stays at one.
  Form->Document().ShowObject(nullptr);
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked[0][0].value<TPlanObject*>(), Box());
  EXPECT_EQ(clicked[0][1].value<Qt::MouseButton>(), Qt::LeftButton);
  EXPECT_EQ(clicked[0][3].toInt(), 0);
  EXPECT_EQ(clicked[0][4].toInt(), 0);
}

}  // namespace
}  // namespace molvex::test
