// Stand-in bodies of the widget's host calls that the viewer uses, until the widget's
// own land; they do the least that is true to their documentation (no zoom, no state
// look kept apart from the plan). Remove this file when the widget defines them: the
// link then reports each as defined twice.

#include <exception>
#include <molvex/MolvexPlan.h>

#include <typeinfo>

#include "plan_objects/PlanLayers.h"
#include "plan_objects/PlanObjectKinds.h"
#include "plan_objects/PlanObjects.h"
#include "platform/drawing/GdiTypes.h"

namespace molvex {

namespace {

// Tries the lookup by ID or by name, whichever the key holds, across plan objects of every class.
// Returns null when nothing matches and fills in the message only if the caller passed an error
// pointer.
TPlanObject* Find(const TMolvexPlan& plan, const TObjectKey& key, QString* error) {
  const TPlanObjectClass* any = PlanClass<TPlanObject>();
  TPlanObject* object = key.IsId() ? plan.FindObjectByID(any, key.Id())
                                   : plan.FindObjectByName(any, key.Name().toUtf8());
  if (!object && error)
    *error = QStringLiteral("no object of %1").arg(key.ToString());
  return object;
}

// Packs red into the lowest byte, then green, then blue, and drops alpha: #102030 becomes
// 0x302010.
ColorValue ToColorValue(const QColor& color) {
  return ColorValue(color.red()) | ColorValue(color.green()) << 8 | ColorValue(color.blue()) << 16;
}

}  // namespace

bool TMolvexPlan::Load(const QString& fileName, QString* error) {
  try {
    LoadFromFile(fileName);
    emit planLoaded();
    // Reached only when LoadFromFile did not throw, so planLoaded is not sent for a file that
    // failed to load.
    return true;
  } catch (const std::exception& e) {
    if (error)
      *error = QString::fromUtf8(e.what());
    return false;
  }
}

TPlanObjectInfo TMolvexPlan::ObjectInfo(const TPlanObject* object) const {
  TPlanObjectInfo info;
  if (!object)
    return info;
  info.valid = true;
  info.name = QString::fromUtf8(object->Name());
  info.id = object->ID();
  // The comparison is with the object's exact dynamic type. An object whose class is merely
  // derived from a listed kind matches nothing and leaves info.kind empty.
  for (const TPlanKindDescriptor& kind : BuiltInKinds())
    if (*kind.Class()->Type == typeid(*object))
      info.kind = QString::fromLatin1(kind.TypeWord);
  if (object->Layer())
    info.layer = QString::fromUtf8(object->Layer()->Name());
  return info;
}

void TMolvexPlan::SetViewerMode(bool on) {
  SetReadOnly(on);
}

void TMolvexPlan::Fit() {}

bool TMolvexPlan::BlinkObject(const TObjectKey& key, TBlinkMode mode, int periodMs, QColor color,
                              QString* error) {
  TPlanObject* object = Find(*this, key, error);
  if (!object)
    return false;
  object->SetBlinkMode(quint8(mode));
  // An invalid colour means the caller chose none, and red is used. The pen and the brush both get
  // the colour whatever the mode, before the blinking starts.
  const ColorValue blink = ToColorValue(color.isValid() ? color : QColor(Qt::red));
  object->BlinkPen().color = blink;
  object->BlinkBrush().color = blink;
  // A period of 10 becomes 50 and one of 100000 becomes 60000.
  object->StartBlink(std::clamp(periodMs, 50, 60000));
  return true;
}

bool TMolvexPlan::StopBlinkObject(const TObjectKey& key, QString* error) {
  TPlanObject* object = Find(*this, key, error);
  if (!object)
    return false;
  object->StopBlink();
  return true;
}

bool TMolvexPlan::SetObjectState(const TObjectKey& key, QColor pen, QColor brush, QString* error) {
  TPlanObject* object = Find(*this, key, error);
  if (!object)
    return false;
  if (pen.isValid()) {
    // Works on a copy of the current pen and changes only its colour, so its other settings carry
    // over.
    TPen look = object->Pen();
    look.color = ToColorValue(pen);
    object->SetPen(look);
  }
  if (brush.isValid()) {
    TBrush look = object->Brush();
    look.color = ToColorValue(brush);
    object->SetBrush(look);
  }
  return true;
}

// Success means only that the key names an object in the plan.
bool TMolvexPlan::ShowObject(const TObjectKey& key, QString* error) {
  return Find(*this, key, error) != nullptr;
}

}  // namespace molvex
