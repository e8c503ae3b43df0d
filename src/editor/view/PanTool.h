#pragma once
// PanTool: the middle button, or Space held with the left button, drags the view in
// its scroll box, over the plan or beside it; the plan sees none of it. Space is taken
// only while the pointer is over the plan area and no text field has the focus, and
// while it is held the pointer hovers over nothing.

#include <QObject>
#include <QPoint>

#include "editor/view/EditorTool.h"

class QScrollArea;

namespace molvex {

class TMolvexPlan;
class ZoomPreview;

class PanTool : public QObject, public EditorTool {
  Q_OBJECT

 public:
  PanTool(TMolvexPlan& plan, QScrollArea& box, ZoomPreview& preview, QObject* parent);
  ~PanTool() override;

  bool SpaceHeld() const { return FSpaceHeld; }
  bool Dragging() const { return FDragButton != Qt::NoButton; }

  bool Press(ToolSite site, QMouseEvent& event) override;
  bool DoubleClick(ToolSite site, QMouseEvent& event) override;
  bool Move(ToolSite site, QMouseEvent& event) override;
  bool Release(ToolSite site, QMouseEvent& event) override;
  bool Key(QObject& receiver, QKeyEvent& event) override;
  bool Notice(ToolSite site, QObject& receiver, QEvent& event) override;

 private:
  bool Mouse(ToolSite site, QMouseEvent& event);
  bool SpaceMayPan(QObject& receiver) const;
  void EndSpace();
  void EndDrag();
  void ShowPanCursor();

  TMolvexPlan& FPlan;
  QScrollArea& FBox;
  ZoomPreview& FPreview;
  bool FPointerInside = false;
  bool FSpaceHeld = false;
  Qt::MouseButton FDragButton = Qt::NoButton;
  QPoint FDragStart;    // global pointer position at the press
  QPoint FScrollStart;  // scroll bar values at the press
  bool FCursorShown = false;
};

}  // namespace molvex
