// TPlanTraceLine: a polyline drawn as a route, with a start dot and arrow heads.

#include <cmath>

#include "plan_objects/PlanContext.h"
#include "plan_objects/PlanObjects.h"
#include "platform/drawing/Canvas.h"

namespace molvex {

TPlanTraceLine::TPlanTraceLine(QObject* owner) : TPlanPolyLine(owner) {}

QByteArray TPlanTraceLine::GetObjectType() const { return QByteArrayLiteral("TraceLine"); }

QRect TPlanTraceLine::GetBoundsRect() const {
  const QRect points = PointsRect();
  if (points.isEmpty()) return points;
  // The start dot reaches HandleSize + pen width from its point and an arrow's wings
  // reach its half width beside a segment's end: the bounds hold both, so that
  // invalidation repaints all that was drawn.
  const int wings = PlanToPixelX(TraceArrowHalfWidth, PlanWidth(), FPlan->ScaleX());
  const int grow = HandleSize + std::max(GeometryPenWidth() - GeometryPenWidth() / 2, wings);
  return points.adjusted(-grow, -grow, grow, grow);
}

TPlanObject* TPlanTraceLine::Clone(TPlanObject* parent) { return CloneAs<TPlanTraceLine>(parent); }

bool TPlanTraceLine::ArrowHead(QPoint S, QPoint E, int W, QPolygon& triangle) const {
  const int L = PlanToPixelX(TraceArrowLength, W, FPlan->ScaleX());
  const int D = PlanToPixelX(TraceArrowHalfWidth, W, FPlan->ScaleX());
  const double dx = double(E.x()) - S.x();
  const double dy = double(E.y()) - S.y();
  const double len = std::trunc(std::sqrt(dx * dx + dy * dy));
  if (len <= L) return false;
  const QPoint B(E.x() - int(std::trunc(L * dx / len)), E.y() - int(std::trunc(L * dy / len)));
  const int wx = int(std::trunc(D * dy / len));
  const int wy = int(std::trunc(D * dx / len));
  triangle = QPolygon({E, QPoint(B.x() - wx, B.y() + wy), QPoint(B.x() + wx, B.y() - wy)});
  return true;
}

void TPlanTraceLine::Draw(Canvas& canvas, int W, int H) {
  if (FPointCount == 0 || !ShouldDraw(*this)) return;
  const QPolygon points = ComputeDrawPoints(W, H);
  const int L = PlanToPixelX(TraceArrowLength, W, FPlan->ScaleX());
  const int grow = GeometryPenWidth() + 2 * HandleSize + L;
  if (!canvas.MayTouch(points.boundingRect().adjusted(-grow, -grow, grow, grow))) return;
  ApplyObjectPenAndBrush(*this, canvas);
  canvas.Polyline(points);

  canvas.Brush.style = bsSolid;
  canvas.Brush.color = canvas.Pen.color;
  canvas.Brush.bitmap.reset();
  const int w = canvas.Pen.width;
  const QPoint start = points.first();
  canvas.Ellipse(start.x() - HandleSize - w, start.y() - HandleSize - w, start.x() + HandleSize + w,
                 start.y() + HandleSize + w);
  QPolygon triangle;
  for (int k = 1; k < points.size(); ++k)
    if (ArrowHead(points[k - 1], points[k], W, triangle)) canvas.Polygon(triangle);
  DrawVertexMarks(canvas, points);
}

}  // namespace molvex
