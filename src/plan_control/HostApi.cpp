// The calls a host program makes by object name or ID: finding objects and describing
// them.

#include <QStringDecoder>

#include "plan_control/MolvexPlanPrivate.h"

namespace molvex {

QString TObjectKey::ToString() const {
  return FById ? QStringLiteral("ID %1").arg(FId) : QStringLiteral("name '%1'").arg(FName);
}

}  // namespace molvex
