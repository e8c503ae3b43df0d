#pragma once
// GridSnap: while the grid snaps, the pointer positions the plan widget's handlers see
// are rewritten before they see them (the drawing and the select tool hand their events
// to the plan through it). Drawing and resizing by a handle take the pixel of
// the nearest grid point; moving the selection moves by whole grid steps from where
// the button went down. A press in select mode keeps the real position, so it picks
// the object or handle under the pointer; Alt held suspends snapping.

#include <QPoint>

class QMouseEvent;

namespace molvex {

class PlanGrid;
class TMolvexPlan;

// The pixel on one side (a plan of `size` pixels showing `scale` units) whose plan value
// is the multiple of `spacing` nearest to the plan value of `pixel`; exactly that
// multiple whenever a plan unit is a pixel or more.
int SnapPixelToGrid(int pixel, int size, int scale, int spacing);
// A pixel distance rounded to the nearest whole number of grid steps, in pixels.
int SnapPixelDistance(int pixels, int size, int scale, int spacing);

class GridSnap {
 public:
  GridSnap(TMolvexPlan& plan, const PlanGrid& grid);

  // Hands a pointer event to the plan's handlers at the point the grid takes it to and
  // returns true; an event the grid leaves where it is goes to them only with `always`
  // (else false: the plan's own event handlers get it). Every pointer event the plan
  // gets must come by here, so that a release knows whether the button was pulled.
  bool Feed(QMouseEvent& event, bool always);

 private:
  // Where the handlers should see the pointer, or the event's own position.
  QPoint Snapped(const QMouseEvent& event) const;
  QPoint SnappedPoint(QPoint pixel) const;

  TMolvexPlan& FPlan;
  const PlanGrid& FGrid;
  // The pointer moved with the left button down since the press: a release without
  // that changed nothing and keeps its real position.
  bool FPulled = false;
};

}  // namespace molvex
