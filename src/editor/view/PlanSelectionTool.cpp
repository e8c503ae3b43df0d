/*
 * Filters the plan's mouse events to add a rubber band selection and to mute the pointer after a
 * cancelled drag. Press arms the band on empty space, Move shows and stretches it, and Release
 * selects what ObjectsInside finds. The plan still receives the press that arms a band, but not
 * the moves and the release of a band that is showing, so Release has to end the plan's drag state
 * itself. CancelDrag sets FIgnoreUntilRelease, which the three handlers check.
 */
#include "editor/view/PlanSelectionTool.h"

#include <QMouseEvent>
#include <QRubberBand>

#include "editor/EditorDocument.h"
#include "editor/undo/EditorUndo.h"
#include "plan_control/MolvexPlan.h"

namespace molvex {

namespace {

// A press that moves less than this stays a click.
constexpr int kBandThreshold = 3;

}  // namespace

TPlanSelectionTool::TPlanSelectionTool(EditorDocument& document)
    : QObject(&document), FDocument(document), FPlan(document.Plan()) {
  // As a child of the plan the band takes its geometry in plan pixels, the same as the mouse
  // positions.
  FBand = new QRubberBand(QRubberBand::Rectangle, &FPlan);
  FBand->hide();
  FPlan.installEventFilter(this);
  // Keys reach the plan's commands once it was clicked.
  FPlan.setFocusPolicy(Qt::StrongFocus);
}

bool TPlanSelectionTool::BandShown() const { return FBand->isVisible(); }

bool TPlanSelectionTool::MayBand() const {
  const TPlanLayer* layer = FPlan.CurrentLayer();
  return FDocument.SelectMode() && !FPlan.NewObject() && !FPlan.ReadOnly() && layer &&
         layer->Visible() && !layer->ReadOnly();
}

bool TPlanSelectionTool::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &FPlan) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      return Press(mouse->position().toPoint(), mouse->button(), mouse->modifiers());
    }
    case QEvent::MouseMove:
      return Move(static_cast<QMouseEvent*>(event)->position().toPoint());
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return FIgnoreUntilRelease;
      return Release(mouse->position().toPoint(), mouse->modifiers());
    }
    default:
      return false;
  }
}

bool TPlanSelectionTool::Press(const QPoint& pos, Qt::MouseButton button, Qt::KeyboardModifiers) {
  if (button != Qt::LeftButton) return FIgnoreUntilRelease;
  // A new left press ends the muting even if the release it waited for never came.
  FIgnoreUntilRelease = false;
  FBandArmed = false;
  if (!MayBand()) return false;
  quint8 handle = 0;
  // ObjectAt takes no position, so the pointer position has to be set first. A press on an object
  // is left to the plan.
  FPlan.SetPointerPos(pos);
  if (FPlan.ObjectAt(handle)) return false;
  // The plan still sees the press on empty space: it lets go of the active object.
  FBandArmed = true;
  FBandOrigin = pos;
  return false;
}

bool TPlanSelectionTool::Move(const QPoint& pos) {
  if (FIgnoreUntilRelease) return true;
  if (!FBandArmed) return false;
  if (!FBand->isVisible()) {
    // One pixel right and one down make 2, still a click; two right and one down make 3 and show
    // the band. Once it shows, the distance no longer matters.
    if ((pos - FBandOrigin).manhattanLength() < kBandThreshold) return false;
    FBand->show();
  }
  // Dragging up or left gives a negative size, which normalized turns round.
  FBand->setGeometry(QRect(FBandOrigin, pos).normalized());
  return true;
}

bool TPlanSelectionTool::Release(const QPoint& pos, Qt::KeyboardModifiers modifiers) {
  if (FIgnoreUntilRelease) {
    FIgnoreUntilRelease = false;
    return true;
  }
  // Read before the band is disarmed and hidden, since both are part of the answer.
  const bool banded = FBandArmed && FBand->isVisible();
  FBandArmed = false;
  if (!banded) return false;
  FBand->hide();
  const QList<TPlanObject*> inside = ObjectsInside(QRect(FBandOrigin, pos).normalized());
  if (!(modifiers & Qt::ShiftModifier)) {
    TMolvexPlan::TKnownChanges known(&FPlan);
    FPlan.SelectedObjects().Clear();
  }
  FPlan.SelectObjects(inside);
  FDocument.CancelPointerDrag();  // the plan saw the press only: its drag state ends here
  FDocument.NotifySelectionChanged();
  if (TPlanObject* active = FPlan.ActiveObject()) FDocument.ShowObject(active);
  return true;
}

QList<TPlanObject*> TPlanSelectionTool::ObjectsInside(const QRect& area) const {
  QList<TPlanObject*> inside;
  const TPlanLayer* layer = FPlan.CurrentLayer();
  if (!layer) return inside;
  for (TPlanObject* object : layer->ObjectList()) {
    if (object->Parent() || !object->Visible()) continue;
    // The bounds hold the handle margin; the band need not.
    const QRect bounds = object->GetBoundsRect().adjusted(HandleSize, HandleSize, -HandleSize, -HandleSize);
    if (area.contains(bounds)) inside.append(object);
  }
  return inside;
}

bool TPlanSelectionTool::CancelDrag() {
  if (!FDocument.Undo().Dragging()) return false;
  FDocument.CancelPointerDrag();
  // The button is still down, so its moves and its release must not reach the plan as a new
  // action.
  FIgnoreUntilRelease = true;
  return true;
}

}  // namespace molvex
