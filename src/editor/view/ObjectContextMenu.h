#pragma once
// ObjectContextMenu: the Object menu's commands under the right button (or the menu
// key) on the plan. The press has already made the object under the pointer active, as
// a left press does; the menu then shows it as a click would, so every command acts on
// it. Over empty space only Paste is offered.

#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include "editor/view/EditorTool.h"

namespace molvex {

class EditorActions;
class EditorDocument;
class TPlanObject;

class ObjectContextMenu : public QObject, public EditorTool {
  Q_OBJECT

 public:
  ObjectContextMenu(EditorDocument& document, EditorActions& actions, QObject* parent = nullptr);
  ~ObjectContextMenu() override;

  // The menu last shown (its items stay the shared actions), or none yet.
  QMenu* Menu() const { return FMenu; }
  // Shows the menu for the active object (none: empty space) at a global position.
  void Popup(TPlanObject* object, const QPoint& globalPos);

  // In select mode only: while a drawing tool is armed the right button places points.
  bool ContextMenu(QContextMenuEvent& request) override;

 private:
  void Fill(TPlanObject* object);

  EditorDocument& FDocument;
  EditorActions& FActions;
  QPointer<QMenu> FMenu;
};

}  // namespace molvex
