// The tool palette: tools built from the kind registry, one radio group, arming kinds,
// what a finished drawing asks for, the colour boxes and the colour grid.

#include <QFile>
#include <QLabel>

#include "codecs/TextCase.h"

#include "editor/EditorActions.h"
#include "editor/panels/ColorBox.h"
#include "editor/panels/ToolTable.h"
#include "editor/undo/EditorUndo.h"
#include "editor/tools/StylePanelsFixture.h"
#include "plan_objects/PlanAniGif.h"
#include "plan_objects/PlanComposite.h"
#include "plan_objects/PlanPicture.h"
#include "plan_objects/PlanPolygons.h"
#include "support/TestPaths.h"

namespace molvex::test {
namespace {

// Checks the palette in three layers: the tool table computed from the registered kinds, the
// buttons built from it, and what a click or a finished drawing does to the document. One expected
// table drives both the registry and the button tests, so a new tool or a changed order shows up
// in both. The palette tests act through simulated mouse events or the document and then read back
// the plan, the buttons and the recorded dialogs. Answers to dialogs are queued before the action
// that asks for them. A null class stands for the select tool throughout.
struct ToolRow {
  const TPlanObjectClass* Class;
  const char* Name;
  const char* Hint;
};

// The palette as the user sees it, row by row.
std::vector<ToolRow> ExpectedTools() {
  // The order is part of the expectation: the index of a row is compared with the order of the
  // tools and also gives the button's place in the palette.
  return {
      {nullptr, "SelectButton", "Select objects"},
      {PlanClass<TPlanLine>(), "DrawLineButton", "Line"},
      {PlanClass<TPlanBox>(), "DrawBoxButton", "Rectangle"},
      {PlanClass<TPlanCircle>(), "DrawCircleButton", "Circle"},
      {PlanClass<TPlanText>(), "DrawTextButton", "Text"},
      {PlanClass<TPlanEllipse>(), "DrawEllipseButton", "Ellipse"},
      {PlanClass<TPlanPolygon>(), "DrawPolygonButton", "Polygon"},
      {PlanClass<TPlanPolyLine>(), "DrawPolyLineButton", "Polyline"},
      {PlanClass<TPlanTraceLine>(), "DrawTraceLineButton", "Trace line"},
      {PlanClass<TPlanPicture>(), "DrawPictureButton", "Picture"},
      {PlanClass<TPlanAniPicture>(), "DrawAniPictureButton", "Animated picture"},
      {PlanClass<TPlanAniGif>(), "DrawAniGifButton", "Animated GIF"},
  };
}

// ---- the table over the registry ----

TEST(ToolTableTest, BuiltInKindsGiveTheTwelveToolsInPaletteOrder) {
  const TPlanObjectInfoList kinds;  // the built-in kinds, in their order
  const std::vector<TToolSpec> tools = PaletteTools(kinds);
  const std::vector<ToolRow> expected = ExpectedTools();
  // Fatal, because the loop indexes the expected rows by the number of tools found.
  ASSERT_EQ(tools.size(), expected.size());
  for (size_t i = 0; i < tools.size(); ++i) {
    SCOPED_TRACE(expected[i].Name);
    // Compares descriptor addresses, not class names: each kind is known by one descriptor object.
    EXPECT_EQ(tools[i].Class, expected[i].Class);
    EXPECT_EQ(tools[i].Name, expected[i].Name);
    EXPECT_EQ(tools[i].Hint, expected[i].Hint);
  }
  for (const TToolSpec& tool : tools)
    EXPECT_NE(tool.Class, PlanClass<TPlanCompositeObject>()) << "composites are not drawn";
}

// A kind the table does not know still gets a tool, after the known ones; a class
// registered twice gets one.
TEST(ToolTableTest, UnknownKindsGetAToolAfterTheOthers) {
  // Borrows the box's functions so that the kind can be created, while typeid(void) matches no
  // real plan object. Static, so the address handed to the list stays valid.
  static const TPlanObjectClass star{"TPlanStar", PlanClass<TPlanBox>()->Create,
                                     PlanClass<TPlanBox>()->IsClassOf, &typeid(void)};
  // Has no create function, so there is nothing a tool could draw and none is expected for it.
  static const TPlanObjectClass abstract{"TPlanShape", nullptr, nullptr, &typeid(int)};
  TPlanObjectInfoList kinds;
  kinds.RegisterKind("Star", &star);
  kinds.RegisterKind("Shape", &abstract);
  kinds.RegisterKind("Rectangle", PlanClass<TPlanBox>());  // a second word for boxes
  const std::vector<TToolSpec> tools = PaletteTools(kinds);
  // Twelve built-in tools plus Star make 13. Shape adds none because it cannot be created, and the
  // second word for boxes adds none because their class already has a tool.
  ASSERT_EQ(tools.size(), 13u);
  EXPECT_EQ(tools.back().Class, &star);
  // With no entry in the table the texts are derived: the registered word Star becomes the hint in
  // capitals, and the button name puts Star between Draw and Button.
  EXPECT_EQ(tools.back().Hint, "STAR");
  EXPECT_EQ(tools.back().Name, "DrawStarButton");
  EXPECT_EQ(tools.back().Glyph, TToolGlyph::Generic);
}

// ---- the palette ----

class ToolPaletteTest : public StylePanelsTest {
 protected:
  // Adds each button's checked flag as 0 or 1. Counting them, rather than asking the group for its
  // one checked button, would reveal two buttons down at once or none.
  int CheckedCount() const {
    int count = 0;
    for (QAbstractButton* button : Palette().ToolGroup->buttons()) count += button->isChecked();
    return count;
  }
};

TEST_F(ToolPaletteTest, ButtonsSitInTwoColumnsOfOneRadioGroup) {
  const std::vector<ToolRow> expected = ExpectedTools();
  // The cast keeps the comparison between signed values, as Qt's sizes are signed and the vector's
  // are not.
  ASSERT_EQ(Palette().ToolGroup->buttons().size(), qsizetype(expected.size()));
  EXPECT_TRUE(Palette().ToolGroup->exclusive());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].Name);
    auto* button = Palette().findChild<QToolButton*>(expected[i].Name);
    ASSERT_TRUE(button);
    // The lookup by object name and the lookup by class must reach the same button; for the first
    // row the class is null and the select button is meant.
    EXPECT_EQ(button, Palette().ToolButton(expected[i].Class));
    EXPECT_EQ(button->toolTip(), expected[i].Hint);
    EXPECT_TRUE(button->isCheckable());
    // Even indexes go to the left column at x 1, odd ones to the right at x 29, and every two
    // tools start a new row of 28 pixels. Ellipse has index 5, so it sits at x 29 and y 1 + 2 * 28
    // = 57.
    EXPECT_EQ(button->geometry(), QRect(i % 2 ? 29 : 1, 1 + int(i / 2) * 28, 28, 28));
  }
  EXPECT_TRUE(Palette().SelectButton->isChecked());
  EXPECT_EQ(CheckedCount(), 1);
}

// Every drawing tool arms its own kind; the select tool drops the unfinished object.
TEST_F(ToolPaletteTest, EachDrawingToolArmsItsKind) {
  for (const ToolRow& tool : ExpectedTools()) {
    // The select row has no kind to arm; its button is clicked after the loop.
    if (!tool.Class) continue;
    SCOPED_TRACE(tool.Name);
    ClickTool(tool.Class);
    EXPECT_EQ(Document().ArmedKind(), tool.Class);
    // Arming alone already creates the unfinished object, before any press on the plan. The check
    // is fatal because the next lines dereference it.
    ASSERT_TRUE(Plan().NewObject());
    EXPECT_TRUE(tool.Class->IsClassOf(Plan().NewObject()));
    // Compares the exact dynamic type, so an object of a derived class would fail here.
    EXPECT_EQ(typeid(*Plan().NewObject()), *tool.Class->Type);
    EXPECT_TRUE(Palette().ToolButton(tool.Class)->isChecked());
    EXPECT_EQ(CheckedCount(), 1);
  }
  // The last pass left the animated GIF tool armed with its unfinished object, so this click has
  // something to drop.
  QTest::mouseClick(Palette().SelectButton, Qt::LeftButton);
  EXPECT_TRUE(Document().SelectMode());
  EXPECT_EQ(Plan().NewObject(), nullptr);
  EXPECT_TRUE(Palette().SelectButton->isChecked());
  EXPECT_EQ(CheckedCount(), 1);
}

// The buttons follow the document, whoever arms the tool.
TEST_F(ToolPaletteTest, ButtonsFollowTheArmedTool) {
  // Goes straight to the document without a click, so the button can only be down because the
  // palette followed the document.
  Document().ArmTool(PlanClass<TPlanCircle>());
  EXPECT_TRUE(Palette().ToolButton(PlanClass<TPlanCircle>())->isChecked());
  Document().ShowSelectTool();
  EXPECT_TRUE(Palette().SelectButton->isChecked());
  EXPECT_EQ(CheckedCount(), 1);
}

// A new or opened plan has dropped the unfinished object: the select tool is down.
TEST_F(ToolPaletteTest, ANewPlanEndsTheDrawing) {
  // A tool must be down first: the palette starts with the select tool, and the checks below would
  // otherwise hold without any reset.
  ArmBoxTool();
  Form->Actions().PlanNewItem->trigger();
  EXPECT_TRUE(Document().SelectMode());
  EXPECT_TRUE(Palette().SelectButton->isChecked());
  // Arms again, since the new plan has just ended the first drawing and opening a file needs its
  // own one to end.
  ClickTool(PlanClass<TPlanLine>());
  Form->OpenPlanFile(Path("style.pln"));
  EXPECT_TRUE(Document().SelectMode());
  EXPECT_TRUE(Palette().SelectButton->isChecked());
}

TEST_F(ToolPaletteTest, DrawingABoxEndsWithTheSelectTool) {
  // The fixture's plan already holds objects, so the count is compared with its value before the
  // drawing.
  const int before = Plan().ObjectCount();
  ArmBoxTool();
  Draw(QPoint(300, 200), QPoint(380, 260));
  EXPECT_EQ(Plan().ObjectCount(), before + 1);
  auto* box = dynamic_cast<TPlanBox*>(Plan().ActiveObject());
  ASSERT_TRUE(box);
  EXPECT_EQ(typeid(*box), typeid(TPlanBox));
  // Both rectangles are built from two corner points in the same way, so they are equal only when
  // both corners agree.
  EXPECT_EQ(QRect(QPoint(box->X1(), box->Y1()), QPoint(box->X2(), box->Y2())),
            QRect(QPoint(300, 200), QPoint(380, 260)));
  EXPECT_TRUE(Palette().SelectButton->isChecked());
  EXPECT_TRUE(Document().SelectMode());
  EXPECT_FALSE(Form->Saved());
  EXPECT_EQ(Form->PlanInfoPanel->text(), QString("Total objects: %1").arg(before + 1));
  EXPECT_TRUE(Dialogs.Done());
}

TEST_F(ToolPaletteTest, ANewTextTakesTheAnswerOrStaysEmpty) {
  struct Case {
    const char* Name;
    // No value means that the question is cancelled, which differs from answering with an empty
    // string.
    std::optional<QString> Answer;
    // Captions are bytes in the plan's own encoding, so the accented letter is expected in encoded
    // form.
    QByteArray Caption;
  };
  const Case cases[] = {
      {"answered", QString("Entrance \u00e9"), EncodePlanText("Entrance \u00e9")},
      {"cancelled", std::nullopt, QByteArray()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Forgets the question of the previous case, so that the count of one below belongs to this
    // drawing alone.
    Dialogs.InputsAsked.clear();
    // Must be queued before the drawing, because finishing the object asks for the text at once.
    Dialogs.Inputs.push_back(c.Answer);
    ClickTool(PlanClass<TPlanText>());
    Draw(QPoint(20, 300), QPoint(150, 340));
    auto* text = dynamic_cast<TPlanText*>(Plan().ActiveObject());
    ASSERT_TRUE(text);
    // Rules out the text that the opened plan already had; the active object must be the new one.
    EXPECT_NE(text, Text());
    EXPECT_EQ(text->Caption(), c.Caption);
    ASSERT_EQ(Dialogs.InputsAsked.size(), 1);
    EXPECT_EQ(Dialogs.InputsAsked[0].Title, "Text");
    EXPECT_EQ(Dialogs.InputsAsked[0].Prompt, "Enter the text: ");
    EXPECT_EQ(Dialogs.InputsAsked[0].Shown, "");
    EXPECT_TRUE(Palette().SelectButton->isChecked());
  }
}

// Pictures ask for their file with their own dialog; an unreadable file goes to the
// error box and takes the drawn object back, a cancelled dialog leaves it without a
// picture.
TEST_F(ToolPaletteTest, NewPicturesLoadTheChosenFile) {
  MOLVEX_REQUIRE_CORPUS();
  // The name promises a bitmap but the content is plain text, so the failure comes from reading
  // the file and not from its extension.
  const QString notAPicture = WriteFile("notes.bmp", "just some text, not a bitmap");
  struct Case {
    const char* Name;
    const TPlanObjectClass* Kind;
    // An empty name stands for a cancelled dialog.
    QString File;
    const char* Title;
    bool Loads;
  };
  const Case cases[] = {
      {"strip from a bitmap", PlanClass<TPlanAniPicture>(), CorpusPath("bmp/rgb24.bmp"),
       "Select animated picture", true},
      {"strip from a broken file", PlanClass<TPlanAniPicture>(), notAPicture,
       "Select animated picture", false},
      {"strip cancelled", PlanClass<TPlanAniPicture>(), QString(), "Select animated picture", false},
      {"GIF", PlanClass<TPlanAniGif>(), CorpusPath("gif/pygif/dispose-none.gif"),
       "Select animated GIF", true},
      {"GIF from a bitmap", PlanClass<TPlanAniGif>(), CorpusPath("bmp/rgb24.bmp"),
       "Select animated GIF", false},
      {"picture", PlanClass<TPlanPicture>(), CorpusPath("jpeg/libgdiplus-test.jpg"),
       "Select picture", true},
      {"picture from a broken file", PlanClass<TPlanPicture>(), notAPicture, "Select picture",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Dialogs.OpenDialogs.clear();
    Dialogs.Errors.clear();
    Dialogs.OpenNames.push_back(c.File);
    // Kept only to compare addresses: after a failed load the newest object must be this one
    // again.
    const TPlanObject* before = Newest();
    ClickTool(c.Kind);
    Draw(QPoint(30, 150), QPoint(130, 230));
    ASSERT_EQ(Dialogs.OpenDialogs.size(), 1);
    EXPECT_EQ(Dialogs.OpenDialogs[0].Title, c.Title);
    // Separates failure from cancelling, as neither loads anything. The text file gives a
    // non-empty name that does not load, so it is broken and one error is expected; the cancelled
    // strip has an empty name, so it is not broken and shows none.
    const bool broken = !c.File.isEmpty() && !c.Loads;
    EXPECT_EQ(Dialogs.Errors.size(), broken ? 1 : 0);
    EXPECT_TRUE(Palette().SelectButton->isChecked()) << "also after an error";
    if (broken) {
      EXPECT_EQ(Newest(), before) << "the drawing is taken back";
      // The failed drawing must not wait as a redo step, or redo would bring back an object the
      // user never got.
      EXPECT_FALSE(Form->Document().Undo().Stack().canRedo());
      // No drawn object remains to be examined.
      continue;
    }
    TPlanObject* drawn = Plan().ActiveObject();
    // The null test comes first, so typeid never dereferences a null pointer.
    ASSERT_TRUE(drawn && typeid(*drawn) == *c.Kind->Type);
    EXPECT_EQ(drawn, Newest());
    if (auto* strip = dynamic_cast<TPlanAniPicture*>(drawn)) {
      EXPECT_EQ(!strip->GetPicture().isEmpty(), c.Loads);
      // A strip without a picture still counts one image, whereas a GIF without a file counts no
      // frames.
      EXPECT_EQ(strip->ImageCount(), c.Loads ? 2 : 1);
    } else if (auto* gif = dynamic_cast<TPlanAniGif*>(drawn)) {
      EXPECT_EQ(gif->FrameCount(), c.Loads ? 4 : 0);
    } else if (auto* picture = dynamic_cast<TPlanPicture*>(drawn)) {
      EXPECT_EQ(!picture->GetPicture().isEmpty(), c.Loads);
    }
  }
}

// ---- colour grid ----

TEST_F(ToolPaletteTest, GridCellsHoldTheColourTable) {
  struct Cell {
    int Column, Row;
    const char* Rgb;
  };
  // A sample that includes the first and last rows, 0 and 15, of both columns, so swapped columns
  // or a shifted row would show.
  const Cell cells[] = {{0, 0, "#000000"},  {0, 1, "#800000"}, {0, 9, "#ff0000"},
                        {0, 12, "#0000ff"}, {0, 15, "#ffffff"}, {1, 0, "#ff8080"},
                        {1, 3, "#00ff80"},  {1, 11, "#004080"}, {1, 15, "#0000a0"}};
  for (const Cell& cell : cells) {
    SCOPED_TRACE(cell.Rgb);
    PressGrid(cell.Column, cell.Row, Qt::LeftButton);
    // A left press sets the plan's pen, which makes the cell's colour readable. QColor's name is
    // in lower case, as the table must be.
    EXPECT_EQ(ToQColor(Plan().Pen().color).name(), cell.Rgb);
    EXPECT_EQ(Palette().ColorGrid->Column(), cell.Column);
    EXPECT_EQ(Palette().ColorGrid->Row(), cell.Row);
  }
}

// Left press: pen colour; right press: brush colour; both for the defaults, and in
// select mode for the active object; another button only moves the current cell.
TEST_F(ToolPaletteTest, GridPressesColourDefaultsAndTheActiveObject) {
  // Red is in the lowest byte and blue in the third, so this is the cell listed as #0000a0 at
  // column 1, row 15 in the test above.
  const ColorValue navy = 0xA00000;  // 00 00 A0
  struct Case {
    const char* Name;
    bool Drawing;
    bool Active;
    Qt::MouseButton Button;
    // Pen and Brush tell which default changes; Object tells whether the active box takes the same
    // change.
    bool Pen, Brush, Object;
  };
  const Case cases[] = {
      {"right, select mode, active", false, true, Qt::RightButton, false, true, true},
      {"left, select mode, active", false, true, Qt::LeftButton, true, false, true},
      {"right, select mode, none active", false, false, Qt::RightButton, false, true, false},
      {"right, drawing", true, true, Qt::RightButton, false, true, false},
      {"left, drawing", true, true, Qt::LeftButton, true, false, false},
      {"middle", false, true, Qt::MiddleButton, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Reads the file again for each case, so that the colours of the last press are gone and the
    // plan counts as saved.
    Form->OpenPlanFile(Path("style.pln"));
    // Taken before the press, as the value to expect when this button leaves the pen alone.
    const TPen pen = Plan().Pen();
    const TBrush brush = Plan().Brush();
    if (c.Drawing) ArmBoxTool();
    Activate(c.Active ? Box() : nullptr);
    PressGrid(1, 15, c.Button);
    EXPECT_EQ(Palette().ColorGrid->Column(), 1);
    EXPECT_EQ(Palette().ColorGrid->Row(), 15);
    EXPECT_EQ(Plan().Pen().color, c.Pen ? navy : pen.color);
    EXPECT_EQ(Plan().Brush().color, c.Brush ? navy : brush.color);
    // The box changes only if the press reaches objects and concerns the pen. For a left press
    // while drawing, Object is false, so the box keeps its pen although the default turns navy.
    EXPECT_EQ(Box()->Pen().color, c.Object && c.Pen ? navy : kBoxPen);
    EXPECT_EQ(Box()->Brush().color, c.Object && c.Brush ? navy : kBoxBrush);
    if (c.Pen) {
      EXPECT_EQ(Palette().PenColorBox->Color(), navy);
    }
    if (c.Brush) {
      EXPECT_EQ(Palette().BrushColorBox->Color(), navy);
      EXPECT_EQ(Strip().BrushStyleCombo->SolidColor(), navy) << "the brush list follows";
    }
    // The colours are kept in the file.
    EXPECT_EQ(Form->Saved(), !c.Pen && !c.Brush);
    // Two of the cases leave the box tool down; this returns to select mode before the next case.
    QTest::mouseClick(Palette().SelectButton, Qt::LeftButton);
  }
}

// ---- colour boxes ----

TEST_F(ToolPaletteTest, ColourBoxesChooseFromTheColourLastChosen) {
  Activate(Box());
  // One entry for each double click below, in order; the empty one cancels the dialog.
  Dialogs.Colors = {QColor(0x12, 0x34, 0x56), std::nullopt, QColor(0x65, 0x43, 0x21)};
  QTest::mouseDClick(Palette().PenColorBox, Qt::LeftButton);
  // The bytes run the other way round from QColor: red 12, green 34 and blue 56 are stored as
  // 0x563412.
  EXPECT_EQ(Plan().Pen().color, 0x563412);
  EXPECT_EQ(Box()->Pen().color, 0x563412);
  EXPECT_EQ(Palette().PenColorBox->Color(), 0x563412);
  QTest::mouseDClick(Palette().BrushColorBox, Qt::LeftButton);  // cancelled
  // Cancelling leaves the box's brush as the file had it, and the next dialog still starts from
  // the pen colour chosen before.
  EXPECT_EQ(Box()->Brush().color, kBoxBrush);
  QTest::mouseDClick(Palette().BrushColorBox, Qt::LeftButton);
  EXPECT_EQ(Plan().Brush().color, 0x214365);
  EXPECT_EQ(Box()->Brush().color, 0x214365);
  EXPECT_EQ(Palette().BrushColorBox->Color(), 0x214365);
  EXPECT_EQ(Strip().BrushStyleCombo->SolidColor(), 0x214365);
  // Black the first time, then what was chosen last, whichever box chose it.
  EXPECT_EQ(Dialogs.ColorsShown,
            (QList<QColor>{Qt::black, QColor(0x12, 0x34, 0x56), QColor(0x12, 0x34, 0x56)}));
  EXPECT_TRUE(Dialogs.Done());
}

TEST_F(ToolPaletteTest, ColourBoxesDoNothingWithADrawingToolDown) {
  ArmBoxTool();
  QTest::mouseDClick(Palette().PenColorBox, Qt::LeftButton);
  QTest::mouseDClick(Palette().BrushColorBox, Qt::LeftButton);
  // The list records the starting colour of each dialog opened, so an empty list means that
  // neither double click asked for a colour.
  EXPECT_TRUE(Dialogs.ColorsShown.isEmpty());
}

TEST_F(ToolPaletteTest, ShowingAnObjectShowsItsColours) {
  // Showing copies colours one way, from the object to the colour boxes; afterwards these may
  // differ from the plan's defaults, which new objects start from.
  Show(Box());
  EXPECT_EQ(Palette().PenColorBox->Color(), kBoxPen);
  EXPECT_EQ(Palette().BrushColorBox->Color(), kBoxBrush);
  // The defaults stay.
  EXPECT_EQ(Plan().Pen().color, 0xFFFFFF);
  EXPECT_EQ(Plan().Brush().color, 0x000000);
}

}  // namespace
}  // namespace molvex::test
