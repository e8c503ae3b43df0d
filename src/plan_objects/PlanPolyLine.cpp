// TPlanPolyLine: an open chain of segments, hit near its segments.

#include <cmath>

#include "plan_objects/PlanContext.h"
#include "plan_objects/PlanObjects.h"
#include "platform/drawing/Canvas.h"

namespace molvex {

TPlanPolyLine::TPlanPolyLine(QObject* owner) : TPlanPolygon(owner) {}

QByteArray TPlanPolyLine::GetObjectType() const { return QByteArrayLiteral("PolyLine"); }

QRegion TPlanPolyLine::CreateRegion() const { return QRegion(); }

bool TPlanPolyLine::ClosesAt(int X, int Y) {
  // The point before the last is the last one a press placed; the last follows the
  // pointer and stays.
  const QPoint placed = FControlPoints[size_t(FPointCount - 2)];
  return std::trunc(std::hypot(double(X - placed.x()), double(Y - placed.y()))) <= 2 * HandleSize;
}

bool TPlanPolyLine::IsContainer() const { return false; }

TPlanObject* TPlanPolyLine::Clone(TPlanObject* parent) { return CloneAs<TPlanPolyLine>(parent); }

void TPlanPolyLine::Draw(Canvas& canvas, int W, int H) {
  if (!ShouldDraw(*this)) return;
  const QPolygon points = ComputeDrawPoints(W, H);
  if (points.isEmpty()) return;
  const int grow = GeometryPenWidth() + 2 * HandleSize;
  if (!canvas.MayTouch(points.boundingRect().adjusted(-grow, -grow, grow, grow))) return;
  ApplyObjectPenAndBrush(*this, canvas);
  canvas.Polyline(points);
  DrawVertexMarks(canvas, points);
}

bool TPlanPolyLine::HitTest(int X, int Y) const {
  const QPoint P(X, Y);
  const int width = GeometryPenWidth();
  for (int k = 1; k < FPointCount; ++k)
    if (PointNearSegment(P, FControlPoints[size_t(k - 1)], FControlPoints[size_t(k)], width)) return true;
  return false;
}

}  // namespace molvex
