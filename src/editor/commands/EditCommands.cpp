// Edit menu: undo, redo, select all, delete the selection; the plan's keys: Escape and
// the arrows that nudge the selection.

#include <QAction>
#include <QUndoStack>
#include <QWidget>

#include "editor/EditorActions.h"
#include "editor/EditorDialogs.h"
#include "editor/EditorDocument.h"
#include "editor/commands/EditorCommands.h"
#include "editor/undo/EditorUndo.h"
#include "editor/view/PlanSelectionTool.h"

namespace molvex {

namespace {

// Shift+arrow moves this many plan units.
constexpr int kLongNudge = 10;

// The gate for selecting all, deleting and nudging, which do nothing when it is false. A missing
// current layer fails it, so a caller that got past it may use CurrentLayer() without a null
// check.
bool LayerEditable(const TMolvexPlan& plan) {
  const TPlanLayer* layer = plan.CurrentLayer();
  return !plan.ReadOnly() && layer && layer->Visible() && !layer->ReadOnly();
}

// The selection, or the active object when nothing is selected; objects that are read
// only stay. A selected composite lists its children, not itself: they stand for it.
QList<TPlanObject*> EditableSelection(const TMolvexPlan& plan) {
  QList<TPlanObject*> objects = plan.SelectedObjects().ItemList();
  if (objects.isEmpty() && plan.ActiveObject()) objects.append(plan.ActiveObject());
  QList<TPlanObject*> editable;
  for (TPlanObject* object : objects) {
    while (object->Parent() && object->Parent()->Selected()) object = object->Parent();
    if (!object->ReadOnly()) editable.append(object);
  }
  return editable;
}

// Takes the visible top-level objects of the current layer and replaces the old selection rather
// than adding to it. Read-only objects are selected as well; EditableSelection leaves them out
// when a command is about to change something.
void SelectAll(EditorDocument& document) {
  TMolvexPlan& plan = document.Plan();
  if (!LayerEditable(plan)) return;
  QList<TPlanObject*> objects;
  for (TPlanObject* object : plan.CurrentLayer()->ObjectList())
    if (!object->Parent() && object->Visible()) objects.append(object);
  {
    // The guard spans the clearing alone and has ended by the time SelectObjects and
    // UpdateCommands run.
    TMolvexPlan::TKnownChanges known(&plan);
    plan.SelectedObjects().Clear();
  }
  plan.SelectObjects(objects);
  document.UpdateCommands();
  if (TPlanObject* active = plan.ActiveObject()) document.ShowObject(active);
}

// Returns without asking when the layer is locked or hidden, or when nothing selected may be
// edited. The removal goes through the undo object, which also gets the text that names the step.
void DeleteSelection(EditorDocument& document) {
  TMolvexPlan& plan = document.Plan();
  if (!LayerEditable(plan)) return;
  const QList<TPlanObject*> objects = EditableSelection(plan);
  if (objects.isEmpty()) return;
  const QString question = objects.size() == 1
                               ? QStringLiteral("Remove the selected object?")
                               : QStringLiteral("Remove the %1 selected objects?").arg(objects.size());
  // Any answer but Yes leaves the plan as it is.
  if (document.Dialogs().Ask(document.Window(), QMessageBox::Question, question,
                             QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  document.Undo().RemoveObjects(objects, objects.size() == 1
                                             ? QStringLiteral("Delete object")
                                             : QStringLiteral("Delete %1 objects").arg(objects.size()));
}

// The offsets are in plan units, and negative ones go left or up. Read-only objects stay behind
// while the rest of the selection moves.
void Nudge(EditorDocument& document, int dX, int dY) {
  TMolvexPlan& plan = document.Plan();
  if (!LayerEditable(plan)) return;
  // An arrow key while an object is drawn half way moves nothing and keeps the drawing.
  if (plan.NewObject() && plan.NewObject()->ListedIn()) return;
  const QList<TPlanObject*> objects = EditableSelection(plan);
  if (objects.isEmpty()) return;
  document.Undo().MoveObjects(objects, dX, dY, QStringLiteral("Nudge"));
  if (TPlanObject* active = plan.ActiveObject()) document.ShowObject(active);
}

// One press does one thing, tried in this order: cancel a running drag, put away the armed drawing
// tool, deselect. A press that ends a drag or a tool therefore does not go on to clear the
// selection.
void Escape(EditorDocument& document, TPlanSelectionTool& selection) {
  if (selection.CancelDrag()) return;
  if (!document.SelectMode()) {
    document.ArmTool(nullptr);
    return;
  }
  TMolvexPlan& plan = document.Plan();
  // With nothing selected and nothing active there is no change to tell the document about.
  if (plan.SelectedObjects().Count() == 0 && !plan.ActiveObject()) return;
  {
    TMolvexPlan::TKnownChanges known(&plan);
    plan.SelectedObjects().Clear();
    // Clearing the selection alone would not be enough: EditableSelection falls back to the active
    // object, so Delete and the arrows would still act on it.
    plan.SetActiveObject(nullptr);
  }
  document.UpdateCommands();
  document.NotifyShownObjectsGone();
}

// A key of the plan area: it works while the plan (or the scroll box around it) has the
// focus, so that fields and lists keep their own arrows and Escape.
QAction* PlanKey(QWidget& area, const QKeySequence& key, const char* name, const QString& text) {
  // The area is the action's parent and deletes it along with itself.
  auto* action = new QAction(text, &area);
  action->setObjectName(QLatin1String(name));
  action->setShortcut(key);
  action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // Qt fires a widget shortcut only through a widget the action was added to; being its parent
  // does not count.
  area.addAction(action);
  return action;
}

}  // namespace

// The lambdas hold the document and the selection tool by address, so both must live for as long
// as these actions can be triggered.
void BindEditCommands(EditorActions& a, EditorDocument& document, QWidget& planArea,
                      TPlanSelectionTool& selection) {
  EditorDocument* d = &document;
  QUndoStack& stack = document.Undo().Stack();
  QAction* undo = a.EditUndoItem;
  QAction* redo = a.EditRedoItem;
  document.Command(undo, [d] { d->Undo().Undo(); });
  document.Command(redo, [d] { d->Undo().Redo(); });
  // The stack signals changes only, so the starting state is set by hand; this relies on the stack
  // being empty when the commands are bound.
  undo->setEnabled(false);
  redo->setEnabled(false);
  QObject::connect(&stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
  QObject::connect(&stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
  // The stack sends an empty text when there is nothing to undo, which brings back the plain
  // caption; after a nudge the item reads "Undo Nudge".
  QObject::connect(&stack, &QUndoStack::undoTextChanged, undo, [undo](const QString& text) {
    undo->setText(text.isEmpty() ? QStringLiteral("&Undo") : QStringLiteral("&Undo %1").arg(text));
  });
  QObject::connect(&stack, &QUndoStack::redoTextChanged, redo, [redo](const QString& text) {
    redo->setText(text.isEmpty() ? QStringLiteral("&Redo") : QStringLiteral("&Redo %1").arg(text));
  });

  document.Command(a.EditSelectAllItem, [d] { SelectAll(*d); });
  document.Command(a.EditDeleteItem, [d] { DeleteSelection(*d); });

  TPlanSelectionTool* tool = &selection;
  QObject::connect(PlanKey(planArea, QKeySequence(Qt::Key_Escape), "PlanEscapeKey",
                           QStringLiteral("Cancel the drag or the drawing, else deselect")), &QAction::triggered,
                   d, [d, tool] { d->Run([d, tool] { Escape(*d, *tool); }); });
  // One unit step per key, multiplied by the step length below. Y grows downwards, so Up has -1.
  struct Arrow {
    Qt::Key Key;
    int DX, DY;
    const char* Name;
    const char* Way;
  };
  for (const Arrow& arrow : {Arrow{Qt::Key_Left, -1, 0, "PlanLeftKey", "left"},
                             Arrow{Qt::Key_Right, 1, 0, "PlanRightKey", "right"},
                             Arrow{Qt::Key_Up, 0, -1, "PlanUpKey", "up"},
                             Arrow{Qt::Key_Down, 0, 1, "PlanDownKey", "down"}}) {
    // Each arrow gets two actions, a plain one and one with Shift. Up moves by -1 as "PlanUpKey"
    // and by -10 as "PlanUpKeyShift".
    for (const int step : {1, kLongNudge}) {
      const QKeySequence key = step == 1 ? QKeySequence(arrow.Key) : QKeySequence(Qt::SHIFT | arrow.Key);
      const QByteArray name = QByteArray(arrow.Name) + (step == 1 ? "" : "Shift");
      const int dX = arrow.DX * step, dY = arrow.DY * step;
      const QString text = QStringLiteral("Move the selection %1 by %2").arg(QLatin1String(arrow.Way)).arg(step);
      // The offsets are captured by value, since the loop's variables are gone by the time a key
      // is pressed.
      QObject::connect(PlanKey(planArea, key, name.constData(), text), &QAction::triggered, d,
                       [d, dX, dY] {
                         // Keep leaves a half-drawn object in place, so Nudge still finds it and
                         // returns without moving anything.
                         d->Run([d, dX, dY] { Nudge(*d, dX, dY); }, EditorDocument::HalfDrawn::Keep);
                       });
    }
  }
}

}  // namespace molvex
