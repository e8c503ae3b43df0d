// The kind registry: the built-in descriptors as registered, the type words and their
// fixed order, and bases registered before the kinds derived from them.

#include <set>
#include <string>

#include "plan/PlanFixture.h"
#include "plan_objects/PlanAniGif.h"
#include "plan_objects/PlanComposite.h"
#include "plan_objects/PlanObjectKinds.h"
#include "plan_objects/PlanPicture.h"
#include "plan_objects/PlanText.h"

namespace molvex::test {
namespace {

using PlanObjectKindsTest = PlanTest;

// Scripts name kinds by these words, in this order of registration.
TEST_F(PlanObjectKindsTest, TypeWordsAndTheirOrderStay) {
  const struct {
    const char* Word;
    const TPlanObjectClass* Class;
  } expected[] = {
      {"Line", PlanClass<TPlanLine>()},           {"Box", PlanClass<TPlanBox>()},
      {"Circle", PlanClass<TPlanCircle>()},       {"Ellipse", PlanClass<TPlanEllipse>()},
      {"Text", PlanClass<TPlanText>()},           {"Picture", PlanClass<TPlanPicture>()},
      {"Polygon", PlanClass<TPlanPolygon>()},     {"PolyLine", PlanClass<TPlanPolyLine>()},
      {"TraceLine", PlanClass<TPlanTraceLine>()}, {"Composite", PlanClass<TPlanCompositeObject>()},
      {"AniGif", PlanClass<TPlanAniGif>()},       {"AniPicture", PlanClass<TPlanAniPicture>()},
  };
  const TPlanObjectInfoList& kinds = PlanObjectKinds();
  ASSERT_EQ(kinds.Count(), int(std::size(expected)));
  for (int i = 0; i < kinds.Count(); ++i) {
    SCOPED_TRACE(expected[i].Word);
    EXPECT_EQ(kinds.Entries(i).TypeWord, QByteArray(expected[i].Word).toUpper());
    EXPECT_EQ(kinds.Entries(i).Class, expected[i].Class);
    EXPECT_EQ(kinds.FindKind(QByteArray(expected[i].Word).toLower()), expected[i].Class);
  }
}

// The registry is made from the descriptors, row by row, with nothing dropped.
TEST_F(PlanObjectKindsTest, RegistryHoldsEveryDescriptorAsDeclared) {
  const std::span<const TPlanKindDescriptor> descriptors = BuiltInKinds();
  const TPlanObjectInfoList kinds;
  ASSERT_EQ(size_t(kinds.Count()), descriptors.size());
  std::set<QByteArray> names;
  for (int i = 0; i < kinds.Count(); ++i) {
    const TPlanKindDescriptor& descriptor = descriptors[size_t(i)];
    const TPlanObjectInfoList::Entry& entry = kinds.Entries(i);
    SCOPED_TRACE(descriptor.TypeWord);
    EXPECT_EQ(entry.TypeWord, QByteArray(descriptor.TypeWord).toUpper());
    EXPECT_EQ(entry.Class, descriptor.Class());
    EXPECT_EQ(entry.Traits.DrawsInsideReach, descriptor.Traits.DrawsInsideReach);
    EXPECT_EQ(entry.DisplayName, QByteArray(descriptor.DisplayName));
    EXPECT_FALSE(entry.DisplayName.isEmpty());
    EXPECT_TRUE(names.insert(entry.DisplayName).second) << "display names tell kinds apart";
    EXPECT_EQ(kinds.EntryOf(descriptor.Class()), &entry);
  }
  EXPECT_EQ(kinds.EntryOf(PlanClass<TPlanObject>()), nullptr);
}

// Look-ups that want the nearest registered class of an object walk the registry from
// its end: no kind may come before a kind it derives from.
TEST_F(PlanObjectKindsTest, EveryKindComesAfterItsBases) {
  const TPlanObjectInfoList& kinds = PlanObjectKinds();
  for (int i = 0; i < kinds.Count(); ++i) {
    TPlanObject* object = kinds.Entries(i).Class->Create(&plan);
    for (int j = i + 1; j < kinds.Count(); ++j)
      EXPECT_FALSE(kinds.Entries(j).Class->IsClassOf(object))
          << kinds.Entries(i).TypeWord.data() << " derives from the later "
          << kinds.Entries(j).TypeWord.data();
    object->Delete();
  }
}

}  // namespace
}  // namespace molvex::test
