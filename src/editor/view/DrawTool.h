#pragma once
// DrawTool: while an object is being drawn (a drawing tool is armed), every pointer
// event on the plan places its points, snapped to the grid when the grid snaps; the
// tools after it (the rubber band, the select tool) never see them.

#include <QObject>

#include "editor/view/EditorTool.h"

namespace molvex {

class GridSnap;
class TMolvexPlan;

class DrawTool : public QObject, public EditorTool {
  Q_OBJECT

 public:
  DrawTool(TMolvexPlan& plan, GridSnap& snap, QObject* parent);

  bool Press(ToolSite site, QMouseEvent& event) override;
  bool DoubleClick(ToolSite site, QMouseEvent& event) override;
  bool Move(ToolSite site, QMouseEvent& event) override;
  bool Release(ToolSite site, QMouseEvent& event) override;

 private:
  bool Feed(ToolSite site, QMouseEvent& event);

  TMolvexPlan& FPlan;
  GridSnap& FSnap;
};

}  // namespace molvex
