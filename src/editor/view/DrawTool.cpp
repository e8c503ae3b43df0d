#include "editor/view/DrawTool.h"

#include "editor/view/GridSnap.h"
#include "plan_control/MolvexPlan.h"

namespace molvex {

DrawTool::DrawTool(TMolvexPlan& plan, GridSnap& snap, QObject* parent)
    : QObject(parent), FPlan(plan), FSnap(snap) {}

// A drawing that was cancelled or ended leaves no new object: the event is the select
// tool's then, even before the document shows the select tool again.
bool DrawTool::Feed(ToolSite site, QMouseEvent& event) {
  if (site != ToolSite::Plan || !FPlan.NewObject()) return false;
  return FSnap.Feed(event, true);
}

bool DrawTool::Press(ToolSite site, QMouseEvent& event) { return Feed(site, event); }
bool DrawTool::DoubleClick(ToolSite site, QMouseEvent& event) { return Feed(site, event); }
bool DrawTool::Move(ToolSite site, QMouseEvent& event) { return Feed(site, event); }
bool DrawTool::Release(ToolSite site, QMouseEvent& event) { return Feed(site, event); }

}  // namespace molvex
