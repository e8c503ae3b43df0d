// TSelectedObjectList: the selected objects, in order, without duplicates; owns nothing.

#include "plan_control/MolvexPlan.h"

namespace molvex {

// Keeps the selection as a list where adding an object already held returns -1, Delete also
// deselects the object and Remove only drops it.
int TSelectedObjectList::Add(TPlanObject* object) {
  if (FItems.contains(object)) return -1;
  FItems.append(object);
  return int(FItems.size()) - 1;
}

int TSelectedObjectList::IndexOf(const TPlanObject* object) const {
  return int(FItems.indexOf(object));
}

void TSelectedObjectList::Delete(int index) {
  try {
    if (index < 0 || index >= Count()) return;
    TPlanObject* object = FItems.takeAt(index);
    // The object has already left the list, so a Remove called during Deselect finds nothing.
    if (object->Selected()) object->Deselect();
  } catch (...) {
  }
}

void TSelectedObjectList::Remove(TPlanObject* object) { FItems.removeOne(object); }

void TSelectedObjectList::DragTo(QPoint point) {
  // Walking a copy keeps the loop valid if a drag changes the selection.
  const QList<TPlanObject*> items = FItems;
  for (TPlanObject* object : items) object->DragTo(point);
}

void TSelectedObjectList::Clear() {
  while (!FItems.isEmpty()) Delete(0);
}

}  // namespace molvex
