// Clone, Remove, Move and Resize, and the colour selection.

#include <QKeyEvent>
#include <QSpinBox>

#include "editor/dialogs/MoveResizeDialog.h"
#include "editor/objects/ObjectsFixture.h"
#include "plan_objects/PlanShapes.h"
#include "platform/drawing/Canvas.h"

namespace molvex::test {
namespace {

// Triggers the object commands' actions on one Box that SetUp opens and makes active, then checks
// the plan, the saved flag and the objects recorded in Shown. Questions and colours are answered
// from queues in Dialogs, so an answer must be queued before the trigger that uses it. The Move
// and Resize dialogs are modal: WithDialog runs its lambda from a timer while trigger() is still
// waiting.
constexpr char kBoxPlan[] =
    "Scale 500,400\r\nNewLayer Default,1,0\r\n"
    "Object Box\r\n  Name=B\r\n  ID=3\r\n  X1=10\r\n  Y1=20\r\n  X2=110\r\n  Y2=220\r\nEnd\r\n";

class ObjectCommandsTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    Open(kBoxPlan);
    Box = Object(0, 0);
    Activate(Box);
  }
  // Points into the plan that SetUp opened; a test that opens another plan must fetch its box
  // again.
  TPlanObject* Box = nullptr;
};

TEST_F(ObjectCommandsTest, CloneSelectsAndShowsAnUnnamedShiftedCopy) {
  Actions().CloneObjectItem->trigger();
  ASSERT_EQ(Plan().ObjectCount(), 2);
  TPlanObject* copy = Object(0, 1);
  EXPECT_EQ(copy->GetObjectType(), "Box");
  // A clone drops the name B and the ID 3, whereas a paste keeps the name and counts the ID up.
  EXPECT_EQ(copy->Name(), "");
  EXPECT_EQ(copy->ID(), 0);
  EXPECT_EQ(copy->GetBoundsRect().topLeft(), Box->GetBoundsRect().topLeft() + QPoint(4, 4));
  EXPECT_TRUE(copy->Selected());
  EXPECT_FALSE(Box->Selected());
  EXPECT_EQ(LastShown(), copy);
  EXPECT_FALSE(Form->Saved());
}

TEST_F(ObjectCommandsTest, RemoveAsksAndOnlyYesRemoves) {
  for (const auto answer : {QMessageBox::No, QMessageBox::Cancel}) {
    Dialogs.Answers.push_back(answer);
    Actions().ObjectDeleteItem->trigger();
    EXPECT_EQ(Plan().ObjectCount(), 1);
  }
  EXPECT_TRUE(Form->Saved());
  Dialogs.Answers.push_back(QMessageBox::Yes);
  Actions().ObjectDeleteButton->trigger();
  EXPECT_EQ(Plan().ObjectCount(), 0);
  EXPECT_EQ(Plan().ActiveObject(), nullptr);
  EXPECT_FALSE(Form->Saved());
  EXPECT_FALSE(Actions().ObjectDeleteItem->isEnabled());
  // One question for each trigger so far: No, Cancel and Yes. The menu item and the button ask it
  // in the same words.
  EXPECT_EQ(Dialogs.Questions,
            QStringList(3, QStringLiteral("Do you want to remove current object (B : Box) ?")));
  // Nothing active: nothing asked.
  Actions().ObjectDeleteItem->setEnabled(true);
  // The item was enabled by hand because a disabled QAction ignores trigger(), and the command's
  // own check for an active object would never run.
  Actions().ObjectDeleteItem->trigger();
  EXPECT_EQ(Dialogs.Questions.size(), 3);
}

// Three presses on an up arrow and one on the down arrow: 3 units and then -1.
TEST_F(ObjectCommandsTest, MoveAndResizeApplyEachStepAtOnce) {
  struct Case {
    QAction* EditorActions::*Item;
    const char* Caption;
    QRect Expected;  // X1, Y1, X2, Y2 of the box (10,20)-(110,220) after +2 in X, -1 in Y
  };
  // Move carries both corners along by (2,-1); Resize keeps (10,20) and takes only the second
  // corner from (110,220) to (112,219).
  const Case cases[] = {
      {&EditorActions::ObjectMoveItem, "Move", QRect(QPoint(12, 19), QPoint(112, 219))},
      {&EditorActions::ObjectResizeItem, "Resize", QRect(QPoint(10, 20), QPoint(112, 219))},
  };
  // A QRect built from two points gives the second one back as right() and bottom(), so right() is
  // X2 itself. The cast holds because the plan has nothing but a Box.
  const auto corners = [](const TPlanObject* object) {
    const auto* box = static_cast<const TPlanBox*>(object);
    return QRect(QPoint(box->X1(), box->Y1()), QPoint(box->X2(), box->Y2()));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Caption);
    Open(kBoxPlan);
    TPlanObject* box = Object(0, 0);
    Activate(box);
    WithDialog<TMoveResizeDialog>(Actions().*c.Item, [&](TMoveResizeDialog& dialog) {
      EXPECT_EQ(dialog.windowTitle(), c.Caption);
      EXPECT_EQ(dialog.DeltaXEdit->value(), 0);
      for (int i = 0; i < 3; ++i) dialog.DeltaXEdit->stepUp();
      EXPECT_EQ(corners(box).right(), 113);  // each step at once
      dialog.DeltaXEdit->stepDown();
      dialog.DeltaYEdit->stepDown();
      // The last deltas are running totals, not single steps: 3 - 1 = 2 in X.
      EXPECT_EQ(dialog.LastDeltaX(), 2);
      EXPECT_EQ(dialog.LastDeltaY(), -1);
      // Esc closes the dialog, even while an edit has the focus.
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      // sendEvent delivers at once, so the event can live on the stack and the dialog is already
      // closed at the next check.
      QApplication::sendEvent(dialog.DeltaXEdit, &escape);
      EXPECT_FALSE(dialog.isVisible());
    });
    // Closing with Esc takes nothing back: the steps were applied as they were made.
    EXPECT_EQ(corners(box), c.Expected);
    EXPECT_FALSE(Form->Saved());
    EXPECT_EQ(LastShown(), box);
  }
}

// The next use starts from zero again, and closing without a step changes nothing.
TEST_F(ObjectCommandsTest, MoveDialogStartsAtZeroEachTime) {
  WithDialog<TMoveResizeDialog>(Actions().ObjectMoveItem, [](TMoveResizeDialog& dialog) {
    dialog.DeltaYEdit->stepUp();
  });
  const QRect moved = Box->GetBoundsRect();
  // Clears what the first use left behind, so that a change made by the second would show.
  Form->SetSaved(true);
  Shown.clear();
  WithDialog<TMoveResizeDialog>(Actions().ObjectMoveItem, [](TMoveResizeDialog& dialog) {
    EXPECT_EQ(dialog.DeltaYEdit->value(), 0);
    EXPECT_EQ(dialog.LastDeltaY(), 0);
  });
  EXPECT_EQ(Box->GetBoundsRect(), moved);
  EXPECT_TRUE(Form->Saved());
  EXPECT_TRUE(Shown.empty());
}

TEST_F(ObjectCommandsTest, ColourSelectionComesAndGoes) {
  QAction* unselect = Actions().ObjectUnselectColorItem;
  // SetUp activates the box without showing it; showing it sets the item from the box, which has
  // no selection colour yet.
  Form->Document().ShowObject(Box);
  EXPECT_FALSE(unselect->isEnabled());
  Form->SetSaved(true);

  Dialogs.Colors.push_back(std::nullopt);  // cancelled: nothing changes
  Actions().ObjectSelectByColorItem->trigger();
  EXPECT_FALSE(Box->HasSelectColor());
  EXPECT_TRUE(Form->Saved());

  Dialogs.Colors.push_back(QColor(Qt::red));
  Actions().ObjectSelectByColorItem->trigger();
  EXPECT_EQ(Box->SelectColor(), FromQColor(QColor(Qt::red)));
  EXPECT_TRUE(unselect->isEnabled());
  EXPECT_FALSE(Form->Saved());

  Dialogs.Colors.push_back(QColor(Qt::blue));
  Actions().ObjectSelectByColorItem->trigger();
  EXPECT_EQ(Dialogs.ColorsShown.back(), QColor(Qt::red));  // the colour last chosen
  EXPECT_EQ(Box->SelectColor(), FromQColor(QColor(Qt::blue)));

  // Showing the object again keeps the item as the object's selection says.
  Form->Document().ShowObject(Box);
  EXPECT_TRUE(unselect->isEnabled());
  Form->SetSaved(true);
  unselect->trigger();
  EXPECT_FALSE(Box->HasSelectColor());
  EXPECT_FALSE(unselect->isEnabled());
  EXPECT_FALSE(Form->Saved());
}

}  // namespace
}  // namespace molvex::test
