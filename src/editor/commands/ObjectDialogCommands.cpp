// Object menu and speed bar: find an object; move or resize the active one by steps.
// The two dialogs are made at their first use and kept for the program's life.

#include <QAction>
#include <QPointer>
#include <memory>

#include "editor/EditorActions.h"
#include "editor/EditorDocument.h"
#include "editor/commands/EditorCommands.h"
#include "editor/undo/EditorUndo.h"
#include "editor/undo/ObjectEdit.h"
#include "editor/dialogs/FindObjectForm.h"
#include "editor/dialogs/MoveResizeDialog.h"

namespace molvex {

namespace {

struct TObjectDialogs {
  QPointer<TFindObjectForm> Find;
  QPointer<TMoveResizeDialog> MoveResize;
};

void FindObject(EditorDocument& document, TObjectDialogs& dialogs) {
  if (!dialogs.Find) dialogs.Find = new TFindObjectForm(document, document.Window());
  TPlanObject* found = dialogs.Find->Execute();
  if (!found) return;
  TMolvexPlan& plan = document.Plan();
  TPlanLayer* layer = found->Layer();
  if (layer && layer != plan.CurrentLayer()) {
    const int position = plan.Layers().IndexOf(layer->Name());
    if (position < 0) return;
    plan.SetCurrentLayer(plan.Layers()[position]);
    document.UpdateCommands();
  }
  if (TPlanObject* active = plan.ActiveObject()) active->Deselect();
  found->Select();
  document.ShowObject(found);
}

void MoveOrResize(EditorDocument& document, TObjectDialogs& dialogs, bool moveMode) {
  TPlanObject* object = document.Plan().ActiveObject();
  if (!object) return;
  if (!dialogs.MoveResize) dialogs.MoveResize = new TMoveResizeDialog(document.Window());
  // Every step of the dialog applies at once; together they are one step.
  const TObjectRef kept = document.Undo().Refs().RefOf(object);
  {
    const TObjectEdit edit(document, object, moveMode ? QStringLiteral("Move") : QStringLiteral("Resize"));
    if (!dialogs.MoveResize->Execute(object, moveMode)) return;
  }
  // The inspector would go on showing the old place. The dialog ran an event loop: the
  // object is shown only while the plan still holds it.
  if (!kept->Object) return;
  document.NotifyObjectsChanged();
  document.ShowObject(kept->Object);
}

}  // namespace

void BindObjectDialogCommands(EditorActions& a, EditorDocument& document) {
  EditorDocument* d = &document;
  auto dialogs = std::make_shared<TObjectDialogs>();
  for (QAction* item : {a.FindObjectItem, a.FindObjectButton})
    document.Command(item, [d, dialogs] { FindObject(*d, *dialogs); });
  document.Command(a.ObjectMoveItem, [d, dialogs] { MoveOrResize(*d, *dialogs, true); });
  document.Command(a.ObjectResizeItem, [d, dialogs] { MoveOrResize(*d, *dialogs, false); });
}

}  // namespace molvex
