// Object, Align: the selection lined up on its bounding box, or spread with equal gaps.
//
// What moves is the selection's outermost objects: a selected composite moves with its
// children, and a child selected on its own is lined up by its own bounds like any other
// object. Objects that are read only, or on a read-only layer, neither move nor count
// towards the box, so locking an object never lets it drag the others about.

#include <QAction>
#include <QSet>
#include <limits>

#include "editor/EditorActions.h"
#include "editor/EditorDocument.h"
#include "editor/commands/AlignLayout.h"
#include "editor/commands/EditorCommands.h"
#include "editor/undo/EditorUndo.h"
#include "editor/view/PlanStatusReadout.h"
#include "plan_control/MolvexPlan.h"

namespace molvex {

namespace {

struct TAligned {
  QList<TPlanObject*> Objects;
  std::vector<QRect> Boxes;
};

bool Movable(const TMolvexPlan& plan, const TPlanObject* object) {
  if (plan.ReadOnly()) return false;
  for (const TPlanObject* at = object; at; at = at->Parent()) {
    if (at->ReadOnly()) return false;
    const TPlanLayer* layer = at->ListedIn() ? at->ListedIn() : at->Layer();
    if (layer && layer->ReadOnly()) return false;
  }
  return true;
}

// `enough`: the search stops once it has found that many (the commands' state asks only
// whether there are two or three, on every change of a selection of any size).
TAligned AlignedSelection(const TMolvexPlan& plan, int enough = std::numeric_limits<int>::max()) {
  QList<TPlanObject*> objects = plan.SelectedObjects().ItemList();
  if (objects.isEmpty() && plan.ActiveObject()) objects.append(plan.ActiveObject());
  TAligned aligned;
  QSet<const TPlanObject*> seen;
  for (TPlanObject* object : objects) {
    if (aligned.Objects.size() >= enough) break;
    while (object->Parent() && object->Parent()->Selected()) object = object->Parent();
    if (seen.contains(object) || !Movable(plan, object)) continue;
    seen.insert(object);
    const std::optional<QRect> bounds = PlanUnitBounds(*object);
    if (!bounds) continue;
    aligned.Objects.append(object);
    aligned.Boxes.push_back(*bounds);
  }
  return aligned;
}

void Align(EditorDocument& document, TAlignment alignment, const QString& caption) {
  TMolvexPlan& plan = document.Plan();
  const TAligned aligned = AlignedSelection(plan);
  if (int(aligned.Objects.size()) < MinimumBoxes(alignment)) return;
  const std::vector<QPoint> offsets = AlignOffsets(aligned.Boxes, alignment);
  EditorUndo& undo = document.Undo();
  undo.Settle();
  const TGeometrySnapshot before = TGeometrySnapshot::Capture(undo.Refs(), aligned.Objects);
  {
    TMolvexPlan::TKnownChanges known(&plan);
    for (qsizetype i = 0; i < aligned.Objects.size(); ++i) {
      if (offsets[i].isNull()) continue;
      aligned.Objects[i]->MoveBy(offsets[i].x(), offsets[i].y());
      plan.NoteGeometryChanged(aligned.Objects[i]);
    }
  }
  undo.GeometryChanged(before, caption);
  document.NotifyObjectsChanged();
  if (TPlanObject* active = plan.ActiveObject()) document.ShowObject(active);
}

}  // namespace

void BindAlignCommands(EditorActions& a, EditorDocument& document) {
  const std::pair<QAction*, TAlignment> items[] = {
      {a.AlignLeftItem, TAlignment::Left},
      {a.AlignCentersItem, TAlignment::Centers},
      {a.AlignRightItem, TAlignment::Right},
      {a.AlignTopItem, TAlignment::Top},
      {a.AlignMiddlesItem, TAlignment::Middles},
      {a.AlignBottomItem, TAlignment::Bottom},
      {a.DistributeHorizontallyItem, TAlignment::DistributeHorizontally},
      {a.DistributeVerticallyItem, TAlignment::DistributeVertically},
  };
  EditorDocument* d = &document;
  for (const auto& [item, alignment] : items) {
    const QString caption = item->text().remove(QLatin1Char('&'));
    document.Command(item, [d, alignment, caption] { Align(*d, alignment, caption); });
  }
  std::vector<std::pair<QAction*, TAlignment>> states(std::begin(items), std::end(items));
  QObject::connect(&document, &EditorDocument::CommandsChanged, &a, [d, states] {
    const int count = int(AlignedSelection(d->Plan(), 3).Objects.size());
    for (const auto& [item, alignment] : states) item->setEnabled(count >= MinimumBoxes(alignment));
  });
}

}  // namespace molvex
