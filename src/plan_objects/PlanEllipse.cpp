// TPlanEllipse: the ellipse inscribed in a box.

#include <algorithm>
#include <cstdlib>

#include "plan_objects/PlanContext.h"
#include "plan_objects/GradientFill.h"
#include "plan_objects/PlanObjects.h"
#include "platform/drawing/Canvas.h"

namespace molvex {

namespace {

// Both edges count as inside, so a point exactly HandleSize away from the centre still hits.
bool InSquare(int X, int Y, QPoint c) {
  return std::abs(X - c.x()) <= HandleSize && std::abs(Y - c.y()) <= HandleSize;
}

// Pen style and mode are left as they are, unlike in DrawSelectionMarks.
void SetHandlePen(Canvas& canvas, const TPlanContext& plan) {
  canvas.Pen.color = plan.SelectColor();
  canvas.Pen.width = 1;
  canvas.Brush.color = plan.SelectColor();
  canvas.Brush.style = bsSolid;
  canvas.Brush.bitmap.reset();
}

}  // namespace

TPlanEllipse::TPlanEllipse(QObject* owner) : TPlanBox(owner) {}

QByteArray TPlanEllipse::GetObjectType() const { return QByteArrayLiteral("Ellipse"); }

// The bounds are taken in on each side by the pen width plus HandleSize. Draw passes the canvas
// size for its gradient, while CreateRegion passes the plan's size for hit tests.
QRegion TPlanEllipse::RegionAt(int W, int H) const {
  const int shrink = GeometryPenWidth() + HandleSize;
  return CreateEllipticRegion(BoundsAt(W, H).adjusted(shrink, shrink, -shrink, -shrink), QRect(0, 0, W, H));
}

QRegion TPlanEllipse::CreateRegion() const { return RegionAt(PlanWidth(), PlanHeight()); }

TPlanObject* TPlanEllipse::Clone(TPlanObject* parent) { return CloneAs<TPlanEllipse>(parent); }

void TPlanEllipse::Draw(Canvas& canvas, int W, int H) {
  if (!ShouldDraw(*this)) return;
  const QPoint p1 = PlanToPixel(FX1, FY1, W, H);
  const QPoint p2 = PlanToPixel(FX2, FY2, W, H);
  if (canvas.MayTouch(SpannedRect(p1, p2, GeometryPenWidth() + 2 * HandleSize))) {
    // Half extents keep their sign, so the midpoints hold even if p2 lies left of or above p1.
    // Division truncates: x from 10 to 31 gives cx 10 and a midpoint of 20.
    const int cx = (p2.x() - p1.x()) / 2;
    const int cy = (p2.y() - p1.y()) / 2;
    ApplyObjectPenAndBrush(*this, canvas);
    if (FGradient.Active) {
      // Taken at the canvas size, so exports at other sizes fill the drawn ellipse.
      GradientFillRegion(canvas, BoundsAt(W, H), RegionAt(W, H), FGradient.StartColor,
                         FGradient.EndColor, FGradient.Direction, FGradient.Colors);
      // The outline call below would otherwise fill the ellipse with the brush and cover the
      // gradient.
      canvas.Brush.style = bsClear;
    }
    canvas.Ellipse(p1.x(), p1.y(), p2.x(), p2.y());
    if (ShowsHandles(*this)) {
      SetHandlePen(canvas, *FPlan);
      DrawHandleSquare(canvas, QPoint(p1.x() + cx, p1.y()));
      DrawHandleSquare(canvas, QPoint(p2.x(), p1.y() + cy));
      DrawHandleSquare(canvas, QPoint(p1.x() + cx, p2.y()));
      DrawHandleSquare(canvas, QPoint(p1.x(), p1.y() + cy));
    }
  }
  // Outside the MayTouch test, so children are drawn even when the ellipse's own area is
  // untouched.
  DrawChildren(canvas, W, H);
}

void TPlanEllipse::DragHandle(QPoint point) {
  const int grow = GeometryPenWidth() + HandleSize;
  // Must be taken before the switch changes the corners, because InvalidateChange needs the area
  // the ellipse is leaving.
  const QRect oldArea = GetBoundsRect().adjusted(-grow, -grow, grow, grow);
  const QPoint p1 = P1();
  const QPoint p2 = P2();
  switch (FPlan->PressedHandle()) {
    case hLeft:
      // The dragged side must stay more than 2 * HandleSize from the opposite one, otherwise the
      // move is ignored. If HandleSize were 3 and p2.x 100, x = 93 would be accepted and 94
      // refused. PixelToPlan sets both coordinates, so the side's current y is passed along.
      if (point.x() + 2 * HandleSize < p2.x()) PixelToPlan(QPoint(point.x(), p1.y()), FX1, FY1);
      break;
    case hTop:
      if (point.y() + 2 * HandleSize < p2.y()) PixelToPlan(QPoint(p1.x(), point.y()), FX1, FY1);
      break;
    case hRight:
      if (p1.x() < point.x() - 2 * HandleSize) PixelToPlan(QPoint(point.x(), p2.y()), FX2, FY2);
      break;
    case hBottom:
      if (p1.y() < point.y() - 2 * HandleSize) PixelToPlan(QPoint(p2.x(), point.y()), FX2, FY2);
      break;
    default: return;
  }
  InvalidateChange(oldArea);
}

// Call it after the corners have changed, with the area from before. It repaints what the old
// ellipse covered outside the new one's shrunken inside, then Invalidate adds the new ellipse
// itself.
void TPlanEllipse::InvalidateChange(const QRect& oldArea) {
  if (!FDestroying && !FPlan->IsDestroying()) {
    const int shrink = GeometryPenWidth() + HandleSize;
    const QRect visible = FPlan->PixelRect();
    QRegion uncovered = CreateEllipticRegion(oldArea, visible);
    uncovered -= CreateEllipticRegion(GetBoundsRect().adjusted(shrink, shrink, -shrink, -shrink), visible);
    if (!uncovered.isEmpty()) FPlan->InvalidateObjectArea(*this, uncovered);
  }
  Invalidate();
}

// The region is filled, so a click in the middle hits whatever the brush style.
bool TPlanEllipse::HitTest(int X, int Y) const { return CreateRegion().contains(QPoint(X, Y)); }

// Uses the same side midpoints as Draw, so the squares that react are those shown. Where squares
// overlap on a tiny ellipse, the first match wins: top, right, bottom, then left. Selection is not
// checked here, and handle is written even on a miss.
bool TPlanEllipse::HitHandle(int X, int Y, quint8& handle) const {
  const QPoint p1 = P1();
  const QPoint p2 = P2();
  const int cx = (p2.x() - p1.x()) / 2;
  const int cy = (p2.y() - p1.y()) / 2;
  handle = hNone;
  if (InSquare(X, Y, QPoint(p1.x() + cx, p1.y())))
    handle = hTop;
  else if (InSquare(X, Y, QPoint(p2.x(), p1.y() + cy)))
    handle = hRight;
  else if (InSquare(X, Y, QPoint(p1.x() + cx, p2.y())))
    handle = hBottom;
  else if (InSquare(X, Y, QPoint(p1.x(), p1.y() + cy)))
    handle = hLeft;
  return handle != hNone;
}

void TPlanEllipse::Invalidate() {
  if (FDestroying || FPlan->IsDestroying()) return;
  const QPoint p1 = P1();
  const QPoint p2 = P2();
  const int m = HandleSize + GeometryPenWidth();
  // One pixel more on the right and bottom, so the outline's last pixels are inside.
  const QRegion area = CreateEllipticRegion(std::min(p1.x(), p2.x()) - m, std::min(p1.y(), p2.y()) - m,
                                            std::max(p1.x(), p2.x()) + m + 1,
                                            std::max(p1.y(), p2.y()) + m + 1, FPlan->PixelRect());
  // The region is clipped to the plan's pixels, so an ellipse wholly outside them asks for no
  // repaint.
  if (!area.isEmpty()) FPlan->InvalidateObjectArea(*this, area);
}

}  // namespace molvex
