// Object menu and speed bar: find an object; move or resize the active one by steps.
// The two dialogs are made at their first use and kept for the program's life.

#include <QAction>
#include <QPointer>
#include <memory>

#include "editor/EditorActions.h"
#include "editor/EditorDocument.h"
#include "editor/commands/EditorCommands.h"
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
    document.RefreshLayers();
  }
  if (TPlanObject* active = plan.ActiveObject()) active->Deselect();
  found->Select();
  document.ShowObject(found);
}

void MoveOrResize(EditorDocument& document, TObjectDialogs& dialogs, bool moveMode) {
  TPlanObject* object = document.Plan().ActiveObject();
  if (!object) return;
  if (!dialogs.MoveResize) dialogs.MoveResize = new TMoveResizeDialog(document.Window());
  if (!dialogs.MoveResize->Execute(object, moveMode)) return;
  // The steps changed the plan: unmarked, closing the program would not offer to save
  // them, and the inspector would go on showing the old place.
  document.MarkChanged();
  document.NotifyObjectsChanged();
  document.ShowObject(object);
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
