// TPlanContext: the timer list, update lock and geometry notes every plan shares.

#include "plan_objects/PlanContext.h"

#include <vector>

#include "plan_objects/PlanObjects.h"

namespace molvex {

TPlanContext::TPlanContext() = default;
TPlanContext::~TPlanContext() = default;

void TPlanContext::EndUpdate() {
  if (FUpdateLock > 0) --FUpdateLock;
  if (FUpdateLock == 0) InvalidateAll();
}

int TPlanContext::AddTimerEvent(int interval, bool repeating, std::function<void()> handler) {
  return FTimerList->Add(interval, repeating, std::move(handler));
}

int TPlanContext::AddTimerEvent(int interval, bool repeating, TPlanObject* handler) {
  // The object removes its event before it is freed (Delete stops blinking first), so
  // the plain pointer never outlives it.
  return AddTimerEvent(interval, repeating, [handler] {
    if (handler) handler->BlinkStep();
  });
}

void TPlanContext::RemoveTimerEvent(int handle) { FTimerList->Remove(handle); }

TimerEvent* TPlanContext::TimerEventByHandle(int handle) { return FTimerList->EventByHandle(handle); }

void TPlanContext::NoteGeometryChanged(TPlanObject* object) {
  if (!object) return;
  std::vector<TPlanObject*> pending{object};
  while (!pending.empty()) {
    TPlanObject* next = pending.back();
    pending.pop_back();
    if (TPlanLayer* layer = next->ListedIn()) layer->NoteGeometryChanged(next);
    for (TPlanObject* child : next->Children()) pending.push_back(child);
  }
}
bool TPlanContext::OnTopLayer(const TPlanObject& object) const {
  // A child is drawn by the layer of its top-level ancestor.
  const TPlanObject* root = &object;
  for (int depth = 0; root->Parent() && depth < 256; ++depth) root = root->Parent();
  return !root->Parent() && root->ListedIn() && root->ListedIn() == TopLayer();
}

namespace {

template <class Area>
void InvalidateFor(TPlanContext& plan, const TPlanObject& object, const Area& area, int& topLayerChange) {
  if (!plan.OnTopLayer(object)) {
    plan.Invalidate(area);
    return;
  }
  ++topLayerChange;
  try {
    plan.Invalidate(area);
  } catch (...) {
    --topLayerChange;
    throw;
  }
  --topLayerChange;
}

}  // namespace

void TPlanContext::InvalidateObjectArea(const TPlanObject& object, const QRect& area) {
  InvalidateFor(*this, object, area, FTopLayerChange);
}

void TPlanContext::InvalidateObjectArea(const TPlanObject& object, const QRegion& area) {
  InvalidateFor(*this, object, area, FTopLayerChange);
}

}  // namespace molvex
