#include "editor/commands/CopyOffset.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <vector>

#include "editor/view/PlanGrid.h"
#include "plan_control/MolvexPlan.h"

namespace molvex {

int CopyOffset(const PlanGrid& grid) {
  return grid.Shown() || grid.Snaps() ? grid.Spacing() : kDefaultGridSpacing;
}

void StepOffLikeObjects(TPlanObject* object, int step) {
  if (!object || step == 0) return;
  const auto geometry = [](const TPlanObject* o) {
    const std::vector<int> values = o->GetGeometry();
    return QList<int>(values.begin(), values.end());
  };
  const QByteArray kind = object->GetObjectType();
  // The object's own tree moves with it: its children hide nothing.
  QSet<const TPlanObject*> own;
  for (std::vector<const TPlanObject*> pending{object}; !pending.empty();) {
    const TPlanObject* next = pending.back();
    pending.pop_back();
    own.insert(next);
    for (const TPlanObject* child : next->Children()) pending.push_back(child);
  }
  QSet<QList<int>> taken;
  const auto note = [&](const TPlanObject* other) {
    if (!own.contains(other) && other->GetObjectType() == kind) taken.insert(geometry(other));
  };
  // Children included: a copy pasted into its original (a box holds it as a child) or
  // beside it hides it all the same.
  if (const TPlanLayer* layer = object->ListedIn())
    for (const TPlanObject* other : layer->ObjectList()) note(other);
  // Each step leaves one spot behind, so this ends after at most as many steps as there
  // are spots taken.
  for (qsizetype steps = 0; steps <= taken.size() && taken.contains(geometry(object)); ++steps) {
    object->MoveBy(step, step);
    object->Plan()->NoteGeometryChanged(object);
  }
}

}  // namespace molvex
