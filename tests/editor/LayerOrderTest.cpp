// The order of layers (Move up and down in the Layer menu and the panel's arrows) and the
// lock on every row of the layers panel, each one undo step.

#include <QAction>
#include <QCheckBox>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

#include "codecs/TextCase.h"
#include "editor/EditorActions.h"
#include "editor/EditorFixture.h"
#include "editor/undo/EditorUndo.h"

namespace molvex::test {
namespace {

// Layers "Ground", "Walls", "Doors", one box each.
QByteArray LayeredPlan() {
  QByteArray text = "Scale 500,400\r\nNewLayer Ground,1,0\r\nNewLayer Walls,1,0\r\nNewLayer Doors,1,0\r\n";
  for (int layer = 0; layer < 3; ++layer) {
    const QByteArray n = QByteArray::number(layer);
    // A box's number is the layer it starts on, so after a move "Walls:B1" shows that the box went
    // along with its layer.
    text += "Object Box\r\n  Name=B" + n + "\r\n  Layer=" + n + "\r\n  X1=10\r\n  Y1=10\r\n  X2=50\r\n  Y2=50\r\nEnd\r\n";
  }
  return text;
}

// Opens the three-layer plan before each test and reads the result in three ways: the layers as a
// line of text, the plan script, and the undo stack.
class LayerOrderTest : public EditorTest {
 protected:
  void SetUp() override {
    // The base must run first: it makes the temporary folder and the window used on the next line.
    EditorTest::SetUp();
    Form->OpenPlanFile(WriteFile("layers.pln", LayeredPlan()));
    // Lets events queued by the open run now, so they do not mix with the test's own edits.
    QApplication::processEvents();
  }
  TMolvexPlan& Plan() { return *Form->Plan; }
  TLayersPanel& Panel() { return Form->LayersPanel(); }
  QUndoStack& Stack() { return Form->Document().Undo().Stack(); }
  // Each layer's name with the names of the boxes that say they are on it.
  std::string Layers() {
    std::string text;
    for (int i = 0; i < Plan().Layers().Count(); ++i) {
      const TPlanLayer* layer = Plan().Layers()[i];
      // A read-only layer gets a "*" after its name, as in "Doors*:B2 ". The space that ends an
      // entry is part of the expected strings.
      text += layer->Name().toStdString() + (layer->ReadOnly() ? "*" : "") + ":";
      for (const TPlanObject* object : layer->ObjectList()) text += object->Name().toStdString();
      text += " ";
    }
    return text;
  }
  // The layer is set on the plan directly, so the commands are updated by hand; otherwise Move up
  // and Move down could still be enabled for the layer that was current before.
  void MakeCurrent(int index) {
    Plan().SetCurrentLayer(Plan().Layers()[index]);
    Form->Document().UpdateCommands();
    QApplication::processEvents();
  }
};

TEST_F(LayerOrderTest, MovingTheCurrentLayerReordersTheLayerLinesAndUndoes) {
  const struct {
    const char* Name;
    int Current;
    // A pointer to a member, since the table is not tied to a window; it is applied to this
    // window's actions in the loop.
    QAction* EditorActions::*Item;
    const char* Layers;  // none: no move and no step
  } cases[] = {
      {"middle up", 1, &EditorActions::LayerMoveUpItem, "Walls:B1 Ground:B0 Doors:B2 "},
      {"middle down", 1, &EditorActions::LayerMoveDownItem, "Ground:B0 Doors:B2 Walls:B1 "},
      {"last up", 2, &EditorActions::LayerMoveUpItem, "Ground:B0 Doors:B2 Walls:B1 "},
      {"first up", 0, &EditorActions::LayerMoveUpItem, nullptr},
      {"last down", 2, &EditorActions::LayerMoveDownItem, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh open restores the order and starts an empty history, which the step counts of 0 and
    // 1 below rely on.
    Form->OpenPlanFile(WriteFile("layers.pln", LayeredPlan()));
    MakeCurrent(c.Current);
    // Kept as a pointer, to check that the same layer object is current after the move, not just
    // one at the same place.
    TPlanLayer* current = Plan().CurrentLayer();
    const std::string before = Script();
    QAction* item = Form->Actions().*c.Item;
    EXPECT_EQ(item->isEnabled(), c.Layers != nullptr);
    // Triggered even where the item is disabled: at either end of the list the script and the
    // history must stay as they were.
    item->trigger();
    if (!c.Layers) {
      EXPECT_EQ(Script(), before);
      EXPECT_EQ(Stack().count(), 0);
      continue;
    }
    EXPECT_EQ(Layers(), c.Layers);
    EXPECT_EQ(Plan().CurrentLayer(), current) << "the layer moved stays current";
    // The boxes' "Layer" lines follow their layer's new place.
    const std::string after = Script();
    // For "middle up", Walls goes from place 1 to 0, so the script must hold "Name=B1", then "
    // Layer=0" on the next line.
    const std::string moved = "Name=B" + std::to_string(c.Current) + "\n  Layer=" + std::to_string(current->Index());
    EXPECT_NE(after.find(moved), std::string::npos);
    EXPECT_EQ(Stack().count(), 1);
    // The second round undoes what a redo made, so redo must leave a state that can be undone
    // again.
    for (int round = 0; round < 2; ++round) {
      Form->Document().Undo().Undo();
      EXPECT_EQ(Script(), before);
      EXPECT_EQ(Layers(), "Ground:B0 Walls:B1 Doors:B2 ");
      Form->Document().Undo().Redo();
      EXPECT_EQ(Script(), after);
    }
    // The panel lists the layers in their new order.
    ASSERT_EQ(Panel().LayersListBox->count(), 3);
    // The rounds end with a redo, so the moved layer is at its new place here. Plan names are
    // bytes and are decoded to compare with the list's text.
    EXPECT_EQ(Panel().LayersListBox->item(current->Index())->text(), DecodePlanText(current->Name()));
  }
}

TEST_F(LayerOrderTest, ThePanelsArrowsMoveTheCurrentLayer) {
  MakeCurrent(0);
  Form->show();
  QApplication::processEvents();
  QTest::mouseClick(Panel().LayerDownButton, Qt::LeftButton);
  // Events run between clicks so that one move is finished, recorded and shown on the buttons
  // before the next.
  QApplication::processEvents();
  QTest::mouseClick(Panel().LayerDownButton, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(Layers(), "Walls:B1 Doors:B2 Ground:B0 ");
  // Ground went from place 0 to 2, the last, so there is nowhere further down.
  EXPECT_FALSE(Panel().LayerDownButton->isEnabled());
  QTest::mouseClick(Panel().LayerUpButton, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(Layers(), "Walls:B1 Ground:B0 Doors:B2 ");
  EXPECT_EQ(Panel().LayersListBox->currentRow(), 1);
  // Two moves down and one up; making the layer current added no step.
  EXPECT_EQ(Stack().count(), 3);
}

TEST_F(LayerOrderTest, TheLockOfARowLocksThatLayerOnly) {
  Form->show();
  MakeCurrent(0);
  QApplication::processEvents();
  const std::string before = Script();
  TLayerListBox* list = Panel().LayersListBox;
  // Row 2 is locked while row 0 is current, so the test can tell the clicked layer from the
  // current one.
  const QRect lock = list->LockRect(2);
  ASSERT_FALSE(lock.isEmpty());
  EXPECT_FALSE(lock.intersects(list->CheckRect(2))) << "beside the check box";
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, lock.center());
  QApplication::processEvents();
  EXPECT_EQ(Layers(), "Ground:B0 Walls:B1 Doors*:B2 ");
  EXPECT_EQ(Plan().CurrentLayer(), Plan().Layers()[0]) << "a lock makes no layer current";
  EXPECT_EQ(list->item(2)->checkState(), Qt::Checked) << "nor hides it";
  EXPECT_FALSE(Panel().LayerReadOnlyCheck->isChecked());
  // The line was "NewLayer Doors,1,0": the last number is the read-only flag, and the one before
  // it, visibility, stays 1.
  EXPECT_NE(Script().find("NewLayer Doors,1,1"), std::string::npos);
  EXPECT_EQ(Stack().count(), 1);
  EXPECT_EQ(Stack().text(0), QStringLiteral("Lock layer"));

  // The current layer's lock and the read-only check show the same flag.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->LockRect(0).center());
  QApplication::processEvents();
  EXPECT_TRUE(Panel().LayerReadOnlyCheck->isChecked());
  EXPECT_EQ(Layers(), "Ground*:B0 Walls:B1 Doors*:B2 ");
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->LockRect(0).center());
  QApplication::processEvents();
  EXPECT_FALSE(Panel().LayerReadOnlyCheck->isChecked());

  // Three steps to take back: Doors locked, Ground locked, Ground unlocked.
  for (int i = 0; i < 3; ++i) Form->Document().Undo().Undo();
  EXPECT_EQ(Script(), before);
  EXPECT_EQ(Layers(), "Ground:B0 Walls:B1 Doors:B2 ");
}

}  // namespace
}  // namespace molvex::test
