// The drawing frame every kind shares: when to draw, pen and brush, selection handles.

#include <algorithm>

#include "plan_objects/PlanContext.h"
#include "plan_objects/PlanObjects.h"
#include "platform/drawing/Canvas.h"

namespace molvex {

// An invisible object is still drawn while the plan is editable; it disappears only when the plan
// is read-only. An object without a layer is not drawn at all.
bool ShouldDraw(const TPlanObject& object) {
  const TPlanContext* plan = object.Plan();
  if (plan->UpdateLock() > 0) return false;
  const TPlanLayer* layer = object.Layer();
  if (!layer || !layer->Visible()) return false;
  return object.Visible() || !plan->ReadOnly();
}

// Only exact white is swapped, and only while printing: 0xFFFFFE passes through unchanged.
ColorValue PrintedColor(const TPlanContext& plan, ColorValue color) {
  return color == 0xFFFFFF && plan.Printing() ? WhiteReplacementColor() : color;
}

void ApplyObjectPenAndBrush(const TPlanObject& object, Canvas& canvas) {
  canvas.Pen = object.Pen();
  canvas.Brush = object.Brush();
  // A select colour of -1 means none is set. It replaces the pen colour before the printing check,
  // so a white select colour is swapped on paper too.
  if (object.SelectColor() != -1) canvas.Pen.color = object.SelectColor();
  canvas.Pen.color = PrintedColor(*object.Plan(), canvas.Pen.color);
}

void UsePlaceholderPen(Canvas& canvas, const TPlanContext& plan) {
  canvas.Pen.color = plan.Pen().color;
  canvas.Pen.width = 1;
  canvas.Pen.style = psDash;
  canvas.Pen.mode = pmCopy;
}

bool ShowsHandles(const TPlanObject& object) {
  if (!object.Selected() || object.ReadOnly() || object.Plan()->ReadOnly()) return false;
  if (!object.Plan()->EditingMarksShown()) return false;
  const TPlanLayer* layer = object.Layer();
  // An object without a layer passes here, since only a read-only layer can refuse the handles.
  return !layer || !layer->ReadOnly();
}

void DrawHandleSquare(Canvas& canvas, QPoint centre) {
  canvas.Rectangle(centre.x() - HandleSize, centre.y() - HandleSize, centre.x() + HandleSize,
                   centre.y() + HandleSize);
}

void DrawSelectionMarks(Canvas& canvas, const TPlanContext& plan, QPoint p1, QPoint p2) {
  canvas.Pen.color = plan.SelectColor();
  canvas.Pen.mode = pmCopy;
  canvas.Pen.width = 1;
  canvas.Pen.style = psSolid;
  canvas.Brush.color = plan.SelectColor();
  canvas.Brush.style = bsSolid;
  canvas.Brush.bitmap.reset();
  DrawHandleSquare(canvas, p1);
  DrawHandleSquare(canvas, QPoint(p2.x(), p1.y()));
  DrawHandleSquare(canvas, p2);
  DrawHandleSquare(canvas, QPoint(p1.x(), p2.y()));
}

// The corners may come in either order: (30, 5) and (10, 20) with grow 2 give left 8, top 3, right
// 32 and bottom 22.
QRect SpannedRect(QPoint a, QPoint b, int grow) {
  return GdiRect(std::min(a.x(), b.x()) - grow, std::min(a.y(), b.y()) - grow,
                 std::max(a.x(), b.x()) + grow, std::max(a.y(), b.y()) + grow);
}

}  // namespace molvex
