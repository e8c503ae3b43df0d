#include "editor/panels/ToolPalette.h"

#include <QButtonGroup>
#include <QEvent>
#include <QToolButton>

#include "editor/EditorDialogs.h"
#include "editor/EditorDocument.h"
#include "editor/panels/ColorBox.h"
#include "editor/panels/ColorGrid.h"
#include "editor/panels/NewObjectSetup.h"
#include "editor/panels/ToolGlyphs.h"
#include "editor/undo/SelectionEdit.h"
#include "platform/drawing/Canvas.h"

namespace molvex {

namespace {

constexpr int kColumnLeft[] = {1, 29};
constexpr int kTop = 1;
constexpr int kGap = 4;
constexpr int kBoxesSide = 46;

}  // namespace

TToolPalette::TToolPalette(EditorDocument& document, QWidget* parent)
    : QFrame(parent), FDocument(document) {
  setObjectName(QStringLiteral("ToolPalette"));
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Sunken);
  setLineWidth(1);
  setMinimumWidth(kColumnLeft[1] + kButtonSide + 2);

  BuildTools();
  const int rows = int(FButtons.size() + 1) / 2;
  BuildColors(kTop + rows * kButtonSide + kGap);
  setMinimumHeight(ColorGrid->geometry().bottom() + kGap);

  // Start-up: the boxes show the plan's defaults.
  const TMolvexPlan& plan = FDocument.Plan();
  PenColorBox->SetColor(plan.Pen().color);
  BrushColorBox->SetColor(plan.Brush().color);
  NoteDefaults();

  connect(&document, &EditorDocument::ToolChanged, this, &TToolPalette::ShowTool);
  // After the editor document, which made the drawing a step of the history first.
  connect(&document.Plan(), &TMolvexPlan::NewObjectDrawn, this,
          [this](TPlanObject* object) { PlanAfterDrawNewObject(FDocument, object); });
  connect(&document, &EditorDocument::ObjectClicked, this,
          [this](TPlanObject* object) { ShowObject(object); });
  // An object being shown sets the plan's defaults to its own: nothing to follow then.
  TPlanDocument* planDocument = &document.Plan().Document();
  connect(planDocument, &TPlanDocument::DefaultsChanged, this, [this] {
    if (!FDocument.ShowingObject()) FollowDefaults();
  });
  connect(planDocument, &TPlanDocument::ReadingFinished, this, &TToolPalette::FollowDefaults);
  connect(&document, &EditorDocument::ShownObjectsGone, this, &TToolPalette::ShownObjectsGone);
}

void TToolPalette::BuildTools() {
  FTools = PaletteTools(PlanObjectKinds());
  ToolGroup = new QButtonGroup(this);
  ToolGroup->setExclusive(true);
  for (size_t i = 0; i < FTools.size(); ++i) {
    const TToolSpec& tool = FTools[i];
    auto* button = new QToolButton(this);
    button->setObjectName(tool.Name);
    button->setToolTip(tool.Hint);
    button->setAccessibleName(tool.Hint);
    button->setIconSize(QSize(20, 20));
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(kColumnLeft[i % 2], kTop + int(i / 2) * kButtonSide, kButtonSide,
                        kButtonSide);
    ToolGroup->addButton(button, int(i));
    FButtons.push_back(button);
  }
  PaintGlyphs();
  SelectButton = FButtons.front();
  SelectButton->setChecked(true);
  connect(ToolGroup, &QButtonGroup::idClicked, this, &TToolPalette::ToolClick);
}

void TToolPalette::PaintGlyphs() {
  const QColor ink = palette().color(QPalette::ButtonText);
  for (size_t i = 0; i < FButtons.size() && i < FTools.size(); ++i)
    FButtons[i]->setIcon(ToolGlyphIcon(FTools[i].Glyph, 20, ink));
}

// The desktop's palette changed (a dark theme): the glyphs are drawn again in its ink.
void TToolPalette::changeEvent(QEvent* event) {
  QFrame::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) PaintGlyphs();
}

void TToolPalette::BuildColors(int top) {
  // From the left edge of the first column to the right edge of the second; the panel and the grid
  // are centred in it.
  const int inner = kColumnLeft[1] + kButtonSide - kColumnLeft[0];
  ColorBoxesPanel = new QFrame(this);
  ColorBoxesPanel->setObjectName(QStringLiteral("ColorBoxesPanel"));
  ColorBoxesPanel->setFrameShape(QFrame::Panel);
  ColorBoxesPanel->setFrameShadow(QFrame::Sunken);
  ColorBoxesPanel->setGeometry(kColumnLeft[0] + (inner - kBoxesSide) / 2, top, kBoxesSide,
                               kBoxesSide);
  // The brush box lies under the pen box's corner, as the fill lies under the outline.
  BrushColorBox = new TColorBox(ColorBoxesPanel);
  BrushColorBox->setObjectName(QStringLiteral("BrushColorBox"));
  BrushColorBox->setToolTip(QStringLiteral("Brush colour (double-click to choose)"));
  BrushColorBox->setFrameShape(QFrame::Box);
  BrushColorBox->setGeometry(kBoxesSide - 4 - 21, kBoxesSide - 4 - 20, 21, 20);
  // Created after the brush box, so Qt stacks it on top. It covers x 4 to 24 and y 4 to 25, and
  // the brush box starts at 21, 22, so they overlap by 4 by 4 pixels.
  PenColorBox = new TColorBox(ColorBoxesPanel);
  PenColorBox->setObjectName(QStringLiteral("PenColorBox"));
  PenColorBox->setToolTip(QStringLiteral("Pen colour (double-click to choose)"));
  PenColorBox->setFrameShape(QFrame::Box);
  PenColorBox->setGeometry(4, 4, 21, 22);
  connect(PenColorBox, &TColorBox::DoubleClicked, this, &TToolPalette::PenColorBoxDblClick);
  connect(BrushColorBox, &TColorBox::DoubleClicked, this, &TToolPalette::BrushColorBoxDblClick);

  ColorGrid = new TColorGrid(this);
  // Read straight after construction, so the grid has to have its size by then.
  const QSize grid = ColorGrid->size();
  ColorGrid->move(kColumnLeft[0] + (inner - grid.width()) / 2, top + kBoxesSide + kGap);
  connect(ColorGrid, &TColorGrid::PenColorPicked, this, &TToolPalette::SetPenColor);
  connect(ColorGrid, &TColorGrid::BrushColorPicked, this, &TToolPalette::SetBrushColor);
}

QToolButton* TToolPalette::ToolButton(const TPlanObjectClass* kind) const {
  for (size_t i = 0; i < FTools.size(); ++i)
    if (FTools[i].Class == kind) return FButtons[i];
  return nullptr;
}

// ---- tools ----

void TToolPalette::ToolClick(int index) {
  if (index < 0 || size_t(index) >= FTools.size()) return;
  // The lambda holds index by reference, so Run has to call it before this method returns.
  FDocument.Run([&] { FDocument.ArmTool(FTools[size_t(index)].Class); });
}

void TToolPalette::ShowTool(const TPlanObjectClass* kind) {
  // A kind without a button leaves the pressed one down.
  if (QToolButton* button = ToolButton(kind)) button->setChecked(true);
}

// ---- colours ----

void TToolPalette::PenColorBoxDblClick() {
  if (!FDocument.SelectMode()) return;
  // Both boxes share the colour last chosen in the dialog, so it opens with that one, not with the
  // colour the box shows.
  QColor color = ToQColor(FColorDialogColor);
  if (!FDocument.Dialogs().ChooseColor(FDocument.Window(), color)) return;
  FColorDialogColor = FromQColor(color);
  SetPenColor(FColorDialogColor);
}

void TToolPalette::BrushColorBoxDblClick() {
  if (!FDocument.SelectMode()) return;
  QColor color = ToQColor(FColorDialogColor);
  if (!FDocument.Dialogs().ChooseColor(FDocument.Window(), color)) return;
  FColorDialogColor = FromQColor(color);
  SetBrushColor(FColorDialogColor);
}

// The default pen, and in select mode the active object's, take the colour. Both are
// kept in the plan file, so a change marks the plan changed.
void TToolPalette::SetPenColor(ColorValue color) {
  const TSelectionEdit edit(FDocument, QStringLiteral("Pen colour"));
  TMolvexPlan& plan = FDocument.Plan();
  TPen pen = plan.Pen();
  pen.color = color;
  plan.SetPen(pen);
  PenColorBox->SetColor(color);
  if (FDocument.SelectMode())
    for (TPlanObject* object : edit.Objects()) {
      TPen own = object->Pen();
      own.color = color;
      object->SetPen(own);
    }
  NoteDefaults();
}

void TToolPalette::SetBrushColor(ColorValue color) {
  const TSelectionEdit edit(FDocument, QStringLiteral("Brush colour"));
  TMolvexPlan& plan = FDocument.Plan();
  TBrush brush = plan.Brush();
  brush.color = color;
  plan.SetBrush(brush);
  BrushColorBox->SetColor(color);
  if (FDocument.SelectMode())
    for (TPlanObject* object : edit.Objects()) {
      // The shown object takes it whatever its kind, as it always has.
      if (object != plan.ActiveObject() && !HasBrush(*object)) continue;
      TBrush own = object->Brush();
      own.color = color;
      object->SetBrush(own);
    }
  NoteDefaults();
}

// The defaults are not touched, so a box and its default may differ from here until a colour is
// picked.
void TToolPalette::ShowObject(TPlanObject* object) {
  if (!object) return;
  PenColorBox->SetColor(object->Pen().color);
  BrushColorBox->SetColor(object->Brush().color);
}

// Another part of the editor changed a default colour: the box shows the new one.
void TToolPalette::FollowDefaults() {
  const TMolvexPlan& plan = FDocument.Plan();
  // Each box follows its own default. After a click on an object with a red brush, a new default
  // pen colour leaves the brush box red even though the default brush may be blue.
  if (plan.Pen().color != FSeenPenColor) PenColorBox->SetColor(plan.Pen().color);
  if (plan.Brush().color != FSeenBrushColor) BrushColorBox->SetColor(plan.Brush().color);
  NoteDefaults();
}

// A new or read plan (or a step that reads the plan's script again) drops an unfinished
// object, and with it the drawing: the select
// tool shows down again rather than a tool that no longer draws. The boxes keep what
// they showed of the new plan's defaults.
void TToolPalette::ShownObjectsGone() {
  if (!FDocument.SelectMode() && !FDocument.Plan().NewObject()) FDocument.ShowSelectTool();
  NoteDefaults();
}

void TToolPalette::NoteDefaults() {
  FSeenPenColor = FDocument.Plan().Pen().color;
  FSeenBrushColor = FDocument.Plan().Brush().color;
}

}  // namespace molvex
