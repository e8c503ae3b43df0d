#include "editor/view/RubberBandTool.h"

#include <QMouseEvent>
#include <QRubberBand>

#include "editor/EditorDocument.h"
#include "editor/view/CancelledDrag.h"
#include "plan_control/MolvexPlan.h"

namespace molvex {

namespace {

// A press that moves less than this stays a click.
constexpr int kBandThreshold = 3;

}  // namespace

RubberBandTool::RubberBandTool(EditorDocument& document, CancelledDrag& cancelled, QObject* parent)
    : QObject(parent), FDocument(document), FPlan(document.Plan()), FCancelled(cancelled) {
  FBand = new QRubberBand(QRubberBand::Rectangle, &FPlan);
  FBand->hide();
}

bool RubberBandTool::BandShown() const { return FBand->isVisible(); }

bool RubberBandTool::MayBand() const {
  const TPlanLayer* layer = FPlan.CurrentLayer();
  return FDocument.SelectMode() && !FPlan.NewObject() && !FPlan.ReadOnly() && layer &&
         layer->Visible() && !layer->ReadOnly();
}

bool RubberBandTool::Press(ToolSite site, QMouseEvent& event) {
  if (site != ToolSite::Plan || event.button() != Qt::LeftButton) return false;
  FBandArmed = false;
  if (!MayBand()) return false;
  const QPoint pos = event.position().toPoint();
  quint8 handle = 0;
  FPlan.SetPointerPos(pos);
  if (FPlan.ObjectAt(handle)) return false;
  // The plan still sees the press on empty space: it lets go of the active object.
  FBandArmed = true;
  FBandOrigin = pos;
  return false;
}

bool RubberBandTool::Move(ToolSite site, QMouseEvent& event) {
  if (site != ToolSite::Plan || !FBandArmed) return false;
  const QPoint pos = event.position().toPoint();
  if (!FBand->isVisible()) {
    if ((pos - FBandOrigin).manhattanLength() < kBandThreshold) return false;
    FBand->show();
  }
  FBand->setGeometry(QRect(FBandOrigin, pos).normalized());
  return true;
}

bool RubberBandTool::Release(ToolSite site, QMouseEvent& event) {
  if (site != ToolSite::Plan || event.button() != Qt::LeftButton) return false;
  const bool banded = FBandArmed && FBand->isVisible();
  FBandArmed = false;
  if (!banded) return false;
  FBand->hide();
  const QList<TPlanObject*> inside =
      ObjectsInside(QRect(FBandOrigin, event.position().toPoint()).normalized());
  if (!(event.modifiers() & Qt::ShiftModifier)) {
    TMolvexPlan::TKnownChanges known(&FPlan);
    FPlan.SelectedObjects().Clear();
  }
  FPlan.SelectObjects(inside);
  FDocument.CancelPointerDrag();  // the plan saw the press only: its drag state ends here
  FDocument.UpdateCommands();
  if (TPlanObject* active = FPlan.ActiveObject()) FDocument.ShowObject(active);
  return true;
}

void RubberBandTool::Cancel() {
  if (!FBandArmed) return;
  FBandArmed = false;
  FBand->hide();
  FDocument.CancelPointerDrag();
  // The rest of the drag would reach a tool that never saw its press.
  FCancelled.Start();
}

QList<TPlanObject*> RubberBandTool::ObjectsInside(const QRect& area) const {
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

}  // namespace molvex
