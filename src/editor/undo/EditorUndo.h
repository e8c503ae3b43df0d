#pragma once
// EditorUndo: the undo history of the plan being edited.
//
// Commands that add, remove or move objects, layers or the background report their
// change here as a step. Edits of the shown object and of the plan's own values (the
// inspector, the style strip, the Format menu, the move and resize dialogs) need not:
// whenever the plan is marked changed, the history compares the shown object and the
// plan's values with what it saw last and records the difference as one step, once
// the running command has finished. A change it cannot see makes the saved state
// unreachable by undo, so undo never claims an unsaved plan is saved.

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
  // Records a pending edit of the shown object or the plan's values now.
  void Settle();
  // Around showing an object: edits made before it are recorded first, and what the
  // panels set while showing it (the style strip takes the object's pen width as the
  // plan's) is no step; a saved value it changed makes the save point unreachable.
  void ObjectShowing();
  void ObjectShown();
  // The plan was saved: this is the state undo makes saved again.
  void SetSavePoint();
  // The plan was replaced: the history starts again.
  void Clear();

  // ---- steps the commands report ----
  void ObjectsAdded(const QList<TPlanObject*>& objects, const QString& text);
  void RemoveObjects(const QList<TPlanObject*>& objects, const QString& text);
  // Moves the objects by plan units (their children with them).
  void MoveObjects(const QList<TPlanObject*>& objects, int dX, int dY, const QString& text);
  void GeometryChanged(const TGeometrySnapshot& before, const QString& text);
  void LayerAdded(int index, const QString& text);
  void RemoveLayer(int index, const QString& text);
  void LayerChanged(int index, const TLayerState& before, const QString& text);
  void BackgroundPictureChanged(const Picture& before, const QString& text);
  // A change anywhere in the plan: the script is kept before and after.
  QByteArray CapturePlan();
  void PlanChanged(const QByteArray& before, const QString& text);

  // ---- pointer drags ----
  bool Dragging() const { return FDragCaptured; }
  // Puts the dragged objects back and ends the drag.
  void CancelDrag();

  static TLayerState StateOf(const TPlanLayer* layer);

 private:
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
