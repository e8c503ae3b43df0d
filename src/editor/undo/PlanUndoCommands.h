#pragma once
// The undo steps of the editor. Each keeps only what it needs to go both ways: the
// coordinates of moved objects, the blocks of added, removed or edited objects, the
// state of a layer, or (for plan-wide changes such as the standard image managers) the
// whole plan script, compressed.
//
// A step is pushed after its change was made, so its first redo does nothing; the
// steps that perform their change (removals) do it in their first redo.

#include <QUndoCommand>
#include <functional>
#include <optional>

#include "editor/undo/ObjectSnapshots.h"
#include "platform/drawing/GdiTypes.h"
#include "platform/images/Picture.h"

namespace molvex {

class TMolvexPlan;

// What every step works on, and what it tells when it changed the plan.
struct TUndoContext {
  TMolvexPlan& Plan;
  TObjectRefs& Refs;
  // After a step changed objects (undo or redo): the panels follow.
  std::function<void()> ObjectsChanged;
  std::function<void()> LayersChanged;
  std::function<void()> PlanReplaced;
};

// Merge ids: consecutive steps of one id on the same objects become one.
enum TUndoMergeId { kNudgeMergeId = 1 };

class TGeometryCommand : public QUndoCommand {
 public:
  TGeometryCommand(TUndoContext& context, const QString& text, TGeometrySnapshot before,
                   TGeometrySnapshot after, int mergeId = -1);
  void undo() override;
  void redo() override;
  int id() const override { return FMergeId; }
  bool mergeWith(const QUndoCommand* other) override;
  qsizetype Bytes() const { return FBefore.Bytes() + FAfter.Bytes(); }

 private:
  TUndoContext& FContext;
  TGeometrySnapshot FBefore;
  TGeometrySnapshot FAfter;
  int FMergeId;
  bool FDone = true;
};

// Objects that come (added: drawn, cloned, pasted) or go (removed) as one step.
class TObjectSetCommand : public QUndoCommand {
 public:
  TObjectSetCommand(TUndoContext& context, const QString& text, const QList<TPlanObject*>& objects,
                    bool added);
  void undo() override;
  void redo() override;

 private:
  void Take();  // records and frees the objects
  void Give();  // makes them again

  TUndoContext& FContext;
  bool FAdded;
  bool FFirst = true;
  std::vector<TObjectRef> FObjects;
  std::vector<TObjectRecord> FRecords;
};

// One object edited in place (inspector, style, format, move and resize dialogs): the
// object is made again from its block before or after.
class TObjectEditCommand : public QUndoCommand {
 public:
  TObjectEditCommand(TUndoContext& context, const QString& text, TObjectRef object,
                     TObjectRecord before, TObjectRecord after);
  void undo() override;
  void redo() override;

 private:
  void Become(const TObjectRecord& record);

  TUndoContext& FContext;
  TObjectRef FObject;
  TObjectRecord FBefore;
  TObjectRecord FAfter;
  bool FDone = true;
};

// The plan's own values that objects do not hold.
struct TPlanDefaults {
  int ScaleX = 0;
  int ScaleY = 0;
  TPen Pen;
  TBrush Brush;
  TFont Font;
  ColorValue Color = 0;
  bool operator==(const TPlanDefaults&) const = default;
  static TPlanDefaults Of(const TMolvexPlan& plan);
  void ApplyTo(TMolvexPlan& plan) const;
};

class TPlanDefaultsCommand : public QUndoCommand {
 public:
  TPlanDefaultsCommand(TUndoContext& context, const QString& text, TPlanDefaults before,
                       TPlanDefaults after);
  void undo() override;
  void redo() override;

 private:
  TUndoContext& FContext;
  TPlanDefaults FBefore;
  TPlanDefaults FAfter;
  bool FDone = true;
};

class TBackgroundPictureCommand : public QUndoCommand {
 public:
  TBackgroundPictureCommand(TUndoContext& context, const QString& text, Picture before, Picture after);
  void undo() override;
  void redo() override;

 private:
  TUndoContext& FContext;
  Picture FBefore;
  Picture FAfter;
  bool FDone = true;
};

// A layer's name and flags.
struct TLayerState {
  QByteArray Name;
  bool Visible = true;
  bool ReadOnly = false;
  bool operator==(const TLayerState&) const = default;
};

class TLayerStateCommand : public QUndoCommand {
 public:
  TLayerStateCommand(TUndoContext& context, const QString& text, int index, TLayerState before,
                     TLayerState after);
  void undo() override;
  void redo() override;

 private:
  void Apply(const TLayerState& state);

  TUndoContext& FContext;
  int FIndex;
  TLayerState FBefore;
  TLayerState FAfter;
  bool FDone = true;
};

// A layer that came (added) or goes (removed, with its objects).
class TLayerSetCommand : public QUndoCommand {
 public:
  TLayerSetCommand(TUndoContext& context, const QString& text, int index, bool added);
  void undo() override;
  void redo() override;

 private:
  void Take();
  void Give();

  TUndoContext& FContext;
  int FIndex;
  bool FAdded;
  bool FFirst = true;
  bool FWasCurrent = false;
  int FCurrentBefore = -1;  // an added layer: the layer current before it came
  TLayerState FState;
  std::vector<TObjectRecord> FRecords;
};

// A change anywhere in the plan, kept as the whole plan script before and after.
class TPlanScriptCommand : public QUndoCommand {
 public:
  TPlanScriptCommand(TUndoContext& context, const QString& text, QByteArray before, QByteArray after);
  void undo() override;
  void redo() override;
  // The plan's script with every image, compressed.
  static QByteArray Capture(TMolvexPlan& plan);

 private:
  void Restore(const QByteArray& script);

  TUndoContext& FContext;
  QByteArray FBefore;
  QByteArray FAfter;
  bool FDone = true;
};

}  // namespace molvex
