// The kind registry: type words of the plan script to object classes.

#include "codecs/TextCase.h"
#include "plan_control/MolvexPlan.h"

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
  RegisterKind("Line", PlanClass<TPlanLine>());
  RegisterKind("Box", PlanClass<TPlanBox>());
  RegisterKind("Circle", PlanClass<TPlanCircle>());
  RegisterKind("Ellipse", PlanClass<TPlanEllipse>());
  RegisterKind("Polygon", PlanClass<TPlanPolygon>());
  RegisterKind("PolyLine", PlanClass<TPlanPolyLine>());
  RegisterKind("TraceLine", PlanClass<TPlanTraceLine>());
}

void TPlanObjectInfoList::RegisterKind(QByteArrayView typeWord, const TPlanObjectClass* cls) {
  FEntries.push_back({UpperKindWord(typeWord), cls});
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
