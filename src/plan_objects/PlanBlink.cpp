// Blinking common to every kind: alternate pen or brush on the plan's timer list.

#include "plan_objects/PlanContext.h"
#include "plan_objects/PlanObjects.h"

namespace molvex {

TPlanObject::TBlinkLook& TPlanObject::BlinkLook() {
  if (!FBlinkLook) FBlinkLook = std::make_unique<TBlinkLook>();
  return *FBlinkLook;
}

void TPlanObject::StartBlink(int period) {
  TPlanContext::TKnownChanges known(FPlan);  // a blink changes only this object's pen or brush
  StopBlink();
  BlinkLook().savedPen = FPen;
  BlinkLook().savedBrush = FBrush;
  FBlinkTimer = FPlan->AddTimerEvent(period, true, this);
}

void TPlanObject::StopBlink() {
  if (FBlinkTimer == 0) return;
  TPlanContext::TKnownChanges known(FPlan);
  FPlan->RemoveTimerEvent(FBlinkTimer);
  FBlinkMode = 0;
  FPen = BlinkLook().savedPen;  // a pen width is part of the hit area
  FBrush = BlinkLook().savedBrush;
  FBlinkTimer = 0;
  Invalidate();
  FPlan->NoteGeometryChanged(this);
}

void TPlanObject::StepPenAndBrush(int old) {
  if (FBlinkMode == 1) {
    FPen = old == 0 ? BlinkLook().blinkPen : BlinkLook().savedPen;
    FPlan->NoteGeometryChanged(this);  // a pen width is part of the hit area
  }
  if (FBlinkMode == 2) FBrush = old == 0 ? BlinkLook().blinkBrush : BlinkLook().savedBrush;
}

bool TPlanObject::FireBlinkEvent() {
  // Only locals after the event: the handler may have freed the object.
  TPlanContext* plan = FPlan;
  const int timer = FBlinkTimer;
  plan->ObjectBlinked(this);
  return timer == 0 || plan->TimerEventByHandle(timer) != nullptr;
}

void TPlanObject::BlinkStep() {
  const int old = FBlinkPhase;
  FBlinkPhase = 1 - old;
  if (FBlinkMode == 0) return;
  StepPenAndBrush(old);
  if (!FireBlinkEvent()) return;  // a stopped object has been repainted already
  // Drawing at once is right only where the new look covers the old one: a new pen
  // colour may leave old pixels of a wider outline, a clear brush shows what lies
  // beneath, and an object under the top layer must stay beneath it.
  if (FLayer != FPlan->TopLayer() || FBlinkMode == 1 || (FBlinkMode == 2 && FBrush.style == bsClear))
    Repaint();
  else
    FPlan->DrawObjectAtOnce(this);
}

}  // namespace molvex
