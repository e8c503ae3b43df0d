// The calls a host program makes: reading a plan file, and finding objects by name or
// ID and describing them.

#include <new>

#include "codecs/TextCase.h"
#include "plan_control/MolvexPlanPrivate.h"
#include "plan_document/ObjectDescription.h"
#include "plan_document/PlanFileCheck.h"

namespace molvex {

// What the document's reading throws goes to the caller, and planLoaded is then not sent. A throw
// from a listener of planLoaded stops in RunHandler, so the caller sees only failures of the
// reading itself.
void TMolvexPlan::LoadFromFile(const QString& fileName) {
  FDocument->LoadFromFile(fileName);
  TPrivate::RunHandler(*this, "planLoaded", [&] { emit planLoaded(); });
}

bool TMolvexPlan::Load(const QString& fileName, QString* error) {
  try {
    // A file refused here throws before the document's own reading starts, and the catch clauses
    // below turn that into the error text.
    RequirePlanFile(fileName);
    FDocument->LoadFromFile(fileName, true);
  } catch (const std::bad_alloc&) {
    // std::bad_alloc derives from std::exception, so its clause has to stand first to be reached.
    // A null error just drops the text.
    if (error) *error = QStringLiteral("Out of memory");
    return false;
  } catch (const std::exception& e) {
    if (error) *error = QString::fromUtf8(e.what());
    return false;
  } catch (...) {
    if (error) *error = QStringLiteral("Cannot read %1").arg(fileName);
    return false;
  }
  // Outside the try block: the plan is already read, so a listener that throws is reported through
  // handlerFailed and Load still returns true.
  TPrivate::RunHandler(*this, "planLoaded", [&] { emit planLoaded(); });
  return true;
}

QString TObjectKey::ToString() const {
  return FById ? QStringLiteral("ID %1").arg(FId) : QStringLiteral("name '%1'").arg(FName);
}

QString NoObjectMessage(const TObjectKey& key) {
  return QStringLiteral("No object with %1").arg(key.ToString());
}

namespace {

// Layers bottom to top, each object before its children; a stack, not recursion, since
// nesting comes from the file.
template <class Visit>
bool WalkObjects(const TPlanLayers& layers, Visit&& visit) {
  // Lists are pushed in reverse so that the first entry is popped first. With A and B at the top
  // and C a child of A, the stack holds B, A, then B, C, and the visits go A, C, B.
  std::vector<TPlanObject*> pending;
  for (int i = 0; i < layers.Count(); ++i) {
    const QList<TPlanObject*>& top = layers.Layers(i)->ObjectList();
    // A layer's list holds the children too; they are reached through their parents.
    for (auto it = top.rbegin(); it != top.rend(); ++it)
      if (!(*it)->Parent()) pending.push_back(*it);
    while (!pending.empty()) {
      TPlanObject* object = pending.back();
      pending.pop_back();
      if (visit(object)) return true;
      // The children are read after the visit, so visit must not free the object. Returning true
      // ends the whole walk, not just this layer.
      const QList<TPlanObject*>& children = object->Children();
      for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
    }
  }
  return false;
}

}  // namespace

TPlanObject* TMolvexPlan::FindObject(const TObjectKey& key) const {
  const QByteArray name = key.Name().toUtf8();
  TPlanObject* found = nullptr;
  WalkObjects(FDocument->Layers(), [&](TPlanObject* object) {
    const bool match = key.IsId() ? object->ID() == key.Id() : SameTextAscii(object->Name(), name);
    if (match) found = object;
    return match;
  });
  return found;
}

QList<TPlanObject*> TMolvexPlan::Objects() const {
  QList<TPlanObject*> all;
  all.reserve(FDocument->ObjectCount());
  WalkObjects(FDocument->Layers(), [&](TPlanObject* object) {
    all.append(object);
    return false;
  });
  return all;
}

TPlanObjectInfo TMolvexPlan::ObjectInfo(const TPlanObject* object) const {
  TPlanObjectInfo info;
  if (!object) return info;
  info.valid = true;
  info.name = DecodePlanText(object->Name());
  info.id = object->ID();
  info.kind = KindWord(*object);
  info.layer = DrawnLayerName(*object);
  info.properties = CustomProperties(*object);
  return info;
}

}  // namespace molvex
