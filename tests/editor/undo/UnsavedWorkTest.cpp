// Sequences users met in minutes that lost their unsaved work or ended the editor: the
// plan stays unsaved and undoable, and a cancelled drawing leaves nothing behind that a
// later command could reach.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QUndoStack>
#include <climits>
#include <functional>

#include "editor/EditorFixture.h"
#include "editor/undo/EditorUndo.h"

namespace molvex::test {
namespace {

QByteArray BoxPlan(int x1 = 100, int y1 = 100, int x2 = 200, int y2 = 200) {
  return "Scale 500,400\r\nSetPenColor Black\r\nSetBrushColor White\r\nNewLayer Default,1,0\r\n"
         "Object Box\r\n  Name=B1\r\n  Layer=0\r\n  ID=1\r\n  X1=" +
         QByteArray::number(x1) + "\r\n  Y1=" + QByteArray::number(y1) + "\r\n  X2=" + QByteArray::number(x2) +
         "\r\n  Y2=" + QByteArray::number(y2) + "\r\nEnd\r\n";
}

class UnsavedWorkTest : public EditorTest {
 public:
  // The tables of steps below reach the window as a test does.
  using EditorTest::Dialogs;
  using EditorTest::Form;

  void OpenPlan(const QByteArray& script = BoxPlan()) {
    Form->OpenPlanFile(WriteFile("work.pln", script));
    Form->show();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    QApplication::processEvents();
  }
  TMolvexPlan& Plan() { return *Form->Plan; }
  QUndoStack& Stack() { return Form->Document().Undo().Stack(); }
  void Key(int key, Qt::KeyboardModifiers modifiers = {}) {
    Plan().setFocus();
    QTest::keyClick(&Plan(), Qt::Key(key), modifiers);
    QApplication::processEvents();
  }
  void Click(QPoint at) {
    QTest::mouseClick(&Plan(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
  }
  void Drag(QPoint from, QPoint to) {
    QTest::mousePress(&Plan(), Qt::LeftButton, {}, from);
    QTest::mouseMove(&Plan(), from + (to - from) / 2);
    QTest::mouseMove(&Plan(), to);
    QTest::mouseRelease(&Plan(), Qt::LeftButton, {}, to);
    QApplication::processEvents();
  }
  void Trigger(QAction* EditorActions::*item) {
    (Form->Actions().*item)->trigger();
    QApplication::processEvents();
  }
  // Arms the tool and places two points: a polygon or trace line is then half drawn, a
  // circle finished.
  void DrawTwoPoints(const TPlanObjectClass* kind) {
    Form->Document().ArmTool(kind);
    Click({300, 300});
    QTest::mouseMove(&Plan(), {330, 320});
    Click({330, 320});
  }
  bool CaptionMarked() const { return Form->windowTitle().startsWith(QLatin1Char('*')); }
};

// A move, then Escape to deselect: the change is still unsaved, still undoable, and the
// next New asks before dropping it.
TEST_F(UnsavedWorkTest, EscapeAfterAChangeKeepsItUnsavedAndUndoable) {
  struct Case {
    const char* Name;
    std::function<void(UnsavedWorkTest&)> Change;
  };
  const Case cases[] = {
      {"drag", [](UnsavedWorkTest& t) { t.Drag({150, 150}, {180, 170}); }},
      {"arrow key", [](UnsavedWorkTest& t) {
         t.Click({150, 150});
         t.Key(Qt::Key_Right);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    OpenPlan();
    const std::string opened = Script();
    c.Change(*this);
    ASSERT_NE(Script(), opened);
    ASSERT_FALSE(Form->Saved());
    ASSERT_NE(Plan().ActiveObject(), nullptr);

    Key(Qt::Key_Escape);
    EXPECT_EQ(Plan().ActiveObject(), nullptr) << "Escape deselects";
    EXPECT_FALSE(Form->Saved());
    EXPECT_TRUE(CaptionMarked()) << Form->windowTitle().toStdString();
    EXPECT_TRUE(Stack().canUndo());

    Dialogs.Answers.push_back(QMessageBox::Cancel);
    Trigger(&EditorActions::PlanNewItem);
    EXPECT_EQ(Dialogs.Questions.size(), 1) << "New asks before dropping the change";
    EXPECT_FALSE(Form->Saved());

    Trigger(&EditorActions::EditUndoItem);
    EXPECT_EQ(Script(), opened);
    EXPECT_TRUE(Form->Saved()) << "undone back to the file";
    Dialogs.Questions.clear();
  }
}

// Arm a drawing tool, place two points, then drop the drawing (Escape or another tool)
// and run a command that settles pending edits. The dropped object was once shown; a
// history that kept pointing at it read freed memory.
TEST_F(UnsavedWorkTest, ADroppedDrawingLeavesNothingForLaterCommands) {
  struct Drop {
    const char* Name;
    std::function<void(UnsavedWorkTest&)> Run;
  };
  const Drop drops[] = {
      {"Escape", [](UnsavedWorkTest& t) { t.Key(Qt::Key_Escape); }},
      {"another tool", [](UnsavedWorkTest& t) { t.Form->Document().ArmTool(PlanClass<TPlanBox>()); }},
      {"the select tool", [](UnsavedWorkTest& t) { t.Form->Document().ArmTool(nullptr); }},
  };
  struct Then {
    const char* Name;
    std::function<void(UnsavedWorkTest&)> Run;
  };
  const Then thens[] = {
      {"undo", [](UnsavedWorkTest& t) { t.Key(Qt::Key_Z, Qt::ControlModifier); }},
      {"paste", [](UnsavedWorkTest& t) {
         QApplication::clipboard()->setText(
             "Object Box\r\n  Name=P1\r\n  Layer=0\r\n  X1=10\r\n  Y1=10\r\n  X2=40\r\n  Y2=40\r\nEnd\r\n");
         t.Key(Qt::Key_V, Qt::ControlModifier);
       }},
  };
  const TPlanObjectClass* kinds[] = {PlanClass<TPlanPolygon>(), PlanClass<TPlanCircle>(),
                                     PlanClass<TPlanTraceLine>()};
  for (const TPlanObjectClass* kind : kinds) {
    for (const Drop& drop : drops) {
      for (const Then& then : thens) {
        SCOPED_TRACE(std::string(kind->ClassName) + ", " + drop.Name + ", then " + then.Name);
        OpenPlan();
        const std::string opened = Script();
        DrawTwoPoints(kind);
        drop.Run(*this);
        then.Run(*this);
        // A circle is finished by its second point and stays as a step of its own; the
        // others are dropped unfinished. Either way a changed plan is marked so, and undo
        // goes back to the file. (Showing the drawn object marks the plan changed too, so
        // an unchanged plan may still be marked.)
        if (Script() != opened) EXPECT_FALSE(Form->Saved());
        if (then.Name == std::string("paste")) EXPECT_NE(Plan().FindObjectByName("P1"), nullptr);
        for (int steps = 0; Stack().canUndo() && steps < 10; ++steps) Trigger(&EditorActions::EditUndoItem);
        EXPECT_FALSE(Stack().canUndo());
        EXPECT_EQ(Script(), opened);
        Form->Document().ArmTool(nullptr);
      }
    }
  }
}

// Objects at the 32-bit limits stop there when nudged or cloned instead of wrapping to
// the far end of the plane.
TEST_F(UnsavedWorkTest, NudgeAndCloneAtTheCoordinateLimitsStopThere) {
  OpenPlan(BoxPlan(INT_MAX - 5, INT_MIN + 3, INT_MAX, INT_MIN + 8));
  TPlanObject* box = Plan().FindObjectByName("B1");
  ASSERT_NE(box, nullptr);
  Plan().SetActiveObject(box);
  box->Select();
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Up, Qt::ShiftModifier);
  auto* moved = static_cast<TPlanBox*>(box);
  EXPECT_EQ(moved->X1(), INT_MAX);
  EXPECT_EQ(moved->X2(), INT_MAX);
  EXPECT_EQ(moved->Y1(), INT_MIN);
  EXPECT_EQ(moved->Y2(), INT_MIN);
  Trigger(&EditorActions::CloneObjectItem);
  auto* copy = static_cast<TPlanBox*>(Plan().ActiveObject());
  ASSERT_NE(copy, box);
  EXPECT_EQ(copy->X1(), INT_MAX);
  EXPECT_EQ(copy->Y1(), INT_MIN + 4);
  // The saturated move is still undone exactly.
  Trigger(&EditorActions::EditUndoItem);
  Trigger(&EditorActions::EditUndoItem);
  Trigger(&EditorActions::EditUndoItem);
  EXPECT_EQ(moved->X1(), INT_MAX - 5);
  EXPECT_EQ(moved->Y2(), INT_MIN + 8);
}

// A paste into the active container, or a drawing inside one, changes the container's
// block too; that change is the paste's or the drawing's step, not an edit of the
// container as well (which undo and redo then played twice, nesting a second copy).
TEST_F(UnsavedWorkTest, ObjectsAddedInsideAContainerAreOneStepEach) {
  struct Case {
    const char* Name;
    std::function<void(UnsavedWorkTest&)> Add;
    int Steps;
  };
  const Case cases[] = {
      {"two pastes, the second into the first", [](UnsavedWorkTest& t) {
         QApplication::clipboard()->setText(
             "Object Box\r\n  Name=P1\r\n  Layer=0\r\n  X1=10\r\n  Y1=10\r\n  X2=40\r\n  Y2=40\r\nEnd\r\n");
         t.Key(Qt::Key_V, Qt::ControlModifier);
         t.Key(Qt::Key_V, Qt::ControlModifier);
       }, 2},
      {"a line drawn inside the shown box", [](UnsavedWorkTest& t) {
         t.Click({150, 150});
         t.Form->Document().ArmTool(PlanClass<TPlanLine>());
         t.Click({120, 120});
         QTest::mouseMove(&t.Plan(), {160, 170});
         t.Click({160, 170});
       }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    OpenPlan();
    const std::string opened = Script();
    c.Add(*this);
    const std::string added = Script();
    ASSERT_NE(added, opened);
    EXPECT_EQ(Stack().count(), c.Steps);
    while (Stack().canUndo()) Trigger(&EditorActions::EditUndoItem);
    EXPECT_EQ(Script(), opened);
    while (Stack().canRedo()) Trigger(&EditorActions::EditRedoItem);
    EXPECT_EQ(Script(), added);
  }
}

// A command given while an object is drawn half way drops it first (the tool stays
// armed): no step, removal or undo acts on an object that is not yet part of the plan,
// which used to stay behind after undo as no step at all. Zooming keeps the drawing.
TEST_F(UnsavedWorkTest, CommandsWhileDrawingDropTheHalfDrawnObject) {
  struct Case {
    const char* Name;
    std::function<void(UnsavedWorkTest&)> Command;
  };
  const Case cases[] = {
      {"delete", [](UnsavedWorkTest& t) { t.Key(Qt::Key_Delete); }},
      {"undo", [](UnsavedWorkTest& t) { t.Key(Qt::Key_Z, Qt::ControlModifier); }},
      {"clone", [](UnsavedWorkTest& t) { t.Trigger(&EditorActions::CloneObjectItem); }},
      {"remove the layer", [](UnsavedWorkTest& t) {
         t.Dialogs.Answers.push_back(QMessageBox::Yes);
         t.Trigger(&EditorActions::LayerDeleteItem);
       }},
  };
  for (const TPlanObjectClass* kind : {PlanClass<TPlanPolygon>(), PlanClass<TPlanTraceLine>()}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind->ClassName) + ", " + c.Name);
      // A second layer and a step to undo, so that every command is enabled.
      OpenPlan(BoxPlan() + "NewLayer Second,1,0\r\n");
      const std::string opened = Script();
      Click({150, 150});
      Key(Qt::Key_Down);
      DrawTwoPoints(kind);
      ASSERT_NE(Plan().NewObject(), nullptr);
      ASSERT_NE(Plan().NewObject()->ListedIn(), nullptr) << "drawn half way";
      c.Command(*this);
      Dialogs.Answers.clear();
      EXPECT_TRUE(!Plan().NewObject() || !Plan().NewObject()->ListedIn()) << "the half-drawn object is gone";
      EXPECT_EQ(Form->Document().ArmedKind(), kind) << "the tool stays armed";
      while (Stack().canUndo()) Trigger(&EditorActions::EditUndoItem);
      EXPECT_EQ(Script(), opened);
      Form->Document().ArmTool(nullptr);
    }
  }
  // Zooming and the arrow keys keep the drawing; the arrows move nothing meanwhile.
  OpenPlan();
  const std::string opened = Script();
  Form->Document().ArmTool(PlanClass<TPlanPolygon>());
  Click({300, 300});
  const std::string drawing = Script();
  Trigger(&EditorActions::ScaleZoomItem);
  Key(Qt::Key_Right);
  ASSERT_NE(Plan().NewObject(), nullptr);
  EXPECT_NE(Plan().NewObject()->ListedIn(), nullptr) << "zooming and nudging keep the drawing";
  EXPECT_EQ(Script(), drawing);
  EXPECT_FALSE(Stack().canUndo());
  Form->Document().ArmTool(nullptr);
  EXPECT_EQ(Script(), opened);
}

// A handle pulled away and back to where it was pressed ends where it began on screen,
// but a zoomed view maps that pixel to another plan unit: the change is a step and
// leaves the plan unsaved, so that redo gives it back too.
TEST_F(UnsavedWorkTest, AHandleDraggedBackToItsPressStillRecordsWhatItChanged) {
  OpenPlan(BoxPlan(100, 100, 201, 201));
  Trigger(&EditorActions::ScaleUnzoomItem);  // 1.25 plan units a pixel
  auto* box = static_cast<TPlanBox*>(Plan().FindObjectByName("B1"));
  ASSERT_NE(box, nullptr);
  Click({120, 120});
  Form->Document().Save();
  const std::string saved = Script();
  const QPoint corner(PlanToPixelX(box->X2(), Plan().width(), Plan().ScaleX()),
                      PlanToPixelY(box->Y2(), Plan().height(), Plan().ScaleY()));
  QTest::mousePress(&Plan(), Qt::LeftButton, {}, corner);
  QTest::mouseMove(&Plan(), corner + QPoint(20, 20));
  QTest::mouseMove(&Plan(), corner);
  QTest::mouseRelease(&Plan(), Qt::LeftButton, {}, corner);
  QApplication::processEvents();
  ASSERT_NE(box->X2(), 201) << "the pixel maps to another unit, or the test shows nothing";
  const std::string dragged = Script();
  EXPECT_FALSE(Form->Saved());
  ASSERT_EQ(Stack().count(), 1);
  Trigger(&EditorActions::EditUndoItem);
  EXPECT_EQ(Script(), saved);
  Trigger(&EditorActions::EditRedoItem);
  EXPECT_EQ(Script(), dragged);
}

}  // namespace
}  // namespace molvex::test
