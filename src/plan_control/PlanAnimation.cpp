// The redraw of blink and animation steps.

#include <algorithm>

#include "plan_control/MolvexPlan.h"

namespace molvex {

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
