// Object menu: which object commands are enabled, and Paste following the clipboard.

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "editor/EditorActions.h"
#include "editor/EditorDocument.h"
#include "editor/commands/EditorCommands.h"

namespace molvex {

void BindObjectCommandStates(EditorActions& a, EditorDocument& document) {
  EditorActions* actions = &a;
  TMolvexPlan* plan = &document.Plan();
  QObject::connect(&document, &EditorDocument::CommandsChanged, actions, [actions, plan] {
    const bool active = plan->ActiveObject() != nullptr;
    for (QAction* item : {actions->ObjectAddPropertyItem, actions->ObjectDeletePropertyItem,
                          actions->ObjectDeleteItem, actions->ObjectDeleteButton})
      item->setEnabled(active);
  });
  // Showing an object sets what its colour selection command can do.
  QObject::connect(&document, &EditorDocument::ObjectClicked, actions, [actions](TPlanObject* object) {
    actions->ObjectUnselectColorItem->setEnabled(object->HasSelectColor());
  });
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
