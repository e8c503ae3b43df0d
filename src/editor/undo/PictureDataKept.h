#pragma once
// While it lives, object blocks carry their image data whatever the plan's
// poSavePictures option says. That option keeps pictures out of the plan file; a clone
// or a copy made from an object's lines would lose its image without them.

#include "plan_control/MolvexPlan.h"

namespace molvex {

class TPictureDataKept {
 public:
  explicit TPictureDataKept(TMolvexPlan& plan) : TPictureDataKept(plan.Document()) {}
  explicit TPictureDataKept(TPlanDocument& plan) : FPlan(plan), FOptions(plan.Options()) {
    if (!plan.HasOption(poSavePictures)) plan.SetOptions(TPlanOptions(FOptions | poSavePictures));
  }
  ~TPictureDataKept() {
    if (FPlan.Options() != FOptions) FPlan.SetOptions(FOptions);
  }
  TPictureDataKept(const TPictureDataKept&) = delete;
  TPictureDataKept& operator=(const TPictureDataKept&) = delete;

 private:
  TPlanDocument& FPlan;
  TPlanOptions FOptions;
};

}  // namespace molvex
