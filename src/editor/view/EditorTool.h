#pragma once
// EditorTool: one way of working the plan with the pointer and keys (selecting, drawing,
// panning, the rubber band, the context menu, the status readout...). Tools never watch
// widgets themselves: the one PlanToolChain hands them the events in its order, and the
// first tool that takes an event hides it from the tools after it and from the plan.

class QContextMenuEvent;
class QEvent;
class QKeyEvent;
class QMouseEvent;
class QObject;
class QWheelEvent;

namespace molvex {

// Where an event arrived: the plan widget, the widget holding it inside the scroll box
// (it moves when the view scrolls), the scroll box's viewport around it, or any other
// object of the program (keys, which go to the focused widget, and window states).
enum class ToolSite { Plan, Holder, Viewport, Program };

class EditorTool {
 public:
  virtual ~EditorTool() = default;

  // Each returns true when the tool took the event.
  virtual bool Press(ToolSite site, QMouseEvent& event);
  virtual bool DoubleClick(ToolSite site, QMouseEvent& event);
  virtual bool Move(ToolSite site, QMouseEvent& event);
  virtual bool Release(ToolSite site, QMouseEvent& event);
  virtual bool Wheel(ToolSite site, QWheelEvent& event);
  // `receiver` is the plan or whichever object the key was sent to.
  virtual bool Key(QObject& receiver, QKeyEvent& event);
  // A context menu request over the plan (a right press, the menu key).
  virtual bool ContextMenu(QContextMenuEvent& event);
  // Anything else: size and place, paint, the pointer coming and going, window states.
  virtual bool Notice(ToolSite site, QObject& receiver, QEvent& event);
  // The armed tool changed (select, or drawing a kind): a gesture under way that belongs
  // to the old one ends here.
  virtual void Cancel();
};

}  // namespace molvex
