#pragma once
// PlanNavigator: zooming and panning the plan in its scroll box as drawing programs do.
// Ctrl+wheel zooms about the pointer (the plan point under it stays there), the wheel
// scrolls (Shift+wheel sideways), the middle button or Space held with the left button
// drags the view. The menu's zoom steps keep the middle of the view where it is, and
// "Fit to window" shows the whole plan. It only watches events on the plan widget and
// the scroll box's viewport (and the Space key for the whole program), so the plan
// widget behaves as before for any other host.

#include <QObject>
#include <QPoint>
#include <functional>

class QKeyEvent;
class QMouseEvent;
class QScrollArea;
class QScrollBar;
class QWheelEvent;

namespace molvex {

class EditorActions;
class TMolvexPlan;
class ZoomPreview;

class PlanNavigator : public QObject {
  Q_OBJECT

 public:
  PlanNavigator(TMolvexPlan& plan, QScrollArea& box, EditorActions& actions, QObject* parent);
  ~PlanNavigator() override;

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

  bool SpaceHeld() const { return FSpaceHeld; }
  bool Dragging() const { return FDragButton != Qt::NoButton; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class KeyWatch;
  bool Wheel(QObject* watched, QWheelEvent* event);
  bool Mouse(QMouseEvent* event);
  // The program-wide Space key; true when it was taken for panning.
  bool SpaceKey(QObject* receiver, QKeyEvent* event);
  bool SpaceMayPan(QObject* receiver) const;
  void EndSpace();
  void EndDrag();
  void ShowPanCursor();

  TMolvexPlan& FPlan;
  QScrollArea& FBox;
  EditorActions& FActions;
  KeyWatch* FKeyWatch = nullptr;
  ZoomPreview* FPreview = nullptr;
  // Wheel turns toward the next zoom step (120 a notch; touchpads send less).
  int FWheelZoom = 0;
  bool FPointerInside = false;
  bool FSpaceHeld = false;
  Qt::MouseButton FDragButton = Qt::NoButton;
  QPoint FDragStart;    // global pointer position at the press
  QPoint FScrollStart;  // scroll bar values at the press
  bool FCursorShown = false;
};

}  // namespace molvex
