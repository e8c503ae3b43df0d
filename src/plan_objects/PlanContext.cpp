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
}  // namespace molvex
