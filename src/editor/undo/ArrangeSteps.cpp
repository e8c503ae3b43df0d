#include "editor/undo/ArrangeSteps.h"

#include <QHash>
#include <algorithm>

#include "plan_control/MolvexPlan.h"

namespace molvex {

namespace {

// Which list a position counts in.
enum class TListOf {
  Stack,  // the parent's children for a child, the layer's list otherwise
  Layer,  // the layer's list always (children are listed there apart from their parent)
};

void PutAtPlaces(const std::vector<std::pair<TPlanObject*, int>>& places, TListOf listOf) {
  // One list at a time: the parent or the layer whose list it is.
  struct TList {
    TPlanObject* Parent = nullptr;
    TPlanLayer* Layer = nullptr;
    std::vector<std::pair<TPlanObject*, int>> Members;
  };
  std::vector<TList> lists;
  QHash<const void*, size_t> found;
  for (const auto& [object, index] : places) {
    if (!object || index < 0) continue;
    TPlanObject* parent = listOf == TListOf::Stack ? object->Parent() : nullptr;
    TPlanLayer* layer = parent ? nullptr : object->ListedIn();
    if (!parent && !layer) continue;
    const void* key = parent ? static_cast<const void*>(parent) : static_cast<const void*>(layer);
    auto it = found.constFind(key);
    if (it == found.cend()) it = found.insert(key, lists.size()), lists.push_back({parent, layer, {}});
    lists[*it].Members.emplace_back(object, index);
  }
  for (TList& list : lists) {
    std::stable_sort(list.Members.begin(), list.Members.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    // Behind the others first, then each to its place from the lowest up: everything in
    // front of a place is then already where it belongs.
    for (const auto& member : list.Members) {
      if (list.Parent)
        list.Parent->MoveChildTo(member.first, list.Parent->ChildCount() - 1);
      else
        list.Layer->MoveObjectTo(member.first, list.Layer->Count() - 1);
    }
    for (const auto& [object, index] : list.Members) {
      if (list.Parent)
        list.Parent->MoveChildTo(object, index);
      else
        list.Layer->MoveObjectTo(object, index);
    }
    if (list.Parent) list.Parent->Invalidate();
  }
}

int LayerPlace(const TPlanObject* object) {
  const TPlanLayer* layer = object ? object->ListedIn() : nullptr;
  return layer ? layer->IndexOfObject(object) : -1;
}

// Who draws what changed with a parent link.
void NoteLinksChanged(TMolvexPlan& plan) {
  ++plan.Document().ChangeLog().Structure;
  plan.InvalidateAll();
}

}  // namespace

void PutAtStackPlaces(const std::vector<std::pair<TPlanObject*, int>>& places) {
  PutAtPlaces(places, TListOf::Stack);
}

// ---- restacking ----

TRestackCommand::TRestackCommand(TUndoContext& context, const QString& text, std::vector<TStackPlace> places)
    : QUndoCommand(text), FContext(context), FPlaces(std::move(places)) {}

void TRestackCommand::Apply(bool after) {
  std::vector<std::pair<TPlanObject*, int>> places;
  for (const TStackPlace& place : FPlaces)
    if (place.Object && place.Object->Object) places.emplace_back(place.Object->Object, after ? place.After : place.Before);
  PutAtStackPlaces(places);
  FContext.ObjectsChanged();
}

void TRestackCommand::undo() {
  Apply(false);
  FDone = false;
}

void TRestackCommand::redo() {
  if (FDone) return;
  Apply(true);
  FDone = true;
}

// ---- a layer moved ----

TLayerMoveCommand::TLayerMoveCommand(TUndoContext& context, const QString& text, int from, int to)
    : QUndoCommand(text), FContext(context), FFrom(from), FTo(to) {}

void TLayerMoveCommand::undo() {
  FContext.Plan.Layers().Move(FTo, FFrom);
  FDone = false;
  FContext.LayersChanged();
  FContext.ObjectsChanged();
}

void TLayerMoveCommand::redo() {
  if (FDone) return;
  FContext.Plan.Layers().Move(FFrom, FTo);
  FDone = true;
  FContext.LayersChanged();
  FContext.ObjectsChanged();
}

// ---- grouping ----

TGroupCommand::TGroupCommand(TUndoContext& context, const QString& text, TPlanObject* composite,
                             const QList<TPlanObject*>& members, std::vector<int> apartPlaces, bool grouped)
    : QUndoCommand(text), FContext(context), FGrouped(grouped), FComposite(context.Refs.RefOf(composite)),
      FApartPlaces(std::move(apartPlaces)) {
  for (TPlanObject* member : members) FMembers.push_back(context.Refs.RefOf(member));
  FGroupedPlaces = MemberPlaces();
}

// The composite's place first, then each member's, in their layers' lists.
std::vector<int> TGroupCommand::MemberPlaces() const {
  std::vector<int> places{LayerPlace(FComposite->Object)};
  for (const TObjectRef& member : FMembers) places.push_back(LayerPlace(member->Object));
  return places;
}

void TGroupCommand::Group() {
  TMolvexPlan& plan = FContext.Plan;
  TPlanObject* composite = RestoreObject(plan, FContext.Refs, FRecord);
  for (const TObjectRef& member : FMembers)
    if (member->Object) member->Object->SetParent(composite);
  std::vector<std::pair<TPlanObject*, int>> places{{composite, FGroupedPlaces.front()}};
  for (size_t i = 0; i < FMembers.size() && i + 1 < FGroupedPlaces.size(); ++i)
    places.emplace_back(FMembers[i]->Object, FGroupedPlaces[i + 1]);
  PutAtPlaces(places, TListOf::Layer);
  NoteLinksChanged(plan);
}

void TGroupCommand::Ungroup() {
  TMolvexPlan& plan = FContext.Plan;
  TPlanObject* composite = FComposite->Object;
  if (!composite) return;
  FGroupedPlaces = MemberPlaces();
  // The composite alone: its own lines and its End, without the children's blocks.
  const TObjectRecord whole = RecordObject(FContext.Refs, composite);
  FRecord = TObjectRecord();
  FRecord.Place = whole.Place;
  FRecord.Block = whole.Block.first(whole.OwnSize) + "End\n";
  FRecord.OwnSize = whole.OwnSize;
  FRecord.Tree = {FComposite};
  FRecord.TreeIndexInLayer = {FGroupedPlaces.front()};
  TPlanLayer* layer = composite->ListedIn();
  const int at = FGroupedPlaces.front();
  for (const TObjectRef& member : FMembers)
    if (member->Object && member->Object->Parent() == composite) member->Object->SetParent(nullptr);
  FreeObject(FContext.Refs, composite);
  std::vector<std::pair<TPlanObject*, int>> places;
  if (!FApartPlaces.empty()) {
    for (size_t i = 0; i < FMembers.size() && i < FApartPlaces.size(); ++i)
      places.emplace_back(FMembers[i]->Object, FApartPlaces[i]);
  } else if (layer && at >= 0) {
    // The first time: the members of the composite's layer take its place, in their
    // order; those listed before it leave a gap that moves the place down.
    int before = 0;
    for (size_t i = 0; i < FMembers.size(); ++i) {
      const TPlanObject* member = FMembers[i]->Object;
      if (member && member->ListedIn() == layer && FGroupedPlaces[i + 1] < at) ++before;
    }
    int next = at - before;
    for (const TObjectRef& member : FMembers)
      if (member->Object && member->Object->ListedIn() == layer) places.emplace_back(member->Object, next++);
  }
  PutAtPlaces(places, TListOf::Layer);
  if (FApartPlaces.empty())
    for (const TObjectRef& member : FMembers) FApartPlaces.push_back(LayerPlace(member->Object));
  NoteLinksChanged(plan);
}

void TGroupCommand::undo() {
  if (FGrouped)
    Ungroup();
  else
    Group();
  FContext.ObjectsChanged();
}

void TGroupCommand::redo() {
  const bool first = FFirst;
  FFirst = false;
  if (FGrouped) {
    if (first) return;
    Group();
  } else {
    Ungroup();
  }
  FContext.ObjectsChanged();
}

}  // namespace molvex
