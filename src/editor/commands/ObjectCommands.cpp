// Object menu: clone, remove and the colour selection; which object commands are
// enabled, and Paste following the clipboard.

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <memory>

#include "codecs/TextCase.h"
#include "editor/EditorActions.h"
#include "editor/EditorDialogs.h"
#include "editor/EditorDocument.h"
#include "editor/undo/EditorUndo.h"
#include "editor/commands/EditorCommands.h"
#include "editor/undo/PictureDataKept.h"
#include "platform/drawing/Canvas.h"

namespace molvex {

namespace {

void CloneObject(EditorDocument& document) {
  TMolvexPlan& plan = document.Plan();
  TPlanObject* source = plan.ActiveObject();
  if (!source) return;
  source->Deselect();
  TPlanObject* copy = nullptr;
  {
    const TPictureDataKept keepImages(plan);
    copy = source->Clone(source->Parent());
  }
  copy->Select();
  document.Undo().ObjectsAdded({copy}, QStringLiteral("Clone %1").arg(DecodePlanText(copy->GetObjectType())));
  document.NotifyObjectsChanged();
  document.ShowObject(copy);
}

// Asks first, then leaves the removal to the undo object, as RemoveLayer does. `object` must not
// be used after that call.
void RemoveObject(EditorDocument& document) {
  TPlanObject* object = document.Plan().ActiveObject();
  if (!object) return;
  // Both values go into one arg call, which fills the places in a single pass: an object name that
  // contains "%2" is shown as it is.
  const QString question = QStringLiteral("Do you want to remove current object (%1 : %2) ?")
                               .arg(DecodePlanText(object->Name()),
                                    DecodePlanText(object->GetObjectType()));
  if (document.Dialogs().Ask(document.Window(), QMessageBox::Question, question,
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) !=
      QMessageBox::Yes)
    return;
  document.Undo().RemoveObjects({object}, QStringLiteral("Remove %1").arg(DecodePlanText(object->GetObjectType())));
  document.UpdateCommands();
}

// A selection colour is not kept in the file and undo does not take it back, yet the
// plan counts as changed, as it always has: no step, and unsaved until saved.

// The colour dialog of this command starts with the colour last chosen in it.
void SelectByColor(EditorDocument& document, QAction* unselectItem, QColor& lastColor) {
  TPlanObject* object = document.Plan().ActiveObject();
  if (!object) return;
  QColor color = lastColor;
  if (!document.Dialogs().ChooseColor(document.Window(), color)) return;
  lastColor = color;
  object->SetSelectColor(FromQColor(color));
  unselectItem->setEnabled(true);
  document.Undo().ChangeWithoutStep();
}

void UnselectColor(EditorDocument& document, QAction* unselectItem) {
  TPlanObject* object = document.Plan().ActiveObject();
  if (!object || !object->HasSelectColor()) return;
  object->RemoveSelectColor();
  unselectItem->setEnabled(false);
  document.Undo().ChangeWithoutStep();
}

}  // namespace

void BindObjectCommandStates(EditorActions& a, EditorDocument& document, const PlanGrid& grid) {
  EditorActions* actions = &a;
  EditorDocument* d = &document;
  TMolvexPlan* plan = &document.Plan();
  for (QAction* item : {a.CloneObjectItem, a.ObjectCloneButton})
    document.Command(item, [d] { CloneObject(*d); });
  for (QAction* item : {a.ObjectDeleteItem, a.ObjectDeleteButton})
    document.Command(item, [d] { RemoveObject(*d); });
  auto lastColor = std::make_shared<QColor>(Qt::black);
  document.Command(a.ObjectSelectByColorItem,
                   [d, actions, lastColor] { SelectByColor(*d, actions->ObjectUnselectColorItem, *lastColor); });
  document.Command(a.ObjectUnselectColorItem,
                   [d, actions] { UnselectColor(*d, actions->ObjectUnselectColorItem); });
  BindObjectClipboardCommands(a, document, grid);
  BindObjectDialogCommands(a, document);

  QObject::connect(&document, &EditorDocument::CommandsChanged, actions, [actions, plan] {
    const bool active = plan->ActiveObject() != nullptr;
    for (QAction* item : {actions->ObjectAddPropertyItem, actions->ObjectDeletePropertyItem,
                          actions->ObjectDeleteItem, actions->ObjectDeleteButton})
      item->setEnabled(active);
  });
  // Showing an object sets what its colour selection command can do; with no object
  // shown there is nothing to take away.
  a.ObjectUnselectColorItem->setEnabled(false);
  QObject::connect(&document, &EditorDocument::ObjectClicked, actions, [actions](TPlanObject* object) {
    actions->ObjectUnselectColorItem->setEnabled(object->HasSelectColor());
  });
  QObject::connect(&document, &EditorDocument::ShownObjectsGone, actions,
                   [actions] { actions->ObjectUnselectColorItem->setEnabled(false); });
  // ClipboardMonitor: Paste is enabled while the clipboard holds text. The window ends
  // the watch when it closes.
  auto clipboardChanged = [actions] {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    actions->ObjectPasteItem->setEnabled(data && data->hasText());
  };
  clipboardChanged();
  QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, actions, clipboardChanged);
}

}  // namespace molvex
