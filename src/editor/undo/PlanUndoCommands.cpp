/*
 * Carries out the undo steps on the plan, from moved objects up to the whole plan script.
 * QUndoStack calls redo as soon as a command is pushed, so FDone, or FFirst for additions, tells
 * whether the change already stands in the plan. Steps that take objects or a layer away record
 * them at that moment and free them; the opposite direction makes them again from those records.
 * Objects are reached through the references of the shared context, as their addresses change with
 * each remake, and the context is told once a change is made.
 */
#include "editor/undo/PlanUndoCommands.h"

#include <algorithm>

#include "plan_control/MolvexPlan.h"

namespace molvex {

namespace {

// Objects come back in list order, so that every recorded position is right when it is
// taken again.
void RestoreInOrder(TUndoContext& context, std::vector<TObjectRecord>& records) {
  // Positions are sorted instead of the records, so the records stay where they are and the
  // pointers collected below remain valid.
  std::vector<size_t> order(records.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&records](size_t a, size_t b) {
    const TObjectPlace& pa = records[a].Place;
    const TObjectPlace& pb = records[b].Place;
    if (pa.Layer != pb.Layer) return pa.Layer < pb.Layer;
    // If A and C are left of A, B, C, D, then B goes to 1 and D to 3; with D first, position 3
    // would lie beyond the end of the list.
    return pa.IndexInLayer < pb.IndexInLayer;
  });
  std::vector<const TObjectRecord*> made;
  made.reserve(records.size());
  for (size_t i : order) {
    RestoreObject(context.Plan, context.Refs, records[i]);
    made.push_back(&records[i]);
  }
  // Children made with a later object may stand where an earlier one's belong.
  RestoreLayerPlaces(made);
}

}  // namespace

// ---- geometry ----

TGeometryCommand::TGeometryCommand(TUndoContext& context, const QString& text, TGeometrySnapshot before,
                                   TGeometrySnapshot after, int mergeId)
    : QUndoCommand(text), FContext(context), FBefore(std::move(before)), FAfter(std::move(after)),
      FMergeId(mergeId) {}

void TGeometryCommand::undo() {
  FBefore.Apply(FContext.Plan);
  FDone = false;
  FContext.ObjectsChanged();
}

void TGeometryCommand::redo() {
  if (FDone) return;
  FAfter.Apply(FContext.Plan);
  FDone = true;
  FContext.ObjectsChanged();
}

// Joins two changes of the same objects into one step by keeping FBefore and taking over the later
// FAfter: a move from 10 to 11 and one from 11 to 12 become one from 10 to 12. Another kind of
// command, another merge id or other objects stay a step of their own.
bool TGeometryCommand::mergeWith(const QUndoCommand* other) {
  const auto* next = dynamic_cast<const TGeometryCommand*>(other);
  if (!next || next->FMergeId != FMergeId || !FAfter.SameObjects(next->FAfter)) return false;
  FAfter = next->FAfter;
  return true;
}

// ---- objects added or removed ----

TObjectSetCommand::TObjectSetCommand(TUndoContext& context, const QString& text,
                                     const QList<TPlanObject*>& objects, bool added)
    : QUndoCommand(text), FContext(context), FAdded(added) {
  // A child given along with its ancestor is dropped, as the ancestor's block carries it; recorded
  // on its own as well, it would come back twice.
  for (TPlanObject* object : OutermostObjects(objects)) FObjects.push_back(context.Refs.RefOf(object));
}

void TObjectSetCommand::Take() {
  // Every position is read before anything goes.
  QList<TPlanObject*> objects;
  // Objects that are gone have empty references and are passed over.
  for (const TObjectRef& ref : FObjects)
    if (ref->Object) objects.append(ref->Object);
  FRecords = RecordObjects(FContext.Refs, objects);
  // Last first: an object leaving the end of a list costs nothing, so removing a whole
  // layer's worth stays linear.
  std::vector<size_t> order(FRecords.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
    const TObjectPlace& pa = FRecords[a].Place;
    const TObjectPlace& pb = FRecords[b].Place;
    if (pa.Layer != pb.Layer) return pa.Layer > pb.Layer;
    return pa.IndexInLayer > pb.IndexInLayer;
  });
  // The front of Tree is the recorded object itself. Freeing it empties the references of its
  // tree, but the record keeps the slots for Give to bind again.
  for (size_t i : order) FreeObject(FContext.Refs, FRecords[i].Tree.front()->Object);
}

void TObjectSetCommand::Give() {
  RestoreInOrder(FContext, FRecords);
  // The next Take records the objects afresh, with the place and look they have then.
  FRecords.clear();
}

void TObjectSetCommand::undo() {
  if (FAdded)
    Take();
  else
    Give();
  FContext.ObjectsChanged();
}

void TObjectSetCommand::redo() {
  const bool first = FFirst;
  FFirst = false;
  if (FAdded) {
    // Added objects are in the plan already when the step is pushed. A removal has no such case:
    // its first redo is what removes them.
    if (first) return;
    Give();
  } else {
    Take();
  }
  if (!first || !FAdded) FContext.ObjectsChanged();
}

// ---- one object edited ----

TObjectEditCommand::TObjectEditCommand(TUndoContext& context, const QString& text, TObjectRef object,
                                       TObjectRecord before, TObjectRecord after)
    : QUndoCommand(text), FContext(context), FObject(std::move(object)), FBefore(std::move(before)),
      FAfter(std::move(after)) {}

// Swaps the object for one made from the record instead of changing it in place. FObject then
// leads to the new one, since RestoreObject binds the record's references to the new tree. An
// object that is gone is left alone.
void TObjectEditCommand::Become(const TObjectRecord& record) {
  TPlanObject* old = FObject->Object;
  if (!old) return;
  TMolvexPlan& plan = FContext.Plan;
  // Has to be asked before the object is freed, while the pointers can still be compared.
  const bool wasActive = plan.ActiveObject() == old;
  // The state of the moment is kept, so that if the wanted block cannot be made the object comes
  // back as it was.
  const TObjectRecord fallback = RecordObject(FContext.Refs, old);
  // The old object goes before the new one is made: with B out of A, B, C, the recorded position 1
  // again falls between A and C.
  FreeObject(FContext.Refs, old);
  TPlanObject* made = nullptr;
  try {
    made = RestoreObject(plan, FContext.Refs, record);
    RestoreLayerPlaces({&record});
  } catch (...) {
    made = RestoreObject(plan, FContext.Refs, fallback);
    RestoreLayerPlaces({&fallback});
  }
  if (wasActive && made) made->Select();
  FContext.ObjectsChanged();
}

void TObjectEditCommand::undo() {
  Become(FBefore);
  FDone = false;
}

void TObjectEditCommand::redo() {
  if (FDone) return;
  Become(FAfter);
  FDone = true;
}

// ---- plan values ----

TPlanDefaults TPlanDefaults::Of(const TMolvexPlan& plan) {
  // The values go in by position, so their order has to match that of the members of
  // TPlanDefaults.
  return {plan.ScaleX(), plan.ScaleY(), plan.Pen(), plan.Brush(), plan.Font(), plan.Color()};
}

void TPlanDefaults::ApplyTo(TMolvexPlan& plan) const {
  if (plan.ScaleX() != ScaleX) plan.SetScaleX(ScaleX);
  if (plan.ScaleY() != ScaleY) plan.SetScaleY(ScaleY);
  plan.SetPen(Pen);
  plan.SetBrush(Brush);
  plan.SetFont(Font);
  plan.SetColor(Color);
}

TPlanDefaultsCommand::TPlanDefaultsCommand(TUndoContext& context, const QString& text,
                                           TPlanDefaults before, TPlanDefaults after)
    : QUndoCommand(text), FContext(context), FBefore(std::move(before)), FAfter(std::move(after)) {}

void TPlanDefaultsCommand::undo() {
  FBefore.ApplyTo(FContext.Plan);
  FDone = false;
  FContext.ObjectsChanged();
}

void TPlanDefaultsCommand::redo() {
  if (FDone) return;
  FAfter.ApplyTo(FContext.Plan);
  FDone = true;
  FContext.ObjectsChanged();
}

TBackgroundPictureCommand::TBackgroundPictureCommand(TUndoContext& context, const QString& text,
                                                     Picture before, Picture after)
    : QUndoCommand(text), FContext(context), FBefore(std::move(before)), FAfter(std::move(after)) {}

void TBackgroundPictureCommand::undo() {
  FContext.Plan.SetBackgroundPicture(FBefore);
  FDone = false;
  FContext.ObjectsChanged();
}

void TBackgroundPictureCommand::redo() {
  if (FDone) return;
  FContext.Plan.SetBackgroundPicture(FAfter);
  FDone = true;
  FContext.ObjectsChanged();
}

// ---- layers ----

TLayerStateCommand::TLayerStateCommand(TUndoContext& context, const QString& text, int index,
                                       TLayerState before, TLayerState after)
    : QUndoCommand(text), FContext(context), FIndex(index), FBefore(std::move(before)),
      FAfter(std::move(after)) {}

void TLayerStateCommand::Apply(const TLayerState& state) {
  TPlanLayers& layers = FContext.Plan.Layers();
  // The layer is found by its index, which fits as long as steps are undone and redone in order;
  // an index outside the list changes nothing and reports nothing.
  if (FIndex < 0 || FIndex >= layers.Count()) return;
  TPlanLayer* layer = layers[FIndex];
  layer->SetName(state.Name);
  layer->SetVisible(state.Visible);
  layer->SetReadOnly(state.ReadOnly);
  FContext.LayersChanged();
}

void TLayerStateCommand::undo() {
  Apply(FBefore);
  FDone = false;
}

void TLayerStateCommand::redo() {
  if (FDone) return;
  Apply(FAfter);
  FDone = true;
}

TLayerSetCommand::TLayerSetCommand(TUndoContext& context, const QString& text, int index, bool added)
    : QUndoCommand(text), FContext(context), FIndex(index), FAdded(added) {}

void TLayerSetCommand::Take() {
  TMolvexPlan& plan = FContext.Plan;
  TPlanLayers& layers = plan.Layers();
  if (FIndex < 0 || FIndex >= layers.Count()) return;
  TPlanLayer* layer = layers[FIndex];
  FState = {layer->Name(), layer->Visible(), layer->ReadOnly()};
  FWasCurrent = plan.CurrentLayer() == layer;
  const QList<TPlanObject*> objects = layer->ObjectList();
  // Objects whose parent stays (a child listed in this layer under a parent of another)
  // go with the layer too and come back under that parent.
  QList<TPlanObject*> topLevel;
  for (TPlanObject* object : objects)
    if (!object->Parent() || object->Parent()->ListedIn() != layer) topLevel.append(object);
  // A group with its child in this same layer gives one record, the group's; the child comes back
  // inside it.
  FRecords = RecordObjects(FContext.Refs, topLevel);
  // Runs after recording, which needs the live objects, and before Delete, so that no step keeps a
  // pointer to a freed one.
  for (TPlanObject* object : objects) FContext.Refs.Forget(object);
  if (FWasCurrent && layers.Count() > 1) {
    const bool back = FAdded && FCurrentBefore >= 0 && FCurrentBefore < layers.Count() && FCurrentBefore != FIndex;
    // Another layer becomes current while this one still exists. Undoing an addition goes back to
    // the layer that was current before it, if known. Otherwise the layer in front takes over:
    // removing layer 2 makes layer 1 current. Removing layer 0 also picks layer 1, which then
    // moves up to 0.
    plan.SetCurrentLayer(layers[back ? FCurrentBefore : FIndex == 0 ? 1 : FIndex - 1]);
  }
  layers.Delete(FIndex);
}

void TLayerSetCommand::Give() {
  TMolvexPlan& plan = FContext.Plan;
  TPlanLayers& layers = plan.Layers();
  const int index = layers.Insert(FIndex, FState.Name);
  TPlanLayer* layer = layers[index];
  layer->SetVisible(FState.Visible);
  layer->SetReadOnly(FState.ReadOnly);
  // The objects are made only after their layer stands again under its name.
  RestoreInOrder(FContext, FRecords);
  FRecords.clear();
  if (FWasCurrent || !plan.CurrentLayer()) plan.SetCurrentLayer(layer);
}

void TLayerSetCommand::undo() {
  if (FAdded)
    Take();
  else
    Give();
  FContext.LayersChanged();
  FContext.ObjectsChanged();
}

void TLayerSetCommand::redo() {
  const bool first = FFirst;
  FFirst = false;
  if (FAdded) {
    if (first) {
      const TPlanLayers& layers = FContext.Plan.Layers();
      if (FIndex >= 0 && FIndex < layers.Count()) {
        const TPlanLayer* layer = layers[FIndex];
        FState = {layer->Name(), layer->Visible(), layer->ReadOnly()};
        FWasCurrent = FContext.Plan.CurrentLayer() == layer;
        const TPlanLayer* current = FContext.Plan.CurrentLayer();
        // This index counts the new layer in, just as the list does when Take uses it. It is -1 if
        // the new layer was already current at the push, and Take then picks a neighbour.
        FCurrentBefore = current && current != layer ? current->Index() : -1;
      }
      return;
    }
    Give();
  } else {
    Take();
  }
  FContext.LayersChanged();
  FContext.ObjectsChanged();
}

// ---- the whole plan ----

TPlanScriptCommand::TPlanScriptCommand(TUndoContext& context, const QString& text, QByteArray before,
                                       QByteArray after)
    : QUndoCommand(text), FContext(context), FBefore(std::move(before)), FAfter(std::move(after)) {}

QByteArray TPlanScriptCommand::Capture(TMolvexPlan& plan) {
  const TPlanOptions options = plan.Options();
  // Pictures go into the script whatever the plan's options say, since a restore takes them from
  // there. The options are put back on both ways out.
  plan.SetOptions(TPlanOptions(options | poSavePictures | poSaveStandardPictures | poSaveBackgroundPicture));
  StringList lines;
  try {
    plan.WritePlan(lines);
  } catch (...) {
    plan.SetOptions(options);
    throw;
  }
  plan.SetOptions(options);
  QByteArray text;
  for (const QByteArray& line : lines) text.append(line).append('\n');
  // Level 1 is zlib's fastest compression, traded for a somewhat larger result.
  return qCompress(text, 1);
}

void TPlanScriptCommand::Restore(const QByteArray& script) {
  TMolvexPlan& plan = FContext.Plan;
  // The objects are made anew in the same order: references follow them by position.
  // The selection follows the objects made anew, the active object last.
  std::vector<TObjectRef> selected;
  for (TPlanObject* object : plan.SelectedObjects().ItemList())
    if (object != plan.ActiveObject()) selected.push_back(FContext.Refs.RefOf(object));
  if (TPlanObject* active = plan.ActiveObject()) selected.push_back(FContext.Refs.RefOf(active));
  // Comes after the RefOf calls above and before Clear. A selected object that no step names gets
  // its reference only there, and without it this list would have an empty entry at its position
  // and the selection would be lost.
  const std::vector<TObjectRef> order = FContext.Refs.InPlanOrder(plan);
  const TPlanOptions options = plan.Options();
  const QByteArray layerName = plan.CurrentLayer() ? plan.CurrentLayer()->Name() : QByteArray();
  // The slots go empty while the old objects still exist; selected and order keep them alive until
  // they are bound to the new ones.
  FContext.Refs.Clear();
  // Reading adds standard images to those the plan has: the plan starts empty.
  plan.ClearPlan();
  plan.ParsePlanText(qUncompress(script));
  plan.SetOptions(options);
  FContext.Refs.RebindInPlanOrder(plan, order);
  // Looked up by name, because the layer object itself goes with the old plan. Without a match the
  // current layer stays as reading left it.
  if (TPlanLayer* layer = plan.Layers().Find(layerName)) plan.SetCurrentLayer(layer);
  QList<TPlanObject*> reselect;
  // A selected object with no counterpart in the script still has an empty reference here and
  // drops out of the selection.
  for (const TObjectRef& ref : selected)
    if (ref->Object) reselect.append(ref->Object);
  plan.SelectObjects(reselect);
  FContext.PlanReplaced();
}

void TPlanScriptCommand::undo() {
  Restore(FBefore);
  FDone = false;
}

void TPlanScriptCommand::redo() {
  if (FDone) return;
  Restore(FAfter);
  FDone = true;
}

}  // namespace molvex
