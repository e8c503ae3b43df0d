#pragma once
// What the object inspector is doing at the moment, shared with its pages.

#include "plan_control/MolvexPlan.h"

namespace molvex {

struct TInspectorState {
  // InspectorLoading: true while an object is being shown. The kind pages' edits return
  // at once meanwhile; the handlers that do run (read-only, gradient, border) act on the
  // object being shown.
  bool Loading = false;
  // The object being shown; set only while Loading.
  const TPlanObject* Showing = nullptr;

  // The object a handler works on: the plan's active object. While an object is shown
  // it is that object or nothing, so that showing one object never writes its values
  // into another that happens to be active.
  TPlanObject* Target(const TMolvexPlan& plan) const {
    TPlanObject* active = plan.ActiveObject();
    if (Loading && active != Showing) return nullptr;
    return active;
  }
};

}  // namespace molvex
