// The plan's timer list and the redraw of blink and animation steps.

#include <algorithm>

#include "plan_control/MolvexPlan.h"

namespace molvex {

int TMolvexPlan::AddTimerEvent(int interval, bool repeating, std::function<void()> handler) {
  return FTimerList->Add(interval, repeating, std::move(handler));
}

int TMolvexPlan::AddTimerEvent(int interval, bool repeating, TPlanObject* handler) {
  // The object removes its event before it is freed (Delete stops blinking first), so
  // the plain pointer never outlives it.
  return AddTimerEvent(interval, repeating, [handler] {
    if (handler) handler->BlinkStep();
  });
}

void TMolvexPlan::RemoveTimerEvent(int handle) { FTimerList->Remove(handle); }

TimerEvent* TMolvexPlan::TimerEventByHandle(int handle) { return FTimerList->EventByHandle(handle); }

void TMolvexPlan::DrawObjectAtOnce(TPlanObject* object) {
  if (!object || FDestroying || FUpdateLock > 0) return;
  // Qt paints a widget only inside its paint event: the object's area is painted there
  // synchronously, which shows the new look at once, as drawing straight onto the
  // window would.
  const int grow = std::clamp(object->Pen().width, 0, 1000000) + HandleSize;
  const QRect area = object->GetBoundsRect().adjusted(-grow, -grow, grow, grow) & rect();
  if (area.isEmpty() || !isVisible()) return;
  repaint(area);
}

}  // namespace molvex
