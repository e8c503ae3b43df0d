#pragma once
// A shown window over a plan with a box "B" and a text "T" of known pens, brushes and
// font, and the user's gestures on the palette and the strip: tool clicks, grid presses,
// list choices.

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include "codecs/TextCase.h"
#include "editor/EditorFixture.h"
#include "editor/panels/ColorGrid.h"
#include "editor/panels/StyleCombos.h"
#include "editor/panels/StyleStrip.h"
#include "editor/panels/ToolPalette.h"
#include "plan_objects/PlanShapes.h"
#include "plan_objects/PlanText.h"

namespace molvex::test {

// The box's and the text's own values, unlike any default.
constexpr ColorValue kBoxPen = 0x0000FF;     // red
constexpr ColorValue kBoxBrush = 0xFF0000;   // blue
constexpr int kBoxPenWidth = 3;
constexpr int kBoxPenStyle = psDash;
constexpr int kBoxBrushStyle = bsHorizontal;
constexpr ColorValue kTextColor = 0x00FFFF;  // yellow
constexpr int kTextSize = 14;

inline QByteArray StylePlan() {
  return "Scale 500,400\r\nSetPenColor White\r\nSetBrushColor Black\r\nSetLineWidth 1\r\n"
         "NewLayer Default,1,0\r\n"
         "Object Box\r\n  Name=B\r\n  X1=10\r\n  Y1=10\r\n  X2=100\r\n  Y2=80\r\n"
         "  PenColor=" + ColorToText(kBoxPen) + "\r\n  PenWidth=" + QByteArray::number(kBoxPenWidth) +
         "\r\n  PenStyle=" + QByteArray::number(kBoxPenStyle) + "\r\n  BrushColor=" +
         ColorToText(kBoxBrush) + "\r\n  BrushStyle=" + QByteArray::number(kBoxBrushStyle) +
         "\r\nEnd\r\n"
         "Object Text\r\n  Name=T\r\n  X1=200\r\n  Y1=10\r\n  X2=400\r\n  Y2=60\r\n"
         "  Caption=Hello\r\n  FontName=Serif\r\n  FontSize=" + QByteArray::number(kTextSize) +
         "\r\n  FontColor=" + ColorToText(kTextColor) + "\r\n  Style=IS\r\nEnd\r\n";
}

class StylePanelsTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    Form->resize(817, 658);
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    Form->OpenPlanFile(WriteFile("style.pln", StylePlan()));
    ASSERT_TRUE(Box() && Text());
    ASSERT_TRUE(Form->Saved());
  }

  TMolvexPlan& Plan() const { return *Form->Plan; }
  EditorDocument& Document() const { return Form->Document(); }
  TToolPalette& Palette() const { return Form->ToolPalette(); }
  TStyleStrip& Strip() const { return Form->StyleStrip(); }
  TPlanBox* Box() const { return Plan().FindObjectByName<TPlanBox>("B"); }
  TPlanText* Text() const { return Plan().FindObjectByName<TPlanText>("T"); }

  // The object becomes the active one without being shown.
  void Activate(TPlanObject* object) { Plan().SetActiveObject(object); }
  // Shown as a click on it shows it.
  void Show(TPlanObject* object) {
    Activate(object);
    Document().ShowObject(object);
  }

  void ClickTool(const TPlanObjectClass* kind) {
    QToolButton* button = Palette().ToolButton(kind);
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  void ArmBoxTool() { ClickTool(PlanClass<TPlanBox>()); }

  void PressGrid(int column, int row, Qt::MouseButton button) {
    TColorGrid* grid = Palette().ColorGrid;
    QTest::mousePress(grid, button, {}, grid->CellRect(column, row).center());
    QTest::mouseRelease(grid, button, {}, grid->CellRect(column, row).center());
  }

  // Opens the list and clicks the item, as the user chooses it.
  static void Choose(QComboBox* combo, int index) {
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    // A long list (the installed fonts) opens scrolled to the current item.
    view->scrollTo(view->model()->index(index, 0));
    const QRect item = view->visualRect(view->model()->index(index, 0));
    ASSERT_FALSE(item.isEmpty());
    ASSERT_TRUE(view->viewport()->rect().contains(item.center()));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
  }

  // Draws the armed kind as the user draws a box: a click at one corner, the pointer
  // moved, a click at the opposite corner.
  void Draw(QPoint from, QPoint to) {
    QTest::mouseClick(Form->Plan, Qt::LeftButton, {}, from);
    QTest::mouseMove(Form->Plan, (from + to) / 2);
    QTest::mouseMove(Form->Plan, to);
    QTest::mouseClick(Form->Plan, Qt::LeftButton, {}, to);
  }

  // The newest object of the current layer.
  TPlanObject* Newest() const {
    const TPlanLayer* layer = Plan().CurrentLayer();
    return layer && layer->Count() ? layer->ObjectList().constLast() : nullptr;
  }
};

}  // namespace molvex::test
