/*
 * The constructor gathers the objects a style change applies to and, when EditStarts() lets this
 * edit record, takes their records and references and the plan's defaults before anything changes.
 * The caller then changes the objects while the edit lives, and the destructor hands the earlier
 * state to EditorUndo to close the edit. Every successful start is matched by one end, also when
 * something throws.
 */
#include "editor/undo/SelectionEdit.h"

#include <QSet>

#include "editor/EditorDocument.h"
#include "editor/undo/EditorUndo.h"
#include "plan_control/MolvexPlan.h"
#include "plan_objects/PlanPolygons.h"
#include "plan_objects/PlanText.h"

namespace molvex {

namespace {

// A read-only flag on the object, on one of its ancestors or on the layer of any of these is
// enough to refuse it.
bool Editable(const TPlanObject* object) {
  for (const TPlanObject* at = object; at; at = at->Parent()) {
    if (at->ReadOnly()) return false;
    const TPlanLayer* layer = at->ListedIn() ? at->ListedIn() : at->Layer();
    if (layer && layer->ReadOnly()) return false;
  }
  return true;
}

// The active object first (it changes as it always has, whatever its flags), then the
// rest of the selection in its order.
QList<TPlanObject*> StyledObjects(const TMolvexPlan& plan) {
  QList<TPlanObject*> objects;
  QSet<const TPlanObject*> seen;
  TPlanObject* active = plan.ActiveObject();
  const bool activeListed = active && !active->Destroying() && active->ListedIn() && active != plan.NewObject();
  if (activeListed) {
    objects.append(active);
    seen.insert(active);
  }
  for (TPlanObject* object : plan.SelectedObjects().ItemList()) {
    while (object->Parent() && object->Parent()->Selected()) object = object->Parent();
    // The climb above turns several selected children of one selected composite into the same
    // object, so the set is needed to list it once.
    if (seen.contains(object) || object->Destroying() || !object->ListedIn() || object == plan.NewObject() ||
        !Editable(object))
      continue;
    seen.insert(object);
    objects.append(object);
  }
  // An object inside another one listed is reached through it.
  QList<TPlanObject*> outermost;
  // The climb stops at an unselected parent, so an object with only its grandparent selected can
  // still be listed beside that grandparent. This walk goes up to the root and drops it.
  for (TPlanObject* object : objects) {
    bool inside = false;
    for (const TPlanObject* at = object->Parent(); at && !inside; at = at->Parent()) inside = seen.contains(at);
    if (!inside) outermost.append(object);
  }
  return outermost;
}

}  // namespace

bool HasBrush(const TPlanObject& object) {
  return !dynamic_cast<const TPlanLine*>(&object) && !dynamic_cast<const TPlanPolyLine*>(&object);
}

TSelectionEdit::TSelectionEdit(EditorDocument& document, QString caption, TNoChange noChange)
    : FUndo(document.Undo()), FNoChange(noChange), FCaption(std::move(caption)) {
  FRecords = FUndo.EditStarts();
  try {
    FObjects = StyledObjects(document.Plan());
    if (!FRecords) return;
    FBefore = RecordObjects(FUndo.Refs(), FObjects);
    FRefs.reserve(FObjects.size());
    for (TPlanObject* object : FObjects) FRefs.push_back(FUndo.Refs().RefOf(object));
    FDefaults = TPlanDefaults::Of(document.Plan());
  } catch (...) {
    // The destructor does not run when the constructor throws, so the edit opened above must be
    // closed here.
    FUndo.EditEnds();  // nothing changed yet
    throw;
  }
}

TSelectionEdit::~TSelectionEdit() {
  if (!FRecords) {
    FUndo.EditEnds();
    return;
  }
  try {
    FUndo.EditsEnd(FCaption, FRefs, FBefore, FDefaults, FNoChange == TNoChange::Unsaved);
  } catch (...) {
    // An exception leaving a destructor would end the program, so a failed recording ends as a
    // change without a step.
    FUndo.ChangeWithoutStep();
  }
}

QList<TPlanText*> TSelectionEdit::Texts() const {
  QList<TPlanText*> texts;
  // Used as a stack filled in reverse, so texts come out in depth-first order: for A with children
  // B and C, followed by D, the visits are A, B, C, D.
  QList<TPlanObject*> pending(FObjects.rbegin(), FObjects.rend());
  while (!pending.isEmpty()) {
    TPlanObject* object = pending.takeLast();
    if (auto* text = dynamic_cast<TPlanText*>(object)) texts.append(text);
    const QList<TPlanObject*>& children = object->Children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) pending.append(*child);
  }
  return texts;
}

}  // namespace molvex
