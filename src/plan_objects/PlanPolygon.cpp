// TPlanPolygon: a closed outline through a list of points in plan units, with pixel
// caches for the control (hit tests, dragging) and for the last drawing.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "plan_objects/PlanContext.h"
#include "plan_objects/GradientFill.h"
#include "plan_objects/PlanObjects.h"
#include "platform/drawing/Canvas.h"

namespace molvex {

namespace {

inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Point keys count from 1 while the vectors count from 0, so PointKey('X', 1) gives "X1", the key
// of FPoints[0].
QByteArray PointKey(char axis, int n) { return axis + QByteArray::number(n); }

QPoint MovedPoint(QPoint point, int dX, int dY) {
  return QPoint(SaturatedAdd(point.x(), dX), SaturatedAdd(point.y(), dY));
}

}  // namespace

bool PointNearSegment(QPoint P, QPoint A, QPoint B, int width) {
  const qint64 t = qint64(width) + HandleSize;
  // A segment of no length would make d zero and the division below meaningless, so the point
  // itself is tested, with a square of reach t around it.
  if (A == B) return std::abs(qint64(P.x()) - A.x()) <= t && std::abs(qint64(P.y()) - A.y()) <= t;
  // The differences are widened to 64 bits before subtracting, and their squares to 128 bits,
  // because num multiplies two squared distances.
  auto square = [](qint64 dx, qint64 dy) -> __int128 { return __int128(dx) * dx + __int128(dy) * dy; };
  // d, r and q are the squared sides AB, AP and BP of the triangle. For A (0, 0), B (10, 0), P (5,
  // 3) they are 100, 34 and 34, num is 4 * 34 * 34 - 32 * 32 = 3600, and dist2 is 3600 / 400 = 9,
  // a distance of 3.
  const __int128 d = square(qint64(A.x()) - B.x(), qint64(A.y()) - B.y());
  const __int128 r = square(qint64(A.x()) - P.x(), qint64(A.y()) - P.y());
  const __int128 q = square(qint64(B.x()) - P.x(), qint64(B.y()) - P.y());
  // Squared distance from the line through A and B (Heron's formula, in integers).
  __int128 num = 4 * r * q - (d - r - q) * (d - r - q);
  if (num < 0) num = -num;
  const long double dist2 = static_cast<long double>(num) / (4.0L * static_cast<long double>(d));
  if (dist2 > static_cast<long double>(t * t)) return false;
  // The distance above is to the endless line, so this box cuts the hit area off near the ends. It
  // grows by HandleSize alone, not by the width, so on a horizontal segment the vertical reach is
  // at most HandleSize.
  return P.x() >= std::min(A.x(), B.x()) - HandleSize && P.x() <= std::max(A.x(), B.x()) + HandleSize &&
         P.y() >= std::min(A.y(), B.y()) - HandleSize && P.y() <= std::max(A.y(), B.y()) + HandleSize;
}

TPlanPolygon::TPlanPolygon(QObject* owner) : TPlanObject(owner) {}

QByteArray TPlanPolygon::GetObjectType() const { return QByteArrayLiteral("Polygon"); }

// Keeps the pixel positions at the start of a drag. DragTo adds the whole offset since the press
// to them, so rounding does not pile up from one move to the next.
void TPlanPolygon::StoreDragOrigin() {
  if (FPointCount != 0) FDragOrigin = FControlPoints;
  TPlanObject::StoreDragOrigin();
}

QRect TPlanPolygon::PointsRect() const {
  if (FControlPoints.empty()) return QRect();
  int minX = FControlPoints[0].x(), maxX = minX;
  int minY = FControlPoints[0].y(), maxY = minY;
  for (const QPoint& p : FControlPoints) {
    minX = std::min(minX, p.x());
    maxX = std::max(maxX, p.x());
    minY = std::min(minY, p.y());
    maxY = std::max(maxY, p.y());
  }
  // The halving drops the remainder: a pen 5 wide grows the rectangle by 2 on each side, so points
  // from 10 to 20 give edges 8 and 22.
  const int g = GeometryPenWidth() / 2;
  return GdiRect(minX - g, minY - g, maxX + g, maxY + g);
}

QRect TPlanPolygon::GetBoundsRect() const { return PointsRect(); }

// Built from the pixel cache, so it is only as current as FControlPoints. HitTest uses it, and so
// does DragTo of a child when children are clipped.
QRegion TPlanPolygon::CreateRegion() const {
  return CreateWindingPolygonRegion(QPolygon(QList<QPoint>(FControlPoints.begin(), FControlPoints.end())),
                                    QRect(0, 0, PlanWidth(), PlanHeight()));
}

// A true result has a side effect: the last point is removed. DeletePoint refuses at 3 points or
// fewer, so the caller must have checked that there are at least 4.
bool TPlanPolygon::ClosesAt(int X, int Y) {
  const QPoint first = FControlPoints.front();
  const double distance = std::hypot(double(X - first.x()), double(Y - first.y()));
  // Truncation lets a distance just under 2 * HandleSize + 1 still count as a hit.
  if (std::trunc(distance) > 2 * HandleSize) return false;
  DeletePoint(FPointCount - 1);  // the point that followed the pointer
  return true;
}

// Returns false when the press finishes the outline and true while placing goes on. The test needs
// 4 points: 3 placed ones and the one following the pointer.
bool TPlanPolygon::PlaceNewPoint(int X, int Y, int stage) {
  if (stage == 0 && FPointCount >= 4 && ClosesAt(X, Y)) return false;
  Invalidate();
  // With n clicks made, points 0 to n - 1 are placed and point n follows the pointer, hence the
  // count n + 1.
  const int n = std::max(FPlan->NewObjectClicks(), 0);
  SetPointCount(n + 1);
  // The pixel is stored directly because a plan without a size allows no conversion to plan units.
  // Otherwise SetPoint then replaces it with the pixel computed back from the plan point.
  FControlPoints[size_t(n)] = QPoint(X, Y);
  if (PlanWidth() > 0 && PlanHeight() > 0) SetPoint(n, PlanPointOf(QPoint(X, Y)));
  return true;
}

bool TPlanPolygon::IsContainer() const { return true; }

template <class T>
TPlanObject* TPlanPolygon::CloneAs(TPlanObject* parent) {
  // The copy is shifted by 4 plan units both ways, so (10, 20) becomes (14, 24) and the copy does
  // not hide the source. SetPoint also refreshes the copy's pixel cache.
  auto* copy = NewCopyWithProperties<T>(parent);
  for (int i = 0; i < copy->PointCount(); ++i) copy->SetPoint(i, MovedPoint(copy->GetPoint(i), 4, 4));
  return copy;
}
// The body of CloneAs lives in this file, while the derived kinds call it from their own files.
// Each kind that does so needs a line here, or it will not link.
template TPlanObject* TPlanPolygon::CloneAs<TPlanPolygon>(TPlanObject*);
template TPlanObject* TPlanPolygon::CloneAs<TPlanPolyLine>(TPlanObject*);
template TPlanObject* TPlanPolygon::CloneAs<TPlanTraceLine>(TPlanObject*);

TPlanObject* TPlanPolygon::Clone(TPlanObject* parent) { return CloneAs<TPlanPolygon>(parent); }

// Converts from plan units instead of reading FControlPoints, since W x H may differ from the size
// the pixel cache was made for.
QPolygon TPlanPolygon::ComputeDrawPoints(int W, int H) const {
  const TPlanToPixel toPixel(W, H, FPlan->ScaleX(), FPlan->ScaleY());
  QPolygon points(FPointCount);
  for (int i = 0; i < FPointCount; ++i) points[i] = toPixel(FPoints[size_t(i)]);
  return points;
}

void TPlanPolygon::DrawVertexMarks(Canvas& canvas, const QPolygon& points) const {
  if (!ShowsHandles(*this)) return;
  // Pen style and mode stay as the object has them.
  canvas.Pen.color = FPlan->SelectColor();
  canvas.Pen.width = 1;
  canvas.Brush.color = FPlan->SelectColor();
  canvas.Brush.style = bsSolid;
  canvas.Brush.bitmap.reset();
  for (const QPoint& p : points) DrawHandleSquare(canvas, p);
}

void TPlanPolygon::Draw(Canvas& canvas, int W, int H) {
  if (!ShouldDraw(*this)) return;
  const QPolygon points = ComputeDrawPoints(W, H);
  if (!points.isEmpty()) {
    // The margin covers the pen and the vertex marks, which reach beyond the points themselves, so
    // that drawing is not skipped while one of them is still in view.
    const int grow = GeometryPenWidth() + 2 * HandleSize;
    if (canvas.MayTouch(points.boundingRect().adjusted(-grow, -grow, grow, grow))) {
      ApplyObjectPenAndBrush(*this, canvas);
      if (FGradient.Active) {
        const QRect b = points.boundingRect();
        const int g = canvas.Pen.width / 2;
        GradientFillRegion(canvas, GdiRect(b.left() - g, b.top() - g, b.right() + g, b.bottom() + g),
                           CreateWindingPolygonRegion(points, QRect(0, 0, W, H)), FGradient.StartColor,
                           FGradient.EndColor, FGradient.Direction, FGradient.Colors);
        // The gradient has already filled the inside. Without a clear brush, the Polygon call
        // below would paint over it instead of adding just the outline.
        canvas.Brush.style = bsClear;
      }
      canvas.Polygon(points);
      DrawVertexMarks(canvas, points);
    }
  }
  // Stands outside the tests above: children are drawn even when the outline has no points or
  // cannot touch the canvas.
  DrawChildren(canvas, W, H);
}

// Needs a plan with a width and height above 0; the callers test for that first.
QPoint TPlanPolygon::PlanPointOf(QPoint pixel) const {
  return QPoint(PixelToPlanX(pixel.x(), PlanWidth(), FPlan->ScaleX()),
                PixelToPlanY(pixel.y(), PlanHeight(), FPlan->ScaleY()));
}

void TPlanPolygon::DragTo(QPoint point) {
  Invalidate();
  const QPoint offset = point - FPlan->PressPoint();
  // A drag that never stored its origin starts from where the points are.
  if (FDragOrigin.size() != size_t(FPointCount)) FDragOrigin = FControlPoints;
  std::vector<QPoint> candidates(FDragOrigin);
  for (QPoint& p : candidates) p += offset;
  if (FParent && FPlan->HasOption(poChildrenClipping)) {
    // The move is refused only when no vertex would stay inside the parent's region; a single one
    // inside is enough. A refused move leaves the points where the last accepted one put them.
    const QRegion area = FParent->CreateRegion();
    if (std::none_of(candidates.begin(), candidates.end(), [&](QPoint p) { return area.contains(p); }))
      return;
  }
  FControlPoints = std::move(candidates);
  // FPoints is written directly, not through SetPoint, which would compute the pixels anew from
  // the rounded plan points and let the shape deviate from the pointer.
  if (PlanWidth() > 0 && PlanHeight() > 0)
    for (int i = 0; i < FPointCount; ++i) FPoints[size_t(i)] = PlanPointOf(FControlPoints[size_t(i)]);
  Invalidate();
  TPlanObject::DragTo(point);
}

void TPlanPolygon::DragHandle(QPoint point) {
  // The index comes from the last successful HitHandle. It is -1 before the first one and again
  // once SetPointCount has dropped that vertex.
  if (FDraggedVertex < 0 || FDraggedVertex >= FPointCount) return;
  Invalidate();
  FControlPoints[size_t(FDraggedVertex)] = point;
  if (PlanWidth() > 0 && PlanHeight() > 0) FPoints[size_t(FDraggedVertex)] = PlanPointOf(point);
  Invalidate();
}

namespace {

// The axis ('X' or 'Y') and index of a point key line ("X12=..."), with the position of
// its "="; false for any other line. Indexes beyond `limit` are not read.
bool PointLine(QByteArrayView text, qint64 limit, char& axis, qint64& index, qsizetype& eq) {
  // The shortest point line has an axis, one digit and "=". "X12=7" gives axis 'X', index 12 and
  // eq 3, while "X0=7" and "X012=7" are turned down.
  if (text.size() < 3) return false;
  axis = AsciiUpper(text[0]);
  if (axis != 'X' && axis != 'Y') return false;
  // Decimal digits without a leading zero, as the keys are written.
  qsizetype at = 1;
  index = 0;
  if (text[at] < '1' || text[at] > '9') return false;
  // Reading stops once index passes the limit, so a long run of digits cannot overflow it. With a
  // limit of 12, "X123=" ends at 123 and is rejected below.
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && index <= limit)
    index = index * 10 + (text[at++] - '0');
  if (at >= text.size() || text[at] != '=' || index > limit) return false;
  eq = at;
  return true;
}

}  // namespace

// Whether the first line of every point key already holds that point's value, so that a
// save has nothing to change: one pass instead of a look-up of two keys per point.
template <class Visit>
void TPlanPolygon::VisitPointLines(Visit visit) const {
  // One byte per point: bit 1 is set once its X line was met, bit 2 once its Y line was. Of "X1=5"
  // and a later "X1=9" only the first is visited.
  std::vector<quint8> seen(size_t(FPointCount), 0);
  for (int line = 0; line < FProperties.Count(); ++line) {
    const QByteArrayView text = FProperties.Line(line);
    char axis = 0;
    qint64 index = 0;
    qsizetype eq = 0;
    // Passing FPointCount as the limit keeps index - 1 inside seen and inside the callers'
    // vectors.
    if (!PointLine(text, FPointCount, axis, index, eq)) continue;
    const quint8 bit = axis == 'X' ? 1 : 2;
    quint8& flags = seen[size_t(index - 1)];
    if (flags & bit) continue;
    flags |= bit;
    if (!visit(axis, int(index - 1), text.sliced(eq + 1))) return;
  }
}

bool TPlanPolygon::PointLinesHoldPoints() const {
  int matched = 0;
  bool differs = false;
  VisitPointLines([&](char axis, int i, QByteArrayView value) {
    // Large enough for any 32-bit value; the longest, -2147483648, takes 11 characters.
    char digits[16];
    const QPoint point = FPoints[size_t(i)];
    const auto written = std::to_chars(digits, digits + sizeof digits, axis == 'X' ? point.x() : point.y());
    // Compares text, not numbers, so "X1=05" counts as different from 5 and leads to a rewrite in
    // plain form.
    differs = value != QByteArrayView(digits, written.ptr - digits);
    ++matched;
    return !differs;
  });
  // Each key is visited at most once, so a full count proves that none is missing: 3 points need 6
  // matching lines.
  return !differs && matched == 2 * FPointCount;
}

void TPlanPolygon::FillProperties() {
  TPlanObject::FillProperties();
  WriteIntProperty("PointCount", FPointCount);
  if (PointLinesHoldPoints()) return;
  std::vector<TPropertyList::TKeyValue> points;
  points.reserve(size_t(FPointCount) * 2);
  for (int n = 1; n <= FPointCount; ++n) {
    points.push_back({PointKey('X', n), QByteArray::number(FPoints[size_t(n - 1)].x())});
    points.push_back({PointKey('Y', n), QByteArray::number(FPoints[size_t(n - 1)].y())});
  }
  FProperties.SetValues(points);
}

void TPlanPolygon::Delete() {
  // The order matters: Invalidate needs the points and does nothing once FDestroying is set, so it
  // runs before both the flag and the clearing. The object is hidden first so that the repaint
  // leaves it out.
  FVisible = false;
  if (!FPlan->IsDestroying()) {
    try {
      Invalidate();
    } catch (...) {
    }
  }
  FDestroying = true;
  StopBlink();
  FPoints.clear();
  FControlPoints.clear();
  FDragOrigin.clear();
  FPointCount = 0;
  TPlanObject::Delete();
}

bool TPlanPolygon::HitTest(int X, int Y) const {
  // The rectangle is a cheap test that spares building a region for most misses. It includes half
  // the pen width, the region does not, so the region decides.
  if (FPointCount == 0 || !PointsRect().contains(X, Y)) return false;
  return CreateRegion().contains(QPoint(X, Y));
}

bool TPlanPolygon::IsStandardProperty(QByteArrayView key) const {
  if (key.size() == 10) {
    static constexpr char kPointCount[] = "POINTCOUNT";
    bool same = true;
    for (int i = 0; i < 10 && same; ++i) same = AsciiUpper(key[i]) == kPointCount[i];
    if (same) return true;
  }
  // Any X or Y followed by a number counts as a point key, whatever the current point count is.
  if (key.size() >= 2 && (AsciiUpper(key[0]) == 'X' || AsciiUpper(key[0]) == 'Y')) {
    qint32 n = 0;
    if (TryStrToInt(key.sliced(1, std::min<qsizetype>(key.size() - 1, 255)), n)) return true;
  }
  return TPlanObject::IsStandardProperty(key);
}

// Although const, a hit records the vertex for DragHandle. Where marks overlap, the lowest index
// wins.
bool TPlanPolygon::HitHandle(int X, int Y, quint8& handle) const {
  for (int i = 0; i < FPointCount; ++i) {
    const QPoint p = FControlPoints[size_t(i)];
    if (std::abs(X - p.x()) <= HandleSize && std::abs(Y - p.y()) <= HandleSize) {
      FDraggedVertex = i;
      handle = hVertex;
      return true;
    }
  }
  return false;
}

// Moves in plan units and derives the pixels from them, the reverse of DragTo. The two Invalidate
// calls cover the old and the new area.
void TPlanPolygon::MoveBy(int dX, int dY) {
  Invalidate();
  for (int i = 0; i < FPointCount; ++i) FPoints[size_t(i)] = MovedPoint(FPoints[size_t(i)], dX, dY);
  UpdateControlPoints();
  Invalidate();
  TPlanObject::MoveBy(dX, dY);
}

void TPlanPolygon::ResizeBy(int, int) {}

void TPlanPolygon::Invalidate() {
  if (FDestroying || FPointCount == 0) return;
  // The virtual GetBoundsRect is asked, not PointsRect, so that a derived kind's wider bounds are
  // repainted too. The margin takes in the vertex marks.
  const int grow = GeometryPenWidth() + HandleSize;
  InvalidateRect(GetBoundsRect().adjusted(-grow, -grow, grow, grow));
}

void TPlanPolygon::PlanResized() { UpdateControlPoints(); }

void TPlanPolygon::ApplyProperties() {
  TPlanObject::ApplyProperties();
  // Dropping all points first makes every point start again at (0, 0), so none keeps a value from
  // before the load.
  SetPointCount(0);
  QByteArrayView v;
  qint32 n = 0;
  if (FProperties.FindValue("PointCount", v) && TryStrToInt(v, n)) {
    // A count beyond the block's own lines can only add (0, 0) points; a hostile count
    // must not allocate gigabytes.
    SetPointCount(std::min(n, FProperties.Count()));
  }
  if (FPointCount == 0) return;
  // One pass over the lines: the first line of each point key decides, as a look-up by
  // "X<i>" and "Y<i>" would. Keys beyond ASCII never fold to such a key.
  enum : quint8 { kXRead = 1, kYRead = 2 };
  std::vector<quint8> state(size_t(FPointCount), 0);
  std::vector<qint32> xs(size_t(FPointCount), 0);
  VisitPointLines([&](char axis, int i, QByteArrayView text) {
    qint32 value = 0;
    // An unreadable value still uses up its key: a later line with the same key is not visited.
    // "X1=abc" followed by "X1=5" therefore leaves point 1 at (0, 0).
    if (!TryStrToInt(text, value)) return true;
    if (axis == 'X') {
      // X waits in xs until the whole list is read, and is taken over below only if Y was read as
      // well.
      xs[size_t(i)] = value;
      state[size_t(i)] |= kXRead;
    } else {
      FPoints[size_t(i)].setY(value);
      state[size_t(i)] |= kYRead;
    }
    return true;
  });
  for (int i = 0; i < FPointCount; ++i) {
    if ((state[size_t(i)] & (kXRead | kYRead)) == (kXRead | kYRead))
      FPoints[size_t(i)].setX(xs[size_t(i)]);
    else
      FPoints[size_t(i)] = QPoint();  // a point needs both coordinates
  }
  UpdateControlPoints();
}

// Keeps the three point vectors at one length. It repaints nothing itself; DeletePoint and
// SetGeometry call Invalidate before and after it.
void TPlanPolygon::SetPointCount(int n) {
  n = std::max(n, 0);
  if (n == FPointCount) return;
  const bool shrinks = n < FPointCount;
  FPointCount = n;
  FPoints.resize(size_t(n));
  // New points are (0, 0), whose pixel is (0, 0) at any size.
  FControlPoints.resize(size_t(n));
  FDragOrigin.resize(size_t(n));
  if (shrinks) UpdateControlPoints();  // DeletePoint shifts the points before shrinking
  if (FDraggedVertex >= n) FDraggedVertex = -1;
}

QPoint TPlanPolygon::GetPoint(int i) const {
  if (i < 0 || i >= FPointCount) return QPoint(-1, -1);
  return FPoints[size_t(i)];
}

void TPlanPolygon::SetPoint(int i, QPoint point) {
  if (i < 0 || i >= FPointCount) return;
  Invalidate();
  FPoints[size_t(i)] = point;
  UpdateControlPoint(i);
  Invalidate();
}

void TPlanPolygon::DeletePoint(int i) {
  if (i < 0 || i >= FPointCount || FPointCount <= 3) return;
  Invalidate();  // the outline shrinks: the area it leaves must be repainted too
  // Removing b from a, b, c, d gives a, c, d and an added (0, 0), which keeps the length equal to
  // FPointCount. SetPointCount then cuts the last one and recomputes the pixels of the rest.
  FPoints.erase(FPoints.begin() + i);
  FPoints.push_back(QPoint());  // SetPointCount drops it again
  SetPointCount(FPointCount - 1);
  Invalidate();
}

void TPlanPolygon::UpdateControlPoint(int i) {
  FControlPoints[size_t(i)] = PlanToPixel(FPoints[size_t(i)].x(), FPoints[size_t(i)].y());
}

// Must run after any direct write to FPoints, as hit tests, bounds and Invalidate read only the
// pixels. FControlPoints must already have FPointCount entries.
void TPlanPolygon::UpdateControlPoints() {
  const TPlanToPixel toPixel(PlanWidth(), PlanHeight(), FPlan->ScaleX(), FPlan->ScaleY());
  for (int i = 0; i < FPointCount; ++i) FControlPoints[size_t(i)] = toPixel(FPoints[size_t(i)]);
}

std::vector<int> TPlanPolygon::GetGeometry() const {
  std::vector<int> values;
  values.reserve(2 * size_t(FPointCount));
  for (int i = 0; i < FPointCount; ++i) {
    values.push_back(FPoints[size_t(i)].x());
    values.push_back(FPoints[size_t(i)].y());
  }
  return values;
}

void TPlanPolygon::SetGeometry(const std::vector<int>& values) {
  // Values come in x, y pairs as GetGeometry lists them: 1, 2, 3, 4 means (1, 2) and (3, 4). An
  // odd number of values leaves the object unchanged, while an empty list removes all points.
  if (values.size() % 2 != 0) return;
  Invalidate();
  SetPointCount(int(values.size() / 2));
  for (int i = 0; i < FPointCount; ++i)
    FPoints[size_t(i)] = QPoint(values[2 * size_t(i)], values[2 * size_t(i) + 1]);
  // Has to come before the second Invalidate, which would otherwise mark an area computed from
  // outdated pixels.
  UpdateControlPoints();
  Invalidate();
}

}  // namespace molvex
