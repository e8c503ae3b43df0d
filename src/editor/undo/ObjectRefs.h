#pragma once
// Undo steps outlive the objects they name: removing an object and undoing the removal
// makes a new object in its place. A step therefore holds a reference that follows the
// object through such a rebirth instead of a plain pointer.

#include <QHash>
#include <memory>
#include <vector>

namespace molvex {

class TMolvexPlan;
class TPlanObject;

struct TObjectSlot {
  TPlanObject* Object = nullptr;  // none while the object is removed
};
using TObjectRef = std::shared_ptr<TObjectSlot>;

class TObjectRefs {
 public:
  // The one reference of a live object.
  TObjectRef RefOf(TPlanObject* object);
  // The object and its descendants are about to be freed: their references go empty.
  void Forget(TPlanObject* object);
  // The object alone is about to be freed (its descendants report their own deletion).
  void ForgetOne(const TPlanObject* object);
  // A remade object takes over a reference.
  void Rebind(const TObjectRef& ref, TPlanObject* object);
  // Every reference goes empty (the plan was replaced).
  void Clear();
  // Every object of the plan in plan order (layers, their top-level objects, each with
  // its descendants as blocks are written), with its reference where one is held.
  std::vector<TObjectRef> InPlanOrder(const TMolvexPlan& plan) const;
  // After the plan was read again from the same script: the references of InPlanOrder
  // follow the objects at the same positions.
  void RebindInPlanOrder(const TMolvexPlan& plan, const std::vector<TObjectRef>& order);

 private:
  void Prune();

  QHash<const TPlanObject*, std::weak_ptr<TObjectSlot>> FRefs;
  qsizetype FPruneAt = 4096;
};

}  // namespace molvex
