// TPlanLine: a straight segment between two points in plan units.

#include <algorithm>
#include <cstdlib>

#include "plan_objects/PlanContext.h"
#include "plan_objects/PlanObjects.h"
#include "platform/drawing/Canvas.h"

namespace molvex {

namespace {

// Draws, drags, hit-tests and stores a segment whose two ends are kept in plan units and converted
// to pixels for drawing. Mouse input takes the opposite way through PixelToPlan. A change of
// geometry invalidates the area before and after it, so that the old line is erased and the new
// one painted. A drag needs StoreDragOrigin first, because DragTo places both ends relative to the
// points saved there.
inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Rectangle spanned by two points with its corners put in order, grown on every side.
QRect Spanned(QPoint a, QPoint b, int grow) {
  return GdiRect(std::min(a.x(), b.x()) - grow, std::min(a.y(), b.y()) - grow,
                 std::max(a.x(), b.x()) + grow, std::max(a.y(), b.y()) + grow);
}

// The square is centred on c and includes its edges, so it is 2 * HandleSize + 1 pixels wide.
bool InSquare(int X, int Y, QPoint c) {
  return std::abs(X - c.x()) <= HandleSize && std::abs(Y - c.y()) <= HandleSize;
}

}  // namespace

TPlanLine::TPlanLine(QObject* owner) : TPlanObject(owner) {}

QByteArray TPlanLine::GetObjectType() const { return QByteArrayLiteral("Line"); }

// Select calls this, so a drag starts from the ends as they were then. DragTo adds the whole mouse
// travel to them each time, and rounding does not build up from step to step.
void TPlanLine::StoreDragOrigin() {
  FDragOrigin[0] = P1();
  FDragOrigin[1] = P2();
  TPlanObject::StoreDragOrigin();
}

QRect TPlanLine::GetBoundsRect() const {
  return Spanned(P1(), P2(), HandleSize + GeometryPenWidth() / 2);
}

// A segment encloses no area, so the region is empty and contains no point.
QRegion TPlanLine::CreateRegion() const { return QRegion(); }

bool TPlanLine::PlaceNewPoint(int X, int Y, int stage) {
  const int clicks = FPlan->NewObjectClicks();
  if (clicks >= 2) return false;
  Invalidate();
  const QPoint point(X, Y);
  // With a count of 0 both ends go to the point and the line starts with no length; with a count
  // of 1 only the second end follows.
  if (clicks == 0) PixelToPlan(point, FX1, FY1);
  PixelToPlan(point, FX2, FY2);
  Invalidate();
  return true;
}

bool TPlanLine::IsContainer() const { return false; }

TPlanObject* TPlanLine::Clone(TPlanObject* parent) {
  // The copy is shifted by 4 plan units so that it does not cover the original: (10, 10)-(50, 20)
  // becomes (14, 14)-(54, 24).
  auto* copy = NewCopyWithProperties<TPlanLine>(parent);
  copy->SetX1(SaturatedAdd(copy->X1(), 4));
  copy->SetY1(SaturatedAdd(copy->Y1(), 4));
  copy->SetX2(SaturatedAdd(copy->X2(), 4));
  copy->SetY2(SaturatedAdd(copy->Y2(), 4));
  return copy;
}

void TPlanLine::Draw(Canvas& canvas, int W, int H) {
  if (!ShouldDraw(*this)) return;
  const QPoint p1 = PlanToPixel(FX1, FY1, W, H);
  const QPoint p2 = PlanToPixel(FX2, FY2, W, H);
  // The margin equals that of InvalidationRect, so a line whose invalidated area touches the
  // painted one is not skipped.
  if (!canvas.MayTouch(Spanned(p1, p2, GeometryPenWidth() + 2 * HandleSize))) return;
  ApplyObjectPenAndBrush(*this, canvas);
  canvas.Polyline(QPolygon({p1, p2}));
  if (ShowsHandles(*this)) {
    // The handles keep the line's pen mode.
    canvas.Pen.color = FPlan->SelectColor();
    canvas.Pen.width = 1;
    canvas.Brush.color = FPlan->SelectColor();
    canvas.Brush.style = bsSolid;
    canvas.Brush.bitmap.reset();
    DrawHandleSquare(canvas, p1);
    DrawHandleSquare(canvas, p2);
  }
}

void TPlanLine::DragTo(QPoint point) {
  // Saved end plus mouse travel: an end at (100, 50), pressed at (30, 30) and dragged to (37, 32),
  // lands on (107, 52).
  const QPoint n1 = point + FDragOrigin[0] - FPlan->PressPoint();
  const QPoint n2 = point + FDragOrigin[1] - FPlan->PressPoint();
  if (FParent && FPlan->HasOption(poChildrenClipping)) {
    const QRegion area = FParent->CreateRegion();
    // One end inside the parent is enough; the move is refused only when both would lie outside.
    if (!area.contains(n1) && !area.contains(n2)) return;
  }
  // Must be taken before the coordinates change, or the old line would stay on screen.
  const QRect oldArea = InvalidationRect();
  PixelToPlan(n1, FX1, FY1);
  PixelToPlan(n2, FX2, FY2);
  InvalidateMoved(oldArea);
  TPlanObject::DragTo(point);
}

void TPlanLine::DragHandle(QPoint point) {
  const QRect oldArea = InvalidationRect();
  const quint8 handle = FPlan->PressedHandle();
  // HitHandle names the first end hLeft or hTop, depending on the slope. Both lead to that end
  // here.
  if (handle == hLeft || handle == hTop)
    PixelToPlan(point, FX1, FY1);
  else
    PixelToPlan(point, FX2, FY2);
  InvalidateMoved(oldArea);
}

void TPlanLine::FillProperties() {
  TPlanObject::FillProperties();
  WriteIntProperty("X1", FX1);
  WriteIntProperty("Y1", FY1);
  WriteIntProperty("X2", FX2);
  WriteIntProperty("Y2", FY2);
}

bool TPlanLine::HitTest(int X, int Y) const {
  X = std::clamp(X, -kPixelLimit, kPixelLimit);
  Y = std::clamp(Y, -kPixelLimit, kPixelLimit);
  const QPoint p1 = P1();
  const QPoint p2 = P2();
  const qint64 t = qint64(GeometryPenWidth()) + HandleSize;
  // With equal ends d is 0 and the distance test below would pass for any point, so a square of t
  // around the end decides instead.
  if (p1 == p2) return std::abs(qint64(X) - p1.x()) <= t && std::abs(qint64(Y) - p1.y()) <= t;
  auto dist2 = [](qint64 x1, qint64 y1, qint64 x2, qint64 y2) -> __int128 {
    return __int128((x1 - x2) * (x1 - x2)) + __int128((y1 - y2) * (y1 - y2));
  };
  const __int128 d = dist2(p1.x(), p1.y(), p2.x(), p2.y());
  const __int128 a = dist2(p1.x(), p1.y(), X, Y);
  const __int128 b = dist2(p2.x(), p2.y(), X, Y);
  // Squared distance from the line through P1 and P2 is (4ab - (d-a-b)^2) / 4d; compared
  // exactly, without the division.
  const __int128 e = d - a - b;
  // For (0, 0)-(10, 0) and the point (5, 3): d = 100, a = b = 34, e = 32, numerator = 4624 - 1024
  // = 3600, and 3600 / 400 is 9, the square of the distance 3.
  const __int128 numerator = 4 * a * b - e * e;
  if (numerator > __int128(t * t) * 4 * d) return false;
  // The test above measures to the endless line; the box cuts off points beyond the two ends.
  const QRect box = Spanned(p1, p2, HandleSize);
  // Edges included: the GDI rectangle's right and bottom are box.x() + box.width().
  return X >= box.left() && X <= box.x() + box.width() && Y >= box.top() &&
         Y <= box.y() + box.height();
}

bool TPlanLine::IsStandardProperty(QByteArrayView key) const {
  if (key.size() == 2 && (AsciiUpper(key[0]) == 'X' || AsciiUpper(key[0]) == 'Y') &&
      (key[1] == '1' || key[1] == '2'))
    return true;
  return TPlanObject::IsStandardProperty(key);
}

// The first end wins where both squares overlap. A vertical line, or one whose first end lies
// further right, reports hTop and hBottom. A miss still sets the handle, to hNone.
bool TPlanLine::HitHandle(int X, int Y, quint8& handle) const {
  const QPoint p1 = P1();
  const QPoint p2 = P2();
  if (InSquare(X, Y, p1)) {
    handle = p1.x() < p2.x() ? hLeft : hTop;
    return true;
  }
  if (InSquare(X, Y, p2)) {
    handle = p1.x() < p2.x() ? hRight : hBottom;
    return true;
  }
  handle = hNone;
  return false;
}

void TPlanLine::MoveBy(int dX, int dY) {
  Invalidate();
  FX1 = SaturatedAdd(FX1, dX);
  FX2 = SaturatedAdd(FX2, dX);
  FY1 = SaturatedAdd(FY1, dY);
  FY2 = SaturatedAdd(FY2, dY);
  Invalidate();
  TPlanObject::MoveBy(dX, dY);
}

void TPlanLine::ResizeBy(int dX, int dY) {
  Invalidate();
  FX2 = SaturatedAdd(FX2, dX);
  FY2 = SaturatedAdd(FY2, dY);
  Invalidate();
}

QRect TPlanLine::InvalidationRect() const {
  return Spanned(P1(), P2(), HandleSize + GeometryPenWidth() + HandleSize);
}

void TPlanLine::Invalidate() {
  if (FDestroying) return;
  InvalidateRect(InvalidationRect());
}

// Call after the coordinates have changed. The inner part of the new bounds is taken out of the
// old area because the closing Invalidate covers it anyway.
void TPlanLine::InvalidateMoved(const QRect& oldArea) {
  const int shrink = GeometryPenWidth() + HandleSize;
  const QRect inner = GetBoundsRect().adjusted(shrink, shrink, -shrink, -shrink);
  QRegion uncovered(oldArea);
  if (inner.isValid()) uncovered -= QRegion(inner);
  if (!uncovered.isEmpty() && !FDestroying && !FPlan->IsDestroying()) FPlan->InvalidateObjectArea(*this, uncovered);
  Invalidate();
}

void TPlanLine::ApplyProperties() {
  TPlanObject::ApplyProperties();
  ReadIntProperty("X1", FX1);
  ReadIntProperty("Y1", FY1);
  ReadIntProperty("X2", FX2);
  ReadIntProperty("Y2", FY2);
}

void TPlanLine::SetX1(int value) { SetCoordinate(FX1, value); }

void TPlanLine::SetY1(int value) { SetCoordinate(FY1, value); }

void TPlanLine::SetX2(int value) { SetCoordinate(FX2, value); }

void TPlanLine::SetY2(int value) { SetCoordinate(FY2, value); }

std::vector<int> TPlanLine::GetGeometry() const { return {FX1, FY1, FX2, FY2}; }

// Takes the order that GetGeometry returns; a list of another length changes nothing.
void TPlanLine::SetGeometry(const std::vector<int>& values) {
  if (values.size() != 4) return;
  Invalidate();
  FX1 = values[0];
  FY1 = values[1];
  FX2 = values[2];
  FY2 = values[3];
  Invalidate();
}

}  // namespace molvex
