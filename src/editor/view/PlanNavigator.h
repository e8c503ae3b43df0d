#pragma once
// PlanNavigator: zooming and panning the plan in its scroll box as drawing programs do.
// The menu's zoom steps keep the middle of the view where it is, and "Fit to window"
// shows the whole plan. Its two tools work the pointer: the wheel (WheelZoomTool: Ctrl
// zooms about the pointer, else it scrolls) and panning (PanTool: the middle button or
// Space with the left button drag the view). The plan widget behaves as before for any
// other host.

#include <QObject>
#include <QPoint>
#include <functional>

class QScrollArea;

namespace molvex {

class EditorActions;
class PanTool;
class TMolvexPlan;
class WheelZoomTool;
class ZoomPreview;

class PlanNavigator : public QObject {
  Q_OBJECT

 public:
  PlanNavigator(TMolvexPlan& plan, QScrollArea& box, EditorActions& actions, QObject* parent);

  // Runs `resize`, a change of the plan widget's size, then scrolls so that the plan
  // point that was under `viewportPoint` is there again (as far as the scroll range goes).
  void ZoomAbout(QPoint viewportPoint, const std::function<void()>& resize);
  void ZoomInAt(QPoint viewportPoint);
  void ZoomOutAt(QPoint viewportPoint);
  // The middle of the visible part of the plan box, in viewport coordinates.
  QPoint ViewCentre() const;
  // The whole plan in the visible area, with the plan's own aspect, scrolled home.
  void FitToWindow();

  // On big plans the steps show a stretched picture until they stop.
  ZoomPreview& Preview() const { return *FPreview; }

  PanTool& Pan() const { return *FPan; }
  WheelZoomTool& WheelZoom() const { return *FWheelZoom; }
  bool SpaceHeld() const;
  bool Dragging() const;

 private:
  TMolvexPlan& FPlan;
  QScrollArea& FBox;
  EditorActions& FActions;
  ZoomPreview* FPreview = nullptr;
  PanTool* FPan = nullptr;
  WheelZoomTool* FWheelZoom = nullptr;
};

}  // namespace molvex
