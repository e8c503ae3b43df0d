// The order of the tools over the plan: a tool earlier in the chain that takes an event
// hides it from the later ones and from the plan, and a change of the armed tool in the
// middle of a drag cancels that drag.

#include <QLabel>
#include <QSignalSpy>

#include "editor/undo/EditorUndo.h"
#include "editor/view/RubberBandTool.h"
#include "editor/view/ViewFixture.h"
#include "plan_objects/PlanShapes.h"

namespace molvex::test {
namespace {

class ToolChainTest : public ViewTest {
 protected:
  // What the status bar shows for the pointer at a pixel of the plan widget.
  QString ReadoutAt(QPoint pixel) const {
    return QStringLiteral("X: %1  Y: %2")
        .arg(PixelToPlanX(pixel.x(), Plan().width(), Plan().ScaleX()))
        .arg(PixelToPlanY(pixel.y(), Plan().height(), Plan().ScaleY()));
  }
  bool Drawn() const { return Plan().NewObject() && Plan().NewObject()->ListedIn(); }
  void ArmLineTool() {
    Form->Document().Run([this] { Form->Document().ArmTool(PlanClass<TPlanLine>()); });
  }
  // Press and one move with the left button, so a drag is under way.
  void StartDrag(QPoint from, QPoint to) {
    Mouse(&Plan(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Mouse(&Plan(), QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  }
  void EndDrag(QPoint via, QPoint to) {
    Mouse(&Plan(), QEvent::MouseMove, via, Qt::NoButton, Qt::LeftButton);
    Mouse(&Plan(), QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }
};

// Space with the left button pans wherever it starts and whichever tool is armed: the
// rubber band and the drawing come after the pan.
TEST_F(ToolChainTest, PanDragsReachNoObjectTool) {
  struct Case {
    const char* Name;
    bool Drawing;
    QPoint From;  // plan units
  };
  const Case cases[] = {
      {"from empty space", false, {240, 190}},
      {"while a drawing tool is armed", true, {240, 190}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Form->Document().ArmTool(nullptr);
    Plan().resize(1500, 1200);
    HBar()->setValue(300);
    VBar()->setValue(200);
    Plan().SelectedObjects().Clear();
    if (c.Drawing) ArmLineTool();
    const int objects = Plan().ObjectCount();
    const QPoint from = PixelOf(c.From);
    const QPoint to = from - QPoint(60, 45);
    Mouse(&Plan(), QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    Key(Form.get(), QEvent::KeyPress, Qt::Key_Space);
    ASSERT_TRUE(Form->Navigator().SpaceHeld());
    Mouse(&Plan(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Mouse(&Plan(), QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(Form->RubberBand().BandShown());
    Mouse(&Plan(), QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    Key(Form.get(), QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(Scroll(), QPoint(360, 245));
    EXPECT_EQ(Plan().SelectedObjects().Count(), 0);
    EXPECT_EQ(Box()->X1(), 103);
    EXPECT_EQ(Plan().ObjectCount(), objects);
    EXPECT_FALSE(Drawn());
    EXPECT_FALSE(Form->Actions().EditUndoItem->isEnabled());
  }
}

// The readout comes first: it follows drags that the pan and the rubber band take.
TEST_F(ToolChainTest, ReadoutFollowsDragsOtherToolsTake) {
  QLabel& field = *Form->PointerPanel;
  struct Case {
    const char* Name;
    Qt::MouseButton Button;
    QPoint From;  // plan widget pixels
  };
  const Case cases[] = {
      {"a pan", Qt::MiddleButton, {150, 100}},
      {"a rubber band", Qt::LeftButton, {20, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const QPoint to = c.From + QPoint(40, 30);
    Mouse(&Plan(), QEvent::MouseButtonPress, c.From, c.Button, c.Button);
    Mouse(&Plan(), QEvent::MouseMove, to, Qt::NoButton, c.Button);
    EXPECT_EQ(field.text(), ReadoutAt(to));
    if (c.Button == Qt::LeftButton) EXPECT_TRUE(Form->RubberBand().BandShown());
    Mouse(&Plan(), QEvent::MouseButtonRelease, to, c.Button, Qt::NoButton);
  }
}

// A drawing tool armed in the middle of a drag: the drag ends there (a band without
// selecting, objects back where they were) and the rest of it, up to the release,
// reaches neither the drawing nor the plan. The next drag draws.
TEST_F(ToolChainTest, ArmingADrawingToolMidDragCancelsTheDrag) {
  struct Case {
    const char* Name;
    QPoint From;  // plan widget pixels
    bool Band;
  };
  const Case cases[] = {
      {"moving an object", {150, 100}, false},
      {"a rubber band", {20, 30}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The plan afresh: the line the case before left half drawn would be a step to undo.
    ShowPlan(BoxAndLinePlan());
    Form->Document().ArmTool(nullptr);
    Plan().SelectedObjects().Clear();
    const QRect box(QPoint(Box()->X1(), Box()->Y1()), QPoint(Box()->X2(), Box()->Y2()));
    const int objects = Plan().ObjectCount();
    StartDrag(c.From, c.From + QPoint(250, 200));
    ASSERT_EQ(Form->RubberBand().BandShown(), c.Band);
    ASSERT_EQ(Form->Document().Undo().Dragging(), !c.Band);
    QSignalSpy released(&Form->Document(), &EditorDocument::PointerReleased);

    ArmLineTool();
    EXPECT_FALSE(Form->RubberBand().BandShown());
    EXPECT_FALSE(Form->Document().Undo().Dragging());
    EndDrag(c.From + QPoint(280, 220), c.From + QPoint(300, 240));
    EXPECT_EQ(released.count(), 0);
    EXPECT_EQ(QRect(QPoint(Box()->X1(), Box()->Y1()), QPoint(Box()->X2(), Box()->Y2())), box);
    if (c.Band) EXPECT_EQ(Plan().SelectedObjects().Count(), 0);
    EXPECT_FALSE(Drawn());
    EXPECT_EQ(Plan().ObjectCount(), objects);
    EXPECT_FALSE(Form->Actions().EditUndoItem->isEnabled());

    // The next press is the drawing's.
    Click(&Plan(), {30, 340});
    EXPECT_TRUE(Drawn());
    EXPECT_EQ(released.count(), 1);
  }
}

}  // namespace
}  // namespace molvex::test
