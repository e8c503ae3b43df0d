// An object's description for hosts and exports.

#include "plan_document/ObjectDescription.h"

#include <typeinfo>

#include "codecs/TextCase.h"
#include "plan_document/StoredBlinks.h"
#include "plan_objects/PlanObjectKinds.h"
#include "plan_objects/PlanLayers.h"
#include "plan_objects/PlanObjects.h"

namespace molvex {

QString KindWord(const TPlanObject& object) {
  const std::type_info& type = typeid(object);
  // The exact dynamic type is compared, so an object of a derived class never gets the word of its
  // base class.
  for (const TPlanKindDescriptor& kind : BuiltInKinds())
    if (*kind.Class()->Type == type) return QString::fromLatin1(kind.TypeWord);
  const TPlanObjectInfoList& kinds = PlanObjectKinds();
  // The search runs from the last entry back: of two entries for the same class, the later one
  // gives the word.
  for (int i = kinds.Count() - 1; i >= 0; --i)
    if (*kinds.Entries(i).Class->Type == type) return DecodePlanText(kinds.Entries(i).TypeWord);
  return QString();
}

QString DrawnLayerName(const TPlanObject& object) {
  const TPlanObject* root = &object;
  while (root->Parent()) root = root->Parent();
  // Only the top parent's layer counts; a child's own Layer() is not asked. No layer gives an
  // empty string.
  return root->Layer() ? DecodePlanText(root->Layer()->Name()) : QString();
}

QList<QPair<QString, QString>> CustomProperties(const TPlanObject& object) {
  QList<QPair<QString, QString>> result;
  const TPropertyList& properties = object.Properties();
  for (int i = 0; i < properties.Count(); ++i) {
    const QByteArrayView line = properties.Line(i);
    QByteArrayView key;
    if (!TPropertyList::KeyOf(line, key)) continue;
    const QByteArray trimmed = key.toByteArray().trimmed();
    if (trimmed.isEmpty() || object.IsStandardProperty(trimmed) || IsStoredBlinkKey(trimmed)) continue;
    // The offset uses the untrimmed key: a key of 5 letters and a blank has size 6, so the value
    // starts at 7, past the separator. The trimmed key's 5 would cut one place too early.
    result.append({DecodePlanText(trimmed), DecodePlanText(line.sliced(key.size() + 1).trimmed())});
  }
  return result;
}

}  // namespace molvex
