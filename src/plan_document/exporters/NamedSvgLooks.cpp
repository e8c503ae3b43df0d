#include "plan_document/exporters/NamedSvgLooks.h"

#include "plan_objects/PlanObjects.h"

namespace molvex {

void AppendTimingAttributes(QByteArray&, TPlanObject&) {}

void AppendPageLooks(QByteArray&, TPlanObject&, const TDrawLook&) {}

}  // namespace molvex
