// TPlanDocument's invalidation: logged for the layers' spatial indexes, then signalled
// to the views (merged inside a batch, left to the end inside an update or a read).

#include <algorithm>

#include "plan_document/PlanDocument.h"

namespace molvex {

void TPlanDocument::Invalidate(const QRect& area) {
  if (FTopLayerChange == 0) ++FLowerChanges;
  FChangeLog.Record(area);
  if (Quiet() || FUpdateLock > 0) return;  // the end repaints everything
  if (FBatchDepth > 0)
    FBatchArea |= area;
  else
    emit AreaChanged(area);
}

void TPlanDocument::Invalidate(const QRegion& area) { Invalidate(area.boundingRect()); }

void TPlanDocument::InvalidateAll() {
  ++FLowerChanges;
  FChangeLog.RecordEverything();
  if (!Quiet()) emit AreaChanged(QRect());
}

void TPlanDocument::EndBatch() {
  if (--FBatchDepth > 0) return;
  if (!FBatchArea.isEmpty()) emit AreaChanged(std::exchange(FBatchArea, QRect()));
  if (std::exchange(FSelectionDirty, false)) emit SelectionChanged();
}

void TPlanDocument::DrawObjectAtOnce(TPlanObject* object) {
  if (!object || FDestroying || FUpdateLock > 0) return;
  if (!OnTopLayer(*object)) ++FLowerChanges;
  const int grow = std::clamp(object->Pen().width, 0, 1000000) + HandleSize;
  const QRect area = object->GetBoundsRect().adjusted(-grow, -grow, grow, grow) & PixelRect();
  if (!area.isEmpty()) emit RepaintNow(area);
}

}  // namespace molvex
