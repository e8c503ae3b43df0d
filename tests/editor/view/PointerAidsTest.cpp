// The pointer aids over the plan: the outline of the object under the pointer and the
// context menu of the object under the right button.

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include "editor/EditorFixture.h"
#include "editor/view/HoverHighlight.h"
#include "editor/view/ObjectContextMenu.h"
#include "plan_objects/PlanShapes.h"

namespace molvex::test {
namespace {

// Two boxes on a plan drawn at 1:1: B1 (100, 100)-(200, 200) and B2 (250, 100)-(350, 200).
QByteArray TwoBoxes() {
  QByteArray text = "Scale 500,400\r\nNewLayer Default,1,0\r\n";
  // Names and IDs count from 1, so i = 1 writes B2 with X1 = 100 + 150 = 250 and X2 = 200 + 150 =
  // 350. The gap from x = 200 to 250 keeps the two outlines apart, which the intersects checks
  // below depend on.
  for (int i = 0; i < 2; ++i) {
    const QByteArray n = QByteArray::number(i + 1);
    text += "Object Box\r\n  Name=B" + n + "\r\n  Layer=0\r\n  ID=" + n + "\r\n  X1=" +
            QByteArray::number(100 + 150 * i) + "\r\n  Y1=100\r\n  X2=" +
            QByteArray::number(200 + 150 * i) + "\r\n  Y2=200\r\nEnd\r\n";
  }
  return text;
}

// Opens the two-box plan in a shown window for each test. The tests pass plan coordinates straight
// to QTest as widget pixels, so they hold only while the plan is drawn at 1:1.
class PointerAidsTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    Form->OpenPlanFile(WriteFile("boxes.pln", TwoBoxes()));
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  }
  // Looks the object up afresh on each call, so after a deletion a test gets null here instead of
  // holding on to a dead pointer.
  TPlanObject* Named(const char* name) { return Form->Plan->FindObjectByName(name); }
  const QRect& Outline() { return Form->Highlight().Outline(); }
  // A right press, and the context menu request the window system sends with it.
  QMenu* RightClick(QPoint at) {
    QTest::mousePress(Form->Plan, Qt::RightButton, {}, at);
    // QTest::mousePress delivers only the mouse event, so the request is built by hand. sendEvent
    // returns after it has been handled, so the menu can be read straight away.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, Form->Plan->mapToGlobal(at));
    QCoreApplication::sendEvent(Form->Plan, &request);
    return Form->ContextMenu().Menu();
  }
  // Keeps the menu's order and drops separators, so a comparison covers which commands there are
  // and their sequence, not their grouping.
  static QList<QAction*> Items(QMenu* menu) {
    QList<QAction*> items;
    for (QAction* action : menu->actions())
      if (!action->isSeparator()) items.append(action);
    return items;
  }
};

TEST_F(PointerAidsTest, OutlineFollowsThePointerAndForgetsGoneObjects) {
  QTest::mouseMove(Form->Plan, QPoint(150, 150));
  // The outline may be larger than the object's bounds, hence contains rather than equality.
  EXPECT_TRUE(Outline().contains(Named("B1")->GetBoundsRect()));
  EXPECT_FALSE(Outline().intersects(Named("B2")->GetBoundsRect()));
  QTest::mouseMove(Form->Plan, QPoint(300, 150));
  EXPECT_TRUE(Outline().contains(Named("B2")->GetBoundsRect()));
  EXPECT_FALSE(Outline().intersects(Named("B1")->GetBoundsRect()));
  QTest::mouseMove(Form->Plan, QPoint(450, 350));  // empty space
  EXPECT_TRUE(Outline().isEmpty());

  // Dragged under the pointer: the outline moves with the object.
  const QRect before = Named("B1")->GetBoundsRect();
  // The drag goes from (150, 150) to (170, 180), which takes B1 by (20, 30) to a top left corner
  // of (120, 130).
  QTest::mouseMove(Form->Plan, QPoint(150, 150));
  QTest::mousePress(Form->Plan, Qt::LeftButton, {}, QPoint(150, 150));
  QTest::mouseMove(Form->Plan, QPoint(160, 165));
  QTest::mouseMove(Form->Plan, QPoint(170, 180));
  QTest::mouseRelease(Form->Plan, Qt::LeftButton, {}, QPoint(170, 180));
  ASSERT_EQ(Named("B1")->GetBoundsRect(), before.translated(20, 30));
  EXPECT_TRUE(Outline().contains(Named("B1")->GetBoundsRect()));
  // The old corner (100, 100) must be outside: an outline that had merely grown to cover both
  // places would fail here.
  EXPECT_FALSE(Outline().contains(before.topLeft()));

  // Deleted under the pointer: the outline goes with the object.
  QTest::mouseMove(Form->Plan, QPoint(300, 150));
  // The click makes B2 the active object, which is what the delete command acts on. The answer is
  // queued before the trigger because the question is asked while the command runs.
  QTest::mouseClick(Form->Plan, Qt::LeftButton, {}, QPoint(300, 150));
  ASSERT_FALSE(Outline().isEmpty());
  Dialogs.Answers.push_back(QMessageBox::Yes);
  Form->Actions().ObjectDeleteItem->trigger();
  ASSERT_EQ(Named("B2"), nullptr);
  EXPECT_TRUE(Outline().isEmpty());

  // B1 now covers about (120, 130) to (220, 230), so this point still hits it.
  QTest::mouseMove(Form->Plan, QPoint(150, 150));
  ASSERT_FALSE(Outline().isEmpty());
  Dialogs.Answers.push_back(QMessageBox::No);  // the deletion left the plan unsaved
  // No pointer move follows, so the outline has to clear because the plan was replaced, not
  // because of a mouse event.
  Form->Actions().PlanNewItem->trigger();
  EXPECT_TRUE(Outline().isEmpty());
  EXPECT_TRUE(Dialogs.Done());
}

// The outline lies over the plan without taking its pointer input.
TEST_F(PointerAidsTest, OutlineWidgetCoversThePlanAndLetsThePointerThrough) {
  HoverHighlight& highlight = Form->Highlight();
  EXPECT_EQ(highlight.parentWidget(), Form->Plan);
  EXPECT_EQ(highlight.geometry(), Form->Plan->rect());
  EXPECT_TRUE(highlight.testAttribute(Qt::WA_TransparentForMouseEvents));
  // Qt does not resize a plain child along with its parent, so this checks that the highlight
  // follows the plan's size.
  Form->Plan->resize(640, 480);
  EXPECT_EQ(highlight.geometry(), Form->Plan->rect());
  if (const QString dir = qEnvironmentVariable("MOLVEX_SHOT_DIR"); !dir.isEmpty()) {
    QTest::mouseMove(Form->Plan, QPoint(150, 150));
    Form->grab().save(dir + "/hover-outline.png");
  }
}

TEST_F(PointerAidsTest, ContextMenuHoldsTheVisibleObjectCommandsAndActsOnTheClickedObject) {
  // With B1 active beforehand, the right click has to change the active object to B2; otherwise
  // the commands would act on the wrong box.
  QTest::mouseClick(Form->Plan, Qt::LeftButton, {}, QPoint(150, 150));  // B1 active first
  QMenu* menu = RightClick(QPoint(300, 150));
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(Form->Plan->ActiveObject(), Named("B2"));

  const EditorActions& a = Form->Actions();
  QList<QAction*> expected;
  for (QAction* item : {a.CloneObjectItem, a.ObjectCopyItem, a.ObjectPasteItem, a.ObjectDeleteItem,
                        a.ObjectDuplicateItem, a.ObjectGroupItem, a.ObjectUngroupItem,
                        a.ArrangeBringToFrontItem, a.ArrangeSendToBackItem, a.ArrangeRaiseItem,
                        a.ArrangeLowerItem, a.ObjectMoveItem, a.ObjectResizeItem, a.ObjectStartBlinkItem,
                        a.ObjectStopBlinkItem, a.ObjectSelectByColorItem, a.ObjectUnselectColorItem,
                        a.ObjectAddPropertyItem, a.ObjectDeletePropertyItem,
                        a.ObjectSavePropertiesItem})
    if (item->isVisible()) expected.append(item);
  // Keeps the comparison below from passing on two empty or nearly empty lists.
  ASSERT_GE(expected.size(), 8);
  EXPECT_EQ(Items(menu), expected);
  EXPECT_TRUE(a.ObjectDeleteItem->isEnabled());
  if (const QString dir = qEnvironmentVariable("MOLVEX_SHOT_DIR"); !dir.isEmpty())
    menu->grab().save(dir + "/object-menu.png");

  Dialogs.Answers.push_back(QMessageBox::Yes);
  a.ObjectDeleteItem->trigger();
  menu->close();
  ASSERT_EQ(Dialogs.Questions.size(), 1);
  EXPECT_TRUE(Dialogs.Questions[0].contains("B2")) << Dialogs.Questions[0].toStdString();
  EXPECT_EQ(Named("B2"), nullptr);
  EXPECT_NE(Named("B1"), nullptr);
}

TEST_F(PointerAidsTest, ContextMenuOverEmptySpaceOffersPasteOnly) {
  // Something has to be active first, so that the null check below shows that the right click on
  // empty space cleared it.
  QTest::mouseClick(Form->Plan, Qt::LeftButton, {}, QPoint(150, 150));
  QMenu* menu = RightClick(QPoint(450, 350));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Form->Plan->ActiveObject(), nullptr);
  EXPECT_EQ(Items(menu), QList<QAction*>{Form->Actions().ObjectPasteItem});
  menu->close();
}

// With a drawing tool armed the right button belongs to the drawing.
TEST_F(PointerAidsTest, NoContextMenuWhileADrawingToolIsArmed) {
  Form->Document().ArmTool(PlanClass<TPlanBox>());
  // The point lies on B1, so a missing menu cannot be put down to empty space. Only the request is
  // sent, without the press that RightClick makes, so the armed tool gets no button input.
  QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(150, 150),
                            Form->Plan->mapToGlobal(QPoint(150, 150)));
  QCoreApplication::sendEvent(Form->Plan, &request);
  EXPECT_EQ(Form->ContextMenu().Menu(), nullptr);
  Form->Document().ArmTool(nullptr);
}

}  // namespace
}  // namespace molvex::test
