#pragma once
/// \file
/// \brief The interface through which a plan object finds the plan it belongs to.

#include <QObject>

#include <molvex/PlanExport.h>

namespace molvex {

class TPlanContext;

/// Implemented by whatever owns plan objects (a plan document, or the widget showing one):
/// an object finds its plan through it from its QObject owner. Of no use to a host.
class MOLVEX_PLAN_EXPORT TPlanContextOwner {
 public:
  virtual ~TPlanContextOwner() = default;
  /// The plan objects of this owner belong to.
  virtual TPlanContext* PlanContext() = 0;
};

}  // namespace molvex

/// The interface's name for qobject_cast.
#define MolvexPlanContextOwner_iid "org.molvex.PlanContextOwner"
Q_DECLARE_INTERFACE(molvex::TPlanContextOwner, MolvexPlanContextOwner_iid)
