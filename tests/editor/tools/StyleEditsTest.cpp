// Every control of the style strip, the colour boxes and the Format menu that changes the
// plan, used as the user uses it, marks the plan changed and makes one undo step.

#include <QAction>
#include <functional>
#include <vector>

#include "editor/EditStepCheck.h"
#include "editor/EditorActions.h"
#include "editor/images/ImageManagerFixture.h"
#include "editor/panels/ColorBox.h"
#include "editor/tools/StylePanelsFixture.h"

namespace molvex::test {
namespace {

// Runs the user's edits on the strip, the colour boxes and the Format menu through one table and
// hands each to ExpectOneUndoableChange. A case opens the plan afresh, does its own preparation,
// shows or clears the active object, and then performs the edit, in that order, so that the
// preparation stays outside the step being checked. A second test follows the two scale edits
// through an undo and a redo. Dialog answers are queued inside the edit that uses them.
class StyleEditsTest : public StylePanelsTest {
 protected:
  EditorActions& Actions() const { return Form->Actions(); }
  static void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
  // Another item than the one the combo shows.
  static void PickOther(QComboBox* combo) { PickItem(combo, combo->currentIndex() == 1 ? 2 : 1); }
};

TEST_F(StyleEditsTest, EveryEditMarksThePlanChangedAsOneUndoStep) {
  // The strip and the palette are bound once and used by the lambdas in every case, which relies
  // on the window keeping the same two panels when it opens a plan again.
  TStyleStrip& s = Strip();
  TToolPalette& p = Palette();
  TFont chosen;
  chosen.name = "Chosen Face";
  chosen.size = 17;
  chosen.color = 0x00AA00;
  chosen.style = fsBold;
  // Written once before the table, since the picture case needs a real file name to answer the
  // dialog with.
  const QString picture = WriteFile("back.bmp", BitmapPicture(QSize(6, 5)).saveToBytes());
  struct Case {
    const char* Control;
    const char* Object;  // shown first; none: no active object
    // InDefaults is for edits that leave the objects as they are. With box B shown, a new font
    // size can only go to the plan's default font, while with text T shown it reaches the object
    // and is seen in the script.
    Seen Where;
    std::function<void()> Edit;
    std::function<void()> Before = nullptr;  // sets the plan up before it is saved
  };
  const std::vector<Case> cases = {
      // ---- the style strip ----
      {"pen style", "B", Seen::InScript, [&] { PickOther(s.PenStyleCombo); }},
      {"pen width", "B", Seen::InScript, [&] { ClickUpArrow(s.PenWidthEdit); }},
      {"pen width, no object", nullptr, Seen::InScript, [&] { ClickUpArrow(s.PenWidthEdit); }},
      {"brush style", "B", Seen::InScript, [&] { PickOther(s.BrushStyleCombo); }},
      {"font name", "T", Seen::InScript, [&] { PickOther(s.FontCombo); }},
      {"font size", "T", Seen::InScript, [&] { ClickUpArrow(s.FontSizeEdit); }},
      {"font size, box", "B", Seen::InDefaults, [&] { ClickUpArrow(s.FontSizeEdit); }},
      {"bold", "T", Seen::InScript, [&] { Click(s.FontBoldButton); }},
      {"italic", "T", Seen::InScript, [&] { Click(s.FontItalicButton); }},
      {"underline", "T", Seen::InScript, [&] { Click(s.FontUnderlineButton); }},
      {"font colour", "T", Seen::InScript,
       [&] {
         // The answer is assigned, not appended, so the list holds just this one colour when the
         // click opens the dialog.
         Dialogs.Colors = {QColor(0x12, 0x34, 0x56)};
         Click(s.FontColorPanel);
       }},
      {"scale X", "B", Seen::InScript, [&] { ClickUpArrow(s.ScaleXEdit); }},
      {"scale Y", "B", Seen::InScript, [&] { ClickUpArrow(s.ScaleYEdit); }},
      // ---- the colour boxes ----
      {"pen colour box", "B", Seen::InScript,
       [&] {
         Dialogs.Colors = {QColor(0x12, 0x34, 0x56)};
         QTest::mouseDClick(p.PenColorBox, Qt::LeftButton);
       }},
      {"brush colour box", "B", Seen::InScript,
       [&] {
         Dialogs.Colors = {QColor(0x65, 0x43, 0x21)};
         QTest::mouseDClick(p.BrushColorBox, Qt::LeftButton);
       }},
      {"colour grid, left", "B", Seen::InScript, [&] { PressGrid(1, 15, Qt::LeftButton); }},
      {"colour grid, right", "B", Seen::InScript, [&] { PressGrid(1, 15, Qt::RightButton); }},
      // ---- the Format menu ----
      {"font", "T", Seen::InScript,
       [&] {
         Dialogs.Fonts = {chosen};
         Actions().FormatFontItem->trigger();
       }},
      {"font, box", "B", Seen::InDefaults,
       [&] {
         // The same command as in the case above, but the active box has no font, so only the
         // default font takes the choice.
         Dialogs.Fonts = {chosen};
         Actions().FormatFontItem->trigger();
       }},
      {"background colour", "B", Seen::InDefaults,
       [&] {
         Dialogs.Colors = {QColor(0x20, 0x40, 0x60)};
         Actions().BackgroundColorItem->trigger();
       }},
      {"background picture", "B", Seen::InScript,
       [&] {
         Dialogs.OpenNames = {picture};
         Actions().BackgroundPictureSelectItem->trigger();
       }},
      {"background cleared", "B", Seen::InScript, [&] { Actions().BackgroundPictrureRemoveItem->trigger(); },
       [&] {
         Plan().SetBackgroundPicture(BitmapPicture(QSize(6, 5)));
         // The picture is set on the plan directly, so the commands have to be refreshed by hand.
         // Qt ignores trigger() on a disabled action, and without this the edit would do nothing.
         Document().UpdateCommands();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Control);
    Form->OpenPlanFile(Path("style.pln"));
    if (c.Before) c.Before();
    // Show also loads the strip from the object, so an up arrow steps from the object's own value.
    // Without an object there is nothing to show, and only the active object is cleared.
    if (c.Object)
      Show(Plan().FindObjectByName(QByteArrayView(c.Object)));
    else
      Activate(nullptr);
    ExpectOneUndoableChange(*Form, c.Where, c.Edit);
    EXPECT_TRUE(Dialogs.Done());
    EXPECT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join("; ").toStdString();
  }
}

// The strip shows the plan's scale again when an undo or a redo changes it, also while
// an object is shown.
TEST_F(StyleEditsTest, ScaleEditsFollowUndoAndRedo) {
  Show(Box());
  struct Case {
    const char* Name;
    // Pointers to members let one loop body serve both axes, pairing each spin box with the plan
    // value it sets.
    QSpinBox* TStyleStrip::*Edit;
    int (TMolvexPlan::*Value)() const;
  };
  const Case cases[] = {{"X", &TStyleStrip::ScaleXEdit, &TMolvexPlan::ScaleX},
                        {"Y", &TStyleStrip::ScaleYEdit, &TMolvexPlan::ScaleY}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QSpinBox* edit = Strip().*c.Edit;
    const int before = edit->value();
    ClickUpArrow(edit);
    // Pending events run before the undo, as they would between a user's click and the next
    // command.
    QApplication::processEvents();
    Document().Undo().Undo();
    EXPECT_EQ((Plan().*c.Value)(), before);
    EXPECT_EQ(edit->value(), before);
    Document().Undo().Redo();
    // For X the values run 500, 501 after the click, 500 after the undo and 501 after the redo. X
    // stays at 501, which does not disturb the Y case, as that reads its own start of 400.
    EXPECT_EQ((Plan().*c.Value)(), before + 1);
    EXPECT_EQ(edit->value(), before + 1);
  }
}

}  // namespace
}  // namespace molvex::test
