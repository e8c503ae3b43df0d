// The Format menu: the default font dialog and the plan's background.

#include <QAction>
#include <QMenu>

#include "editor/EditorActions.h"
#include "editor/panels/ColorBox.h"
#include "editor/tools/StylePanelsFixture.h"
#include "platform/images/Picture.h"
#include "support/TestPaths.h"

namespace molvex::test {
namespace {

// Drives the Format menu's font, background picture and background colour commands through
// scripted dialogs. Each test queues an answer in Dialogs before it triggers the action, then
// compares the plan, the strip and the saved flag with what that answer should leave. A cancelled
// dialog must leave both the plan and the flag alone. The font test runs its cases on one window,
// so Reopen returns to select mode and loads style.pln again between them.
class FormatCommandsTest : public StylePanelsTest {
 protected:
  EditorActions& Actions() const { return Form->Actions(); }
  void Reopen() {
    if (!Document().SelectMode()) QTest::mouseClick(Palette().SelectButton, Qt::LeftButton);
    Form->OpenPlanFile(Path("style.pln"));
  }
};

TEST_F(FormatCommandsTest, FontDialogStartsFromTheActiveTextAndSetsTheDefault) {
  TFont chosen;
  chosen.name = "Chosen Face";
  chosen.size = 17;
  chosen.color = 0x00AA00;
  chosen.style = fsBold | fsUnderline;
  struct Case {
    const char* Name;
    bool Drawing;
    bool TextActive;
    bool Confirmed;
    bool TextChanges;
  };
  // The font shown at the start depends on the active object alone, so the drawing case still
  // starts from the text's own font. Setting the text's font also needs select mode and a
  // confirmed dialog.
  const Case cases[] = {
      {"select mode, text", false, true, true, true},
      {"drawing, text", true, true, true, false},
      {"select mode, box", false, false, true, false},
      {"cancelled", false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Reopen();
    // An earlier case leaves "Chosen Face" as the default, so it is put back first. This call must
    // not clear the saved flag, as the cancelled case expects Saved() to stay true.
    Plan().SetFont(TFont());
    const TFont start = Plan().Font();
    const TFont own = Text()->Font();
    if (c.Drawing) ArmBoxTool();
    // Activate does not load the strip from the object, so the strip values checked below come
    // from the command.
    Activate(c.TextActive ? static_cast<TPlanObject*>(Text()) : Box());
    Dialogs.FontsShown.clear();
    Dialogs.Fonts.push_back(c.Confirmed ? std::optional<TFont>(chosen) : std::nullopt);
    Actions().FormatFontItem->trigger();
    ASSERT_EQ(Dialogs.FontsShown.size(), 1);
    EXPECT_EQ(Dialogs.FontsShown[0], c.TextActive ? own : start);
    EXPECT_EQ(Plan().Font(), c.Confirmed ? chosen : start);
    EXPECT_EQ(Text()->Font(), c.TextChanges ? chosen : own);
    // A confirmed font marks the plan changed even when no text took it, because the default font
    // changed.
    EXPECT_EQ(Form->Saved(), !c.Confirmed);
    if (c.Confirmed) {
      EXPECT_EQ(Strip().FontCombo->currentText(), "Chosen Face");
      EXPECT_EQ(Strip().FontSizeEdit->value(), 17);
      EXPECT_TRUE(Strip().FontBoldButton->isChecked());
      EXPECT_FALSE(Strip().FontItalicButton->isChecked());
      EXPECT_TRUE(Strip().FontUnderlineButton->isChecked());
    }
  }
}

TEST_F(FormatCommandsTest, BackgroundPictureIsSelectedAndCleared) {
  MOLVEX_REQUIRE_CORPUS();
  QAction* clear = Actions().BackgroundPictrureRemoveItem;
  EXPECT_TRUE(clear->isVisible());
  EXPECT_FALSE(clear->isEnabled());

  Dialogs.OpenNames.push_back(CorpusPath("bmp/pal8.bmp"));
  Actions().BackgroundPictureSelectItem->trigger();
  ASSERT_EQ(Dialogs.OpenDialogs.size(), 1);
  EXPECT_EQ(Dialogs.OpenDialogs[0].Title, "Select picture");
  EXPECT_EQ(Plan().BackgroundPicture().size(), QSize(127, 64));
  EXPECT_TRUE(clear->isEnabled());
  EXPECT_FALSE(Form->Saved());

  // A file that is no picture: the error box, and the background stays.
  Form->SetSaved(true);
  // The flag was set to saved just above, so finding it still set proves that the failed load
  // marked nothing.
  Dialogs.OpenNames.push_back(WriteFile("broken.bmp", "BM but not really"));
  Actions().BackgroundPictureSelectItem->trigger();
  EXPECT_EQ(Dialogs.Errors.size(), 1);
  EXPECT_EQ(Plan().BackgroundPicture().size(), QSize(127, 64));
  EXPECT_TRUE(Form->Saved());

  Dialogs.OpenNames.push_back(QString());  // cancelled
  Actions().BackgroundPictureSelectItem->trigger();
  EXPECT_FALSE(Plan().BackgroundPicture().isEmpty());
  EXPECT_TRUE(Form->Saved());

  clear->trigger();
  EXPECT_TRUE(Plan().BackgroundPicture().isEmpty());
  EXPECT_FALSE(clear->isEnabled());
  EXPECT_FALSE(Form->Saved());
  EXPECT_TRUE(Dialogs.Done());
}

TEST_F(FormatCommandsTest, FillColourStartsFromTheDefaultBrush) {
  TBrush brush = Plan().Brush();
  brush.color = 0x112233;
  Plan().SetBrush(brush);
  // Two answers for two triggers: the first dialog is cancelled, the second returns a colour.
  Dialogs.Colors = {std::nullopt, QColor(0x40, 0x50, 0x60)};
  Actions().BackgroundColorItem->trigger();
  EXPECT_EQ(Plan().Color(), 0x000000);
  EXPECT_TRUE(Form->Saved());
  Actions().BackgroundColorItem->trigger();
  // Colour values keep red in the lowest byte, so QColor(0x40, 0x50, 0x60) becomes 0x605040.
  EXPECT_EQ(Plan().Color(), 0x605040);
  EXPECT_FALSE(Form->Saved());
  // Both dialogs start from the brush colour, 0x112233 as red 0x33, green 0x22, blue 0x11, and not
  // from Plan().Color(), which is 0 when each of them opens.
  EXPECT_EQ(Dialogs.ColorsShown, (QList<QColor>{QColor(0x33, 0x22, 0x11), QColor(0x33, 0x22, 0x11)}));
}

}  // namespace
}  // namespace molvex::test
