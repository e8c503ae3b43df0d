#pragma once
// WheelZoomTool: the wheel over the plan or beside it. Ctrl+wheel zooms about the
// pointer (the plan point under it stays there), the wheel scrolls (Shift+wheel
// sideways); the plan never sees the wheel.

#include <QObject>

#include "editor/view/EditorTool.h"

class QScrollArea;

namespace molvex {

class PlanNavigator;
class TMolvexPlan;
class ZoomPreview;

class WheelZoomTool : public QObject, public EditorTool {
  Q_OBJECT

 public:
  WheelZoomTool(PlanNavigator& navigator, TMolvexPlan& plan, QScrollArea& box,
                ZoomPreview& preview, QObject* parent);

  bool Wheel(ToolSite site, QWheelEvent& event) override;

 private:
  PlanNavigator& FNavigator;
  TMolvexPlan& FPlan;
  QScrollArea& FBox;
  ZoomPreview& FPreview;
  // Wheel turns toward the next zoom step (120 a notch; touchpads send less).
  int FWheelZoom = 0;
};

}  // namespace molvex
