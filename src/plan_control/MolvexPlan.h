#pragma once
// The plan control as the programs built with the library's sources see it: the
// installed declaration of TMolvexPlan, with the model headers its in-tree members need,
// the view's private state and the helpers whose bodies use the model.

#include <molvex/MolvexPlan.h>

#include <QPointer>
#include <QSet>
#include <vector>

#include "codecs/PlanUtils.h"
#include "plan_document/BandedRender.h"
#include "plan_document/EditorPlanDefaults.h"
#include "plan_document/PlanDocument.h"
#include "plan_document/StoredBlinks.h"
#include "plan_objects/PlanContext.h"
#include "plan_objects/PlanObjectKinds.h"
#include "plan_objects/PlanObjects.h"
#include "platform/drawing/GdiTypes.h"
#include "platform/images/Picture.h"
#include "platform/system/TimerList.h"

namespace molvex {

// While one lives, invalidations are not logged: the operations inside name the objects
// they change with NoteGeometryChanged.
class TMolvexPlan::TKnownChanges {
 public:
  explicit TKnownChanges(TMolvexPlan* plan) : FKnown(plan->FDocument) {}
  explicit TKnownChanges(TPlanContext* plan) : FKnown(plan) {}

 private:
  TPlanContext::TKnownChanges FKnown;
};

// While one lives, the areas invalidated are merged into one rectangle, repainted when
// the last one ends: thousands of objects changed at once then cost one rectangle rather
// than a region of thousands.
class TMolvexPlan::TBatchedUpdates {
 public:
  explicit TBatchedUpdates(TMolvexPlan* plan) : FBatch(plan->FDocument) {}

 private:
  TPlanDocument::TBatchedUpdates FBatch;
};

template <class T>
T* TMolvexPlan::FindObjectByID(qint32 id) const {
  return static_cast<T*>(FindObjectByID(PlanClass<T>(), id));
}
template <class T>
T* TMolvexPlan::FindObjectByName(QByteArrayView name) const {
  return static_cast<T*>(FindObjectByName(PlanClass<T>(), name));
}
template <class T>
T* TMolvexPlan::FindObjectByNameAndID(QByteArrayView name, qint32 id) const {
  return static_cast<T*>(FindObjectByNameAndID(PlanClass<T>(), name, id));
}

// The document helpers, for a control's own document.
// Also sizes the control 500 x 400 and double-buffers it, as the editor's window does.
void ApplyEditorPlanDefaults(TMolvexPlan& plan);
inline void StoreBlinkSetups(TMolvexPlan& plan) { StoreBlinkSetups(plan.Document()); }
inline int RestartStoredBlinks(TMolvexPlan& plan) { return RestartStoredBlinks(plan.Document()); }
inline QImage RenderPlanImage(TMolvexPlan& plan, int bands) { return RenderPlanImage(plan.Document(), bands); }
inline void RenderPlanInto(TMolvexPlan& plan, QImage& image, int bands) {
  RenderPlanInto(plan.Document(), image, bands);
}

}  // namespace molvex
