#pragma once
// TObjectEdit: one edit of an object and of the plan's own values (pen, brush, font,
// colour, scale) as one undo step. Made before the change, it takes the object's block
// and the plan's values; when it goes out of scope it pushes what changed as one step,
// which marks the plan unsaved. An edit that left everything as it was pushes nothing
// and, unless it says otherwise (TNoChange), marks nothing.
//
//   const TObjectEdit edit(document, plan.ActiveObject(), QStringLiteral("Pen style"));
//   ... change the object and the plan's values ...
//
// An edit inside another, made while an object is shown (the panels showing its values)
// or while a step is undone or redone, is part of what surrounds it and records nothing
// of its own.

#include <QString>

#include "editor/undo/ObjectRefs.h"
#include "editor/undo/ObjectSnapshots.h"
#include "editor/undo/PlanUndoCommands.h"

namespace molvex {

class EditorDocument;
class EditorUndo;
class TPlanObject;

// What an edit that changed nothing leaves.
enum class TNoChange {
  Saved,    // the plan as saved as it was
  // The user's action counts as a change all the same, as the editor's handlers have
  // always counted it (a list item picked again, a page of another kind): no step, and
  // the plan unsaved until it is saved.
  Unsaved,
};

class TObjectEdit {
 public:
  // `object` may be none (the plan's values only), and may go during the edit. An empty
  // caption names the step after the object's kind ("Edit Box") or the plan's settings.
  TObjectEdit(EditorDocument& document, TPlanObject* object, QString caption = QString(),
              TNoChange noChange = TNoChange::Saved);
  ~TObjectEdit();
  TObjectEdit(const TObjectEdit&) = delete;
  TObjectEdit& operator=(const TObjectEdit&) = delete;

 private:
  EditorUndo& FUndo;
  bool FRecords = false;
  TNoChange FNoChange;
  QString FCaption;
  TObjectRef FObject;
  TObjectRecord FBefore;
  TPlanDefaults FDefaults;
};

}  // namespace molvex
