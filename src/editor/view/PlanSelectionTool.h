#pragma once
// TPlanSelectionTool: the select tool. Pointer events on the plan outside a drawing go
// to the plan widget's own handling (it picks, drags and resizes objects), through the
// grid snap. Escape, or a change of the armed tool, during a drag puts the objects back
// and ignores the pointer until the button is released.

#include <QObject>

#include "editor/view/EditorTool.h"

namespace molvex {

class CancelledDrag;
class EditorDocument;
class GridSnap;
class TMolvexPlan;

class TPlanSelectionTool : public QObject, public EditorTool {
  Q_OBJECT

 public:
  TPlanSelectionTool(EditorDocument& document, GridSnap& snap, CancelledDrag& cancelled,
                     QObject* parent);

  // Escape: a drag in progress puts its objects back; true when there was one.
  bool CancelDrag();

  bool Press(ToolSite site, QMouseEvent& event) override;
  bool DoubleClick(ToolSite site, QMouseEvent& event) override;
  bool Move(ToolSite site, QMouseEvent& event) override;
  bool Release(ToolSite site, QMouseEvent& event) override;
  void Cancel() override;

 private:
  bool Feed(ToolSite site, QMouseEvent& event);

  EditorDocument& FDocument;
  TMolvexPlan& FPlan;
  GridSnap& FSnap;
  CancelledDrag& FCancelled;
};

}  // namespace molvex
