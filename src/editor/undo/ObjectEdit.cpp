#include "editor/undo/ObjectEdit.h"

#include "editor/EditorDocument.h"
#include "editor/undo/EditorUndo.h"
#include "plan_control/MolvexPlan.h"

namespace molvex {

TObjectEdit::TObjectEdit(EditorDocument& document, TPlanObject* object, QString caption,
                         TNoChange noChange)
    : FUndo(document.Undo()), FNoChange(noChange), FCaption(std::move(caption)) {
  FRecords = FUndo.EditStarts();
  if (!FRecords) return;
  try {
    // An object still being drawn is no part of the plan yet: its look is the drawing's.
    const TMolvexPlan& plan = document.Plan();
    if (object && !object->Destroying() && object->ListedIn() && object != plan.NewObject()) {
      FObject = FUndo.Refs().RefOf(object);
      FBefore = RecordObject(FUndo.Refs(), object);
    }
    FDefaults = TPlanDefaults::Of(plan);
  } catch (...) {
    FUndo.EditEnds();  // nothing changed yet
    throw;
  }
}

// A change that cannot be recorded (no memory for the block) still leaves the plan
// unsaved, however the edit ends.
TObjectEdit::~TObjectEdit() {
  if (!FRecords) {
    FUndo.EditEnds();
    return;
  }
  try {
    FUndo.EditEnds(FCaption, FObject, FBefore, FDefaults, FNoChange == TNoChange::Unsaved);
  } catch (...) {
    FUndo.ChangeWithoutStep();
  }
}

}  // namespace molvex
