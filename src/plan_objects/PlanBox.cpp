// TPlanBox: an axis-parallel rectangle between two corners in plan units.

#include <algorithm>
#include <cstdlib>

#include "plan_objects/PlanContext.h"
#include "plan_objects/GradientFill.h"
#include "plan_objects/PlanObjects.h"
#include "platform/drawing/Canvas.h"

namespace molvex {

namespace {

// Keeps a rectangle as two corners in plan units and converts them to pixels for drawing, hit
// tests and dragging. The corners are not sorted: dragging or resizing can carry one past the
// other, so code that needs a left or top edge has to compare them. During a drag, StoreDragOrigin
// records the pixel corners once and DragTo works from that record on each move, so rounding does
// not add up. Changes mark both the old and the new area for repainting.
inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// HandleSize is half the side: a value of 3 would accept a square 7 pixels wide, centre included.
bool InSquare(int X, int Y, QPoint c) {
  return std::abs(X - c.x()) <= HandleSize && std::abs(Y - c.y()) <= HandleSize;
}

bool InRange(int v, int low, int high) { return v >= low && v <= high; }

}  // namespace

TPlanBox::TPlanBox(QObject* owner) : TPlanObject(owner) {}

QByteArray TPlanBox::GetObjectType() const { return QByteArrayLiteral("Box"); }

void TPlanBox::StoreDragOrigin() {
  FDragOrigin[0] = P1();
  FDragOrigin[1] = P2();
  TPlanObject::StoreDragOrigin();
}

QRect TPlanBox::BoundsAt(int W, int H) const {
  // Half the pen width lies outside the corner lines, and the handles reach further out still.
  return SpannedRect(PlanToPixel(FX1, FY1, W, H), PlanToPixel(FX2, FY2, W, H),
                     HandleSize + GeometryPenWidth() / 2);
}

QRect TPlanBox::GetBoundsRect() const { return BoundsAt(PlanWidth(), PlanHeight()); }

bool TPlanBox::PlaceNewPoint(int X, int Y, int) {
  const int clicks = FPlan->NewObjectClicks();
  // The first click (count 0) puts both corners on one point, the next moves the second corner
  // alone, and later ones are refused.
  if (clicks >= 2) return false;
  Invalidate();
  const QPoint point(X, Y);
  if (clicks == 0) PixelToPlan(point, FX1, FY1);
  PixelToPlan(point, FX2, FY2);
  Invalidate();
  return true;
}

bool TPlanBox::IsContainer() const { return true; }

TPlanObject* TPlanBox::Clone(TPlanObject* parent) { return CloneAs<TPlanBox>(parent); }

void TPlanBox::Draw(Canvas& canvas, int W, int H) {
  if (!ShouldDraw(*this)) return;
  const QPoint p1 = PlanToPixel(FX1, FY1, W, H);
  const QPoint p2 = PlanToPixel(FX2, FY2, W, H);
  // This test covers the box alone. The children are drawn even when it fails, since a child may
  // reach beyond its parent.
  if (canvas.MayTouch(SpannedRect(p1, p2, GeometryPenWidth() + 2 * HandleSize))) {
    ApplyObjectPenAndBrush(*this, canvas);
    if (FGradient.Active) {
      // Insets the gradient by the pen width so that it stays inside the outline: corners at 10
      // and 110 with a pen of 2 fill from 12 to 108.
      const int w = canvas.Pen.width;
      GradientFill(canvas, GdiRect(p1.x() + w, p1.y() + w, p2.x() - w, p2.y() - w),
                   FGradient.StartColor, FGradient.EndColor, FGradient.Direction,
                   FGradient.Colors);
      // Rectangle would otherwise fill with the brush and cover the gradient.
      canvas.Brush.style = bsClear;
    }
    canvas.Rectangle(p1.x(), p1.y(), p2.x(), p2.y());
    if (ShowsHandles(*this)) DrawSelectionMarks(canvas, *FPlan, p1, p2);
  }
  DrawChildren(canvas, W, H);
}

bool TPlanBox::ParentAllows(QPoint n1, QPoint n2) const {
  if (!FParent || !FPlan->HasOption(poChildrenClipping)) return true;
  const QRegion area = FParent->CreateRegion();
  // One corner inside the parent's region is enough, so the box may stick out of its parent.
  return area.contains(n1) || area.contains(n2);
}

void TPlanBox::DragTo(QPoint point) {
  // The corner keeps its distance from the press point: pressed at 100 with the corner at 40, a
  // pointer at 130 puts the corner at 70.
  const QPoint n1 = point + FDragOrigin[0] - FPlan->PressPoint();
  const QPoint n2 = point + FDragOrigin[1] - FPlan->PressPoint();
  if (!ParentAllows(n1, n2)) return;
  const int grow = GeometryPenWidth() + 2 * HandleSize;
  // Must be taken before the corners change, or the place the box leaves could not be repainted.
  const QRect oldArea = GetBoundsRect().adjusted(-grow, -grow, grow, grow);
  PixelToPlan(n1, FX1, FY1);
  PixelToPlan(n2, FX2, FY2);
  InvalidateChange(oldArea);
  TPlanObject::DragTo(point);
}

void TPlanBox::DragHandle(QPoint point) {
  const int grow = GeometryPenWidth() + HandleSize;
  const QRect oldArea = GetBoundsRect().adjusted(-grow, -grow, grow, grow);
  const QPoint p1 = P1();
  const QPoint p2 = P2();
  switch (FPlan->PressedHandle()) {
    case hLeft: PixelToPlan(QPoint(point.x(), p1.y()), FX1, FY1); break;
    case hTopLeft: PixelToPlan(point, FX1, FY1); break;
    case hTop: PixelToPlan(QPoint(p1.x(), point.y()), FX1, FY1); break;
    case hTopRight:
      // Top right is no stored corner: it shares its y with corner 1 and its x with corner 2, so
      // each corner changes in one coordinate. Bottom left works the other way round.
      PixelToPlan(QPoint(p1.x(), point.y()), FX1, FY1);
      PixelToPlan(QPoint(point.x(), p2.y()), FX2, FY2);
      break;
    case hRight: PixelToPlan(QPoint(point.x(), p2.y()), FX2, FY2); break;
    case hBottomRight: PixelToPlan(point, FX2, FY2); break;
    case hBottom: PixelToPlan(QPoint(p2.x(), point.y()), FX2, FY2); break;
    case hBottomLeft:
      PixelToPlan(QPoint(point.x(), p1.y()), FX1, FY1);
      PixelToPlan(QPoint(p2.x(), point.y()), FX2, FY2);
      break;
    default: break;
  }
  InvalidateChange(oldArea);
}

void TPlanBox::InvalidateChange(const QRect& oldArea) {
  if (!FDestroying && !FPlan->IsDestroying()) {
    const int shrink = GeometryPenWidth() + HandleSize;
    // The new box is shrunk before it is cut from the old area, so the strip with its outline and
    // handles is still repainted. For a small box nothing is left after shrinking, and the whole
    // old area is marked.
    const QRect inner = GetBoundsRect().adjusted(shrink, shrink, -shrink, -shrink);
    QRegion uncovered(oldArea);
    if (!inner.isEmpty()) uncovered -= QRegion(inner);
    if (!uncovered.isEmpty()) FPlan->InvalidateObjectArea(*this, uncovered);
  }
  Invalidate();
}

void TPlanBox::FillProperties() {
  TPlanObject::FillProperties();
  WriteIntProperty("X1", FX1);
  WriteIntProperty("Y1", FY1);
  WriteIntProperty("X2", FX2);
  WriteIntProperty("Y2", FY2);
}

bool TPlanBox::HitTest(int X, int Y) const {
  const QPoint p1 = P1();
  const QPoint p2 = P2();
  // The whole inside counts as a hit, even when the brush is clear.
  return InRange(X, std::min(p1.x(), p2.x()) - HandleSize, std::max(p1.x(), p2.x()) + HandleSize) &&
         InRange(Y, std::min(p1.y(), p2.y()) - HandleSize, std::max(p1.y(), p2.y()) + HandleSize);
}

bool TPlanBox::IsStandardProperty(QByteArrayView key) const {
  // Matches X1, Y1, X2 and Y2 in either case, so "x1" is accepted too.
  if (key.size() == 2 && (AsciiUpper(key[0]) == 'X' || AsciiUpper(key[0]) == 'Y') &&
      (key[1] == '1' || key[1] == '2'))
    return true;
  return TPlanObject::IsStandardProperty(key);
}

bool TPlanBox::HitHandle(int X, int Y, quint8& handle) const {
  const QPoint p1 = P1();
  const QPoint p2 = P2();
  const int minX = std::min(p1.x(), p2.x()) - HandleSize;
  const int maxX = std::max(p1.x(), p2.x()) + HandleSize;
  handle = hNone;
  // Corners are tested before edges, because the top and bottom strips run the full width and
  // would take clicks meant for a corner.
  if (InSquare(X, Y, p1))
    handle = hTopLeft;
  else if (InSquare(X, Y, QPoint(p2.x(), p1.y())))
    handle = hTopRight;
  else if (InSquare(X, Y, p2))
    handle = hBottomRight;
  else if (InSquare(X, Y, QPoint(p1.x(), p2.y())))
    handle = hBottomLeft;
  else if (InRange(X, minX, maxX) && InRange(Y, p1.y() - 2 * HandleSize, p1.y() + 2 * HandleSize))
    handle = hTop;
  else if (InRange(X, p2.x() - HandleSize, p2.x() + HandleSize) && InRange(Y, p1.y(), p2.y()))
    handle = hRight;
  else if (InRange(X, minX, maxX) && InRange(Y, p2.y() - 2 * HandleSize, p2.y() + 2 * HandleSize))
    handle = hBottom;
  else if (InRange(X, p1.x() - HandleSize, p1.x() + HandleSize) && InRange(Y, p1.y(), p2.y()))
    handle = hLeft;
  return handle != hNone;
}

void TPlanBox::MoveBy(int dX, int dY) {
  Invalidate();
  // A corner near the int limit stops there instead of wrapping round to the other side of the
  // plan.
  FX1 = SaturatedAdd(FX1, dX);
  FX2 = SaturatedAdd(FX2, dX);
  FY1 = SaturatedAdd(FY1, dY);
  FY2 = SaturatedAdd(FY2, dY);
  Invalidate();
  TPlanObject::MoveBy(dX, dY);
}

void TPlanBox::ResizeBy(int dX, int dY) {
  Invalidate();
  // Corner 1 stays fixed. A large negative step moves corner 2 past it and leaves the corners in
  // reverse order.
  FX2 = SaturatedAdd(FX2, dX);
  FY2 = SaturatedAdd(FY2, dY);
  Invalidate();
}

void TPlanBox::Invalidate() {
  if (FDestroying) return;
  InvalidateRect(SpannedRect(P1(), P2(), 2 * HandleSize + GeometryPenWidth()));
}

void TPlanBox::ApplyProperties() {
  TPlanObject::ApplyProperties();
  ReadIntProperty("X1", FX1);
  ReadIntProperty("Y1", FY1);
  ReadIntProperty("X2", FX2);
  ReadIntProperty("Y2", FY2);
}

void TPlanBox::SetX1(int value) { SetCoordinate(FX1, value); }

void TPlanBox::SetY1(int value) { SetCoordinate(FY1, value); }

void TPlanBox::SetX2(int value) { SetCoordinate(FX2, value); }

void TPlanBox::SetY2(int value) { SetCoordinate(FY2, value); }

// SetGeometry expects the values in this same order.
std::vector<int> TPlanBox::GetGeometry() const { return {FX1, FY1, FX2, FY2}; }

void TPlanBox::SetGeometry(const std::vector<int>& values) {
  // A list of any other length is ignored and leaves the box as it was.
  if (values.size() != 4) return;
  Invalidate();
  FX1 = values[0];
  FY1 = values[1];
  FX2 = values[2];
  FY2 = values[3];
  Invalidate();
}

}  // namespace molvex
