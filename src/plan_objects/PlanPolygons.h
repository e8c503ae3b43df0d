#pragma once
// Polygon, polyline and trace line: objects made of a list of points.
// Included at the end of PlanObjects.h; include that header, not this one.

#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QRegion>
#include <vector>

namespace molvex {

// Trace line arrow heads, in plan units along the horizontal scale.
inline constexpr int TraceArrowLength = 15;
inline constexpr int TraceArrowHalfWidth = 5;

// Whether P lies within width + HandleSize pixels of the segment A-B (and inside the
// segment's rectangle grown by HandleSize): the hit rule of polylines.
bool PointNearSegment(QPoint P, QPoint A, QPoint B, int width);

// A closed, filled outline through its points; kind word "Polygon".
class TPlanPolygon : public TPlanObject {
 public:
  static constexpr char kClassName[] = "TPlanPolygon";

  explicit TPlanPolygon(QObject* owner);

  QByteArray GetObjectType() const override;
  void StoreDragOrigin() override;
  QRect GetBoundsRect() const override;
  QRegion CreateRegion() const override;
  bool PlaceNewPoint(int X, int Y, int stage) override;
  bool IsContainer() const override;
  TPlanObject* Clone(TPlanObject* parent) override;
  void Draw(Canvas& canvas, int W, int H) override;
  void DragTo(QPoint point) override;
  void DragHandle(QPoint point) override;
  void FillProperties() override;
  void Delete() override;
  bool HitTest(int X, int Y) const override;
  bool IsStandardProperty(QByteArrayView key) const override;
  bool HitHandle(int X, int Y, quint8& handle) const override;
  void MoveBy(int dX, int dY) override;
  void ResizeBy(int dX, int dY) override;  // does nothing: points are moved one by one
  void Invalidate() override;
  void PlanResized() override;
  void ApplyProperties() override;
  std::vector<int> GetGeometry() const override;
  void SetGeometry(const std::vector<int>& values) override;

  int PointCount() const { return FPointCount; }
  // A negative count is taken as 0; kept points stay, new ones are (0, 0).
  void SetPointCount(int n);
  // Point i in plan units; (-1, -1) for an invalid index.
  QPoint GetPoint(int i) const;
  // Ignored for an invalid index; invalidates the old and the new area.
  void SetPoint(int i, QPoint point);
  // Ignored for an invalid index or when 3 points or fewer are left.
  void DeletePoint(int i);

  const std::vector<QPoint>& Points() const { return FPoints; }
  const std::vector<QPoint>& ControlPoints() const { return FControlPoints; }
  const std::vector<QPoint>& DragOrigin() const { return FDragOrigin; }
  int DraggedVertex() const { return FDraggedVertex; }

 protected:
  ~TPlanPolygon() override = default;

  template <class T>
  TPlanObject* CloneAs(TPlanObject* parent);
  // The smallest rectangle holding the control points, grown by pen width div 2
  // (right and bottom edges outside); empty without points.
  QRect PointsRect() const;
  // The points at W x H, as a polygon for the canvas. Nothing is kept, so that two
  // threads may draw one object into two parts of a picture.
  QPolygon ComputeDrawPoints(int W, int H) const;
  // The vertex marks of a selected, editable object.
  void DrawVertexMarks(Canvas& canvas, const QPolygon& points) const;
  void UpdateControlPoint(int i);
  void UpdateControlPoints();
  // Calls visit(axis, point index, value text) for the first line of each point key
  // ("X1", "y2" ...) in one pass, until it returns false.
  template <class Visit>
  void VisitPointLines(Visit visit) const;
  // Whether those lines already hold the points, so that a save changes nothing.
  bool PointLinesHoldPoints() const;
  // A plan point from a control pixel point (straight conversion).
  QPoint PlanPointOf(QPoint pixel) const;
  // The finishing test of PlaceNewPoint at a press; the polygon closes on its first point.
  virtual bool ClosesAt(int X, int Y);

  qint32 FPointCount = 0;
  std::vector<QPoint> FPoints;
  std::vector<QPoint> FControlPoints;
  std::vector<QPoint> FDragOrigin;
  mutable qint32 FDraggedVertex = -1;  // set by HitHandle
};

// An open chain of segments; kind word "PolyLine".
class TPlanPolyLine : public TPlanPolygon {
 public:
  static constexpr char kClassName[] = "TPlanPolyLine";

  explicit TPlanPolyLine(QObject* owner);

  QByteArray GetObjectType() const override;
  QRegion CreateRegion() const override;
  bool IsContainer() const override;
  TPlanObject* Clone(TPlanObject* parent) override;
  void Draw(Canvas& canvas, int W, int H) override;
  bool HitTest(int X, int Y) const override;

 protected:
  ~TPlanPolyLine() override = default;
  // Ends on the last point placed by a press.
  bool ClosesAt(int X, int Y) override;
};

// A route: a polyline with a dot at its start and an arrow head at the end of every
// segment long enough to carry one; kind word "TraceLine".
class TPlanTraceLine : public TPlanPolyLine {
 public:
  static constexpr char kClassName[] = "TPlanTraceLine";

  explicit TPlanTraceLine(QObject* owner);

  QByteArray GetObjectType() const override;
  QRect GetBoundsRect() const override;
  TPlanObject* Clone(TPlanObject* parent) override;
  void Draw(Canvas& canvas, int W, int H) override;

  // The arrow head of the segment S-E on a surface W pixels wide: tip E and the two
  // wings; false when the segment is not longer than the arrow.
  bool ArrowHead(QPoint S, QPoint E, int W, QPolygon& triangle) const;

 protected:
  ~TPlanTraceLine() override = default;
};

}  // namespace molvex
