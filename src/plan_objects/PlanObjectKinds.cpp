// The kind registry: type words of the plan script to object classes.

#include "codecs/TextCase.h"
#include "plan_objects/PlanObjectKinds.h"
#include "plan_objects/PlanAniGif.h"
#include "plan_objects/PlanComposite.h"
#include "plan_objects/PlanPicture.h"
#include "plan_objects/PlanText.h"

namespace molvex {

namespace {

// Maps the type words of plan scripts to object classes, display names and drawing traits. The
// list starts from the built-in table and grows through RegisterKind. Words are put in upper case
// both when stored and when looked up, so matching ignores case. PlanObjectKinds gives out the one
// shared list.
bool IsAscii(QByteArrayView s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Unicode upper case of ASCII text is ASCII upper case; only other text needs decoding.
QByteArray UpperKindWord(QByteArrayView word) {
  return IsAscii(word) ? UpperAscii(word) : UpperLocale(word);
}

constexpr TPlanKindTraits kInsideReach{.DrawsInsideReach = true};

// Listed here rather than by static registrars in each kind's file, which static
// linking could drop.
constexpr TPlanKindDescriptor kBuiltInKinds[] = {
    {"Line", &PlanClass<TPlanLine>, "Line", kInsideReach},
    {"Box", &PlanClass<TPlanBox>, "Rectangle", kInsideReach},
    {"Circle", &PlanClass<TPlanCircle>, "Circle", kInsideReach},
    {"Ellipse", &PlanClass<TPlanEllipse>, "Ellipse", kInsideReach},
    {"Text", &PlanClass<TPlanText>, "Text", kInsideReach},
    {"Picture", &PlanClass<TPlanPicture>, "Picture", kInsideReach},
    {"Polygon", &PlanClass<TPlanPolygon>, "Polygon", kInsideReach},
    {"PolyLine", &PlanClass<TPlanPolyLine>, "Polyline", kInsideReach},
    {"TraceLine", &PlanClass<TPlanTraceLine>, "Trace line", kInsideReach},
    {"Composite", &PlanClass<TPlanCompositeObject>, "Composite", kInsideReach},
    {"AniGif", &PlanClass<TPlanAniGif>, "Animated GIF", kInsideReach},
    {"AniPicture", &PlanClass<TPlanAniPicture>, "Animated picture", kInsideReach},
};

}  // namespace

std::span<const TPlanKindDescriptor> BuiltInKinds() { return kBuiltInKinds; }

TPlanObjectInfoList::TPlanObjectInfoList() {
  for (const TPlanKindDescriptor& kind : kBuiltInKinds)
    RegisterKind(kind.TypeWord, kind.Class(), kind.Traits, kind.DisplayName);
}

void TPlanObjectInfoList::RegisterKind(QByteArrayView typeWord, const TPlanObjectClass* cls,
                                       TPlanKindTraits traits, QByteArrayView displayName) {
  // An existing word is not replaced: the new entry goes to the end, where FindKind meets it
  // first.
  FEntries.push_back({UpperKindWord(typeWord), cls, traits, displayName.toByteArray()});
}

TPlanKindTraits TPlanObjectInfoList::TraitsOf(const TPlanObject* object) const {
  // Gives the run-time class, so the object must not be null. The match is exact: a subclass that
  // is not registered itself gets the default traits.
  const std::type_info& type = typeid(*object);
  for (const Entry& entry : FEntries)
    if (*entry.Class->Type == type) return entry.Traits;
  return {};
}

const TPlanObjectInfoList::Entry* TPlanObjectInfoList::EntryOf(const TPlanObjectClass* cls) const {
  for (const Entry& entry : FEntries)
    if (entry.Class == cls) return &entry;
  return nullptr;
}

const TPlanObjectClass* TPlanObjectInfoList::FindKind(QByteArrayView typeWord) const {
  const QByteArray upper = UpperKindWord(typeWord);
  // Searched from the back, so a later registration of the same word overrides a built-in kind.
  for (auto it = FEntries.rbegin(); it != FEntries.rend(); ++it)
    if (it->TypeWord == upper) return it->Class;
  return nullptr;
}

TPlanObjectInfoList& PlanObjectKinds() {
  // Built at the first call, so code that registers kinds during static initialisation finds the
  // built-in ones already listed.
  static TPlanObjectInfoList kinds;
  return kinds;
}

}  // namespace molvex
