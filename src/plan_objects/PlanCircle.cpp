// TPlanCircle: centre and radius in plan units; the radius uses the horizontal scale.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "plan_objects/PlanContext.h"
#include "plan_objects/GradientFill.h"
#include "plan_objects/PlanObjects.h"
#include "platform/drawing/Canvas.h"

namespace molvex {

namespace {

// Draws and edits a circle kept as a centre and a radius in plan units. Placing a new circle and
// dragging a handle both turn a pixel distance from the centre into the radius through
// SetRadiusFromPixels. The areas marked for repainting are elliptic regions clipped to the plan's
// pixels, not rectangles, so the corners around the circle are left alone. A stored radius may be
// negative, for example after ResizeBy, so code that builds areas from it takes the absolute
// value.
bool InSquare(int X, int Y, QPoint c) {
  return std::abs(qint64(X) - c.x()) <= HandleSize && std::abs(qint64(Y) - c.y()) <= HandleSize;
}

int TruncDistance(qint64 dx, qint64 dy) {
  // Rounds down: offsets of 3 and 4 give 5, while 2 and 2 give 2. The cap is applied while the
  // value is still a double, since converting one too large for int is undefined.
  return int(std::min<double>(std::trunc(std::sqrt(double(dx * dx + dy * dy))), kPixelLimit * 4.0));
}

QRegion CircleAround(QPoint m, int radius, const QRect& visible) {
  // A negative radius would swap the corners, so it gives an empty region. A radius of 10 around
  // 50 spans 40 to 61.
  if (radius < 0) return QRegion();
  // One pixel more on the right and bottom, so the outline's last pixels are inside.
  return CreateEllipticRegion(m.x() - radius, m.y() - radius, m.x() + radius + 1,
                              m.y() + radius + 1, visible);
}

}  // namespace

TPlanCircle::TPlanCircle(QObject* owner) : TPlanObject(owner) {}

QByteArray TPlanCircle::GetObjectType() const { return QByteArrayLiteral("Circle"); }

int TPlanCircle::PixelRadius() const {
  return PlanToPixelX(FRadius, PlanWidth(), FPlan->ScaleX());
}

int TPlanCircle::DistanceFromCentre(int X, int Y) const {
  const QPoint m = Centre();
  return TruncDistance(qint64(X) - m.x(), qint64(Y) - m.y());
}

void TPlanCircle::StoreDragOrigin() {
  FDragOriginCentre = Centre();
  FDragOriginRadius = PixelRadius();
  TPlanObject::StoreDragOrigin();
}

QRect TPlanCircle::BoundsAt(int W, int H) const {
  const QPoint m = PlanToPixel(FX, FY, W, H);
  const int r = std::abs(PlanToPixelX(FRadius, W, FPlan->ScaleX()));
  // Half the pen lies outside the radius: 20 with a pen of 4 reaches 22 pixels from the centre.
  const int grow = r + GeometryPenWidth() / 2;
  return GdiRect(m.x() - grow, m.y() - grow, m.x() + grow, m.y() + grow);
}

QRect TPlanCircle::GetBoundsRect() const { return BoundsAt(PlanWidth(), PlanHeight()); }

QRegion TPlanCircle::RegionAt(int W, int H) const {
  // The region is smaller than the drawn circle, which keeps the gradient off the outline. A child
  // dragged under poChildrenClipping is also held to this smaller area.
  const int shrink = GeometryPenWidth() + HandleSize;
  return CreateEllipticRegion(BoundsAt(W, H).adjusted(shrink, shrink, -shrink, -shrink), QRect(0, 0, W, H));
}

QRegion TPlanCircle::CreateRegion() const { return RegionAt(PlanWidth(), PlanHeight()); }

void TPlanCircle::SetRadiusFromPixels(int length) {
  const int W = PlanWidth();
  // Without a width there is no scale to convert with, so the old radius stays.
  if (W > 0) FRadius = PixelToPlanX(length, W, FPlan->ScaleX());
}

bool TPlanCircle::PlaceNewPoint(int X, int Y, int) {
  const int clicks = FPlan->NewObjectClicks();
  if (clicks >= 2) return false;
  Invalidate();
  // The first click sets the centre and a radius of one pixel, and the second takes its distance
  // from that centre as the radius.
  if (clicks == 0) {
    PixelToPlan(QPoint(X, Y), FX, FY);
    SetRadiusFromPixels(1);
  } else {
    SetRadiusFromPixels(DistanceFromCentre(X, Y));
  }
  Invalidate();
  return true;
}

bool TPlanCircle::IsContainer() const { return true; }

TPlanObject* TPlanCircle::Clone(TPlanObject* parent) {
  auto* copy = NewCopyWithProperties<TPlanCircle>(parent);
  // Shifted by 4 plan units both ways, so the copy does not lie exactly on the original.
  copy->SetX(SaturatedAdd(copy->X(), 4));
  copy->SetY(SaturatedAdd(copy->Y(), 4));
  return copy;
}

void TPlanCircle::Draw(Canvas& canvas, int W, int H) {
  if (!ShouldDraw(*this)) return;
  const QPoint m = PlanToPixel(FX, FY, W, H);
  const int r = PlanToPixelX(FRadius, W, FPlan->ScaleX());
  // Room for the pen and the handles, which are drawn centred on the rim and so reach beyond it.
  const int reach = std::abs(r) + GeometryPenWidth() + 2 * HandleSize;
  if (canvas.MayTouch(GdiRect(m.x() - reach, m.y() - reach, m.x() + reach, m.y() + reach))) {
    ApplyObjectPenAndBrush(*this, canvas);
    if (FGradient.Active) {
      // Taken at the canvas size, so exports at other sizes fill the drawn circle.
      GradientFillRegion(canvas, BoundsAt(W, H), RegionAt(W, H), FGradient.StartColor,
                         FGradient.EndColor, FGradient.Direction, FGradient.Colors);
      canvas.Brush.style = bsClear;
    }
    canvas.Ellipse(m.x() - r, m.y() - r, m.x() + r, m.y() + r);
    if (ShowsHandles(*this)) {
      // Pen and brush still hold the object's own look here, and a bitmap left in the brush could
      // show in the handle squares.
      canvas.Pen.color = FPlan->SelectColor();
      canvas.Pen.width = 1;
      canvas.Brush.color = FPlan->SelectColor();
      canvas.Brush.style = bsSolid;
      canvas.Brush.bitmap.reset();
      // Top, right, bottom and left: the same four points that HitHandle tests before it falls
      // back to the quadrants.
      DrawHandleSquare(canvas, QPoint(m.x(), m.y() - r));
      DrawHandleSquare(canvas, QPoint(m.x() + r, m.y()));
      DrawHandleSquare(canvas, QPoint(m.x(), m.y() + r));
      DrawHandleSquare(canvas, QPoint(m.x() - r, m.y()));
    }
  }
  // Outside the test above, because children may be visible where the circle itself is not.
  DrawChildren(canvas, W, H);
}

void TPlanCircle::InvalidateChange(const QRect& oldBounds) {
  if (!FDestroying && !FPlan->IsDestroying()) {
    const int grow = GeometryPenWidth() + HandleSize;
    const QRect visible = FPlan->PixelRect();
    // The old disc, enlarged, minus the new one, shrunk. A move leaves a crescent where the circle
    // was, and a smaller radius leaves a ring.
    QRegion uncovered = CreateEllipticRegion(oldBounds.adjusted(-grow, -grow, grow + 1, grow + 1), visible);
    uncovered -= CreateEllipticRegion(GetBoundsRect().adjusted(grow, grow, -grow, -grow), visible);
    if (!uncovered.isEmpty()) FPlan->InvalidateObjectArea(*this, uncovered);
  }
  Invalidate();
}

void TPlanCircle::DragTo(QPoint point) {
  const QPoint centre = point + FDragOriginCentre - FPlan->PressPoint();
  // The centre alone has to lie in the parent's region, so the rim may cross the parent's edge.
  if (FParent && FPlan->HasOption(poChildrenClipping) &&
      !FParent->CreateRegion().contains(centre))
    return;
  // Taken before the centre changes, because InvalidateChange needs the place being left.
  const QRect oldBounds = GetBoundsRect();
  PixelToPlan(centre, FX, FY);
  InvalidateChange(oldBounds);
  TPlanObject::DragTo(point);
}

void TPlanCircle::DragHandle(QPoint point) {
  if (FPlan->PressedHandle() == hNone) return;
  const QRect oldBounds = GetBoundsRect();
  // Every handle acts alike: the rim follows the pointer's distance while the centre stays put.
  SetRadiusFromPixels(DistanceFromCentre(point.x(), point.y()));
  InvalidateChange(oldBounds);
}

void TPlanCircle::FillProperties() {
  TPlanObject::FillProperties();
  WriteIntProperty("X", FX);
  WriteIntProperty("Y", FY);
  WriteIntProperty("Radius", FRadius);
}

bool TPlanCircle::HitTest(int X, int Y) const {
  // The inside counts as well as the rim. As the distance is rounded down, a point 20.9 pixels
  // away still hits a radius of 20.
  return DistanceFromCentre(X, Y) <= PixelRadius();
}

bool TPlanCircle::IsStandardProperty(QByteArrayView key) const {
  const QByteArray upper = key.toByteArray().toUpper();
  if (upper == "X" || upper == "Y" || upper == "RADIUS") return true;
  return TPlanObject::IsStandardProperty(key);
}

bool TPlanCircle::HitHandle(int X, int Y, quint8& handle) const {
  handle = hNone;
  const QPoint m = Centre();
  const int r = PixelRadius();
  const int d = DistanceFromCentre(X, Y);
  // The whole rim can be grabbed, not just the four squares. With a radius of 20 and a HandleSize
  // of 3, distances 18 to 22 pass, as both ends are excluded.
  if (!(r - HandleSize < d && d < r + HandleSize)) return false;
  if (InSquare(X, Y, QPoint(m.x(), m.y() - r)))
    handle = hTop;
  else if (InSquare(X, Y, QPoint(m.x() + r, m.y())))
    handle = hRight;
  else if (InSquare(X, Y, QPoint(m.x(), m.y() + r)))
    handle = hBottom;
  else if (InSquare(X, Y, QPoint(m.x() - r, m.y())))
    handle = hLeft;
  else if (X < m.x() && Y < m.y())
    handle = hTopLeft;
  else if (X > m.x() && Y < m.y())
    handle = hTopRight;
  else if (X < m.x() && Y > m.y())
    handle = hBottomLeft;
  else if (X > m.x() && Y > m.y())
    handle = hBottomRight;
  return true;
}

void TPlanCircle::MoveBy(int dX, int dY) {
  Invalidate();
  FX = SaturatedAdd(FX, dX);
  FY = SaturatedAdd(FY, dY);
  Invalidate();
  TPlanObject::MoveBy(dX, dY);
}

void TPlanCircle::ResizeBy(int dX, int) {
  Invalidate();
  // The horizontal step alone changes the radius, and the vertical one is ignored.
  FRadius = SaturatedAdd(FRadius, dX);
  Invalidate();
}

void TPlanCircle::Invalidate() {
  if (FDestroying || FPlan->IsDestroying()) return;
  // The margin covers the outline and the handles on the rim. Setters call this before and after a
  // change, so both places are marked.
  const QRegion area = CircleAround(Centre(), std::abs(PixelRadius()) + 2 * GeometryPenWidth() + HandleSize, FPlan->PixelRect());
  if (!area.isEmpty()) FPlan->InvalidateObjectArea(*this, area);
}

void TPlanCircle::ApplyProperties() {
  TPlanObject::ApplyProperties();
  ReadIntProperty("X", FX);
  ReadIntProperty("Y", FY);
  ReadIntProperty("Radius", FRadius);
}

void TPlanCircle::SetX(int value) { SetCoordinate(FX, value); }

void TPlanCircle::SetY(int value) { SetCoordinate(FY, value); }

void TPlanCircle::SetRadius(int value) { SetCoordinate(FRadius, value); }

std::vector<int> TPlanCircle::GetGeometry() const { return {FX, FY, FRadius}; }

void TPlanCircle::SetGeometry(const std::vector<int>& values) {
  // Expects X, Y and radius in the order GetGeometry gives them. A list of another length changes
  // nothing.
  if (values.size() != 3) return;
  Invalidate();
  FX = values[0];
  FY = values[1];
  FRadius = values[2];
  Invalidate();
}

}  // namespace molvex
