/*
 * Turns pointer events and document signals into the text of two labels. Mouse events over the
 * plan store a global position, and ShowPointer maps it to the plan anew on each call, so a zoom
 * or scroll can refresh the text without the mouse moving. Selection and object signals lead to
 * ShowSelection, which joins the boxes PlanUnitBounds gives for the selected objects. The event
 * handlers return false throughout, so the tools after this one still get the events.
 */
#include "editor/view/PlanStatusReadout.h"

#include <QLabel>
#include <QMouseEvent>
#include <algorithm>
#include <limits>
#include <cstdlib>

#include "codecs/PlanUtils.h"
#include "editor/EditorDocument.h"
#include "plan_control/MolvexPlan.h"

namespace molvex {

std::optional<QRect> PlanUnitBounds(const TPlanObject& object) {
  // Corners may come in either order. QRect's two-point constructor keeps both as given, so
  // sorting 130 and 10 yields left 10 and right 130, with right() being the coordinate itself.
  auto span = [](int x1, int y1, int x2, int y2) {
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
  };
  if (auto* line = dynamic_cast<const TPlanLine*>(&object))
    return span(line->X1(), line->Y1(), line->X2(), line->Y2());
  if (auto* box = dynamic_cast<const TPlanBox*>(&object))
    return span(box->X1(), box->Y1(), box->X2(), box->Y2());
  if (auto* circle = dynamic_cast<const TPlanCircle*>(&object)) {
    // A circle near the coordinate limits reaches past them: its span stops there.
    const int radius = circle->Radius();
    // The absolute value of the smallest int does not fit an int, so the largest one stands in for
    // it. A negative radius counts by its size: X 100 with radius -30 spans 70 to 130.
    const int r = radius == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : std::abs(radius);
    return span(SaturatedAdd(circle->X(), -r), SaturatedAdd(circle->Y(), -r), SaturatedAdd(circle->X(), r),
                SaturatedAdd(circle->Y(), r));
  }
  if (auto* polygon = dynamic_cast<const TPlanPolygon*>(&object)) {
    const std::vector<QPoint>& points = polygon->Points();
    // The first point seeds all four edges below, so there must be one.
    if (points.empty()) return std::nullopt;
    int left = points.front().x(), right = left, top = points.front().y(), bottom = top;
    for (const QPoint& p : points) {
      left = std::min(left, p.x());
      right = std::max(right, p.x());
      top = std::min(top, p.y());
      bottom = std::max(bottom, p.y());
    }
    return span(left, top, right, bottom);
  }
  return std::nullopt;
}

PlanStatusReadout::PlanStatusReadout(EditorDocument& document, QLabel& pointerField,
                                     QLabel& selectionField, QObject* parent)
    : QObject(parent), FPlan(document.Plan()), FPointerField(pointerField), FSelectionField(selectionField) {
  // This list compiles only while both signals have the same signature.
  for (auto signal : {&EditorDocument::ObjectsChanged, &EditorDocument::ShownObjectsGone})
    connect(&document, signal, this, &PlanStatusReadout::ShowSelection);
  // The plan document signals a selection made many at once (select all, a rubber band)
  // once.
  connect(&FPlan.Document(), &TPlanDocument::SelectionChanged, this, &PlanStatusReadout::ShowSelection);
  connect(&FPlan.Document(), &TPlanDocument::ActiveObjectChanged, this, &PlanStatusReadout::ShowSelection);
}

bool PlanStatusReadout::Press(ToolSite site, QMouseEvent& event) { return Follow(site, event); }
bool PlanStatusReadout::Move(ToolSite site, QMouseEvent& event) { return Follow(site, event); }
bool PlanStatusReadout::Release(ToolSite site, QMouseEvent& event) { return Follow(site, event); }

bool PlanStatusReadout::Follow(ToolSite site, QMouseEvent& event) {
  if (site != ToolSite::Plan) return false;
  FPointer = event.globalPosition().toPoint();
  ShowPointer();
  return false;
}

bool PlanStatusReadout::Notice(ToolSite site, QObject&, QEvent& event) {
  // Scrolling moves the plan's holder, not the plan.
  if (site == ToolSite::Holder) {
    if (event.type() == QEvent::Move && FPointer) ShowPointer();
    return false;
  }
  if (site != ToolSite::Plan) return false;
  switch (event.type()) {
    case QEvent::Leave:
      // From here on moves and resizes leave the field empty, until a mouse event on the plan
      // stores a position again.
      FPointer.reset();
      ShowPointer();
      break;
    case QEvent::Resize:  // zoom
    case QEvent::Move:    // scroll
      if (FPointer) ShowPointer();
      break;
    default:
      break;
  }
  return false;
}

void PlanStatusReadout::ShowPointer() {
  if (!FPointer) {
    FPointerField.clear();
    return;
  }
  // If scrolling shifts the plan 40 pixels left under a resting pointer, pixel x goes from 100 to
  // 140 although the stored position is the same.
  const QPoint pixel = FPlan.mapFromGlobal(*FPointer);
  FPointerField.setText(QStringLiteral("X: %1  Y: %2")
                            .arg(PixelToPlanX(pixel.x(), FPlan.width(), FPlan.ScaleX()))
                            .arg(PixelToPlanY(pixel.y(), FPlan.height(), FPlan.ScaleY())));
}

void PlanStatusReadout::ShowSelection() {
  const TSelectedObjectList& selected = FPlan.SelectedObjects();
  const int count = selected.Count();
  if (count == 0) {
    FSelectionField.clear();
    return;
  }
  std::optional<QRect> box;
  for (int i = 0; i < count; ++i) {
    const std::optional<QRect> bounds = PlanUnitBounds(*selected.Items(i));
    // An object without a box still counts as selected but adds nothing to the size. If none has a
    // box, the text ends after the count.
    if (!bounds) continue;
    // The joined box takes the outermost edge on each side: spans 10 to 50 and 30 to 130 give 10
    // to 130. Edges near both int limits can lie further apart than an int holds, so the size is
    // computed in 64 bits.
    box = box ? QRect(QPoint(std::min(box->left(), bounds->left()), std::min(box->top(), bounds->top())),
                      QPoint(std::max(box->right(), bounds->right()),
                             std::max(box->bottom(), bounds->bottom())))
              : *bounds;
  }
  QString text = QStringLiteral("%1 selected").arg(count);
  // Plan units are points, not pixels: a box from 10 to 130 is 120 wide.
  if (box)
    text += QStringLiteral(", %1 x %2")
                .arg(qint64(box->right()) - box->left())
                .arg(qint64(box->bottom()) - box->top());
  FSelectionField.setText(text);
}

}  // namespace molvex
