#pragma once
// What undo steps keep of objects: their coordinates (cheap, for moves and resizes) or
// their whole block with the place it had (for removals and other edits).

#include <QByteArray>
#include <QList>
#include <vector>

#include "editor/undo/ObjectRefs.h"

namespace molvex {

class TMolvexPlan;
class TPlanObject;

// The objects given, without those whose ancestor is given too: moving a composite
// already moves its children.
QList<TPlanObject*> OutermostObjects(const QList<TPlanObject*>& objects);

// The coordinates of some objects and all their descendants.
class TGeometrySnapshot {
 public:
  static TGeometrySnapshot Capture(TObjectRefs& refs, const QList<TPlanObject*>& objects);
  // The same objects as they are now.
  TGeometrySnapshot Recapture() const;
  // Puts every object still alive back where the snapshot saw it.
  void Apply(TMolvexPlan& plan) const;
  bool IsEmpty() const { return FObjects.empty(); }
  bool SameObjects(const TGeometrySnapshot& other) const;
  bool operator==(const TGeometrySnapshot& other) const;
  qsizetype Bytes() const;

 private:
  std::vector<TObjectRef> FObjects;
  std::vector<int> FValues;
  std::vector<quint32> FEnds;  // end of each object's values in FValues
};

// Where an object sits: its layer and position in the layer's list, and its parent with
// its position among the parent's children.
struct TObjectPlace {
  int Layer = 0;
  int IndexInLayer = 0;
  TObjectRef Parent;
  int IndexInParent = 0;
};

// An object with its descendants as a block of plan script, image data included, and
// the references of the whole tree in block order.
struct TObjectRecord {
  TObjectPlace Place;
  QByteArray Block;
  std::vector<TObjectRef> Tree;
  // Each member's position in its layer's list, in Tree's order (-1: not listed):
  // children are listed in their layer apart from their parent.
  std::vector<int> TreeIndexInLayer;
  qsizetype Bytes() const {
    return Block.size() + qsizetype(Tree.size() * (sizeof(TObjectRef) + sizeof(int)));
  }
};

TObjectRecord RecordObject(TObjectRefs& refs, TPlanObject* object);
// The same for many objects, finding their places in one pass over each layer instead
// of one search per object.
std::vector<TObjectRecord> RecordObjects(TObjectRefs& refs, const QList<TPlanObject*>& objects);
// Frees the object; its references go empty.
void FreeObject(TObjectRefs& refs, TPlanObject* object);
// Makes the object of a record again at its place; the record's references follow the
// new objects. Raises when the block cannot be made (nothing is then added).
TPlanObject* RestoreObject(TMolvexPlan& plan, TObjectRefs& refs, const TObjectRecord& record);
// After the objects of some records were made again: every member goes back to its
// recorded position in its layer's list, between the objects that stayed.
void RestoreLayerPlaces(const std::vector<const TObjectRecord*>& records);

}  // namespace molvex
