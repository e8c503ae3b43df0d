/*
 * Moves pointer positions onto the grid and calls the plan's mouse handlers with the result. Feed
 * notes whether the left button was pulled, asks Snapped for the point and delivers the event
 * there. Snapped picks the nearest grid point, whole grid steps from the press, or the real
 * position, depending on what the plan is doing. The arithmetic runs for each axis apart,
 * converting between the widget's pixels and the plan's scale units.
 */
#include "editor/view/GridSnap.h"

#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "editor/view/PlanGrid.h"
#include "plan_control/MolvexPlan.h"

namespace molvex {

int SnapPixelToGrid(int pixel, int size, int scale, int spacing) {
  if (size <= 0 || scale <= 0 || spacing <= 0) return pixel;
  // With 500 pixels showing 1000 units and a spacing of 50, pixel 112 is 224 units or 4.48 steps,
  // so the target becomes 200.
  const double units = double(pixel) * scale / size;
  // Clamped while still a double, because converting one beyond int's range is undefined.
  const double nearest = std::clamp(std::round(units / spacing) * spacing, -double(kPixelLimit),
                                    double(kPixelLimit));
  const int target = int(nearest);
  // Pixels and plan units are cut toward zero both ways, so the pixel of a grid value
  // may read back one unit off; of the pixels around it, the one that reads back
  // closest wins.
  const int guess = PlanToPixelX(target, size, scale);
  int best = guess;
  qint64 bestMiss = -1;
  for (int candidate : {guess, guess + 1, guess - 1, guess + 2}) {
    const qint64 miss = std::abs(qint64(PixelToPlanX(candidate, size, scale)) - target);
    // The strict comparison lets the earlier candidate win a tie, so the direct guess is kept
    // unless a neighbour is really closer.
    if (bestMiss < 0 || miss < bestMiss) {
      best = candidate;
      bestMiss = miss;
    }
  }
  return best;
}

int SnapPixelDistance(int pixels, int size, int scale, int spacing) {
  if (size <= 0 || scale <= 0 || spacing <= 0) return pixels;
  // With 500 pixels showing 1000 units and a spacing of 50, 30 pixels are 60 units or 1.2 steps;
  // one step is kept and gives 25 pixels.
  const double steps = std::round(double(pixels) * scale / size / spacing);
  return int(std::clamp(std::lround(steps * spacing * size / scale), -long(kPixelLimit),
                        long(kPixelLimit)));
}

GridSnap::GridSnap(TMolvexPlan& plan, const PlanGrid& grid) : FPlan(plan), FGrid(grid) {}

QPoint GridSnap::SnappedPoint(QPoint pixel) const {
  return QPoint(SnapPixelToGrid(pixel.x(), FPlan.width(), FPlan.ScaleX(), FGrid.Spacing()),
                SnapPixelToGrid(pixel.y(), FPlan.height(), FPlan.ScaleY(), FGrid.Spacing()));
}

QPoint GridSnap::Snapped(const QMouseEvent& event) const {
  const QPoint pos = event.position().toPoint();
  if (FPlan.NewObject()) return SnappedPoint(pos);  // every point of a drawing
  const QEvent::Type type = event.type();
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) return pos;
  const TPlanObject* active = FPlan.ActiveObject();
  // Qt reports no button() for a move, and buttons() no longer holds the one just released, so
  // each type needs its own test.
  const bool pulling = type == QEvent::MouseMove ? bool(event.buttons() & Qt::LeftButton)
                                                 : event.button() == Qt::LeftButton;
  if (!pulling || !active || active->ReadOnly()) return pos;
  if (type == QEvent::MouseButtonRelease && !FPulled) return pos;
  if (FPlan.PressedHandle() != 0) return SnappedPoint(pos);
  const bool dragging = type == QEvent::MouseMove ? FPlan.DragArmed() : FPlan.SelectionMoved();
  if (!dragging) return pos;
  const QPoint press = FPlan.PressPoint();
  // The distance is snapped, not the position, so objects lying off the grid keep their offset
  // from it.
  return press + QPoint(SnapPixelDistance(pos.x() - press.x(), FPlan.width(), FPlan.ScaleX(),
                                          FGrid.Spacing()),
                        SnapPixelDistance(pos.y() - press.y(), FPlan.height(), FPlan.ScaleY(),
                                          FGrid.Spacing()));
}

bool GridSnap::Feed(QMouseEvent& mouse, bool always) {
  const QEvent::Type type = mouse.type();
  const QPoint pos = mouse.position().toPoint();
  QPoint at = pos;
  if (FGrid.Snaps()) {
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) FPulled = false;
    // Noted before Snapped reads it and even with Alt held, so a release after Alt was let go
    // still counts as pulled.
    if (type == QEvent::MouseMove && (mouse.buttons() & Qt::LeftButton)) FPulled = true;
    if (!(mouse.modifiers() & Qt::AltModifier)) at = Snapped(mouse);
  }
  if (at == pos && !always) return false;
  // The handlers the widget's own event handlers call, at the rewritten point.
  switch (type) {
    case QEvent::MouseButtonDblClick:
      // Qt sends a double click in place of the second press, so the plan needs its MouseDown as
      // well.
      FPlan.DblClick();
      [[fallthrough]];
    case QEvent::MouseButtonPress:
      FPlan.MouseDown(mouse.button(), mouse.modifiers(), mouse.buttons(), at.x(), at.y());
      break;
    case QEvent::MouseMove:
      FPlan.MouseMove(mouse.modifiers(), mouse.buttons(), at.x(), at.y());
      break;
    default:
      FPlan.MouseUp(mouse.button(), mouse.modifiers(), mouse.buttons(), at.x(), at.y());
      break;
  }
  mouse.accept();
  return true;
}

}  // namespace molvex
