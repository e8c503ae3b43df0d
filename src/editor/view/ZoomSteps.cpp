#include "editor/view/ZoomSteps.h"

#include <QAction>
#include <algorithm>
#include <cmath>

#include "editor/EditorActions.h"
#include "plan_control/MolvexPlan.h"

namespace molvex {

void ZoomIn(TMolvexPlan& plan, EditorActions& a) {
  // Whole parts of width x 1.2 and height x 1.2, in integers so no rounding creeps in.
  plan.resize(std::min(plan.width() * 12 / 10, kMaxPlanSide),
              std::min(plan.height() * 12 / 10, kMaxPlanSide));
  a.ScaleUnzoomItem->setEnabled(true);
  a.ZoomOutButton->setEnabled(true);
}

void ZoomOut(TMolvexPlan& plan, EditorActions& a) {
  if (plan.width() < kMinZoomSide || plan.height() < kMinZoomSide) {
    a.ScaleUnzoomItem->setEnabled(false);
    a.ZoomOutButton->setEnabled(false);
    return;
  }
  plan.resize(plan.width() * 8 / 10, plan.height() * 8 / 10);
}

void ActualSize(TMolvexPlan& plan) {
  plan.resize(std::clamp(plan.ScaleX(), 1, kMaxPlanSide), std::clamp(plan.ScaleY(), 1, kMaxPlanSide));
}

QSize FittedSize(const TMolvexPlan& plan, QSize room) {
  double aspectW = plan.ScaleX(), aspectH = plan.ScaleY();
  if (aspectW <= 0 || aspectH <= 0) {
    aspectW = std::max(plan.width(), 1);
    aspectH = std::max(plan.height(), 1);
  }
  const double roomW = std::max(room.width(), 1), roomH = std::max(room.height(), 1);
  // Whichever side fills the room first decides; the other follows the aspect.
  double w = roomW, h = roomW * aspectH / aspectW;
  if (h > roomH) {
    h = roomH;
    w = roomH * aspectW / aspectH;
  }
  return QSize(std::clamp(int(std::floor(w)), 1, kMaxPlanSide),
               std::clamp(int(std::floor(h)), 1, kMaxPlanSide));
}

}  // namespace molvex
