/*
 * Each zoom here is a resize of the plan widget followed by a new setting of both scroll bars.
 * ZoomInAt and ZoomOutAt hand their step to ZoomAbout as a callback, which measures the plan
 * before and after it; FitToWindow resizes by itself and scrolls to 0, 0. Both paths tell the
 * preview before the size changes and again afterwards.
 */
#include "editor/view/PlanNavigator.h"

#include <QAction>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>

#include "editor/EditorActions.h"
#include "editor/view/PanTool.h"
#include "editor/view/WheelZoomTool.h"
#include "editor/view/ZoomPreview.h"
#include "editor/view/ZoomSteps.h"
#include "plan_control/MolvexPlan.h"

namespace molvex {

PlanNavigator::PlanNavigator(TMolvexPlan& plan, QScrollArea& box, EditorActions& actions,
                             QObject* parent)
    : QObject(parent), FPlan(plan), FBox(box), FActions(actions) {
  FPreview = new ZoomPreview(plan, this);
  FPan = new PanTool(plan, box, *FPreview, this);
  FWheelZoom = new WheelZoomTool(*this, plan, box, *FPreview, this);
}

bool PlanNavigator::SpaceHeld() const { return FPan->SpaceHeld(); }
bool PlanNavigator::Dragging() const { return FPan->Dragging(); }

// ---- zoom ----

void PlanNavigator::ZoomAbout(QPoint viewportPoint, const std::function<void()>& resize) {
  const QPoint before = FPlan.mapFrom(FBox.viewport(), viewportPoint);
  const QSize oldSize = FPlan.size();
  FPreview->BeforeZoom();
  resize();
  const QSize newSize = FPlan.size();
  if (newSize != oldSize) FPreview->AfterZoom();
  // Nothing is scrolled when the step left the size alone, and an empty old size would divide by
  // zero below.
  if (newSize == oldSize || oldSize.isEmpty() || !FBox.widget()) return;
  // The point scales with the plan: x 200 on a plan grown from 400 to 600 wide becomes 300. If it
  // sat 50 pixels into the viewport, the bar goes to 300 - 50 = 250, plus the plan's offset in the
  // box's widget.
  const QPoint after(int(std::lround(double(before.x()) * newSize.width() / oldSize.width())),
                     int(std::lround(double(before.y()) * newSize.height() / oldSize.height())));
  const QPoint inBox = FPlan.mapTo(FBox.widget(), after);
  FBox.horizontalScrollBar()->setValue(inBox.x() - viewportPoint.x());
  FBox.verticalScrollBar()->setValue(inBox.y() - viewportPoint.y());
}

void PlanNavigator::ZoomInAt(QPoint viewportPoint) {
  ZoomAbout(viewportPoint, [this] { ZoomIn(FPlan, FActions); });
}

void PlanNavigator::ZoomOutAt(QPoint viewportPoint) {
  ZoomAbout(viewportPoint, [this] { ZoomOut(FPlan, FActions); });
}

QPoint PlanNavigator::ViewCentre() const { return FBox.viewport()->rect().center(); }

void PlanNavigator::FitToWindow() {
  FPreview->BeforeZoom();
  FPlan.resize(FittedSize(FPlan, FBox.maximumViewportSize()));
  FPreview->AfterZoom();
  FBox.horizontalScrollBar()->setValue(0);
  FBox.verticalScrollBar()->setValue(0);
  FActions.ScaleUnzoomItem->setEnabled(true);
  FActions.ZoomOutButton->setEnabled(true);
}

}  // namespace molvex
