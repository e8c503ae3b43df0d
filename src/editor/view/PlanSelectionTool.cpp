/*
 * Hands mouse events on the plan to the grid snap, whose answer decides whether the event counts
 * as taken, and breaks off a running drag on request. The four pointer handlers meet in Feed,
 * while Cancel and CancelDrag share one path.
 */
#include "editor/view/PlanSelectionTool.h"

#include "editor/EditorDocument.h"
#include "editor/undo/EditorUndo.h"
#include "editor/view/CancelledDrag.h"
#include "editor/view/GridSnap.h"
#include "plan_control/MolvexPlan.h"

namespace molvex {

TPlanSelectionTool::TPlanSelectionTool(EditorDocument& document, GridSnap& snap,
                                       CancelledDrag& cancelled, QObject* parent)
    : QObject(parent), FDocument(document), FPlan(document.Plan()), FSnap(snap),
      FCancelled(cancelled) {
  // Keys reach the plan's commands once it was clicked.
  FPlan.setFocusPolicy(Qt::StrongFocus);
}

bool TPlanSelectionTool::Feed(ToolSite site, QMouseEvent& event) {
  return site == ToolSite::Plan && FSnap.Feed(event, false);
}

bool TPlanSelectionTool::Press(ToolSite site, QMouseEvent& event) { return Feed(site, event); }
bool TPlanSelectionTool::DoubleClick(ToolSite site, QMouseEvent& event) { return Feed(site, event); }
bool TPlanSelectionTool::Move(ToolSite site, QMouseEvent& event) { return Feed(site, event); }
bool TPlanSelectionTool::Release(ToolSite site, QMouseEvent& event) { return Feed(site, event); }

bool TPlanSelectionTool::CancelDrag() {
  // The undo object knows whether a drag is running. Without one nothing is touched, so Cancel may
  // come at each change of tool.
  if (!FDocument.Undo().Dragging()) return false;
  FDocument.CancelPointerDrag();
  FCancelled.Start();
  return true;
}

void TPlanSelectionTool::Cancel() { CancelDrag(); }

}  // namespace molvex
