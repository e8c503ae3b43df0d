/*
 * Keeps a table from live plan objects to the shared slots that undo steps hold, so a step finds
 * its object again after it was freed and made anew. The table has only weak pointers: the slots
 * live as long as someone outside holds them. References are emptied before their object is freed
 * and bound again once its replacement exists; when the whole plan is read again, they are carried
 * over by position in one fixed tree walk.
 */
#include "editor/undo/ObjectRefs.h"

#include <vector>

#include "plan_control/MolvexPlan.h"
#include "plan_objects/PlanObjects.h"

namespace molvex {

TObjectRef TObjectRefs::RefOf(TPlanObject* object) {
  if (!object) return std::make_shared<TObjectSlot>();
  auto it = FRefs.find(object);
  if (it != FRefs.end()) {
    if (TObjectRef live = it->lock()) return live;
  }
  auto ref = std::make_shared<TObjectSlot>(TObjectSlot{object});
  FRefs.insert(object, ref);
  if (FRefs.size() > FPruneAt) Prune();
  return ref;
}

void TObjectRefs::Forget(TPlanObject* object) {
  std::vector<TPlanObject*> pending{object};
  while (!pending.empty()) {
    TPlanObject* next = pending.back();
    pending.pop_back();
    if (!next) continue;
    ForgetOne(next);
    for (TPlanObject* child : next->Children()) pending.push_back(child);
  }
}

void TObjectRefs::ForgetOne(const TPlanObject* object) {
  auto it = FRefs.find(object);
  if (it == FRefs.end()) return;
  if (TObjectRef live = it->lock()) live->Object = nullptr;
  FRefs.erase(it);
}

void TObjectRefs::Rebind(const TObjectRef& ref, TPlanObject* object) {
  if (!ref) return;
  // The entry under the old address goes first, so that one slot is not found under two objects.
  if (ref->Object) FRefs.remove(ref->Object);
  ref->Object = object;
  if (object) FRefs.insert(object, ref);
}

void TObjectRefs::Clear() {
  for (auto it = FRefs.begin(); it != FRefs.end(); ++it)
    if (TObjectRef live = it->lock()) live->Object = nullptr;
  FRefs.clear();
}

namespace {

template <class Visit>
void VisitInPlanOrder(const TMolvexPlan& plan, Visit visit) {
  std::vector<TPlanObject*> pending;
  for (int l = 0; l < plan.Layers().Count(); ++l) {
    for (TPlanObject* top : plan.Layers()[l]->ObjectList()) {
      // Children stand in the layer lists too; they are met through their parent, not here.
      if (top->Parent()) continue;
      pending.push_back(top);
      while (!pending.empty()) {
        TPlanObject* next = pending.back();
        pending.pop_back();
        visit(next);
        const QList<TPlanObject*>& children = next->Children();
        for (qsizetype i = children.size() - 1; i >= 0; --i) pending.push_back(children[i]);
      }
    }
  }
}

}  // namespace

std::vector<TObjectRef> TObjectRefs::InPlanOrder(const TMolvexPlan& plan) const {
  std::vector<TObjectRef> order;
  VisitInPlanOrder(plan, [&](TPlanObject* object) {
    auto it = FRefs.find(object);
    // An object without a reference still takes a position, as an empty entry; otherwise the
    // references after it would land on the wrong objects.
    order.push_back(it != FRefs.end() ? it->lock() : TObjectRef());
  });
  return order;
}

void TObjectRefs::RebindInPlanOrder(const TMolvexPlan& plan, const std::vector<TObjectRef>& order) {
  size_t i = 0;
  VisitInPlanOrder(plan, [&](TPlanObject* object) {
    if (i < order.size() && order[i]) Rebind(order[i], object);
    ++i;
  });
}

// References no step holds any more are dropped now and then, so the table stays the
// size of what the undo history names.
void TObjectRefs::Prune() {
  for (auto it = FRefs.begin(); it != FRefs.end();) {
    if (it->expired())
      it = FRefs.erase(it);
    else
      ++it;
  }
  // With 5000 entries left, the next pass waits for more than 10000, so its cost spreads over many
  // insertions.
  FPruneAt = std::max<qsizetype>(4096, 2 * FRefs.size());
}

}  // namespace molvex
