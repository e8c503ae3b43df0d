// What the host hears from the widget beside the On... hooks: the hover signal, and the
// reports of handlers that threw. A throw inside the event loop would end the host
// program, so every way host code is reached stops what it throws here.

#include <QEvent>
#include <QMetaEnum>
#include <new>

#include "plan_control/MolvexPlanPrivate.h"

namespace molvex {

namespace {

QString EventName(const QEvent* event) {
  const char* key = QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type());
  return key ? QString::fromLatin1(key) + QStringLiteral(" event")
             : QStringLiteral("event %1").arg(int(event->type()));
}

QString Describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return QStringLiteral("Out of memory");
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("an exception of unknown type");
  }
}

}  // namespace

bool TMolvexPlan::event(QEvent* event) {
  try {
    const bool done = QWidget::event(event);
    if (event->type() == QEvent::Leave) FImpl->HostHover(*this, nullptr);
    return done;
  } catch (...) {
    // A press, move or release cut short must not leave a drag armed for the next one.
    FImpl->FDragArmed = FImpl->FSelectionMoved = false;
    TPrivate::ReportFailure(*this, EventName(event), std::current_exception());
    return true;
  }
}

void TMolvexPlan::TPrivate::ReportFailure(TMolvexPlan& plan, const QString& what,
                                          std::exception_ptr error) {
  const QString message = what + QStringLiteral(": ") + Describe(error);
  TPrivate& self = *plan.FImpl;
  // A listener of handlerFailed that fails, or makes another handler fail, is not heard
  // of again: that would go round for ever.
  if (self.FReportingFailure) {
    qWarning("molvex: a handler failed while another failure was reported: %s", qUtf8Printable(message));
    return;
  }
  self.FReportingFailure = true;
  try {
    emit plan.handlerFailed(message);
  } catch (...) {
    qWarning("molvex: a handler of handlerFailed threw while reporting: %s", qUtf8Printable(message));
  }
  self.FReportingFailure = false;
}

// Straight from one object to another the host hears only the new one; null once when
// the pointer is over no object any more (or left the widget).
void TMolvexPlan::TPrivate::HostHover(TMolvexPlan& plan, TPlanObject* object) {
  if (object == FHoverHeard && !(object == nullptr && FHoverGone)) return;
  FHoverHeard = object;
  FHoverGone = false;
  emit plan.objectHovered(object);
}

// The pointer is no longer on the object, but the host may hold it: the next move says so.
void TMolvexPlan::TPrivate::ForgetHover(const TPlanObject* removed) {
  if (removed && removed != FHoverHeard) return;
  FHoverGone = FHoverHeard != nullptr || FHoverGone;
  FHoverHeard = nullptr;
}

}  // namespace molvex
