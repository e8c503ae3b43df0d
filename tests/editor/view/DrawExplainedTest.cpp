// While a drawing tool is armed the status bar says what the next press does; a drawing
// cancelled half way (Escape, another tool, a command) asks nothing and is an undo step
// that gives the object back.

#include <QAction>
#include <QLabel>
#include <QToolButton>
#include <QUndoStack>
#include <functional>
#include <vector>

#include "editor/EditorActions.h"
#include "editor/kinds/EditorKinds.h"
#include "editor/panels/ToolPalette.h"
#include "editor/undo/EditorUndo.h"
#include "editor/view/DrawTool.h"
#include "editor/view/ViewFixture.h"
#include "plan_objects/PlanPolygons.h"
#include "plan_objects/PlanShapes.h"
#include "plan_objects/PlanText.h"

namespace molvex::test {
namespace {

class DrawExplainedTest : public ViewTest {
 public:
  // The table of cancels below reaches the window as a test does.
  using ViewTest::Form;
  using ViewTest::Plan;

 protected:
  void SetUp() override {
    ViewTest::SetUp();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  }
  QString Status() const { return Form->StatusPanel->text(); }
  QUndoStack& Stack() const { return Form->Document().Undo().Stack(); }
  std::string Script() const {
    QApplication::processEvents();
    StringList lines;
    Plan().WritePlan(lines);
    std::string text;
    for (const QByteArray& line : lines) text += line.toStdString() + "\n";
    return text;
  }
  // Presses and releases at plan points (empty space of the fixture's plan), moving
  // there first as a hand would.
  void ClickAt(QPoint planPoint) {
    const QPoint pixel = PixelOf(planPoint);
    Mouse(&Plan(), QEvent::MouseMove, pixel, Qt::NoButton, Qt::NoButton);
    Click(&Plan(), pixel);
    QApplication::processEvents();
  }
  void Arm(const TPlanObjectClass* kind) {
    Form->Document().Run([this, kind] { Form->Document().ArmTool(kind); });
  }
  bool HalfDrawn() const { return Plan().NewObject() && Plan().NewObject()->ListedIn(); }
};

const std::vector<QPoint> kPoints = {{30, 200}, {80, 330}, {200, 360}, {60, 250}};

// Each kind's hint after each number of presses, up to the one that finishes it.
TEST_F(DrawExplainedTest, TheStatusBarSaysWhatTheNextPressDoes) {
  struct Case {
    const TPlanObjectClass* Kind;
    std::vector<const char*> Hints;  // before the first press, after one, ...
  };
  const Case cases[] = {
      {PlanClass<TPlanLine>(), {"Line: Click to set the start point; Esc cancels.",
                                "Line: Click to set the end point; Esc cancels."}},
      {PlanClass<TPlanBox>(), {"Click to set the first corner", "Click to set the opposite corner"}},
      {PlanClass<TPlanText>(), {"Click to set the first corner", "Click to set the opposite corner"}},
      {PlanClass<TPlanCircle>(), {"Click to set the centre", "Click to set the radius"}},
      {PlanClass<TPlanPolygon>(), {"Click to set the first corner", "Click to add a corner",
                                   "Click to add a corner; Esc", "click the first corner to close"}},
      {PlanClass<TPlanPolyLine>(), {"Click to set the start point", "Click to add a point; Esc",
                                    "double-click to end the line", "double-click to end the line"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Kind->ClassName);
    if (c.Kind == PlanClass<TPlanText>()) Dialogs.Inputs.push_back(QStringLiteral("Hall"));
    Arm(c.Kind);
    for (size_t presses = 0; presses < c.Hints.size(); ++presses) {
      SCOPED_TRACE(presses);
      EXPECT_TRUE(Status().contains(QLatin1String(c.Hints[presses]))) << Status().toStdString();
      EXPECT_TRUE(Status().endsWith(QLatin1String("Esc cancels."))) << Status().toStdString();
      ClickAt(kPoints[presses]);
    }
    if (c.Kind == PlanClass<TPlanPolygon>()) ClickAt(kPoints[0]);  // closes it
    if (c.Kind == PlanClass<TPlanPolyLine>()) ClickAt(kPoints[3]);  // ends on the last point
    EXPECT_FALSE(HalfDrawn()) << "finished";
    EXPECT_FALSE(Status().contains(QLatin1String("Click"))) << Status().toStdString();
    Form->Document().ArmTool(nullptr);
  }
  // The select tool explains nothing; the status shows what is under the pointer again.
  EXPECT_EQ(Form->Drawing().Hint(), QString());
  Mouse(&Plan(), QEvent::MouseMove, PixelOf({150, 100}), Qt::NoButton, Qt::NoButton);
  EXPECT_TRUE(Status().contains(QLatin1String("B :"))) << Status().toStdString();
}

// Every gesture ends its hint the same way, and a kind that is not drawn has none.
TEST_F(DrawExplainedTest, EveryDrawnKindHasAHintForEveryStep) {
  for (const TEditorKind& kind : EditorKinds()) {
    SCOPED_TRACE(kind.Class()->ClassName);
    const bool drawn = kind.ToolOrder != TEditorKind::kNoTool;
    EXPECT_EQ(kind.Gesture != TDrawGesture::None, drawn);
    for (int placed = 0; placed < 5; ++placed)
      EXPECT_EQ(DrawHint(kind.Gesture, placed).endsWith(QLatin1String("; Esc cancels.")), drawn);
  }
}

// Half drawn and then cancelled: the plan is as it was, the history has
// the drawing and its cancel, undo gives the object back as it stood and redo takes it
// away again.
TEST_F(DrawExplainedTest, ACancelledDrawingIsAStepThatUndoGivesBack) {
  struct Cancel {
    const char* Name;
    std::function<void(DrawExplainedTest&)> Run;
    bool StaysArmed;
  };
  const Cancel cancels[] = {
      {"Escape", [](DrawExplainedTest& t) {
         t.Plan().setFocus();
         QTest::keyClick(&t.Plan(), Qt::Key_Escape);
       }, false},
      {"another tool from the palette", [](DrawExplainedTest& t) {
         t.Form->ToolPalette().ToolButton(PlanClass<TPlanCircle>())->click();
       }, true},
      {"the select tool", [](DrawExplainedTest& t) { t.Form->Document().ArmTool(nullptr); }, false},
      {"a command", [](DrawExplainedTest& t) {
         t.Form->Actions().EditSelectAllItem->trigger();
       }, true},
  };
  struct Drawing {
    const TPlanObjectClass* Kind;
    int Presses;
  };
  const Drawing drawings[] = {{PlanClass<TPlanBox>(), 1}, {PlanClass<TPlanPolygon>(), 3}};
  for (const Drawing& d : drawings) {
    for (const Cancel& cancel : cancels) {
      SCOPED_TRACE(std::string(d.Kind->ClassName) + ", " + cancel.Name);
      ShowPlan(BoxAndLinePlan());
      ASSERT_TRUE(Form->Document().Saved());
      const std::string opened = Script();
      const int objects = Plan().ObjectCount();
      Arm(d.Kind);
      for (int i = 0; i < d.Presses; ++i) ClickAt(kPoints[size_t(i)]);
      Mouse(&Plan(), QEvent::MouseMove, PixelOf({250, 380}), Qt::NoButton, Qt::NoButton);
      ASSERT_TRUE(HalfDrawn());
      const int questions = int(Dialogs.Questions.size());

      cancel.Run(*this);
      QApplication::processEvents();
      EXPECT_EQ(int(Dialogs.Questions.size()), questions) << "asks nothing";
      EXPECT_FALSE(HalfDrawn());
      EXPECT_EQ(Form->Document().ArmedKind() != nullptr, cancel.StaysArmed);
      EXPECT_EQ(Plan().ObjectCount(), objects);
      EXPECT_EQ(Script(), opened);
      ASSERT_EQ(Stack().count(), 2);
      EXPECT_EQ(Stack().undoText().toStdString(), "Cancel drawing " + std::string(d.Kind == PlanClass<TPlanBox>() ? "Box" : "Polygon"));
      EXPECT_TRUE(Status().contains(QLatin1String("drawing cancelled (Undo brings it back)")))
          << Status().toStdString();

      Form->Actions().EditUndoItem->trigger();
      QApplication::processEvents();
      ASSERT_EQ(Plan().ObjectCount(), objects + 1) << "undo gives the object back";
      EXPECT_FALSE(Form->Document().Saved());
      const TPlanObject* back = Plan().CurrentLayer()->ObjectList().back();
      ASSERT_TRUE(d.Kind->IsClassOf(back));
      if (d.Kind == PlanClass<TPlanBox>()) {
        const auto* box = static_cast<const TPlanBox*>(back);
        EXPECT_EQ(QPoint(box->X1(), box->Y1()), kPoints[0]);
        EXPECT_EQ(QPoint(box->X2(), box->Y2()), QPoint(250, 380)) << "as it stood";
      } else {
        const auto* polygon = static_cast<const TPlanPolygon*>(back);
        ASSERT_GE(polygon->PointCount(), d.Presses);
        for (int i = 0; i < d.Presses; ++i) EXPECT_EQ(polygon->GetPoint(i), kPoints[size_t(i)]);
      }
      const std::string restored = Script();
      Form->Actions().EditRedoItem->trigger();
      EXPECT_EQ(Script(), opened);
      Form->Actions().EditUndoItem->trigger();
      EXPECT_EQ(Script(), restored);
      Form->Actions().EditUndoItem->trigger();
      EXPECT_EQ(Script(), opened) << "the drawing's own step takes it away";
      EXPECT_FALSE(Stack().canUndo());
      Form->Document().ArmTool(nullptr);
    }
  }
}

// Nothing drawn yet: switching tools is no step at all.
TEST_F(DrawExplainedTest, SwitchingBeforeTheFirstPressMakesNoStep) {
  Arm(PlanClass<TPlanBox>());
  Arm(PlanClass<TPlanLine>());
  QTest::keyClick(&Plan(), Qt::Key_Escape);
  EXPECT_EQ(Stack().count(), 0);
  EXPECT_FALSE(Status().contains(QLatin1String("cancelled")));
}

}  // namespace
}  // namespace molvex::test
