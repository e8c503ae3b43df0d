// A double click on a text opens a field over its caption: Enter and leaving it apply
// the caption as one undo step, Escape changes nothing; other objects and texts that
// may not change open nothing.

#include <QAction>
#include <QLineEdit>
#include <QUndoStack>
#include <functional>

#include "editor/undo/EditorUndo.h"
#include "editor/view/TextInPlaceEdit.h"
#include "editor/view/ViewFixture.h"
#include "plan_objects/PlanText.h"

namespace molvex::test {
namespace {

QByteArray TextPlan(const char* layerFlags = "1,0") {
  return "Scale 500,400\r\nSetPenColor White\r\nSetBrushColor Black\r\nNewLayer Default," +
         QByteArray(layerFlags) +
         "\r\nObject Box\r\n  Name=B\r\n  Layer=0\r\n  ID=1\r\n  X1=103\r\n  Y1=52\r\n  X2=203\r\n  Y2=152\r\nEnd\r\n"
         "Object Text\r\n  Name=T\r\n  Layer=0\r\n  ID=2\r\n  X1=250\r\n  Y1=200\r\n  X2=450\r\n  Y2=260\r\n"
         "  Caption=Meeting room\r\n  FontSize=14\r\nEnd\r\n";
}

class TextInPlaceEditTest : public ViewTest {
 public:
  // The tables below reach the window as a test does.
  using ViewTest::Form;
  using ViewTest::Plan;
  QLineEdit* Field() const { return Form->TextEditor().Field(); }

 protected:
  void Open(const QByteArray& plan = TextPlan()) {
    ShowPlan(plan);
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  }
  TPlanText* Text() const { return Plan().FindObjectByName<TPlanText>("T"); }
  QUndoStack& Stack() const { return Form->Document().Undo().Stack(); }
  void DoubleClickAt(QPoint planPoint) {
    const QPoint pixel = PixelOf(planPoint);
    Click(&Plan(), pixel);
    Mouse(&Plan(), QEvent::MouseButtonDblClick, pixel, Qt::LeftButton, Qt::LeftButton);
    Mouse(&Plan(), QEvent::MouseButtonRelease, pixel, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
  }
  void Type(const QString& text) {
    Field()->selectAll();
    QTest::keyClicks(Field(), text);
  }
};

TEST_F(TextInPlaceEditTest, ACaptionEditedInPlaceIsOneStepOrNothing) {
  struct Case {
    const char* Name;
    std::function<void(TextInPlaceEditTest&)> End;
    bool Applied;
  };
  const Case cases[] = {
      {"Enter", [](TextInPlaceEditTest& t) { QTest::keyClick(t.Field(), Qt::Key_Return); }, true},
      {"leaving the field", [](TextInPlaceEditTest& t) { t.Plan().setFocus(); }, true},
      {"Escape", [](TextInPlaceEditTest& t) { QTest::keyClick(t.Field(), Qt::Key_Escape); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Open();
    DoubleClickAt({300, 230});
    ASSERT_NE(Field(), nullptr) << "the double click opens the field";
    EXPECT_TRUE(Field()->hasFocus());
    EXPECT_EQ(Field()->text(), QStringLiteral("Meeting room"));
    // Over the caption, inside the text's box on the plan.
    const QRect box(PixelOf({250, 200}), PixelOf({450, 260}));
    EXPECT_TRUE(box.contains(Field()->geometry().center())) << "at the text's place";
    EXPECT_EQ(Field()->parentWidget(), &Plan());
    Type(QStringLiteral("Kitchen"));
    // Keys the window binds to commands are the field's while it is open.
    QTest::keyClick(Field(), Qt::Key_Left);
    QTest::keyClick(Field(), Qt::Key_Delete);
    EXPECT_EQ(Field()->text(), QStringLiteral("Kitche"));
    EXPECT_EQ(Text()->Caption(), QByteArray("Meeting room")) << "nothing applied while typing";
    c.End(*this);
    QApplication::processEvents();
    EXPECT_EQ(Field(), nullptr) << "closed";
    EXPECT_EQ(Text()->Caption(), c.Applied ? QByteArray("Kitche") : QByteArray("Meeting room"));
    EXPECT_EQ(Stack().count(), c.Applied ? 1 : 0);
    if (!c.Applied) continue;
    EXPECT_EQ(Stack().undoText(), QStringLiteral("Edit text"));
    Form->Actions().EditUndoItem->trigger();
    EXPECT_EQ(Text()->Caption(), QByteArray("Meeting room"));
    Form->Actions().EditRedoItem->trigger();
    EXPECT_EQ(Text()->Caption(), QByteArray("Kitche"));
  }
}

// The field opens only over a text in select mode that may change; the command works
// on the active text from the keyboard.
TEST_F(TextInPlaceEditTest, OnlyATextThatMayChangeOpensTheField) {
  struct Case {
    const char* Name;
    QByteArray Plan;
    QPoint At;
    std::function<void(TextInPlaceEditTest&)> Before;
    bool Opens;
  };
  const Case cases[] = {
      {"a text", TextPlan(), {300, 230}, nullptr, true},
      {"a box", TextPlan(), {150, 100}, nullptr, false},
      {"a text on a read-only layer", TextPlan("1,1"), {300, 230}, nullptr, false},
      {"while a drawing tool is armed", TextPlan(), {300, 230},
       [](TextInPlaceEditTest& t) { t.Form->Document().ArmTool(PlanClass<TPlanLine>()); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Open(c.Plan);
    if (c.Before) c.Before(*this);
    DoubleClickAt(c.At);
    EXPECT_EQ(Field() != nullptr, c.Opens);
    if (Field()) QTest::keyClick(Field(), Qt::Key_Escape);
    Form->Document().ArmTool(nullptr);
    Dialogs.Answers.clear();
  }
  // Edit text (the menu, its keys) on the active text.
  Open();
  Plan().SetActiveObject(Text());
  Form->UpdateCommands();
  ASSERT_TRUE(Form->Actions().ObjectEditTextItem->isEnabled());
  Form->Actions().ObjectEditTextItem->trigger();
  ASSERT_NE(Field(), nullptr);
  QTest::keyClick(Field(), Qt::Key_Escape);
  Plan().SetActiveObject(Plan().FindObjectByName("B"));
  Form->UpdateCommands();
  EXPECT_FALSE(Form->Actions().ObjectEditTextItem->isEnabled());
  if (const QString dir = qEnvironmentVariable("MOLVEX_SHOT_DIR"); !dir.isEmpty()) {
    DoubleClickAt({300, 230});
    Form->grab().save(dir + "/caption-field.png");
    QTest::keyClick(Field(), Qt::Key_Escape);
  }
}

}  // namespace
}  // namespace molvex::test
