// TSelectedObjectList: the selected objects, in order, without duplicates; owns nothing.

#include "plan_objects/PlanContext.h"
#include "plan_objects/PlanObjects.h"

#include <utility>

namespace molvex {

int TSelectedObjectList::Add(TPlanObject* object) {
  if (FMembers.contains(object)) return -1;
  FMembers.insert(object);
  FItems.append(object);
  if (FChanged) FChanged();
  return int(FItems.size()) - 1;
}

int TSelectedObjectList::IndexOf(const TPlanObject* object) const {
  if (!FMembers.contains(object)) return -1;
  return int(FItems.indexOf(object));
}

void TSelectedObjectList::Delete(int index) {
  try {
    if (index < 0 || index >= Count()) return;
    TPlanObject* object = FItems.takeAt(index);
    FMembers.remove(object);
    if (FChanged) FChanged();
    if (object->Selected()) object->Deselect();
  } catch (...) {
  }
}

void TSelectedObjectList::Remove(TPlanObject* object) {
  if (!FMembers.remove(object)) return;
  // Recently selected objects sit at the end.
  for (qsizetype i = FItems.size() - 1; i >= 0; --i)
    if (FItems[i] == object) {
      FItems.remove(i);
      if (FChanged) FChanged();
      return;
    }
}

void TSelectedObjectList::DragTo(QPoint point) {
  const QList<TPlanObject*> items = FItems;
  for (TPlanObject* object : items) object->DragTo(point);
}

void TSelectedObjectList::Clear() {
  if (FItems.isEmpty()) return;
  // One change for the whole list: deleting from the front one by one moved the rest of
  // the list and told the listeners, who look at the whole selection, at every object.
  auto clear = [this] {
    const QList<TPlanObject*> items = std::exchange(FItems, {});
    FMembers.clear();
    for (TPlanObject* object : items) {
      try {
        if (object->Selected()) object->Deselect();
      } catch (...) {
      }
    }
    if (FChanged) FChanged();
  };
  if (FBulkChange)
    FBulkChange(clear);
  else
    clear();
}

}  // namespace molvex
