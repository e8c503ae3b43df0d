#pragma once
// EditorUndo: the undo history of the plan being edited, and with it the plan's saved
// state: the plan is saved while the stack is at its clean index.
//
// Commands report their change as a step: objects, layers and the background through
// the calls below, edits of an object and of the plan's own values through a
// TObjectEdit around the change. A change marked without either (MarkChanged) is looked
// for by comparing the shown object and the plan's values with what the history saw
// last, once the running command has finished; a change it cannot see, and one that is
// deliberately no step (ChangeWithoutStep), make the save point unreachable, so undo
// never claims an unsaved plan is saved.

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <memory>

#include "editor/undo/ObjectRefs.h"
#include "editor/undo/ObjectSnapshots.h"
#include "editor/undo/PlanUndoCommands.h"

namespace molvex {

class EditorDocument;
class Picture;
class TPlanLayer;

class EditorUndo : public QObject {
  Q_OBJECT

 public:
  static constexpr int kDefaultLimit = 200;

  explicit EditorUndo(EditorDocument& document);
  ~EditorUndo() override;

  QUndoStack& Stack() { return FStack; }
  TObjectRefs& Refs() { return FRefs; }
  // The number of steps kept; the history starts again.
  void SetLimit(int steps);
  // Bytes the steps hold (objects' coordinates and blocks), for the benchmarks.
  qsizetype Bytes() const;

  void Undo();
  void Redo();
  // Undoes the last step and forgets it, so that it cannot be redone either (a drawing
  // whose set-up was refused).
  void TakeBackLastStep();
  // Records a pending edit of the shown object or the plan's values now.
  void Settle();

  // ---- the saved state ----
  // At the clean index, with no marked change still to be looked at.
  bool Saved() const { return FStack.isClean() && !FUntrackedChange && !FShownMark; }
  // The plan changed by other means than a step or a TObjectEdit: see the top.
  void MarkChanged();
  // A change of the plan that is deliberately no step (a selection colour, which undo
  // does not take back): the plan stays unsaved until it is saved.
  void ChangeWithoutStep();
  // The inspector counts showing an object as a change, as it always has: the plan is
  // unsaved until the history next moves (a step, an undo, a redo) or it is saved.
  void MarkShownObject();
  // Around showing an object: edits made before it are recorded first, and what the
  // panels set while showing it (the style strip takes the object's pen width as the
  // plan's) is no step; a saved value it changed makes the save point unreachable.
  void ObjectShowing();
  void ObjectShown();
  // The plan was saved: this is the state undo makes saved again.
  void SetSavePoint();
  // The plan was replaced: the history starts again, saved.
  void Clear();

  // ---- edits (TObjectEdit) ----
  // An edit starts: false when it is part of something that records it already (an
  // enclosing edit, an object being shown, a step being applied). Pending edits are
  // recorded first.
  bool EditStarts();
  // Records what changed since `before` (of the object `ref`; none: the plan's values
  // only) and `defaults` as one step; ends the edit EditStarts began. Nothing changed:
  // `unchangedUnsaved` makes it a change without a step all the same.
  void EditEnds(const QString& text, const TObjectRef& ref, const TObjectRecord& before,
                const TPlanDefaults& defaults, bool unchangedUnsaved);
  // Ends an edit that records nothing of its own.
  void EditEnds() { --FEditDepth; }
  // The same for an edit of many objects (TSelectionEdit): the objects whose blocks
  // changed, children included, and the plan's values make one step.
  void EditsEnd(const QString& text, const std::vector<TObjectRef>& refs,
                const std::vector<TObjectRecord>& before, const TPlanDefaults& defaults,
                bool unchangedUnsaved);

  // ---- steps the commands report ----
  void ObjectsAdded(const QList<TPlanObject*>& objects, const QString& text);
  void RemoveObjects(const QList<TPlanObject*>& objects, const QString& text);
  // Moves the objects by plan units (their children with them).
  void MoveObjects(const QList<TPlanObject*>& objects, int dX, int dY, const QString& text);
  void GeometryChanged(const TGeometrySnapshot& before, const QString& text);
  void LayerAdded(int index, const QString& text);
  void RemoveLayer(int index, const QString& text);
  // False when the layer came out the same (no step).
  bool LayerChanged(int index, const TLayerState& before, const QString& text);
  void BackgroundPictureChanged(const Picture& before, const QString& text);
  // A change anywhere in the plan: the script is kept before and after.
  QByteArray CapturePlan();
  // False when the script came out the same (no step).
  bool PlanChanged(const QByteArray& before, const QString& text);

  // ---- steps a command makes itself (arranging) ----
  TUndoContext& Context() { return FContext; }
  // Records a step of a change the command made, or that the step makes in its first
  // redo. Settle before changing anything, so that a pending edit comes first.
  void Record(QUndoCommand* step);
  // The steps recorded between these are one step of the history.
  void BeginSteps(const QString& text);
  void EndSteps();

  // ---- pointer drags ----
  bool Dragging() const { return FDragCaptured; }
  // Puts the dragged objects back and ends the drag.
  void CancelDrag();

  static TLayerState StateOf(const TPlanLayer* layer);

 signals:
  void SavedChanged(bool saved);
  // A step was made, undone or redone, or the plan changed without one.
  void Changed();

 private:
  // Pushes the differences from the records as one step; false when there were none.
  // A blinking object's own lines show its phase: its change is left to the saved state.
  bool PushEdit(const QString& text, const TObjectRef& ref, const TObjectRecord& before,
                const TPlanDefaults& defaults);
  // Tells SavedChanged when Saved() changed (or, forced, anyway).
  void NoteSavedState(bool force = false);
  void Push(QUndoCommand* command);
  void Watch();
  void ScheduleSettle();
  void PointerPressed();
  void PointerMoved();
  void PointerReleased();
  void AfterStep();
  void AfterRemoval();

  EditorDocument& FDocument;
  QUndoStack FStack;
  TObjectRefs FRefs;
  TUndoContext FContext;
  // What the history saw last of the shown object and of the plan's values.
  TObjectRef FWatched;
  TObjectRecord FWatchedRecord;
  TPlanDefaults FDefaults;
  TPlanDefaults FDefaultsBeforeShow;
  int FShowDepth = 0;
  int FEditDepth = 0;
  bool FShownMark = false;
  bool FSavedShown = true;
  bool FSettlePending = false;
  bool FUntrackedChange = false;
  bool FStepSinceSettle = false;
  bool FApplying = false;
  // What the steps run by the stack changed, for the panels.
  bool FChangedObjects = false;
  bool FChangedLayers = false;
  bool FReplaced = false;
  // A press may start a drag: the selection's coordinates are taken at its first move.
  bool FPressed = false;
  bool FDragCaptured = false;
  TGeometrySnapshot FDragBefore;
};

}  // namespace molvex
