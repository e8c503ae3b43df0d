// The kind registry: type words of the plan script to object classes.

#include "codecs/TextCase.h"
#include "plan_objects/PlanObjectKinds.h"
#include "plan_objects/PlanAniGif.h"
#include "plan_objects/PlanComposite.h"
#include "plan_objects/PlanPicture.h"
#include "plan_objects/PlanText.h"

namespace molvex {

namespace {

bool IsAscii(QByteArrayView s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Unicode upper case of ASCII text is ASCII upper case; only other text needs decoding.
QByteArray UpperKindWord(QByteArrayView word) {
  return IsAscii(word) ? UpperAscii(word) : UpperLocale(word);
}

}  // namespace

TPlanObjectInfoList::TPlanObjectInfoList() {
  // The built-in kinds, in their fixed order. Registered here rather than by static
  // registrars in each kind's file, which static linking could drop.
  constexpr TPlanKindTraits kInsideReach{.DrawsInsideReach = true};
  RegisterKind("Line", PlanClass<TPlanLine>(), kInsideReach);
  RegisterKind("Box", PlanClass<TPlanBox>(), kInsideReach);
  RegisterKind("Circle", PlanClass<TPlanCircle>(), kInsideReach);
  RegisterKind("Ellipse", PlanClass<TPlanEllipse>(), kInsideReach);
  RegisterKind("Text", PlanClass<TPlanText>(), kInsideReach);
  RegisterKind("Picture", PlanClass<TPlanPicture>(), kInsideReach);
  RegisterKind("Polygon", PlanClass<TPlanPolygon>(), kInsideReach);
  RegisterKind("PolyLine", PlanClass<TPlanPolyLine>(), kInsideReach);
  RegisterKind("TraceLine", PlanClass<TPlanTraceLine>(), kInsideReach);
  RegisterKind("Composite", PlanClass<TPlanCompositeObject>(), kInsideReach);
  RegisterKind("AniGif", PlanClass<TPlanAniGif>(), kInsideReach);
  RegisterKind("AniPicture", PlanClass<TPlanAniPicture>(), kInsideReach);
}

void TPlanObjectInfoList::RegisterKind(QByteArrayView typeWord, const TPlanObjectClass* cls,
                                       TPlanKindTraits traits) {
  FEntries.push_back({UpperKindWord(typeWord), cls, traits});
}

TPlanKindTraits TPlanObjectInfoList::TraitsOf(const TPlanObject* object) const {
  const std::type_info& type = typeid(*object);
  for (const Entry& entry : FEntries)
    if (*entry.Class->Type == type) return entry.Traits;
  return {};
}

const TPlanObjectClass* TPlanObjectInfoList::FindKind(QByteArrayView typeWord) const {
  const QByteArray upper = UpperKindWord(typeWord);
  for (auto it = FEntries.rbegin(); it != FEntries.rend(); ++it)
    if (it->TypeWord == upper) return it->Class;
  return nullptr;
}

TPlanObjectInfoList& PlanObjectKinds() {
  static TPlanObjectInfoList kinds;
  return kinds;
}

}  // namespace molvex
