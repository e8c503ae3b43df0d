#include "editor/view/PanTool.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include "editor/view/ZoomPreview.h"
#include "plan_control/MolvexPlan.h"

namespace molvex {

PanTool::PanTool(TMolvexPlan& plan, QScrollArea& box, ZoomPreview& preview, QObject* parent)
    : QObject(parent), FPlan(plan), FBox(box), FPreview(preview) {}

PanTool::~PanTool() {
  if (FCursorShown) QApplication::restoreOverrideCursor();
}

bool PanTool::Press(ToolSite site, QMouseEvent& event) { return Mouse(site, event); }
bool PanTool::DoubleClick(ToolSite site, QMouseEvent& event) { return Mouse(site, event); }
bool PanTool::Move(ToolSite site, QMouseEvent& event) { return Mouse(site, event); }
bool PanTool::Release(ToolSite site, QMouseEvent& event) { return Mouse(site, event); }

bool PanTool::Notice(ToolSite site, QObject& receiver, QEvent& event) {
  switch (event.type()) {
    case QEvent::Enter:
      if (site == ToolSite::Plan || site == ToolSite::Viewport) FPointerInside = true;
      return false;
    case QEvent::Leave:
      // The viewport holds the plan: leaving the plan for the viewport is no leave.
      if (site == ToolSite::Viewport) FPointerInside = false;
      return false;
    case QEvent::ApplicationStateChange:
      // The Space release may go to another program.
      if (QGuiApplication::applicationState() != Qt::ApplicationActive) EndSpace();
      return false;
    case QEvent::WindowDeactivate:
      if (&receiver == FPlan.window()) EndSpace();
      return false;
    default:
      return false;
  }
}

bool PanTool::Mouse(ToolSite site, QMouseEvent& event) {
  if (site != ToolSite::Plan && site != ToolSite::Viewport) return false;
  FPointerInside = true;
  const QPoint global = event.globalPosition().toPoint();
  const QEvent::Type type = event.type();
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
    if (Dragging()) return true;  // a second button during a drag changes nothing
    const bool middle = event.button() == Qt::MiddleButton;
    const bool spaceLeft = FSpaceHeld && event.button() == Qt::LeftButton;
    if (!middle && !spaceLeft) return false;
    FPreview.Settle();
    FDragButton = event.button();
    FDragStart = global;
    FScrollStart = QPoint(FBox.horizontalScrollBar()->value(), FBox.verticalScrollBar()->value());
    ShowPanCursor();
    return true;
  }
  if (type == QEvent::MouseMove) {
    if (!Dragging()) return FSpaceHeld;  // no hover effects while Space is held
    const QPoint moved = global - FDragStart;
    FBox.horizontalScrollBar()->setValue(FScrollStart.x() - moved.x());
    FBox.verticalScrollBar()->setValue(FScrollStart.y() - moved.y());
    return true;
  }
  // A release
  if (!Dragging()) return false;
  if (event.button() == FDragButton) EndDrag();
  return true;
}

bool PanTool::SpaceMayPan(QObject& receiver) const {
  if (!FPointerInside || !receiver.isWidgetType()) return false;
  if (static_cast<QWidget&>(receiver).window() != FPlan.window()) return false;
  // Text fields keep their blanks, wherever the pointer is.
  const QWidget* focus = QApplication::focusWidget();
  return !(focus && focus->testAttribute(Qt::WA_InputMethodEnabled));
}

// Key events go to the focused widget, which is rarely the plan: the chain passes Space
// from the whole program.
bool PanTool::Key(QObject& receiver, QKeyEvent& event) {
  if (event.key() != Qt::Key_Space) return false;
  if (event.type() == QEvent::KeyPress) {
    if (FSpaceHeld) return true;  // repeats
    if (!SpaceMayPan(receiver)) return false;
    FSpaceHeld = true;
    ShowPanCursor();
    return true;
  }
  if (!FSpaceHeld) return false;
  if (!event.isAutoRepeat()) EndSpace();
  return true;
}

void PanTool::EndSpace() {
  if (!FSpaceHeld) return;
  FSpaceHeld = false;
  ShowPanCursor();
}

void PanTool::EndDrag() {
  FDragButton = Qt::NoButton;
  ShowPanCursor();
}

// An open hand while Space is held, a closed one while dragging, else what was shown.
void PanTool::ShowPanCursor() {
  const bool wanted = FSpaceHeld || Dragging();
  const Qt::CursorShape shape = Dragging() ? Qt::ClosedHandCursor : Qt::OpenHandCursor;
  if (wanted && !FCursorShown)
    QApplication::setOverrideCursor(shape);
  else if (wanted)
    QApplication::changeOverrideCursor(shape);
  else if (FCursorShown)
    QApplication::restoreOverrideCursor();
  FCursorShown = wanted;
}

}  // namespace molvex
