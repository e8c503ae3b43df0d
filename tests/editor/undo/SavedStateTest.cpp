// The saved state is the undo stack's clean index: undoing back to the save point makes
// the plan saved again and redoing unsaved, whichever way the step was made; an edit that
// changed nothing makes no step and no mark; a change that is no step keeps the plan
// unsaved until it is saved.

#include <QAction>
#include <QSignalSpy>
#include <QUndoStack>
#include <functional>
#include <string>
#include <vector>

#include "editor/EditStepCheck.h"
#include "editor/EditorActions.h"
#include "editor/panels/ColorBox.h"
#include "editor/tools/StylePanelsFixture.h"
#include "editor/undo/ObjectEdit.h"

namespace molvex::test {
namespace {

class SavedStateTest : public StylePanelsTest {
 public:
  // The tables of cases below reach the window as a test does.
  using EditorTest::Dialogs;
  using EditorTest::Form;
  using StylePanelsTest::ArmBoxTool;
  using StylePanelsTest::Box;
  using StylePanelsTest::Document;
  using StylePanelsTest::Palette;
  using StylePanelsTest::Plan;
  using StylePanelsTest::PressGrid;
  using StylePanelsTest::Strip;

 protected:
  QUndoStack& Stack() const { return Document().Undo().Stack(); }
  bool CaptionMarked() const { return Form->windowTitle().startsWith(QLatin1Char('*')); }
  // Saved, the caption and the last SavedChanged tell the same.
  void ExpectSaved(bool saved, const QSignalSpy& spy, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(Document().Saved(), saved);
    EXPECT_EQ(CaptionMarked(), !saved) << Form->windowTitle().toStdString();
    ASSERT_FALSE(spy.isEmpty()) << "SavedChanged was not sent";
    EXPECT_EQ(spy.constLast().at(0).toBool(), saved);
  }
};

// One step each way it can be made: a TObjectEdit of a panel, a command's own step, an
// edit only the comparison of the shown object sees.
TEST_F(SavedStateTest, UndoToTheSavePointClearsTheMarkAndRedoSetsIt) {
  struct Case {
    const char* Name;
    std::function<void(SavedStateTest&)> Change;
  };
  const std::vector<Case> cases = {
      {"pen width of the strip", [](SavedStateTest& t) { t.Strip().PenWidthEdit->stepUp(); }},
      {"nudge", [](SavedStateTest& t) {
         t.Box()->Select();
         t.Form->Plan->setFocus();
         QTest::keyClick(t.Form->Plan, Qt::Key_Right);
       }},
      {"edit marked by hand", [](SavedStateTest& t) {
         t.Box()->Properties().SetValue("Owner", "Ann");
         t.Document().MarkChanged();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Form->OpenPlanFile(Path("style.pln"));
    Show(Box());
    QApplication::processEvents();
    ASSERT_TRUE(Document().Save());
    QSignalSpy saved(&Document(), &EditorDocument::SavedChanged);
    c.Change(*this);
    QApplication::processEvents();
    ASSERT_EQ(Stack().index(), 1);
    ExpectSaved(false, saved, "changed");
    Document().Undo().Undo();
    ExpectSaved(true, saved, "undone");
    Document().Undo().Redo();
    ExpectSaved(false, saved, "redone");
    // Saved after the step: undo leaves the save point, redo comes back to it.
    ASSERT_TRUE(Document().Save());
    Document().Undo().Undo();
    ExpectSaved(false, saved, "undone past the save point");
    Document().Undo().Redo();
    ExpectSaved(true, saved, "redone to the save point");
  }
}

// Edits that leave everything as it was, through the controls and through the API.
TEST_F(SavedStateTest, AnEditThatChangesNothingMakesNoStepAndNoMark) {
  struct Case {
    const char* Name;
    std::function<void(SavedStateTest&)> Edit;
  };
  const std::vector<Case> cases = {
      {"colour grid: the colour both already have", [](SavedStateTest& t) { t.PressGrid(1, 15, Qt::LeftButton); }},
      {"pen colour box: the same colour again", [](SavedStateTest& t) {
         t.Dialogs.Colors = {ToQColor(t.Box()->Pen().color)};
         QTest::mouseDClick(t.Palette().PenColorBox, Qt::LeftButton);
       }},
      {"an edit changed and changed back", [](SavedStateTest& t) {
         const TObjectEdit edit(t.Document(), t.Box());
         const TPen pen = t.Box()->Pen();
         t.Box()->SetPen(TPen{0x123456, 0, 0, 9});
         t.Plan().SetColor(t.Plan().Color() ^ 1);
         t.Box()->SetPen(pen);
         t.Plan().SetColor(t.Plan().Color() ^ 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Form->OpenPlanFile(Path("style.pln"));
    Show(Box());
    PressGrid(1, 15, Qt::LeftButton);  // the box and the plan's pen take the cell's colour
    QApplication::processEvents();
    ASSERT_TRUE(Document().Save());
    const int steps = Stack().count();
    c.Edit(*this);
    QApplication::processEvents();
    EXPECT_EQ(Stack().count(), steps);
    EXPECT_TRUE(Document().Saved());
    EXPECT_FALSE(CaptionMarked());
    EXPECT_TRUE(Dialogs.Done());
  }
}

// Edits inside an edit, and edits while an object is shown, are part of what surrounds
// them: one step, or none.
TEST_F(SavedStateTest, NestedEditsAreOneStepAndShowingRecordsNone) {
  Show(Box());
  QApplication::processEvents();
  ASSERT_TRUE(Document().Save());
  const TPen pen = Box()->Pen();
  const TBrush brush = Box()->Brush();
  {
    const TObjectEdit outer(Document(), Box(), QStringLiteral("Outer"));
    Box()->SetPen(TPen{0x123456, 0, 0, 7});
    const TObjectEdit inner(Document(), Box(), QStringLiteral("Inner"));
    Box()->SetBrush(TBrush{0x654321, 0, {}});
  }
  ASSERT_EQ(Stack().count(), 1);
  EXPECT_EQ(Stack().text(0), "Outer");
  Document().Undo().Undo();
  EXPECT_EQ(Box()->Pen(), pen);
  EXPECT_EQ(Box()->Brush().color, brush.color);
  EXPECT_TRUE(Document().Saved());

  // The panels' edit handlers run while an object is shown: its values are no change.
  Document().Undo().Redo();
  Show(Text());
  Show(Box());
  QApplication::processEvents();
  EXPECT_EQ(Stack().count(), 1);
}

// A change that is deliberately no step keeps the plan unsaved through undo to the save
// index, until it is saved; New and Open start saved again.
TEST_F(SavedStateTest, AChangeWithoutAStepStaysUnsavedUntilSaved) {
  struct Case {
    const char* Name;
    std::function<void(SavedStateTest&)> Change;
  };
  const std::vector<Case> cases = {
      {"selection colour", [](SavedStateTest& t) {
         t.Dialogs.Colors = {QColor(Qt::red)};
         t.Form->Actions().ObjectSelectByColorItem->trigger();
       }},
      {"pen style while drawing (counted as a change)", [](SavedStateTest& t) {
         t.ArmBoxTool();
         PickItem(t.Strip().PenStyleCombo, 2);
         t.Document().ArmTool(nullptr);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const bool replace : {false, true}) {
      SCOPED_TRACE(replace ? "then the plan is read again" : "then saved");
      Form->OpenPlanFile(Path("style.pln"));
      Show(Box());
      QApplication::processEvents();
      ASSERT_TRUE(Document().Save());
      Strip().PenWidthEdit->stepUp();  // a step to undo
      const int steps = Stack().count();
      c.Change(*this);
      QApplication::processEvents();
      EXPECT_EQ(Stack().count(), steps) << "no step";
      Document().Undo().Undo();
      EXPECT_FALSE(Document().Saved()) << "undo does not reach the saved plan";
      EXPECT_TRUE(CaptionMarked());
      if (replace) {
        Form->OpenPlanFile(Path("style.pln"));
      } else {
        ASSERT_TRUE(Document().Save());
      }
      EXPECT_TRUE(Document().Saved());
      EXPECT_FALSE(CaptionMarked());
      if (!replace) {
        Document().Undo().Redo();
        Document().Undo().Undo();
        EXPECT_TRUE(Document().Saved()) << "the new save point is reachable";
      }
    }
  }
}

}  // namespace
}  // namespace molvex::test
