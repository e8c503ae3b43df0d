// The alarm calls of a host: blinking an object until stopped or acknowledged, a steady
// state look, from any thread. The looks themselves are the document's (AlarmLooks).

#include <QMetaObject>
#include <QMutexLocker>
#include <QThread>
#include <optional>

#include "plan_control/MolvexPlanPrivate.h"
#include "plan_document/AlarmLooks.h"
#include "platform/drawing/Canvas.h"

namespace molvex {

namespace {

// Always returns false, so a caller can report and leave in one statement; error may be null.
bool Fail(QString* error, const QString& message) {
  if (error) *error = message;
  return false;
}

// An invalid QColor means the caller gave no colour, and it becomes an empty optional.
std::optional<ColorValue> OptionalColor(const QColor& color) {
  if (!color.isValid()) return std::nullopt;
  return FromQColor(color);
}

// The document's looks, and their blinking keys kept where other threads can ask.
template <class Private>
TAlarmLooks& LooksOf(TPlanDocument& document, Private& impl) {
  // The keys are stored under the mutex because IsObjectBlinking reads them from other threads;
  // every call below that changes a look comes through here first.
  TAlarmLooks& looks = TAlarmLooks::Of(document);
  QMutexLocker lock(&impl.FAlarmKeysMutex);
  if (impl.FAlarmKeys != looks.BlinkingKeys()) impl.FAlarmKeys = looks.BlinkingKeys();
  return looks;
}

}  // namespace

bool TMolvexPlan::BlinkObject(const TObjectKey& key, TBlinkMode mode, int periodMs, QColor color,
                              QString* error) {
  return CallForObject(*this, key, error,
                       [this, key, mode, periodMs, color](TPlanObject* object, QString* error) {
    const auto part = quint8(mode);
    const QString refused = TAlarmLooks::RefusedPart(object, part);
    // An empty text means the part may blink; any other text is the reason, and the call ends with
    // no look changed.
    if (!refused.isEmpty())
      return Fail(error, QStringLiteral("Cannot blink the object with %1: %2").arg(key.ToString(), refused));
    // The default depends on the object and the part, so it can be chosen only here, once the
    // object has been found.
    const ColorValue blink = color.isValid() ? FromQColor(color) : TAlarmLooks::DefaultBlinkColor(object, part);
    LooksOf(*FDocument, *FImpl).Blink(object, part, periodMs, blink);
    return true;
  });
}

// The result of StopBlink is ignored, so an object that was not blinking still counts as success.
bool TMolvexPlan::StopBlinkObject(const TObjectKey& key, QString* error) {
  return CallForObject(*this, key, error, [this](TPlanObject* object, QString*) {
    LooksOf(*FDocument, *FImpl).StopBlink(object);
    return true;
  });
}

// The signal goes out only when StopBlink reports that it stopped something, but the call succeeds
// either way.
bool TMolvexPlan::AcknowledgeObject(const TObjectKey& key, QString* error) {
  return CallForObject(*this, key, error, [this](TPlanObject* object, QString*) {
    // A second acknowledgement (another operator's) finds nothing to stop.
    if (LooksOf(*FDocument, *FImpl).StopBlink(object)) emit objectAcknowledged(object);
    return true;
  });
}

// Pen and brush are independent: a valid pen with an invalid brush passes on a colour and an empty
// optional.
bool TMolvexPlan::SetObjectState(const TObjectKey& key, QColor pen, QColor brush, QString* error) {
  return CallForObject(*this, key, error, [this, pen, brush](TPlanObject* object, QString*) {
    LooksOf(*FDocument, *FImpl).SetState(object, OptionalColor(pen), OptionalColor(brush));
    return true;
  });
}

bool TMolvexPlan::ClearObjectState(const TObjectKey& key, QString* error) {
  return CallForObject(*this, key, error, [this](TPlanObject* object, QString*) {
    LooksOf(*FDocument, *FImpl).ClearState(object);
    return true;
  });
}

bool TMolvexPlan::IsObjectBlinking(const TObjectKey& key) const {
  // Off the plan's own thread neither the document nor its objects are touched. The shared pointer
  // is copied under the lock, so the keys stay alive during the lookup even if LooksOf replaces
  // them meanwhile.
  if (QThread::currentThread() != thread()) {
    std::shared_ptr<const TAlarmLooks::TBlinkingKeys> keys;
    {
      QMutexLocker lock(&FImpl->FAlarmKeysMutex);
      keys = FImpl->FAlarmKeys;
    }
    // With no keys stored yet the answer is false.
    return keys && keys->Contains(key.IsId(), key.Id(), key.Name().toUtf8());
  }
  const TAlarmLooks* looks = TAlarmLooks::Find(*FDocument);
  TPlanObject* object = looks ? FindObject(key) : nullptr;
  return object && looks->IsBlinking(object);
}

}  // namespace molvex
