/*
 * Moves coordinates between the inspector's number edits and the active line, box or circle. Each
 * page creates its edits and then connects them, fills them from the object in ShowObject, and on
 * a change writes the whole set back through EditActive, which is given the document and the
 * inspector state. Lines and boxes share the corner helpers, while the circle page lays out and
 * copies its three values itself.
 */
#include "editor/panels/ShapePages.h"

namespace molvex {

using namespace kind_page;

// ---- line ----

TLinePage::TLinePage(EditorDocument& document, const TInspectorState& state, QWidget* parent)
    : TKindPage("Line", document, state, parent) {
  QWidget* page = this;
  const TPageGrids grids = NewPageGrids(page);
  NewCorners(page, grids.Corners, "Line", LineX1Edit, LineY1Edit, LineX2Edit, LineY2Edit);
  // Connecting after NewCorners matters twice: the pointers are null before it, and numbers set
  // while the edits are built do not reach LineEditChange.
  for (QSpinBox* edit : {LineX1Edit, LineY1Edit, LineX2Edit, LineY2Edit})
    connect(edit, &QSpinBox::valueChanged, this, &TLinePage::LineEditChange);
}

void TLinePage::ShowObject(TPlanObject& object) {
  // The object must be a TPlanLine, as the cast does not check it.
  ShowCorners(static_cast<TPlanLine&>(object), LineX1Edit, LineY1Edit, LineX2Edit, LineY2Edit);
}

void TLinePage::LineEditChange() {
  EditActive<TPlanLine>(FDocument, FState, [this](TPlanLine& line) {
    SetCorners(line, LineX1Edit, LineY1Edit, LineX2Edit, LineY2Edit);
  });
}

// ---- box ----

TBoxPage::TBoxPage(EditorDocument& document, const TInspectorState& state, QWidget* parent)
    : TKindPage("Box", document, state, parent) {
  QWidget* page = this;
  const TPageGrids grids = NewPageGrids(page);
  NewCorners(page, grids.Corners, "Box", BoxX1Edit, BoxY1Edit, BoxX2Edit, BoxY2Edit);
  for (QSpinBox* edit : {BoxX1Edit, BoxY1Edit, BoxX2Edit, BoxY2Edit})
    connect(edit, &QSpinBox::valueChanged, this, &TBoxPage::BoxEditChange);
}

void TBoxPage::ShowObject(TPlanObject& object) {
  ShowCorners(static_cast<TPlanBox&>(object), BoxX1Edit, BoxY1Edit, BoxX2Edit, BoxY2Edit);
}

void TBoxPage::BoxEditChange() {
  // All four corners are written whichever edit changed, so the edits must hold the box's current
  // numbers beforehand.
  EditActive<TPlanBox>(FDocument, FState, [this](TPlanBox& box) {
    SetCorners(box, BoxX1Edit, BoxY1Edit, BoxX2Edit, BoxY2Edit);
  });
}

// ---- circle ----

TCirclePage::TCirclePage(EditorDocument& document, const TInspectorState& state, QWidget* parent)
    : TKindPage("Circle", document, state, parent) {
  QWidget* page = this;
  const TPageGrids grids = NewPageGrids(page);
  // The edits come first because the captions and the radius row below take them as arguments.
  CircleXEdit = NewEdit(page, "CircleXEdit");
  CircleYEdit = NewEdit(page, "CircleYEdit");
  CircleRadiusEdit = NewEdit(page, "CircleRadiusEdit");
  grids.Corners->addWidget(NewCaption("X:", CircleXEdit), 0, 0);
  grids.Corners->addWidget(CircleXEdit, 0, 1);
  grids.Corners->addWidget(NewCaption("Y:", CircleYEdit), 0, 2);
  grids.Corners->addWidget(CircleYEdit, 0, 3);
  AddRow(grids.More, "Radius:", CircleRadiusEdit, false);
  for (QSpinBox* edit : {CircleXEdit, CircleYEdit, CircleRadiusEdit})
    connect(edit, &QSpinBox::valueChanged, this, &TCirclePage::CircleEditChange);
}

void TCirclePage::ShowObject(TPlanObject& object) {
  const auto& circle = static_cast<TPlanCircle&>(object);
  // setValue emits valueChanged at once when the number differs, so CircleEditChange can be called
  // from here, before the later edits are filled.
  CircleXEdit->setValue(circle.X());
  CircleYEdit->setValue(circle.Y());
  CircleRadiusEdit->setValue(circle.Radius());
}

void TCirclePage::CircleEditChange() {
  // X, Y and radius go together: with 50, 60 and radius 10 shown, changing the radius to 15 sets
  // 50, 60 and 15.
  EditActive<TPlanCircle>(FDocument, FState, [this](TPlanCircle& circle) {
    circle.SetX(CircleXEdit->value());
    circle.SetY(CircleYEdit->value());
    circle.SetRadius(CircleRadiusEdit->value());
  });
}

}  // namespace molvex
