// TMolvexPlan's invalidation: logged for the layers' spatial indexes, batched on request.

#include "plan_control/MolvexPlan.h"

namespace molvex {

void TMolvexPlan::update() {
  FChangeLog.RecordEverything();
  QWidget::update();
}

void TMolvexPlan::update(const QRect& rect) {
  FChangeLog.Record(rect);
  if (FBatchDepth > 0)
    FBatchArea |= rect;
  else
    QWidget::update(rect);
}

void TMolvexPlan::update(const QRegion& region) {
  FChangeLog.Record(region.boundingRect());
  if (FBatchDepth > 0)
    FBatchArea |= region.boundingRect();
  else
    QWidget::update(region);
}

void TMolvexPlan::ObjectDeleting(TPlanObject* object) {
  if (OnDeleteObject && !FDestroying) OnDeleteObject(this, object);
}

}  // namespace molvex
