/*
 * Turns each wheel event over the plan or the viewport into zoom steps through the navigator or
 * into a new scroll bar value, and takes it either way. Zooming gathers deltas in FWheelZoom
 * across events, while scrolling works from the current event alone.
 */
#include "editor/view/WheelZoomTool.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

#include "editor/view/PlanNavigator.h"
#include "editor/view/ZoomPreview.h"
#include "plan_control/MolvexPlan.h"

namespace molvex {

namespace {

constexpr int kWheelNotch = 120;  // QWheelEvent::angleDelta of one notch

}  // namespace

WheelZoomTool::WheelZoomTool(PlanNavigator& navigator, TMolvexPlan& plan, QScrollArea& box,
                             ZoomPreview& preview, QObject* parent)
    : QObject(parent), FNavigator(navigator), FPlan(plan), FBox(box), FPreview(preview) {}

bool WheelZoomTool::Wheel(ToolSite site, QWheelEvent& event) {
  if (site != ToolSite::Plan && site != ToolSite::Viewport) return false;
  const QPoint angle = event.angleDelta();
  if (event.modifiers() & Qt::ControlModifier) {
    // The remainder carries over with its sign: three events of 50 make 150, which gives one step
    // in and leaves 30.
    FWheelZoom += angle.y() != 0 ? angle.y() : angle.x();
    const QPoint pos = event.position().toPoint();
    // Mapped once, before the steps resize the plan, so several steps in one event share the same
    // viewport point.
    const QPoint at = site == ToolSite::Plan ? FPlan.mapTo(FBox.viewport(), pos) : pos;
    for (; FWheelZoom >= kWheelNotch; FWheelZoom -= kWheelNotch) FNavigator.ZoomInAt(at);
    for (; FWheelZoom <= -kWheelNotch; FWheelZoom += kWheelNotch) FNavigator.ZoomOutAt(at);
    event.accept();
    return true;
  }
  // The stretched picture covers only what was shown: a scroll shows the plan for real.
  FPreview.Settle();
  // Shift turns the wheel sideways; a tilting wheel or a touchpad scrolls sideways itself.
  const bool sideways = (event.modifiers() & Qt::ShiftModifier) || (angle.y() == 0 && angle.x() != 0);
  QScrollBar* bar = sideways ? FBox.horizontalScrollBar() : FBox.verticalScrollBar();
  auto along = [sideways](QPoint p) { return sideways && p.y() == 0 ? p.x() : p.y(); };
  int pixels = 0;
  // A pixel delta is used as it is; otherwise, with 3 scroll lines and a single step of 20, an
  // angle of 120 gives 60 pixels.
  if (!event.pixelDelta().isNull())
    pixels = along(event.pixelDelta());
  else
    pixels = int(std::lround(double(along(angle)) / kWheelNotch * QApplication::wheelScrollLines() *
                             bar->singleStep()));
  bar->setValue(bar->value() - pixels);
  event.accept();
  return true;
}

}  // namespace molvex
