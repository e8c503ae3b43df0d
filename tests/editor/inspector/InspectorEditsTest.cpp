// Every control of the inspector that changes the plan, used as the user uses it, marks
// the plan changed and makes one undo step; showing an object is no change.

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <vector>

#include "editor/EditStepCheck.h"
#include "editor/EditorActions.h"
#include "editor/images/ImageManagerFixture.h"
#include "editor/inspector/InspectorFixture.h"
#include "editor/panels/CustomPropertyGrid.h"
#include "editor/panels/GradientPage.h"

namespace molvex::test {
namespace {

// Drives a table of inspector edits through the real widgets, as clicks, key presses and list
// choices, and hands each one to ExpectOneUndoableChange; a second test then shows objects in turn
// and checks that neither their written blocks nor the undo index move. SetUp puts the window on
// screen and Open reads the plan that both tests work on. The table finds its objects by the names
// given in Open. Answers for dialogs are queued in Dialogs before the click that opens them.
class InspectorEditsTest : public InspectorTest {
 protected:
  void SetUp() override {
    InspectorTest::SetUp();
    Form->resize(817, 658);
    Form->show();
    // Mouse and key events are sent to real widgets, so the window has to be exposed first. If
    // this fails, SetUp returns before Open and GoogleTest skips the test body.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    Open();
  }
  void Open() {
    // The plan holds the images that P, S and G refer to, since a reference to a missing one opens
    // a file dialog while the plan is read. There are two pictures and two GIFs so that PickOther
    // has somewhere to go: P shows One at index 1, so it picks Two at index 2.
    OpenObjects(
        StdPictureLine("One", BitmapPicture(QSize(8, 4))) +
        StdPictureLine("Two", BitmapPicture(QSize(12, 4), Qt::blue)) +
        StdAniGifLine("Spin", GifPicture({10, 20})) + StdAniGifLine("Turn", GifPicture({10, 20, 30})) +
        Block("Line", {"Name=L", "X1=10", "Y1=10", "X2=60", "Y2=40"}) +
        Block("Box", {"Name=B", "X1=70", "Y1=10", "X2=120", "Y2=60", "Owner=Ann", "GradientColors=16",
                      "GradientStartColor=$0000FF", "GradientEndColor=$00FF00"}) +
        Block("Circle", {"Name=C", "X=200", "Y=40", "Radius=20"}) +
        Block("Text", {"Name=T", "X1=10", "Y1=100", "X2=200", "Y2=130", "Caption=Hi"}) +
        Block("Picture", {"Name=P", "X1=10", "Y1=150", "X2=60", "Y2=200", "Graphic=%One%"}) +
        Block("AniPicture", {"Name=S", "X1=70", "Y1=150", "X2=120", "Y2=200", "Graphic=%One%",
                             "ImageCount=2"}) +
        Block("AniGif", {"Name=G", "X1=130", "Y1=150", "X2=180", "Y2=200", "Graphic=%Spin%"}));
  }

  // Another standard image than the one the combo shows.
  static void PickOther(QComboBox* combo) { PickItem(combo, combo->currentIndex() == 1 ? 2 : 1); }
  static void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
  // The name is queued before the click, because the dialog is asked for and answered while the
  // click is handled.
  void ChooseFile(QToolButton* button, const QString& name, const Picture& picture) {
    Dialogs.OpenNames = {WritePicture(name, picture)};
    button->click();
  }
  // The extension converts nothing: the bytes are what the picture saves itself as, so callers
  // pair g.gif with a GifPicture and p.bmp with a BitmapPicture.
  QString WritePicture(const QString& name, const Picture& picture) const {
    return WriteFile(name, picture.saveToBytes());
  }
  TGradientPage& Gradient() const { return *Inspector().GradientPage; }
  // Objects are compared by the text they write for the plan file, so a state that WriteBlock
  // leaves out goes unnoticed.
  static QByteArray BlockOf(TPlanObject* object) {
    StringList lines;
    object->WriteBlock(0, lines);
    return lines.join("\n");
  }
};

TEST_F(InspectorEditsTest, EveryEditMarksThePlanChangedAsOneUndoStep) {
  TObjectInspector& i = Inspector();
  struct Case {
    const char* Control;
    const char* Object;
    std::function<void()> Edit;
  };
  // The table is built once, but the plan is opened again for each row. The edits therefore
  // capture no plan object; a row gives the object's name, and the edit works on whatever the
  // inspector shows when it runs.
  const std::vector<Case> cases = {
      // ---- the common panel ----
      {"ReadOnly", "B", [&] { Tick(i.ObjectReadOnlyCheck); }},
      {"layer", "B", [&] { PickItem(i.ObjectLayerCombo, 1); }},
      {"name, saved", "B",
       [&] {
         // Typed text goes in at the cursor, so without the selection Barn would be added to the
         // old name B instead of replacing it. The typing and the click on the button together
         // must make one step.
         i.ObjectNameEdit->selectAll();
         QTest::keyClicks(i.ObjectNameEdit, "Barn");
         Click(i.ObjectApplyPropertiesButton);
       }},
      {"ID, saved", "B",
       [&] {
         ClickUpArrow(i.ObjectIDEdit);
         Click(i.ObjectApplyPropertiesButton);
       }},
      {"custom property value, saved", "B",
       [&] {
         // Row 0 is the Owner=Ann line from Open. A failed ASSERT leaves only this lambda, so the
         // wrong property is not overwritten and the caller goes on.
         ASSERT_EQ(i.ObjectPropertiesGrid->KeyAt(0), "Owner");
         i.ObjectPropertiesGrid->item(0, 1)->setText(QStringLiteral("Bob"));
         Click(i.ObjectApplyPropertiesButton);
       }},
      {"custom property added", "B",
       [&] {
         // One trigger uses two text answers, and the whole exchange still has to count as a
         // single step.
         Dialogs.Inputs = {QStringLiteral("Room"), QStringLiteral("12")};
         Form->Actions().ObjectAddPropertyItem->trigger();
       }},
      {"custom property removed", "B",
       [&] {
         // The command works on the grid's current cell, so the Owner row is made current first;
         // the queued Yes answers its question.
         i.ObjectPropertiesGrid->setCurrentCell(0, 0);
         Dialogs.Answers = {QMessageBox::Yes};
         Form->Actions().ObjectDeletePropertyItem->trigger();
       }},
      // ---- the gradient tab ----
      {"gradient active", "B", [&] { Tick(Gradient().GradientActiveCheck); }},
      {"gradient colours", "B", [&] { ClickUpArrow(Gradient().GradientColorsEdit); }},
      {"gradient direction", "B", [&] { PickItem(Gradient().GradientDirectionCombo, 3); }},
      {"gradient start colour", "B",
       [&] {
         // The colour differs from the start colour given in Open. Choosing the same one would
         // leave no change to find.
         Dialogs.Colors = {QColor(0x10, 0x20, 0x30)};
         Click(Gradient().GradientStartColorPanel);
       }},
      {"gradient end colour", "B",
       [&] {
         Dialogs.Colors = {QColor(0x30, 0x20, 0x10)};
         Click(Gradient().GradientEndColorPanel);
       }},
      // ---- the kind pages ----
      // (The frame edits pick the frame on show, which the plan file does not hold.)
      {"line X1", "L", [&] { ClickUpArrow(Page<TLinePage>().LineX1Edit); }},
      {"line Y2", "L", [&] { ClickUpArrow(Page<TLinePage>().LineY2Edit); }},
      {"box X2", "B", [&] { ClickUpArrow(Page<TBoxPage>().BoxX2Edit); }},
      {"box Y1", "B", [&] { ClickUpArrow(Page<TBoxPage>().BoxY1Edit); }},
      {"circle X", "C", [&] { ClickUpArrow(Page<TCirclePage>().CircleXEdit); }},
      {"circle Y", "C", [&] { ClickUpArrow(Page<TCirclePage>().CircleYEdit); }},
      {"circle radius", "C", [&] { ClickUpArrow(Page<TCirclePage>().CircleRadiusEdit); }},
      {"text X1", "T", [&] { ClickUpArrow(Page<TTextPage>().TextX1Edit); }},
      {"text escapement", "T", [&] { ClickUpArrow(Page<TTextPage>().TextEscapementEdit); }},
      {"text caption", "T", [&] { QTest::keyClicks(Page<TTextPage>().TextEdit, "!"); }},
      {"text alignment", "T", [&] { PickItem(Page<TTextPage>().TextAlignmentCombo, 0); }},
      {"text border", "T", [&] { Tick(Page<TTextPage>().TextBorderCheck); }},
      {"picture Y2", "P", [&] { ClickUpArrow(Page<TPicturePage>().PictureY2Edit); }},
      {"picture transparent", "P", [&] { Tick(Page<TPicturePage>().PictureTransparentCheck); }},
      {"picture standard image", "P", [&] { PickOther(Page<TPicturePage>().StdPictureCombo); }},
      {"picture file", "P",
       [&] { ChooseFile(Page<TPicturePage>().SelectPictureButton, "p.bmp", BitmapPicture(QSize(9, 9), Qt::green)); }},
      {"animated picture X1", "S", [&] { ClickUpArrow(Page<TAniPicturePage>().AniPictureX1Edit); }},
      {"animated picture frames", "S", [&] { ClickUpArrow(Page<TAniPicturePage>().AniPictureFramesEdit); }},
      {"animated picture standard image", "S", [&] { PickOther(Page<TAniPicturePage>().StdAniPictureCombo); }},
      {"animated picture file", "S",
       [&] { ChooseFile(Page<TAniPicturePage>().SelectAniPictureButton, "s.bmp", BitmapPicture(QSize(16, 8), Qt::green)); }},
      {"animated GIF Y1", "G", [&] { ClickUpArrow(Page<TAniGifPage>().AniGifY1Edit); }},
      {"animated GIF standard image", "G", [&] { PickOther(Page<TAniGifPage>().StdAniGifCombo); }},
      {"animated GIF file", "G", [&] { ChooseFile(Page<TAniGifPage>().SelectAniGifButton, "g.gif", GifPicture({5, 5, 5, 5})); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Control);
    // A fresh plan for each row keeps an edit from building on the one before. The object is
    // looked up and shown only after this, so that it belongs to the new plan and showing it is
    // not counted as part of the edit.
    Open();
    Show(Named(c.Object));
    // The edit is passed as a function and not run here, so that the plan can be looked at both
    // before and after it.
    ExpectOneUndoableChange(*Form, Seen::InScript, c.Edit);
    // An answer still queued would mean that the control never opened the dialog it was meant for.
    EXPECT_TRUE(Dialogs.Done());
    EXPECT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join("; ").toStdString();
  }
}

// Showing an object sets every control to the object's values; none of that is an edit,
// of the object shown or of the one shown before.
TEST_F(InspectorEditsTest, ShowingAnObjectIsNoEdit) {
  TPlanObject* box = Named("B");
  Show(box);
  // The box gets settings that no block in Open asks for, so a control value carried over to or
  // from another object would show as a difference in a block.
  Tick(Inspector().ObjectReadOnlyCheck);
  Tick(Gradient().GradientActiveCheck);
  PickItem(Gradient().GradientDirectionCombo, 2);
  // Work queued by these edits has to finish before the box's block is taken, or it would look
  // like a change made by the first Show.
  QApplication::processEvents();
  ASSERT_TRUE(Form->Document().Save());
  const QByteArray boxBlock = BlockOf(box);
  // B comes up in the middle and at the end, so it is both left and returned to, and from
  // different kinds: after T and after G.
  for (const char* name : {"L", "T", "B", "C", "S", "G", "B"}) {
    SCOPED_TRACE(name);
    TPlanObject* object = Named(name);
    const QByteArray block = BlockOf(object);
    // A step pushed while showing would move the index from n to n + 1, even if the step left the
    // block's text the same.
    const int steps = Form->Document().Undo().Stack().index();
    Show(object);
    // A control's reaction may be queued, so events are run before comparing.
    QApplication::processEvents();
    EXPECT_EQ(BlockOf(object), block);
    // This compares with the block taken before the loop, not with this round's, so damage done to
    // the box in an earlier round still counts.
    EXPECT_EQ(BlockOf(box), boxBlock);
    EXPECT_EQ(Form->Document().Undo().Stack().index(), steps);
  }
}

}  // namespace
}  // namespace molvex::test
