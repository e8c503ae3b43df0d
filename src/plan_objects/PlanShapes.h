#pragma once
// Box, ellipse and circle kinds, and the drawing frame every kind shares.
// Included at the end of PlanObjects.h; include that header, not this one.

#include <QPoint>
#include <QRect>
#include <QRegion>

namespace molvex {

// ---- the common drawing frame of every kind ----

// False while the plan's update lock is held, the object's layer is hidden, or the
// object is invisible in a read-only plan.
bool ShouldDraw(const TPlanObject& object);
// The canvas pen and brush take the object's; the colour selection recolours the pen,
// and while printing a white pen becomes WhiteReplacementColor.
void ApplyObjectPenAndBrush(const TPlanObject& object, Canvas& canvas);
// A colour as printing shows it: white becomes WhiteReplacementColor while printing.
ColorValue PrintedColor(const TPlanContext& plan, ColorValue color);
// Whether the selection handles show: on the screen only, selected, and neither plan,
// layer nor object read-only.
bool ShowsHandles(const TPlanObject& object);
// A handle square reaching HandleSize from its centre, drawn with the canvas pen and brush.
void DrawHandleSquare(Canvas& canvas, QPoint centre);
// Four filled squares in the plan's SelectColor (copy mode, width 1, solid brush) on the
// corners of the rectangle spanned by p1 and p2.
void DrawSelectionMarks(Canvas& canvas, const TPlanContext& plan, QPoint p1, QPoint p2);
// The rectangle spanned by two points, corners put in order, grown on every side
// (right and bottom edges outside, as GdiRect).
QRect SpannedRect(QPoint a, QPoint b, int grow);

// The pen of the dashed frame that marks an object with nothing to show (no caption, no
// image): the plan's pen colour, one pixel, dashed, copy mode.
void UsePlaceholderPen(Canvas& canvas, const TPlanContext& plan);

// An axis-parallel rectangle between two corners in plan units; kind word "Box". The
// base of every kind that occupies a rectangle.
class TPlanBox : public TPlanObject {
 public:
  static constexpr char kClassName[] = "TPlanBox";

  explicit TPlanBox(QObject* owner);

  QByteArray GetObjectType() const override;
  void StoreDragOrigin() override;
  QRect GetBoundsRect() const override;
  bool PlaceNewPoint(int X, int Y, int stage) override;
  bool IsContainer() const override;
  TPlanObject* Clone(TPlanObject* parent) override;
  void Draw(Canvas& canvas, int W, int H) override;
  void DragTo(QPoint point) override;
  void DragHandle(QPoint point) override;
  void FillProperties() override;
  bool HitTest(int X, int Y) const override;
  bool IsStandardProperty(QByteArrayView key) const override;
  bool HitHandle(int X, int Y, quint8& handle) const override;
  void MoveBy(int dX, int dY) override;
  void ResizeBy(int dX, int dY) override;
  void Invalidate() override;
  void ApplyProperties() override;
  std::vector<int> GetGeometry() const override;
  void SetGeometry(const std::vector<int>& values) override;

  int X1() const { return FX1; }
  int Y1() const { return FY1; }
  int X2() const { return FX2; }
  int Y2() const { return FY2; }
  void SetX1(int value);
  void SetY1(int value);
  void SetX2(int value);
  void SetY2(int value);
  QPoint P1() const { return PlanToPixel(FX1, FY1); }
  QPoint P2() const { return PlanToPixel(FX2, FY2); }
  QPoint DragOrigin1() const { return FDragOrigin[0]; }
  QPoint DragOrigin2() const { return FDragOrigin[1]; }

  // GetBoundsRect on a surface of W x H pixels.
  QRect BoundsAt(int W, int H) const;

 protected:
  ~TPlanBox() override = default;

  // Clone's body for a kind T of the box family.
  template <class T>
  TPlanObject* CloneAs(TPlanObject* parent);
  // Marks what a change uncovered (the old area minus the new bounds shrunk by the pen
  // width plus HandleSize), then the new area.
  virtual void InvalidateChange(const QRect& oldArea);
  // Whether a parent with children clipping lets the corners move to n1, n2.
  bool ParentAllows(QPoint n1, QPoint n2) const;

  int FX1 = 0;
  int FY1 = 0;
  int FX2 = 0;
  int FY2 = 0;
  QPoint FDragOrigin[2];
};

template <class T>
TPlanObject* TPlanBox::CloneAs(TPlanObject* parent) {
  auto* copy = NewCopyWithProperties<T>(parent);
  copy->SetX1(SaturatedAdd(copy->X1(), 4));
  copy->SetY1(SaturatedAdd(copy->Y1(), 4));
  copy->SetX2(SaturatedAdd(copy->X2(), 4));
  copy->SetY2(SaturatedAdd(copy->Y2(), 4));
  return copy;
}

// The ellipse inscribed in a box; kind word "Ellipse".
class TPlanEllipse : public TPlanBox {
 public:
  static constexpr char kClassName[] = "TPlanEllipse";

  explicit TPlanEllipse(QObject* owner);

  QByteArray GetObjectType() const override;
  QRegion CreateRegion() const override;
  TPlanObject* Clone(TPlanObject* parent) override;
  void Draw(Canvas& canvas, int W, int H) override;
  void DragHandle(QPoint point) override;
  bool HitTest(int X, int Y) const override;
  bool HitHandle(int X, int Y, quint8& handle) const override;
  void Invalidate() override;

  // CreateRegion on a surface of W x H pixels.
  QRegion RegionAt(int W, int H) const;

 protected:
  ~TPlanEllipse() override = default;
  void InvalidateChange(const QRect& oldArea) override;
};

// A circle: centre and radius in plan units, the radius on the horizontal scale, so it
// stays round whatever the plan's two scales; kind word "Circle".
class TPlanCircle : public TPlanObject {
 public:
  static constexpr char kClassName[] = "TPlanCircle";

  explicit TPlanCircle(QObject* owner);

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
  bool HitTest(int X, int Y) const override;
  bool IsStandardProperty(QByteArrayView key) const override;
  bool HitHandle(int X, int Y, quint8& handle) const override;
  void MoveBy(int dX, int dY) override;
  void ResizeBy(int dX, int dY) override;
  void Invalidate() override;
  void ApplyProperties() override;
  std::vector<int> GetGeometry() const override;
  void SetGeometry(const std::vector<int>& values) override;

  int X() const { return FX; }
  int Y() const { return FY; }
  int Radius() const { return FRadius; }
  void SetX(int value);
  void SetY(int value);
  void SetRadius(int value);
  // Centre and pixel radius with the control's size.
  QPoint Centre() const { return PlanToPixel(FX, FY); }
  int PixelRadius() const;
  // Truncated pixel distance of a point from the centre.
  int DistanceFromCentre(int X, int Y) const;
  QPoint DragOriginCentre() const { return FDragOriginCentre; }
  int DragOriginRadius() const { return FDragOriginRadius; }

  QRect BoundsAt(int W, int H) const;
  QRegion RegionAt(int W, int H) const;

 protected:
  ~TPlanCircle() override = default;

 private:
  void SetRadiusFromPixels(int length);
  void InvalidateChange(const QRect& oldBounds);

  int FX = 0;
  int FY = 0;
  int FRadius = 0;
  QPoint FDragOriginCentre;
  int FDragOriginRadius = 0;
};

}  // namespace molvex
