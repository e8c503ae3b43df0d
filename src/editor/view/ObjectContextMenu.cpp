#include "editor/view/ObjectContextMenu.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <initializer_list>

#include "editor/EditorActions.h"
#include "editor/EditorDocument.h"

namespace molvex {

namespace {

// The Object menu's groups that act on one object, in the menu's order of use.
using ActionMember = QAction* EditorActions::*;
const std::initializer_list<std::initializer_list<ActionMember>> kObjectGroups = {
    {&EditorActions::CloneObjectItem, &EditorActions::ObjectCopyItem,
     &EditorActions::ObjectPasteItem, &EditorActions::ObjectDeleteItem},
    {&EditorActions::ObjectDuplicateItem, &EditorActions::ObjectGroupItem, &EditorActions::ObjectUngroupItem,
     &EditorActions::ArrangeBringToFrontItem, &EditorActions::ArrangeSendToBackItem,
     &EditorActions::ArrangeRaiseItem, &EditorActions::ArrangeLowerItem},
    {&EditorActions::ObjectMoveItem, &EditorActions::ObjectResizeItem},
    {&EditorActions::ObjectStartBlinkItem, &EditorActions::ObjectStopBlinkItem},
    {&EditorActions::ObjectSelectByColorItem, &EditorActions::ObjectUnselectColorItem},
    {&EditorActions::ObjectAddPropertyItem, &EditorActions::ObjectDeletePropertyItem,
     &EditorActions::ObjectSavePropertiesItem},
};

}  // namespace

ObjectContextMenu::ObjectContextMenu(EditorDocument& document, EditorActions& actions,
                                     QObject* parent)
    : QObject(parent), FDocument(document), FActions(actions) {}

ObjectContextMenu::~ObjectContextMenu() { delete FMenu; }

bool ObjectContextMenu::ContextMenu(QContextMenuEvent& request) {
  // While a drawing tool is armed the right button places points of the new object.
  if (!FDocument.SelectMode()) return false;
  // A right press made the object under the pointer active (none over empty space); the
  // menu key works on the object last clicked.
  Popup(FDocument.Plan().ActiveObject(), request.globalPos());
  return true;
}

void ObjectContextMenu::Popup(TPlanObject* object, const QPoint& globalPos) {
  if (object) {
    FDocument.Plan().Repaint();  // the press selected it
    FDocument.ShowObject(object);
    FDocument.UpdateCommands();
  }
  Fill(object);
  if (!FMenu->isEmpty()) FMenu->popup(globalPos);
}

void ObjectContextMenu::Fill(TPlanObject* object) {
  delete FMenu;
  FMenu = new QMenu(FDocument.Window());
  FMenu->setObjectName(QStringLiteral("ObjectContextMenu"));
  if (!object) {
    if (FActions.ObjectPasteItem->isVisible()) FMenu->addAction(FActions.ObjectPasteItem);
    return;
  }
  for (const auto& group : kObjectGroups) {
    bool separated = FMenu->isEmpty();
    for (ActionMember member : group) {
      QAction* item = FActions.*member;
      if (!item->isVisible()) continue;
      if (!separated) FMenu->addSeparator();
      separated = true;
      FMenu->addAction(item);
    }
  }
  // Aligning needs more than the one object a right press usually leaves selected: the
  // submenu comes only when it can do something.
  if (FActions.ObjectAlignMenu->menuAction()->isVisible() && FActions.AlignLeftItem->isEnabled()) {
    if (!FMenu->isEmpty()) FMenu->addSeparator();
    FMenu->addMenu(FActions.ObjectAlignMenu);
  }
  // Only a text that may change has a caption to edit.
  QAction* editText = FActions.ObjectEditTextItem;
  if (editText->isVisible() && editText->isEnabled()) {
    FMenu->addSeparator();
    FMenu->addAction(editText);
  }
}

}  // namespace molvex
