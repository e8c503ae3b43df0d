#include "editor/undo/EditorUndo.h"

#include <QTimer>

#include "codecs/TextCase.h"
#include "editor/EditorDocument.h"
#include "plan_control/MolvexPlan.h"

namespace molvex {

namespace {

QString KindName(const TPlanObject* object) { return DecodePlanText(object->GetObjectType()); }

// Counted(3, "Move object", "Move %1 objects") gives "Move 3 objects"; for a count of 1 the first
// text is used as it stands, so it needs no %1.
QString Counted(int count, const char* one, const char* many) {
  return count == 1 ? QString::fromLatin1(one) : QString::fromLatin1(many).arg(count);
}

// Sets a flag for the life of a scope.
class TFlagScope {
 public:
  // The old value is restored rather than false because scopes nest: during Push the indexChanged
  // handler opens a second scope inside the first, and its end must leave FApplying true, or the
  // handler would go on to AfterStep in the middle of the push.
  explicit TFlagScope(bool& flag) : FFlag(flag), FOld(flag) { flag = true; }
  ~TFlagScope() { FFlag = FOld; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  bool& FFlag;
  bool FOld;
};

}  // namespace

EditorUndo::EditorUndo(EditorDocument& document)
    : QObject(&document),
      FDocument(document),
      FContext{document.Plan(), FRefs, [this] { FChangedObjects = true; },
               [this] { FChangedLayers = true; }, [this] { FReplaced = true; }} {
  FStack.setUndoLimit(kDefaultLimit);
  connect(&FStack, &QUndoStack::indexChanged, this, [this] {
    FStepSinceSettle = true;
    FShownMark = false;
    emit Changed();
    NoteSavedState();
    // The history panel moves through the stack without Undo and Redo.
    if (!FApplying) AfterStep();
  });
  connect(&FStack, &QUndoStack::cleanChanged, this, [this] { NoteSavedState(); });
  connect(&document, &EditorDocument::PlanReplaced, this, [this] {
    if (!FApplying) Clear();
  });
  // The plan frees objects of its own accord too (a cancelled drawing): no step or
  // watch may go on pointing at one.
  connect(&document.Plan().Document(), &TPlanDocument::ObjectRemoved, this,
          [this](TPlanObject* object) { FRefs.ForgetOne(object); });
  connect(&document.Plan(), &TMolvexPlan::MousePressed, this, &EditorUndo::PointerPressed);
  connect(&document.Plan(), &TMolvexPlan::MouseMoved, this, &EditorUndo::PointerMoved);
  connect(&document, &EditorDocument::PointerReleased, this, &EditorUndo::PointerReleased);
  Watch();
}

EditorUndo::~EditorUndo() {
  // The document is already gone (it owns the history): clearing the steps must not
  // report a saved state to it.
  FStack.disconnect(this);
  // The steps hold references only; the plan outlives nothing here.
  FStack.clear();
}

// The history is cleared first because QUndoStack accepts a new limit only while it is empty. Qt
// reads 0 as no limit, so 0 and negative values become 1.
void EditorUndo::SetLimit(int steps) {
  Clear();
  FStack.setUndoLimit(std::max(steps, 1));
}

qsizetype EditorUndo::Bytes() const {
  qsizetype bytes = 0;
  for (int i = 0; i < FStack.count(); ++i)
    if (const auto* geometry = dynamic_cast<const TGeometryCommand*>(FStack.command(i)))
      bytes += geometry->Bytes();
  return bytes;
}

// ---- moving through the history ----

void EditorUndo::Undo() {
  // A pending edit becomes the newest step first, so that it is the one undone.
  Settle();
  if (!FStack.canUndo()) return;
  {
    const TFlagScope applying(FApplying);
    FStack.undo();
  }
  AfterStep();
}

void EditorUndo::Redo() {
  Settle();
  if (!FStack.canRedo()) return;
  {
    const TFlagScope applying(FApplying);
    FStack.redo();
  }
  AfterStep();
}

void EditorUndo::TakeBackLastStep() {
  Settle();
  if (!FStack.canUndo()) return;
  Undo();
  // An obsolete command pushed is dropped at once, and takes the redo side with it.
  auto* nothing = new QUndoCommand;
  nothing->setObsolete(true);
  FStack.push(nothing);
}

void EditorUndo::AfterStep() {
  if (!FChangedObjects && !FChangedLayers && !FReplaced) return;
  const TFlagScope applying(FApplying);
  const bool replaced = FReplaced;
  const bool layers = FChangedLayers || replaced;
  FChangedObjects = FChangedLayers = FReplaced = false;
  // The panels heard of layers, standard images and defaults from the plan document.
  if (replaced) FDocument.NotifyShownObjectsGone();
  // The steps invalidated what they moved; a big plan is not repainted whole.
  if (layers) FDocument.Plan().Repaint();
  FDocument.NotifyObjectsChanged();
  if (TPlanObject* active = FDocument.Plan().ActiveObject())
    FDocument.ShowObject(active);
  else if (!replaced)
    FDocument.NotifyShownObjectsGone();  // the panels forget an object that is gone
  Watch();
}

// An empty stack keeps an unreachable clean index through clear(): it is set again.
void EditorUndo::Clear() {
  {
    const TFlagScope applying(FApplying);
    FStack.clear();
    FStack.setClean();
  }
  FRefs.Clear();
  FDragCaptured = FPressed = false;
  FDragBefore = TGeometrySnapshot();
  FUntrackedChange = FStepSinceSettle = FShownMark = false;
  Watch();
  NoteSavedState(true);
}

void EditorUndo::SetSavePoint() {
  Settle();
  FStack.setClean();
  FShownMark = false;
  NoteSavedState(true);
}

// ---- the saved state ----

void EditorUndo::NoteSavedState(bool force) {
  const bool saved = Saved();
  if (saved == FSavedShown && !force) return;
  FSavedShown = saved;
  emit SavedChanged(saved);
}

void EditorUndo::MarkChanged() {
  if (FApplying) return;
  // What the panels set while an object is shown is no change (ObjectShown sees to it).
  if (!FDocument.ShowingObject()) {
    FUntrackedChange = true;
    emit Changed();
  }
  ScheduleSettle();
  NoteSavedState();
}

// A step being applied shows its objects again: that is the step's, not a change.
void EditorUndo::MarkShownObject() {
  if (FApplying) return;
  FShownMark = true;
  NoteSavedState();
}

void EditorUndo::ChangeWithoutStep() {
  {
    const TFlagScope applying(FApplying);
    FStack.resetClean();
  }
  emit Changed();
  NoteSavedState();
}

// ---- edits seen by comparison ----

void EditorUndo::Watch() {
  // An object still being drawn is no part of the plan yet: its points are no edit, and
  // a cancelled drawing frees it.
  TPlanObject* active = FDocument.Plan().ActiveObject();
  if (active && !active->Destroying() && active->ListedIn() && active != FDocument.Plan().NewObject()) {
    FWatched = FRefs.RefOf(active);
    FWatchedRecord = RecordObject(FRefs, active);
  } else {
    FWatched.reset();
    FWatchedRecord = TObjectRecord();
  }
  FDefaults = TPlanDefaults::Of(FDocument.Plan());
}

void EditorUndo::ObjectShowing() {
  if (FShowDepth++ > 0) return;
  if (FSettlePending && !FDragCaptured) Settle();
  FDefaultsBeforeShow = TPlanDefaults::Of(FDocument.Plan());
}

// Showing an object in select mode makes its pen width the plan's default, which the
// file keeps: no step takes that back, so the plan cannot be saved by undo any more.
void EditorUndo::ObjectShown() {
  if (--FShowDepth > 0) return;
  if (!(TPlanDefaults::Of(FDocument.Plan()) == FDefaultsBeforeShow)) ChangeWithoutStep();
  Watch();
}

void EditorUndo::ScheduleSettle() {
  if (FSettlePending) return;
  FSettlePending = true;
  QTimer::singleShot(0, this, [this] {
    // A direct Settle may have run in the meantime; it lowers the flag, and the timer then has
    // nothing to do.
    if (FSettlePending) Settle();
  });
}

void EditorUndo::Settle() {
  FSettlePending = false;
  if (FApplying) return;
  // A blinking object's block shows its phase, which changes by itself: it is not
  // compared, and an edit made to it is left to the saved state below.
  const TPlanObject* watched = FWatched ? FWatched->Object : nullptr;
  const bool blinking = watched && watched->IsBlinking() && watched->BlinkMode() != 0;
  const bool pushed = PushEdit(QString(), blinking ? TObjectRef() : FWatched, FWatchedRecord, FDefaults);
  if (!pushed && FUntrackedChange && !FStepSinceSettle) {
    const TFlagScope applying(FApplying);
    FStack.resetClean();
  }
  FUntrackedChange = FStepSinceSettle = false;
  Watch();
  NoteSavedState();
}

bool EditorUndo::PushEdit(const QString& text, const TObjectRef& ref, const TObjectRecord& before,
                          const TPlanDefaults& defaults) {
  // A blink of a mode writes the pen, brush, font, caption or picture of its phase: a
  // step would take that look for the object's own, so the change is no step and the
  // plan stays unsaved. A running animation (mode 0) only steps frames the block does
  // not hold.
  QUndoCommand* edit = nullptr;
  bool unrecorded = false;
  TPlanObject* object = ref ? ref->Object : nullptr;
  if (object) {
    TObjectRecord now = RecordObject(FRefs, object);
    // Children that came or went are steps of their own (a paste into the object, a
    // drawing inside it), made before this settles: only the object's own lines count.
    if (now.OwnLines() != before.OwnLines()) {
      if (object->IsBlinking() && object->BlinkMode() != 0)
        unrecorded = true;
      else
        edit = new TObjectEditCommand(FContext, text.isEmpty() ? QStringLiteral("Edit %1").arg(KindName(object)) : text,
                                      ref, before, std::move(now));
    }
  }
  QUndoCommand* values = nullptr;
  const TPlanDefaults now = TPlanDefaults::Of(FDocument.Plan());
  if (!(now == defaults))
    values = new TPlanDefaultsCommand(FContext, text.isEmpty() ? QStringLiteral("Change plan settings") : text,
                                      defaults, now);
  // One edit may change both (a colour of the active object and of new ones): one step.
  const bool both = edit && values;
  if (both) {
    const TFlagScope applying(FApplying);
    FStack.beginMacro(edit->text());
  }
  if (edit) Push(edit);
  if (values) Push(values);
  if (both) {
    const TFlagScope applying(FApplying);
    FStack.endMacro();
  }
  if (unrecorded) ChangeWithoutStep();
  return edit || values || unrecorded;
}

// ---- edits ----

bool EditorUndo::EditStarts() {
  if (FEditDepth++ > 0 || FApplying || FShowDepth > 0) return false;
  Settle();
  return true;
}

void EditorUndo::EditEnds(const QString& text, const TObjectRef& ref, const TObjectRecord& before,
                          const TPlanDefaults& defaults, bool unchangedUnsaved) {
  --FEditDepth;
  if (PushEdit(text, ref, before, defaults))
    FDocument.UpdateCommands();
  else if (unchangedUnsaved)
    ChangeWithoutStep();
  Watch();
}

void EditorUndo::EditsEnd(const QString& text, const std::vector<TObjectRef>& refs,
                          const std::vector<TObjectRecord>& before, const TPlanDefaults& defaults,
                          bool unchangedUnsaved) {
  --FEditDepth;
  QList<TPlanObject*> alive;
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < refs.size() && i < before.size(); ++i)
    if (TPlanObject* object = refs[i] ? refs[i]->Object : nullptr) {
      alive.append(object);
      at.push_back(i);
    }
  std::vector<TObjectRecord> now = RecordObjects(FRefs, alive);
  std::vector<QUndoCommand*> steps;
  bool unrecorded = false;
  for (std::size_t k = 0; k < at.size(); ++k) {
    const TObjectRecord& was = before[at[k]];
    if (now[k].Block == was.Block) continue;
    // As in PushEdit: a blink of a mode writes its phase's look, which is no step.
    if (alive[qsizetype(k)]->IsBlinking() && alive[qsizetype(k)]->BlinkMode() != 0) {
      unrecorded = true;
      continue;
    }
    steps.push_back(new TObjectEditCommand(FContext, text, refs[at[k]], was, std::move(now[k])));
  }
  const TPlanDefaults values = TPlanDefaults::Of(FDocument.Plan());
  if (!(values == defaults)) steps.push_back(new TPlanDefaultsCommand(FContext, text, defaults, values));
  const bool many = steps.size() > 1;
  if (many) {
    const TFlagScope applying(FApplying);
    FStack.beginMacro(text);
  }
  for (QUndoCommand* step : steps) Push(step);
  if (many) {
    const TFlagScope applying(FApplying);
    FStack.endMacro();
  }
  if (unrecorded) ChangeWithoutStep();
  if (!steps.empty() || unrecorded)
    FDocument.UpdateCommands();
  else if (unchangedUnsaved)
    ChangeWithoutStep();
  Watch();
}

// The stack owns the command from here on and may delete it after a merge, so callers must not
// keep the pointer. Pushing calls the command's redo, which may raise the change flags; they are
// lowered without AfterStep, as RemoveObjects and MoveObjects notify the panels themselves.
// Without the Watch at the end, the next Settle could record the same change a second time.
void EditorUndo::Push(QUndoCommand* command) {
  {
    const TFlagScope applying(FApplying);
    FStack.push(command);
  }
  FChangedObjects = FChangedLayers = FReplaced = false;
  FStepSinceSettle = true;
  Watch();
}

// ---- steps the commands report ----

void EditorUndo::ObjectsAdded(const QList<TPlanObject*>& objects, const QString& text) {
  if (objects.isEmpty()) return;
  Settle();
  Push(new TObjectSetCommand(FContext, text, objects, true));
}

void EditorUndo::RemoveObjects(const QList<TPlanObject*>& objects, const QString& text) {
  if (objects.isEmpty()) return;
  Settle();
  Push(new TObjectSetCommand(FContext, text, objects, false));
  AfterRemoval();
}

void EditorUndo::AfterRemoval() {
  const TFlagScope applying(FApplying);
  FDocument.NotifyObjectsChanged();
  if (!FDocument.Plan().ActiveObject()) FDocument.NotifyShownObjectsGone();
  FDocument.Plan().Repaint();
}

void EditorUndo::MoveObjects(const QList<TPlanObject*>& objects, int dX, int dY, const QString& text) {
  const QList<TPlanObject*> roots = OutermostObjects(objects);
  if (roots.isEmpty() || (dX == 0 && dY == 0)) return;
  Settle();
  const TGeometrySnapshot before = TGeometrySnapshot::Capture(FRefs, roots);
  TMolvexPlan& plan = FDocument.Plan();
  {
    TMolvexPlan::TKnownChanges known(&plan);
    // One repaint of the area all of them cover, not a region of thousands.
    TMolvexPlan::TBatchedUpdates batch(&plan);
    for (TPlanObject* root : roots) {
      root->MoveBy(dX, dY);
      plan.NoteGeometryChanged(root);
    }
  }
  TGeometrySnapshot after = before.Recapture();
  if (after == before) return;
  Push(new TGeometryCommand(FContext, text, before, std::move(after), kNudgeMergeId));
  const TFlagScope applying(FApplying);
  FDocument.NotifyObjectsChanged();
}

// The before snapshot must be taken ahead of the change. Recapture reads the same objects again,
// so equal snapshots mean that no coordinate moved and no step is due.
void EditorUndo::GeometryChanged(const TGeometrySnapshot& before, const QString& text) {
  TGeometrySnapshot after = before.Recapture();
  if (after == before) return;
  Push(new TGeometryCommand(FContext, text, before, std::move(after)));
}

TLayerState EditorUndo::StateOf(const TPlanLayer* layer) {
  return layer ? TLayerState{layer->Name(), layer->Visible(), layer->ReadOnly()} : TLayerState();
}

void EditorUndo::LayerAdded(int index, const QString& text) {
  Settle();
  Push(new TLayerSetCommand(FContext, text, index, true));
}

void EditorUndo::RemoveLayer(int index, const QString& text) {
  Settle();
  Push(new TLayerSetCommand(FContext, text, index, false));
}

bool EditorUndo::LayerChanged(int index, const TLayerState& before, const QString& text) {
  const TPlanLayers& layers = FDocument.Plan().Layers();
  if (index < 0 || index >= layers.Count()) return false;
  const TLayerState after = StateOf(layers[index]);
  if (after == before) return false;
  Settle();
  Push(new TLayerStateCommand(FContext, text, index, before, after));
  return true;
}

void EditorUndo::BackgroundPictureChanged(const Picture& before, const QString& text) {
  Settle();
  Push(new TBackgroundPictureCommand(FContext, text, before, FDocument.Plan().BackgroundPicture()));
}

QByteArray EditorUndo::CapturePlan() {
  // Settling first gives pending edits their own step; the script returned already contains them.
  // The caller then changes the plan and hands these bytes to PlanChanged.
  Settle();
  return TPlanScriptCommand::Capture(FDocument.Plan());
}

bool EditorUndo::PlanChanged(const QByteArray& before, const QString& text) {
  QByteArray after = TPlanScriptCommand::Capture(FDocument.Plan());
  if (after == before) return false;
  Push(new TPlanScriptCommand(FContext, text, before, std::move(after)));
  return true;
}

// ---- steps a command makes itself ----

void EditorUndo::Record(QUndoCommand* step) {
  Push(step);
  AfterRemoval();
}

void EditorUndo::BeginSteps(const QString& text) {
  const TFlagScope applying(FApplying);
  FStack.beginMacro(text);
}

void EditorUndo::EndSteps() {
  {
    const TFlagScope applying(FApplying);
    FStack.endMacro();
  }
  FChangedObjects = FChangedLayers = FReplaced = false;
  Watch();
}

// ---- pointer drags ----

void EditorUndo::PointerPressed() {
  FPressed = true;
  FDragCaptured = false;
}

// The first move with the button down: the plan has chosen what the press selected.
void EditorUndo::PointerMoved() {
  if (!FPressed || FDragCaptured) return;
  TMolvexPlan& plan = FDocument.Plan();
  if (plan.NewObject()) return;
  QList<TPlanObject*> objects = plan.SelectedObjects().ItemList();
  // The active object may be in the selection too; Capture drops the repeat through
  // OutermostObjects.
  if (TPlanObject* active = plan.ActiveObject()) objects.append(active);
  if (objects.isEmpty()) return;
  Settle();
  FDragBefore = TGeometrySnapshot::Capture(FRefs, objects);
  FDragCaptured = true;
}

void EditorUndo::PointerReleased() {
  const bool captured = FDragCaptured;
  FPressed = FDragCaptured = false;
  if (!captured) return;
  TGeometrySnapshot before = std::move(FDragBefore);
  FDragBefore = TGeometrySnapshot();
  // A drag that came back to where it was pressed may still have moved something on
  // the way (a handle pulled out and back by a pixel's rounding): the snapshots decide.
  const TMolvexPlan& plan = FDocument.Plan();
  const TPlanObject* active = plan.ActiveObject();
  const int count = plan.SelectedObjects().Count();
  const QString text = plan.PressedHandle() != 0 && active
                           ? QStringLiteral("Resize %1").arg(KindName(active))
                           : Counted(count, "Move object", "Move %1 objects");
  GeometryChanged(before, text);
}

// With the flags lowered, the release that follows finds no captured drag and records nothing.
void EditorUndo::CancelDrag() {
  if (FDragCaptured) FDragBefore.Apply(FDocument.Plan());
  FPressed = FDragCaptured = false;
  FDragBefore = TGeometrySnapshot();
}

}  // namespace molvex
