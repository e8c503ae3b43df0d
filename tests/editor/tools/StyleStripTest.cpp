// The style strip: start-up values, the handler table (what each control changes in
// which mode), showing a clicked object, following an open, layout and item drawing.

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "editor/panels/ColorBox.h"
#include "editor/tools/StylePanelsFixture.h"
#include "platform/images/Bitmap.h"

namespace molvex::test {
namespace {

// Checks the strip in both directions: what its controls write to the default style and to the
// active object, and what it shows when a plan is opened or an object is shown. The tables run
// their cases on one window, and Reopen gives each a saved plan in select mode before a tool is
// armed or an object made active. Activate changes the active object without touching the strip,
// while Show also loads the strip from it, and many expectations rest on that difference. The last
// tests measure the layout and look at painted pixels.
class StyleStripTest : public StylePanelsTest {
 protected:
  // A fresh copy of the plan, saved, in select mode.
  void Reopen() {
    // An earlier case may have left the box tool armed, and the cases count on starting in select
    // mode.
    if (!Document().SelectMode()) QTest::mouseClick(Palette().SelectButton, Qt::LeftButton);
    Form->OpenPlanFile(Path("style.pln"));
    ASSERT_TRUE(Form->Saved());
  }
};

TEST(StyleStripStartTest, StartsFromThePlanDefaultsAndItsOwnValues) {
  // The directory and the dialogs are declared before the form, so they are destroyed after it.
  // The form gets a settings file in an empty directory and therefore shows its built-in values.
  QTemporaryDir dir;
  ScriptedDialogs dialogs;
  TMainForm form(dialogs, dir.filePath("settings.ini"));
  TStyleStrip& strip = form.StyleStrip();
  EXPECT_EQ(strip.FontCombo->currentText(), "MS Sans Serif");  // shown even when missing
  EXPECT_EQ(strip.FontSizeEdit->value(), 10);
  for (QToolButton* button : {strip.FontBoldButton, strip.FontItalicButton, strip.FontUnderlineButton})
    EXPECT_FALSE(button->isChecked());
  EXPECT_EQ(strip.FontColorPanel->Color(), 0xFFFFFF);
  EXPECT_EQ(strip.PenStyleCombo->currentIndex(), psSolid);
  EXPECT_EQ(strip.BrushStyleCombo->currentIndex(), bsSolid);
  EXPECT_EQ(strip.PenWidthEdit->value(), 1);
  EXPECT_EQ(strip.ScaleXEdit->value(), 500);
  EXPECT_EQ(strip.ScaleYEdit->value(), 400);
  EXPECT_EQ(form.Plan->ScaleX(), 500);
  EXPECT_EQ(form.Plan->ScaleY(), 400);
  EXPECT_EQ(strip.BrushStyleCombo->SolidColor(), form.Plan->Brush().color);
  // Filling the controls at start-up must not count as an edit.
  EXPECT_TRUE(form.Saved());
}

// ---- line and brush: the handler table ----

enum class Mode { Drawing, SelectNoActive, SelectActive };
enum class Control { PenStyle, PenWidth, BrushStyle };

TEST_F(StyleStripTest, LineAndBrushHandlersChangeWhatTheModeAllows) {
  struct Case {
    const char* Name;
    Control What;
    Mode When;
    // Object and Default tell whether the box and the plan's default pen or brush take the new
    // value. Marks tells whether the plan then counts as changed.
    bool Object, Default, Marks;
  };
  // Pen style never reaches the default pen, yet it marks the plan changed in all three modes.
  // Width and brush style do reach the default, but only in select mode; while drawing they change
  // nothing and mark nothing.
  const Case cases[] = {
      {"pen style, drawing", Control::PenStyle, Mode::Drawing, false, false, true},
      {"pen style, no active object", Control::PenStyle, Mode::SelectNoActive, false, false, true},
      {"pen style, active object", Control::PenStyle, Mode::SelectActive, true, false, true},
      {"pen width, drawing", Control::PenWidth, Mode::Drawing, false, false, false},
      {"pen width, no active object", Control::PenWidth, Mode::SelectNoActive, false, true, true},
      {"pen width, active object", Control::PenWidth, Mode::SelectActive, true, true, true},
      {"brush style, drawing", Control::BrushStyle, Mode::Drawing, false, false, false},
      {"brush style, no active object", Control::BrushStyle, Mode::SelectNoActive, false, true,
       true},
      {"brush style, active object", Control::BrushStyle, Mode::SelectActive, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Reopen();
    const TPen pen = Plan().Pen();
    const TBrush brush = Plan().Brush();
    if (c.When == Mode::Drawing) ArmBoxTool();
    // The box is active in the drawing cases too, so those show that the mode, and not a missing
    // object, keeps it unchanged.
    Activate(c.When == Mode::SelectNoActive ? nullptr : Box());
    // Taken from the edit's current value so that it is sure to differ: a spin box reports no
    // change when it is set to the value it already has. From 1, for instance, the new width is 6.
    const int width = Strip().PenWidthEdit->value() + 5;
    switch (c.What) {
      case Control::PenStyle:
        Choose(Strip().PenStyleCombo, psDot);
        break;
      case Control::PenWidth:
        Strip().PenWidthEdit->setValue(width);
        break;
      case Control::BrushStyle:
        Choose(Strip().BrushStyleCombo, bsVertical);
        break;
    }
    // The expected values start from what the plan text gives the box, and the table then changes
    // the one field the case is about.
    TPen objectPen{kBoxPen, quint8(kBoxPenStyle), kBoxPenWidth};
    TBrush objectBrush{kBoxBrush, quint8(kBoxBrushStyle), {}};
    TPen defaultPen = pen;
    TBrush defaultBrush = brush;
    // There is no branch for the default pen here, since no pen style case expects it to change.
    if (c.What == Control::PenStyle && c.Object) objectPen.style = psDot;
    if (c.What == Control::PenWidth) {
      if (c.Object) objectPen.width = width;
      if (c.Default) defaultPen.width = width;
    }
    if (c.What == Control::BrushStyle) {
      if (c.Object) objectBrush.style = bsVertical;
      if (c.Default) defaultBrush.style = bsVertical;
    }
    EXPECT_EQ(Box()->Pen().style, objectPen.style);
    EXPECT_EQ(Box()->Pen().width, objectPen.width);
    EXPECT_EQ(Box()->Brush().style, objectBrush.style);
    EXPECT_EQ(Plan().Pen(), defaultPen);
    EXPECT_EQ(Plan().Brush(), defaultBrush);
    EXPECT_EQ(Form->Saved(), !c.Marks);
  }
}

// ---- font ----

TEST_F(StyleStripTest, FontHandlersChangeTheDefaultAndInSelectModeTheActiveText) {
  // Taken from the end of the list itself, so the test works with whatever fonts are installed.
  const QString family = Strip().FontCombo->itemText(Strip().FontCombo->count() - 1);
  struct Case {
    const char* Name;
    Mode When;
    bool ActiveIsText;
    bool TextChanges;
  };
  const Case cases[] = {
      {"select mode, text", Mode::SelectActive, true, true},
      {"select mode, box", Mode::SelectActive, false, false},
      {"drawing, text", Mode::Drawing, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Reopen();
    // Show comes before the tool is armed and loads the strip with the text's font. The italic
    // button is therefore down in every case, which is why the default style below is bold and
    // italic, not bold alone.
    Show(Text());  // I down, size 14
    if (c.When == Mode::Drawing) ArmBoxTool();
    // Changes the active object but leaves the strip as it is, so the box case still works from
    // the text's italic and size.
    Activate(c.ActiveIsText ? static_cast<TPlanObject*>(Text()) : Box());
    // Cleared after the preparation, so the flag checked at the end speaks only for the three
    // gestures that follow.
    Form->SetSaved(true);
    const TFont before = Text()->Font();

    Choose(Strip().FontCombo, Strip().FontCombo->count() - 1);
    Strip().FontSizeEdit->setValue(21);
    QTest::mouseClick(Strip().FontBoldButton, Qt::LeftButton);

    EXPECT_EQ(Plan().Font().name, EncodePlanText(family));
    EXPECT_EQ(Plan().Font().size, 21);
    // The default takes just what the buttons show, bold and italic. The strip has no strike-out
    // button in this test, and the text's strike-out does not pass to the default.
    EXPECT_EQ(Plan().Font().style, fsBold | fsItalic);
    TFont expected = before;
    if (c.TextChanges) {
      expected.name = EncodePlanText(family);
      expected.size = 21;
      expected.style = fsBold | fsItalic | fsStrikeOut;  // the strike-out stays
    }
    EXPECT_EQ(Text()->Font(), expected);
    // Expected in every case, even when the text keeps its font, because the default font changes
    // each time.
    EXPECT_FALSE(Form->Saved());
  }
}

TEST_F(StyleStripTest, FontColourPanelStartsFromTheActiveTextOrTheDefault) {
  const ColorValue defaultColor = Plan().Font().color;
  struct Case {
    const char* Name;
    bool Drawing;
    bool TextActive;
    std::optional<QColor> Answer;
  };
  const Case cases[] = {
      {"text, select mode", false, true, QColor(0x10, 0x20, 0x30)},
      {"text, drawing", true, true, QColor(0x10, 0x20, 0x30)},
      {"box", false, false, QColor(0x10, 0x20, 0x30)},
      {"cancelled", false, true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Reopen();
    // A confirmed case leaves its colour in the default font, so the colour read before the loop
    // is put back for the next one.
    TFont font = Plan().Font();
    font.color = defaultColor;
    Plan().SetFont(font);
    if (c.Drawing) ArmBoxTool();
    Activate(c.TextActive ? static_cast<TPlanObject*>(Text()) : Box());
    // Read before the click, since a cancelled dialog must leave the panel showing exactly this
    // colour.
    const ColorValue panel = Strip().FontColorPanel->Color();
    Dialogs.ColorsShown.clear();
    Dialogs.Colors.push_back(c.Answer);
    QTest::mouseClick(Strip().FontColorPanel, Qt::LeftButton);
    ASSERT_EQ(Dialogs.ColorsShown.size(), 1);
    // An active text gives the starting colour in drawing mode too; with the box active the
    // default font gives it.
    EXPECT_EQ(Dialogs.ColorsShown[0], ToQColor(c.TextActive ? kTextColor : defaultColor));
    // The answer QColor(0x10, 0x20, 0x30) as a colour value, with blue in the highest byte and red
    // in the lowest.
    const ColorValue chosen = 0x302010;
    EXPECT_EQ(Plan().Font().color, c.Answer ? chosen : defaultColor);
    EXPECT_EQ(Strip().FontColorPanel->Color(), c.Answer ? chosen : panel);
    // The mode plays no part here. Unlike the font name, size and bold controls, the colour
    // reaches an active text while drawing as well.
    EXPECT_EQ(Text()->Font().color, c.Answer && c.TextActive ? chosen : kTextColor);
    EXPECT_EQ(Form->Saved(), !c.Answer);
  }
}

// ---- scale and transparency ----

TEST_F(StyleStripTest, ScaleEditsSetThePlanScaleAndMarkChanged) {
  Strip().ScaleXEdit->setValue(640);
  EXPECT_EQ(Plan().ScaleX(), 640);
  EXPECT_FALSE(Form->Saved());
  // The first edit has cleared the flag, so it is set again to let the second edit show its own
  // effect.
  Form->SetSaved(true);
  Strip().ScaleYEdit->setValue(480);
  EXPECT_EQ(Plan().ScaleY(), 480);
  // Setting one axis must not write the other back: X stays at 640, not at the 500 the plan was
  // opened with.
  EXPECT_EQ(Plan().ScaleX(), 640);
  EXPECT_FALSE(Form->Saved());
}

TEST_F(StyleStripTest, TransparentCheckDoesNotMarkChanged) {
  QTest::mouseClick(Strip().TransparentCheck, Qt::LeftButton);
  EXPECT_TRUE(Plan().Transparent());
  QTest::mouseClick(Strip().TransparentCheck, Qt::LeftButton);
  EXPECT_FALSE(Plan().Transparent());
  // Read after both clicks, so neither switching on nor switching off may clear the flag.
  EXPECT_TRUE(Form->Saved());
}

// After an open the scale edits show the plan's scale; a scale out of their range is
// shown clamped and left as read.
TEST_F(StyleStripTest, AnOpenShowsThePlansScaleAndFontColour) {
  struct Case {
    const char* Scale;
    int EditX, EditY, PlanX, PlanY;
  };
  // The second row lies outside the edits' range at both ends. 50 is shown as 100 and 20000 as
  // 10000, while the plan keeps 50 and 20000.
  const Case cases[] = {{"640,480", 640, 480, 640, 480}, {"50,20000", 100, 10000, 50, 20000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Scale);
    QByteArray plan = LinePlan(1);
    plan.replace("Scale 500,400", QByteArray("Scale ") + c.Scale);
    // Gives the panel a colour of its own first, so that the check below passes only if the open
    // sets it again.
    Strip().FontColorPanel->SetColor(0x123456);
    Form->OpenPlanFile(WriteFile("scaled.pln", plan));
    EXPECT_EQ(Strip().ScaleXEdit->value(), c.EditX);
    EXPECT_EQ(Strip().ScaleYEdit->value(), c.EditY);
    EXPECT_EQ(Plan().ScaleX(), c.PlanX);
    EXPECT_EQ(Plan().ScaleY(), c.PlanY);
    EXPECT_EQ(Strip().FontColorPanel->Color(), Plan().Font().color);
    // If a clamped value were written back while the edits are filled, the plan's scale would
    // change and opening a file would look like an edit.
    EXPECT_TRUE(Form->Saved());
  }
}

// ---- showing an object ----

TEST_F(StyleStripTest, ShowingAnObjectShowsItsPenAndBrush) {
  // Both modes fill the controls in the same way; they differ only in whether the default pen
  // takes the shown width.
  for (const bool drawing : {false, true}) {
    SCOPED_TRACE(drawing ? "drawing" : "select mode");
    Reopen();
    if (drawing) ArmBoxTool();
    Show(Box());
    EXPECT_EQ(Strip().PenStyleCombo->currentIndex(), kBoxPenStyle);
    EXPECT_EQ(Strip().PenWidthEdit->value(), kBoxPenWidth);
    EXPECT_EQ(Strip().BrushStyleCombo->currentIndex(), kBoxBrushStyle);
    // In select mode the default pen width takes the shown width; nothing else changes.
    EXPECT_EQ(Plan().Pen().width, drawing ? 1 : kBoxPenWidth);
    // The box has a dashed pen and a horizontal brush, so a solid default shows that filling the
    // two combos did not run their handlers on the defaults.
    EXPECT_EQ(Plan().Pen().style, psSolid);
    EXPECT_EQ(Plan().Brush().style, bsSolid);
    EXPECT_EQ(Box()->Pen().width, kBoxPenWidth);
  }
}

TEST_F(StyleStripTest, ShowingATextShowsItsFont) {
  Show(Text());
  EXPECT_EQ(Strip().FontCombo->currentText().toLower(), "serif");
  EXPECT_EQ(Strip().FontSizeEdit->value(), kTextSize);
  EXPECT_FALSE(Strip().FontBoldButton->isChecked());
  EXPECT_TRUE(Strip().FontItalicButton->isChecked());
  EXPECT_FALSE(Strip().FontUnderlineButton->isChecked());
  EXPECT_EQ(Strip().FontColorPanel->Color(), kTextColor);
  EXPECT_EQ(Plan().Font().size, kTextSize);  // the size edit's handler ran
  EXPECT_NE(Plan().Font().name, "Serif");    // the font list's did not
}

// A value beyond an edit's range is shown clamped; the object keeps its own.
TEST_F(StyleStripTest, ShowingAnObjectLeavesItsOwnValues) {
  // This first showing sets the default width to 3, the box's own. The default of 1 expected at
  // the end can then come only from a later showing.
  Show(Box());
  TPen pen = Box()->Pen();
  // 0 is below the smallest width the edit accepts, which is 1. The font size of 2 below is
  // likewise under that edit's minimum of 4.
  pen.width = 0;
  Box()->SetPen(pen);
  TFont font = Text()->Font();
  font.size = 2;
  Text()->SetFont(font);
  // Both objects are shown again because a change made directly on an object is not followed by
  // the strip.
  Show(Box());
  Show(Text());
  EXPECT_EQ(Strip().PenWidthEdit->value(), 1);
  EXPECT_EQ(Strip().FontSizeEdit->value(), 4);
  EXPECT_EQ(Box()->Pen().width, 0);
  EXPECT_EQ(Text()->Font().size, 2);
  // The default takes the clamped value from the edit, 1 for the width and 4 for the size, while
  // the objects keep their 0 and 2.
  EXPECT_EQ(Plan().Pen().width, 1);
  EXPECT_EQ(Plan().Font().size, 4);
}

// A pattern brush has no style item; the default brush takes the pattern, so objects
// drawn next are filled with it.
TEST_F(StyleStripTest, APatternBrushIsShownAsNoStyleAndPassesToNewObjects) {
  QImage tile(8, 8, QImage::Format_RGB32);
  tile.fill(Qt::darkGreen);
  tile.setPixel(0, 0, qRgb(255, 255, 0));
  const std::shared_ptr<const Graphic> pattern = Bitmap::fromImage(tile);
  TBrush brush = Box()->Brush();
  brush.bitmap = pattern;
  Box()->SetBrush(brush);
  Show(Box());
  EXPECT_EQ(Strip().BrushStyleCombo->currentIndex(), -1);
  // Compares the pointers, so the default brush must share the very same picture and not hold an
  // equal copy.
  EXPECT_EQ(Plan().Brush().bitmap, pattern);

  ArmBoxTool();
  // Drawing leaves the new box active, which is how it is found below. The check that it is not
  // Box() guards against a gesture that drew nothing.
  Draw(QPoint(300, 200), QPoint(380, 260));
  TPlanObject* drawn = Plan().ActiveObject();
  ASSERT_TRUE(drawn && drawn != Box());
  EXPECT_EQ(drawn->Brush().bitmap, pattern);
}

// ---- look ----

// The whole strip fits the narrowest window in its 45-pixel band, no text cut.
TEST_F(StyleStripTest, FitsTheWindowWithoutClippedText) {
  Form->resize(817, 658);
  // The new size reaches the children only once the layout events have run, so nothing may be
  // measured before this.
  QCoreApplication::processEvents();
  const QRect band(QPoint(), Form->Panel1->size());
  // The containment checks below are meaningful only for a band of this height, so a different one
  // ends the test here.
  ASSERT_EQ(band.height(), 45);
  const QRect check(Strip().TransparentCheck->mapTo(Form->Panel1, QPoint()),
                    Strip().TransparentCheck->size());
  // With a window 817 pixels wide, the check box has to end at pixel 809 or before.
  EXPECT_LE(check.right(), 817 - 8) << "room for the window frame";
  EXPECT_GE(check.width(), Strip().TransparentCheck->sizeHint().width());
  for (QWidget* child : Strip().findChildren<QWidget*>()) {
    // Hidden children take no room in the layout, and their geometry says nothing about the fit.
    if (!child->isVisibleTo(&Strip())) continue;
    // Nested children have positions relative to their own parent, so each is mapped to the panel
    // before it is compared with the band.
    const QRect area(child->mapTo(Form->Panel1, QPoint()), child->size());
    EXPECT_TRUE(band.contains(area)) << child->objectName().toStdString();
    if (auto* label = qobject_cast<QLabel*>(child)) {
      EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    }
    if (auto* group = qobject_cast<QGroupBox*>(child)) {
      EXPECT_GE(group->width(), group->minimumSizeHint().width()) << group->title().toStdString();
    }
    if (auto* edit = qobject_cast<QSpinBox*>(child)) {
      // Room for the widest value of the range.
      const int digits = edit->fontMetrics().horizontalAdvance(QString::number(edit->maximum()));
      // Measures the inner line edit, because the arrows take part of the spin box's width. A
      // scale edit, with a maximum of 10000, needs room for five digits and two pixels more.
      EXPECT_GE(edit->findChild<QLineEdit*>()->width(), digits + 2) << edit->objectName().toStdString();
    }
  }
}

TEST_F(StyleStripTest, StyleItemsAreDrawnAsTheirStyles) {
  // Paints one item straight into an image, with no list opened. The magenta ground differs from
  // every colour looked for below, so a pixel left unpainted cannot pass for a drawn one.
  auto draw = [](const TStyleCombo* combo, int index) {
    QImage image(60, TStyleCombo::kItemHeight, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    combo->PaintItem(painter, image.rect(), index);
    return image;
  };
  // Pen items: a black line at top + 5 from left + 3 to right - 3, on the background.
  const QImage solid = draw(Strip().PenStyleCombo, psSolid);
  // The image is 60 pixels wide, so its right edge is pixel 59 and the line runs from 3 to 56.
  // Both ends must be black, while a point below the line and one to its left must not be.
  EXPECT_EQ(solid.pixel(3, 5), qRgb(0, 0, 0));
  EXPECT_EQ(solid.pixel(56, 5), qRgb(0, 0, 0));
  EXPECT_NE(solid.pixel(30, 9), qRgb(0, 0, 0));
  EXPECT_NE(solid.pixel(1, 5), qRgb(0, 0, 0));
  const QImage clear = draw(Strip().PenStyleCombo, psClear);
  // The whole row is searched, since the clear style must leave no black anywhere along it.
  for (int x = 0; x < clear.width(); ++x) EXPECT_NE(clear.pixel(x, 5), qRgb(0, 0, 0));
  const QImage dash = draw(Strip().PenStyleCombo, psDash);
  int gaps = 0;
  // Counts the pixels between the line's ends, 54 in all, that are not black. A solid line would
  // give 0, and more than 5 shows real gaps.
  for (int x = 3; x <= 56; ++x) gaps += dash.pixel(x, 5) != qRgb(0, 0, 0);
  EXPECT_GT(gaps, 5);

  // Brush item 0 is filled with the default brush's colour, and follows it.
  Strip().BrushStyleCombo->SetSolidColor(0x00FF00);
  EXPECT_EQ(draw(Strip().BrushStyleCombo, bsSolid).pixel(50, 7), qRgb(0, 255, 0));
  // Pure green reads the same in either byte order, but 0x0000FF must come out red, which also
  // proves that red is the low byte. The second colour shows that the item follows a change.
  Strip().BrushStyleCombo->SetSolidColor(0x0000FF);
  EXPECT_EQ(draw(Strip().BrushStyleCombo, bsSolid).pixel(50, 7), qRgb(255, 0, 0));
}

}  // namespace
}  // namespace molvex::test
