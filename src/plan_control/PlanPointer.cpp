// Pointer interaction of the plan control: hit testing at the pointer, hover events,
// selecting, dragging the selection, resizing by a handle, drawing new objects and the
// pointer shape.

#include <QMouseEvent>

#include "plan_control/MolvexPlan.h"
#include "platform/system/Cursors.h"

namespace molvex {

namespace {

constexpr int kPress = 0, kMove = 1, kRelease = 2;

QPoint EventPos(const QMouseEvent* event) { return event->position().toPoint(); }

}  // namespace

// ---- the window system's events ----

void TMolvexPlan::mousePressEvent(QMouseEvent* event) {
  const QPoint p = EventPos(event);
  MouseDown(event->button(), event->modifiers(), event->buttons(), p.x(), p.y());
  event->accept();
}

void TMolvexPlan::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = EventPos(event);
  MouseMove(event->modifiers(), event->buttons(), p.x(), p.y());
  event->accept();
}

void TMolvexPlan::mouseReleaseEvent(QMouseEvent* event) {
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
  event->accept();
}

// ---- the handlers ----

void TMolvexPlan::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift,
                            Qt::MouseButtons buttons, int X, int Y) {
  // The window system does not promise a move before every press.
  FPointerPos = QPoint(X, Y);
  if (OnMouseDown) OnMouseDown(this, button, shift, X, Y);

  quint8 handle = 0;
  if (FReadOnly || (FCurrentLayer && FCurrentLayer->ReadOnly())) {
    FActiveObject = ObjectAt(handle);
    FPressedHandle = 0;
    return;
  }

  if (FNewObject) {
    TPlanObject* drawn = FNewObject;
    if (FNewObjectClicks == 0) {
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
      if (FNewObject == drawn) {
        FNewObject = nullptr;
        drawn->Delete();
      }
      FNewObject = nullptr;
      FNewObjectClicks = 0;
      return;
    }
    if (FNewObject != drawn) return;  // the handler cancelled or replaced the drawing
    FActiveObject = drawn;
    if (PlaceNewPoint(drawn, X, Y, kPress))
      ++FNewObjectClicks;
    else
      FinishNewObject(true, false);
    return;
  }

  TPlanObject* object = ObjectAt(handle);
  FActiveObject = object;
  FPressedHandle = handle;
  if (!object) return;
  FPressPoint = QPoint(X, Y);
  TKnownChanges known(this);  // selecting changes no geometry
  if (shift & Qt::ControlModifier) {
    object->SetSelected(!object->Selected());
  } else {
    if (!object->Selected()) FSelectedObjects.Clear();
    object->SetSelected(true);
  }
  for (int i = 0; i < FSelectedObjects.Count(); ++i) FSelectedObjects.Items(i)->StoreDragOrigin();
  FSelectionMoved = false;
  FDragArmed = buttons & Qt::LeftButton;
}

void TMolvexPlan::MouseMove(Qt::KeyboardModifiers shift, Qt::MouseButtons buttons, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, shift, X, Y);
  FPointerPos = QPoint(X, Y);

  quint8 handle = 0;
  FHoverObject = ObjectAt(handle);
  // A handler may delete an object: the fields are read afresh after every event, as
  // Delete clears them.
  if (FHoverObject != FLastHoverObject) {
    if (FLastHoverObject) DoObjectMouseLeave(FLastHoverObject);
    if (FHoverObject) DoObjectMouseEnter(FHoverObject);
  }
  if (FHoverObject) DoObjectMouseMove(FHoverObject);
  FLastHoverObject = FHoverObject;

  if (FReadOnly || (FCurrentLayer && FCurrentLayer->ReadOnly()) ||
      (FActiveObject && FActiveObject->ReadOnly())) {
    SetPointerCursor(FHoverObject ? FHoverObject->Cursor() : qint16(crDefault));
    return;
  }

  if (FNewObject) {
    SetPointerCursor(crDefault);
    if (!PlaceNewPoint(FNewObject, X, Y, kMove)) FinishNewObject(false, false);
    return;
  }

  const bool left = buttons & Qt::LeftButton;
  if (left && FActiveObject) {
    TKnownChanges known(this);
    if (FPressedHandle != 0) {
      FActiveObject->DragHandle(QPoint(X, Y));
      NoteGeometryChanged(FActiveObject);
    } else if (FDragArmed) {
      FSelectedObjects.DragTo(QPoint(X, Y));
      for (int i = 0; i < FSelectedObjects.Count(); ++i) NoteGeometryChanged(FSelectedObjects.Items(i));
      FSelectionMoved = true;
    }
  } else if (!FHoverObject) {
    SetPointerCursor(crDefault);
  } else if (FHoverObject->ReadOnly()) {
    SetPointerCursor(FHoverObject->Cursor());
  } else {
    SetPointerCursor(HandleCursor(handle));
  }
  FDragArmed = left;
}

void TMolvexPlan::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift,
                          Qt::MouseButtons buttons, int X, int Y) {
  Q_UNUSED(buttons);
  // As at a press: the object is looked for where the button went up.
  FPointerPos = QPoint(X, Y);
  if (FNewObject && !PlaceNewPoint(FNewObject, X, Y, kRelease)) FinishNewObject(true, true);

  if (!FSelectionMoved && !(shift & Qt::ControlModifier)) {
    TKnownChanges known(this);
    FSelectedObjects.Clear();
    if (FActiveObject) FActiveObject->Select();
  }
  quint8 handle = 0;
  if (TPlanObject* object = ObjectAt(handle)) DoObjectClick(object, button, shift, X, Y);

  FDragArmed = false;
  if (OnMouseUp) OnMouseUp(this, button, shift, X, Y);
  FSelectionMoved = false;
}

void TMolvexPlan::DblClick() {
  if (FActiveObject) DoObjectDblClick(FActiveObject);
  if (OnDblClick) OnDblClick(this);
}

// ---- helpers ----

void TMolvexPlan::FinishNewObject(bool clearSelection, bool repaint) {
  TPlanObject* drawn = FNewObject;
  if (!drawn) return;
  // The drawing is over before the host hears of it, so that a host arming the next
  // tool from its handler does not cancel (and delete) the object just drawn.
  FNewObject = nullptr;
  FNewObjectClicks = 0;
  {
    TKnownChanges known(this);
    drawn->FillProperties();
    if (clearSelection) FSelectedObjects.Clear();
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
  if (cursor == FPointerCursor && testAttribute(Qt::WA_SetCursor) == (cursor != crDefault)) return;
  FPointerCursor = cursor;
  if (cursor == crDefault)
    unsetCursor();
  else
    setCursor(CursorShapeOf(cursor));
}

}  // namespace molvex
