#pragma once
// The plan view's size as a step beside a change of the plan's coordinate space, so that
// undo and redo keep the zoom the user had over the objects.

#include <QSize>
#include <QUndoCommand>
#include <utility>

#include "plan_control/MolvexPlan.h"

namespace molvex {

class TViewSizeStep : public QUndoCommand {
 public:
  TViewSizeStep(TMolvexPlan& plan, QSize before, QSize after)
      : FPlan(plan), FBefore(before), FAfter(after) {}
  void undo() override { FPlan.resize(FBefore); }
  void redo() override {
    if (!std::exchange(FFirst, false)) FPlan.resize(FAfter);
  }

 private:
  TMolvexPlan& FPlan;
  QSize FBefore;
  QSize FAfter;
  bool FFirst = true;  // pushed after the resize
};

}  // namespace molvex
