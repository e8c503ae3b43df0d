// Pointer interaction of the plan control: hit testing at the pointer, hover events,
// selecting, dragging the selection, resizing by a handle, drawing new objects and the
// pointer shape.

#include <QMouseEvent>
#include <QWheelEvent>
#include <utility>

#include "plan_control/MolvexPlanPrivate.h"
#include "platform/system/Cursors.h"

namespace molvex {

namespace {

constexpr int kPress = 0, kMove = 1, kRelease = 2;

}  // namespace

// A view of another size than its document shows the plan scaled: the pointer goes to
// the document's pixels, so a press hits what is drawn under it.
QPoint TMolvexPlan::EventPos(const QMouseEvent* event) const {
  const QPointF p = event->position();
  if (TPrivate::ViewLaidOut(*this)) return (p - QPointF(FImpl->FViewOffset)).toPoint();
  const QSize to = FDocument->PixelSize();
  if (!Scaled() || to.isEmpty() || width() <= 0 || height() <= 0) return p.toPoint();
  return QPointF(p.x() * to.width() / width(), p.y() * to.height() / height()).toPoint();
}

// ---- the window system's events ----

void TMolvexPlan::mousePressEvent(QMouseEvent* event) {
  const QPoint p = EventPos(event);
  MouseDown(event->button(), event->modifiers(), event->buttons(), p.x(), p.y());
  TPrivate::ArmPan(*this, event);
  event->accept();
}

void TMolvexPlan::mouseMoveEvent(QMouseEvent* event) {
  // A pan moves the view, not the pointer over the plan.
  if (TPrivate::PanMove(*this, event)) {
    event->accept();
    return;
  }
  const QPoint p = EventPos(event);
  MouseMove(event->modifiers(), event->buttons(), p.x(), p.y());
  event->accept();
}

void TMolvexPlan::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) TPrivate::PanRelease(*this);
  const QPoint p = EventPos(event);
  MouseUp(event->button(), event->modifiers(), event->buttons(), p.x(), p.y());
  event->accept();
}

void TMolvexPlan::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt delivers the second press of a double click as this event alone; it is a press
  // too (a polygon drawn with quick presses must get every point), after the double
  // click itself as the classic message order has it.
  DblClick();
  const QPoint p = EventPos(event);
  MouseDown(event->button(), event->modifiers(), event->buttons(), p.x(), p.y());
  TPrivate::ArmPan(*this, event);
  event->accept();
}

// ---- the handlers ----

void TMolvexPlan::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift,
                            Qt::MouseButtons buttons, int X, int Y) {
  // The window system does not promise a move before every press.
  FImpl->FPointerPos = QPoint(X, Y);
  if (OnMouseDown) OnMouseDown(this, button, shift, X, Y);
  emit MousePressed(button, shift, X, Y);

  quint8 handle = 0;
  if (FDocument->FReadOnly || (FDocument->FCurrentLayer && FDocument->FCurrentLayer->ReadOnly())) {
    FDocument->FActiveObject = ObjectAt(handle);
    FDocument->FPressedHandle = 0;
    return;
  }

  if (FDocument->FNewObject) {
    TPlanObject* drawn = FDocument->FNewObject;
    if (FDocument->FNewObjectClicks == 0) {
      TPlanLayer* layer = drawn->Layer();
      if (!layer) {  // every layer is gone: nowhere to draw
        CancelDrawNewObject();
        return;
      }
      // Only a container draws its children: a new object parented to a line or a
      // polyline would never be seen.
      TPlanObject* under = ObjectAt(handle);
      TKnownChanges known(this);
      if (under && under->IsContainer()) drawn->SetParent(under);
      drawn->SetVisible(true);
      layer->AddObject(drawn);
      drawn->Properties().Append("Layer=" + QByteArray::number(layer->Index()));
    }
    try {
      DoBeforeDrawNewObject(drawn);
    } catch (...) {
      // The handler refuses the new object.
      if (FDocument->FNewObject == drawn) {
        FDocument->FNewObject = nullptr;
        drawn->Delete();
      }
      FDocument->FNewObject = nullptr;
      FDocument->FNewObjectClicks = 0;
      return;
    }
    if (FDocument->FNewObject != drawn) return;  // the handler cancelled or replaced the drawing
    FDocument->FActiveObject = drawn;
    if (PlaceNewPoint(drawn, X, Y, kPress))
      ++FDocument->FNewObjectClicks;
    else
      FinishNewObject(true, false);
    return;
  }

  TPlanObject* object = ObjectAt(handle);
  FDocument->FActiveObject = object;
  FDocument->FPressedHandle = handle;
  if (!object) return;
  FDocument->FPressPoint = QPoint(X, Y);
  TKnownChanges known(this);  // selecting changes no geometry
  if (shift & Qt::ControlModifier) {
    object->SetSelected(!object->Selected());
  } else {
    if (!object->Selected()) FDocument->FSelectedObjects.Clear();
    object->SetSelected(true);
  }
  for (int i = 0; i < FDocument->FSelectedObjects.Count(); ++i) FDocument->FSelectedObjects.Items(i)->StoreDragOrigin();
  FImpl->FSelectionMoved = false;
  FImpl->FDragArmed = buttons & Qt::LeftButton;
}

void TMolvexPlan::MouseMove(Qt::KeyboardModifiers shift, Qt::MouseButtons buttons, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, shift, X, Y);
  emit MouseMoved(shift, X, Y);
  FImpl->FPointerPos = QPoint(X, Y);

  quint8 handle = 0;
  FDocument->FHoverObject = ObjectAt(handle);
  // A handler may delete an object: the fields are read afresh after every event, as
  // Delete clears them.
  if (FDocument->FHoverObject != FDocument->FLastHoverObject) {
    if (FDocument->FLastHoverObject) DoObjectMouseLeave(FDocument->FLastHoverObject);
    if (FDocument->FHoverObject) DoObjectMouseEnter(FDocument->FHoverObject);
  }
  if (FDocument->FHoverObject) DoObjectMouseMove(FDocument->FHoverObject);
  FDocument->FLastHoverObject = FDocument->FHoverObject;
  FImpl->HostHover(*this, FDocument->FHoverObject);

  if (FDocument->FReadOnly || (FDocument->FCurrentLayer && FDocument->FCurrentLayer->ReadOnly()) ||
      (FDocument->FActiveObject && FDocument->FActiveObject->ReadOnly())) {
    SetPointerCursor(FDocument->FHoverObject ? FDocument->FHoverObject->Cursor() : qint16(crDefault));
    return;
  }

  if (FDocument->FNewObject) {
    SetPointerCursor(crDefault);
    if (!PlaceNewPoint(FDocument->FNewObject, X, Y, kMove)) FinishNewObject(false, false);
    return;
  }

  const bool left = buttons & Qt::LeftButton;
  if (left && FDocument->FActiveObject) {
    TKnownChanges known(this);
    if (FDocument->FPressedHandle != 0) {
      FDocument->FActiveObject->DragHandle(QPoint(X, Y));
      NoteGeometryChanged(FDocument->FActiveObject);
    } else if (FImpl->FDragArmed) {
      FDocument->FSelectedObjects.DragTo(QPoint(X, Y));
      for (int i = 0; i < FDocument->FSelectedObjects.Count(); ++i) NoteGeometryChanged(FDocument->FSelectedObjects.Items(i));
      FImpl->FSelectionMoved = true;
    }
  } else if (!FDocument->FHoverObject) {
    SetPointerCursor(crDefault);
  } else if (FDocument->FHoverObject->ReadOnly()) {
    SetPointerCursor(FDocument->FHoverObject->Cursor());
  } else {
    SetPointerCursor(HandleCursor(handle));
  }
  FImpl->FDragArmed = left;
}

void TMolvexPlan::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift,
                          Qt::MouseButtons buttons, int X, int Y) {
  Q_UNUSED(buttons);
  // As at a press: the object is looked for where the button went up.
  FImpl->FPointerPos = QPoint(X, Y);
  if (FDocument->FNewObject && !PlaceNewPoint(FDocument->FNewObject, X, Y, kRelease)) FinishNewObject(true, true);

  // The release that ends a pan neither selects nor clicks.
  const bool panned = std::exchange(FImpl->FPanned, false);
  if (!panned && !FImpl->FSelectionMoved && !(shift & Qt::ControlModifier)) {
    TKnownChanges known(this);
    FDocument->FSelectedObjects.Clear();
    if (FDocument->FActiveObject) FDocument->FActiveObject->Select();
  }
  quint8 handle = 0;
  if (!panned)
    if (TPlanObject* object = ObjectAt(handle)) DoObjectClick(object, button, shift, X, Y);

  FImpl->FDragArmed = false;
  if (OnMouseUp) OnMouseUp(this, button, shift, X, Y);
  emit MouseReleased(button, shift, X, Y);
  FImpl->FSelectionMoved = false;
}

void TMolvexPlan::DblClick() {
  if (FDocument->FActiveObject) DoObjectDblClick(FDocument->FActiveObject);
  if (OnDblClick) OnDblClick(this);
  emit DoubleClicked();
}

// ---- helpers ----

void TMolvexPlan::FinishNewObject(bool clearSelection, bool repaint) {
  TPlanObject* drawn = FDocument->FNewObject;
  if (!drawn) return;
  // The drawing is over before the host hears of it, so that a host arming the next
  // tool from its handler does not cancel (and delete) the object just drawn.
  FDocument->FNewObject = nullptr;
  FDocument->FNewObjectClicks = 0;
  {
    TKnownChanges known(this);
    drawn->FillProperties();
    if (clearSelection) FDocument->FSelectedObjects.Clear();
    drawn->Select();
  }
  DoAfterDrawNewObject(drawn);
  if (repaint) {
    TKnownChanges known(this);
    Repaint();
  }
}

bool TMolvexPlan::PlaceNewPoint(TPlanObject* drawn, int X, int Y, int stage) {
  TKnownChanges known(this);
  const bool more = drawn->PlaceNewPoint(X, Y, stage);
  NoteGeometryChanged(drawn);
  return more;
}

void TMolvexPlan::SetPointerCursor(int cursor) {
  if (cursor == FImpl->FPointerCursor && testAttribute(Qt::WA_SetCursor) == (cursor != crDefault)) return;
  FImpl->FPointerCursor = cursor;
  if (cursor == crDefault)
    unsetCursor();
  else
    setCursor(CursorShapeOf(cursor));
}

}  // namespace molvex
