/*
 * Records what undo steps need to put objects back: a flat list of coordinates for moves, or an
 * object's script block with its place for other edits. Both name objects through TObjectRefs, so
 * they stay usable after the objects are freed; restoring reads the block and binds the same
 * references to the new tree by position. That works because the tree walk here and the block run
 * in the same order, parents first. When several objects come back, RestoreLayerPlaces has to run
 * after the last of them, as descendants have places of their own in the layer lists.
 */
#include "editor/undo/ObjectSnapshots.h"

#include <QHash>
#include <QSet>
#include <optional>

#include "editor/undo/PictureDataKept.h"
#include "plan_control/MolvexPlan.h"
#include "plan_document/PlanBlockReader.h"

namespace molvex {

namespace {

constexpr size_t kBatchedObjects = 64;

// The object and its descendants, parents first, in the order blocks are written.
std::vector<TPlanObject*> TreeOf(TPlanObject* object) {
  std::vector<TPlanObject*> tree;
  std::vector<TPlanObject*> pending{object};
  while (!pending.empty()) {
    TPlanObject* next = pending.back();
    pending.pop_back();
    tree.push_back(next);
    const QList<TPlanObject*>& children = next->Children();
    // Pushed last to first, so the first child is taken next and its whole subtree comes before
    // its sibling.
    for (qsizetype i = children.size() - 1; i >= 0; --i) pending.push_back(children[i]);
  }
  return tree;
}

}  // namespace

QList<TPlanObject*> OutermostObjects(const QList<TPlanObject*>& objects) {
  const QSet<const TPlanObject*> given(objects.begin(), objects.end());
  QSet<const TPlanObject*> seen;
  QList<TPlanObject*> outermost;
  for (TPlanObject* object : objects) {
    if (!object || seen.contains(object)) continue;
    seen.insert(object);
    bool nested = false;
    // The walk goes up to the root, so a grandchild is left out even when only its grandparent was
    // given.
    for (const TPlanObject* up = object->Parent(); up && !nested; up = up->Parent())
      nested = given.contains(up);
    if (!nested) outermost.append(object);
  }
  return outermost;
}

// ---- geometry ----

TGeometrySnapshot TGeometrySnapshot::Capture(TObjectRefs& refs, const QList<TPlanObject*>& objects) {
  TGeometrySnapshot snapshot;
  for (TPlanObject* root : OutermostObjects(objects)) {
    for (TPlanObject* object : TreeOf(root)) {
      snapshot.FObjects.push_back(refs.RefOf(object));
      const std::vector<int> values = object->GetGeometry();
      snapshot.FValues.insert(snapshot.FValues.end(), values.begin(), values.end());
      // Objects with 4 and then 6 values give the ends 4 and 10, so the second one's values run
      // from 4 up to 10.
      snapshot.FEnds.push_back(quint32(snapshot.FValues.size()));
    }
  }
  return snapshot;
}

TGeometrySnapshot TGeometrySnapshot::Recapture() const {
  TGeometrySnapshot snapshot;
  snapshot.FObjects = FObjects;
  snapshot.FEnds.reserve(FEnds.size());
  snapshot.FValues.reserve(FValues.size());
  for (const TObjectRef& ref : FObjects) {
    if (ref->Object) {
      const std::vector<int> values = ref->Object->GetGeometry();
      snapshot.FValues.insert(snapshot.FValues.end(), values.begin(), values.end());
    }
    // A removed object adds no values but still an end, which keeps FEnds in step with FObjects.
    snapshot.FEnds.push_back(quint32(snapshot.FValues.size()));
  }
  return snapshot;
}

void TGeometrySnapshot::Apply(TMolvexPlan& plan) const {
  TMolvexPlan::TKnownChanges known(&plan);
  // A few objects repaint their own areas; many repaint the rectangle around them all.
  std::optional<TMolvexPlan::TBatchedUpdates> batch;
  // The batch is opened from 65 objects on and, held in the optional, lasts until the function
  // returns.
  if (FObjects.size() > kBatchedObjects) batch.emplace(&plan);
  quint32 begin = 0;
  for (size_t i = 0; i < FObjects.size(); ++i) {
    const quint32 end = FEnds[i];
    if (TPlanObject* object = FObjects[i]->Object) {
      object->SetGeometry(std::vector<int>(FValues.begin() + begin, FValues.begin() + end));
      plan.NoteGeometryChanged(object);
    }
    // Moves on for a removed object too, or the next one would get its values.
    begin = end;
  }
}

bool TGeometrySnapshot::SameObjects(const TGeometrySnapshot& other) const {
  return FObjects == other.FObjects;
}

bool TGeometrySnapshot::operator==(const TGeometrySnapshot& other) const {
  // The ends count as well: the values 1, 2, 3 split as two and one are not the same geometry as
  // one and two.
  return FObjects == other.FObjects && FValues == other.FValues && FEnds == other.FEnds;
}

qsizetype TGeometrySnapshot::Bytes() const {
  return qsizetype(FObjects.capacity() * sizeof(TObjectRef) + FValues.capacity() * sizeof(int) +
                   FEnds.capacity() * sizeof(quint32));
}

// ---- whole objects ----

namespace {

// Builds one record from a position the caller has already found. indexOf is asked only for listed
// descendants, so it can be a plain search for one object or a lookup in prepared tables for many.
template <class IndexOf>
TObjectRecord RecordAt(TObjectRefs& refs, TPlanObject* object, int indexInLayer, const IndexOf& indexOf) {
  TObjectRecord record;
  TPlanDocument& plan = *DocumentOf(object);
  if (TPlanLayer* layer = object->ListedIn()) {
    record.Place.Layer = layer->Index();
    record.Place.IndexInLayer = indexInLayer;
  } else if (object->Layer()) {
    record.Place.Layer = object->Layer()->Index();
    // An object that has a layer but stands in no list gets the position behind the last one.
    record.Place.IndexInLayer = object->Layer()->Count();
  }
  if (TPlanObject* parent = object->Parent()) {
    record.Place.Parent = refs.RefOf(parent);
    record.Place.IndexInParent = int(parent->Children().indexOf(object));
  }
  {
    const TPictureDataKept keepImages(plan);
    bool own = true;
    object->WriteBlockTo(0, [&record, &own](QByteArrayView a, QByteArrayView b, QByteArrayView c) {
      // The own lines end at the first child's header, or at the object's End.
      if (own && ((b == "Object " && !record.Block.isEmpty()) || b == "End")) {
        own = false;
        record.OwnSize = record.Block.size();
      }
      record.Block.append(a).append(b).append(c).append('\n');
    });
  }
  for (TPlanObject* member : TreeOf(object)) {
    record.Tree.push_back(refs.RefOf(member));
    const TPlanLayer* layer = member->ListedIn();
    record.TreeIndexInLayer.push_back(!layer ? -1 : member == object ? indexInLayer : indexOf(layer, member));
  }
  return record;
}

int IndexInList(const TPlanLayer* layer, const TPlanObject* object) { return layer->IndexOfObject(object); }

}  // namespace

TObjectRecord RecordObject(TObjectRefs& refs, TPlanObject* object) {
  const TPlanLayer* layer = object->ListedIn();
  return RecordAt(refs, object, layer ? layer->IndexOfObject(object) : -1, IndexInList);
}

std::vector<TObjectRecord> RecordObjects(TObjectRefs& refs, const QList<TPlanObject*>& objects) {
  QHash<const TPlanLayer*, QHash<const TPlanObject*, int>> places;
  // Naming the key is enough to create an empty table for each layer involved; the next loop fills
  // them.
  for (TPlanObject* object : objects)
    if (const TPlanLayer* layer = object->ListedIn()) places[layer];
  for (auto it = places.begin(); it != places.end(); ++it) {
    const QList<TPlanObject*>& list = it.key()->ObjectList();
    it->reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) it->insert(list[i], int(i));
  }
  std::vector<TObjectRecord> records;
  records.reserve(size_t(objects.size()));
  const auto indexOf = [&places](const TPlanLayer* layer, const TPlanObject* member) {
    const auto it = places.constFind(layer);
    // A descendant may be listed in a layer that holds none of the given objects; that layer has
    // no table and is searched directly.
    return it != places.cend() ? it->value(member, -1) : layer->IndexOfObject(member);
  };
  for (TPlanObject* object : objects) {
    const TPlanLayer* layer = object->ListedIn();
    records.push_back(RecordAt(refs, object, layer ? places[layer].value(object, -1) : -1, indexOf));
  }
  return records;
}

void RestoreLayerPlaces(const std::vector<const TObjectRecord*>& records) {
  struct TMember {
    TPlanObject* Object;
    int Index;
  };
  QHash<TPlanLayer*, std::vector<TMember>> byLayer;
  for (const TObjectRecord* record : records)
    for (size_t i = 0; i < record->Tree.size() && i < record->TreeIndexInLayer.size(); ++i) {
      TPlanObject* object = record->Tree[i]->Object;
      // Members that are gone or listed nowhere are left out, and the layer is the one the object
      // is in now.
      if (object && object->ListedIn() && record->TreeIndexInLayer[i] >= 0)
        byLayer[object->ListedIn()].push_back({object, record->TreeIndexInLayer[i]});
    }
  for (auto it = byLayer.begin(); it != byLayer.end(); ++it) {
    TPlanLayer* layer = it.key();
    std::vector<TMember>& members = *it;
    // Usually every object is in its place already: one pass over the list tells.
    QHash<const TPlanObject*, int> now;
    const QList<TPlanObject*>& list = layer->ObjectList();
    now.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) now.insert(list[i], int(i));
    bool placed = true;
    for (const TMember& member : members) placed = placed && now.value(member.Object, -1) == member.Index;
    if (placed) continue;
    // The made objects go behind those that stayed, then each to its place in the order
    // of the places: everything in front of a place is then already right.
    std::stable_sort(members.begin(), members.end(),
                     [](const TMember& a, const TMember& b) { return a.Index < b.Index; });
    for (const TMember& member : members) layer->MoveObjectTo(member.Object, layer->Count() - 1);
    // Say B and D of A, B, C, D, E were made again and the list is A, C, E, D, B. The pass above
    // gives A, C, E, B, D; then B goes to 1 and D to 3, and the old order is back.
    for (const TMember& member : members) layer->MoveObjectTo(member.Object, member.Index);
  }
}


void FreeObject(TObjectRefs& refs, TPlanObject* object) {
  if (!object) return;
  // Forget walks the children, so it has to run while the tree still stands.
  refs.Forget(object);
  object->Delete();
}

TPlanObject* RestoreObject(TMolvexPlan& plan, TObjectRefs& refs, const TObjectRecord& record) {
  // If the parent is itself removed, its reference is empty and the block is read without a
  // parent.
  TPlanObject* parent = record.Place.Parent ? record.Place.Parent->Object : nullptr;
  TPlanObject* made = nullptr;
  const TBlockResult result = ReadObjectBlock(plan.Document(), parent, record.Block, made, TBlockLineForm::Unchanged);
  if (result != TBlockResult::Made || !made)
    throw EMolvexPlanException("The object cannot be made again from its saved block");
  if (TPlanLayer* layer = made->ListedIn()) layer->MoveObjectTo(made, record.Place.IndexInLayer);
  if (parent) parent->MoveChildTo(made, record.Place.IndexInParent);
  const std::vector<TPlanObject*> tree = TreeOf(made);
  // Both trees run parents first, so equal positions are the same member; each step holding one of
  // these references sees the new object at once.
  for (size_t i = 0; i < tree.size() && i < record.Tree.size(); ++i) refs.Rebind(record.Tree[i], tree[i]);
  made->Invalidate();
  return made;
}

}  // namespace molvex
