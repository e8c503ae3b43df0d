// The editor's kind table against the plan's kind registry: every registered kind has
// every editor part (tool and glyph, inspector page and header, a Find item), the
// table's places are each taken once, and an object of a class without a row of its
// own gets its nearest registered base's.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "editor/dialogs/FindObjectForm.h"
#include "editor/kinds/EditorKinds.h"
#include "editor/panels/AniPicturePage.h"
#include "editor/panels/KindPage.h"
#include "editor/panels/PicturePage.h"
#include "editor/panels/ToolTable.h"
#include "plan_control/MolvexPlan.h"
#include "plan_objects/PlanObjectKinds.h"

namespace molvex::test {
namespace {

// What a registered kind lacks on the editor's side, one line a part.
std::vector<std::string> MissingEditorParts(const TPlanObjectInfoList& kinds, TMolvexPlan& plan) {
  std::vector<std::string> missing;
  for (int i = 0; i < kinds.Count(); ++i) {
    const TPlanObjectInfoList::Entry& entry = kinds.Entries(i);
    const std::string word = entry.TypeWord.toStdString();
    if (!entry.Class->Create) continue;  // abstract: never made, never shown
    const TEditorKind* kind = EditorKindOf(entry.Class);
    if (!kind) {
      missing.push_back(word + ": no row");
      continue;
    }
    if (kind->ToolOrder != TEditorKind::kNoTool) {
      if (!kind->ToolName || !*kind->ToolName) missing.push_back(word + ": tool button name");
      if (kind->Glyph == TToolGlyph::Generic) missing.push_back(word + ": glyph");
    }
    if (entry.DisplayName.isEmpty()) missing.push_back(word + ": display name");
    if (!kind->InspectorName || !*kind->InspectorName) missing.push_back(word + ": inspector header");
    TPlanObject* object = entry.Class->Create(&plan);
    if (!kind->Page || !kind->Page())
      missing.push_back(word + ": inspector page");
    else if (!kind->Page()->Shows()->IsClassOf(object))
      missing.push_back(word + ": inspector page of another kind");
    bool found = false;
    for (int item = 1; const TPlanObjectClass* cls = TFindObjectForm::ClassOfItem(item); ++item)
      found = found || cls->IsClassOf(object);
    if (!found) missing.push_back(word + ": Find item");
    object->Delete();
  }
  return missing;
}

TEST(EditorKindsTest, EveryRegisteredKindHasEveryEditorPart) {
  TMolvexPlan plan;
  const std::vector<std::string> missing = MissingEditorParts(PlanObjectKinds(), plan);
  EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
}

// A kind registered on the plan side only is reported, part by part where it has a row.
TEST(EditorKindsTest, AKindWithoutEditorPartsIsReported) {
  static const TPlanObjectClass star{"TPlanStar", PlanClass<TPlanBox>()->Create,
                                     PlanClass<TPlanBox>()->IsClassOf, &typeid(void)};
  TPlanObjectInfoList kinds;
  kinds.RegisterKind("Star", &star);
  TMolvexPlan plan;
  EXPECT_EQ(MissingEditorParts(kinds, plan), std::vector<std::string>{"STAR: no row"});
}

// Each row's class is registered, once; palette and Find places are each taken once and
// leave no gap; button names are distinct.
TEST(EditorKindsTest, RowsAgreeWithTheRegistryAndTakeDistinctPlaces) {
  const TPlanObjectInfoList& kinds = PlanObjectKinds();
  std::set<const TPlanObjectClass*> classes;
  std::set<int> toolPlaces, findPlaces;
  std::set<std::string> buttons;
  int tools = 0, items = 0;
  for (const TEditorKind& kind : EditorKinds()) {
    const TPlanObjectClass* cls = kind.Class();
    SCOPED_TRACE(cls->ClassName);
    EXPECT_NE(kinds.EntryOf(cls), nullptr) << "a row of a kind the plan does not register";
    EXPECT_TRUE(classes.insert(cls).second) << "two rows of one class";
    if (kind.ToolOrder != TEditorKind::kNoTool) {
      ++tools;
      EXPECT_TRUE(toolPlaces.insert(kind.ToolOrder).second) << "palette place " << kind.ToolOrder;
      EXPECT_TRUE(buttons.insert(kind.ToolName).second) << kind.ToolName;
    }
    if (kind.FindOrder != TEditorKind::kBaseItem) {
      ++items;
      EXPECT_TRUE(findPlaces.insert(kind.FindOrder).second) << "Find place " << kind.FindOrder;
    }
  }
  EXPECT_EQ(classes.size(), size_t(kinds.Count()));
  ASSERT_FALSE(toolPlaces.empty());
  EXPECT_EQ(*toolPlaces.begin(), 0);
  EXPECT_EQ(*toolPlaces.rbegin(), tools - 1);
  ASSERT_FALSE(findPlaces.empty());
  EXPECT_EQ(*findPlaces.begin(), 0);
  EXPECT_EQ(*findPlaces.rbegin(), items - 1);
  // "<Any type>" and one item a placed kind.
  EXPECT_NE(TFindObjectForm::ClassOfItem(items), nullptr);
  EXPECT_EQ(TFindObjectForm::ClassOfItem(items + 1), nullptr);
}

// A class derived from a registered kind, itself unregistered.
class TTestStrip : public TPlanAniPicture {
 public:
  static constexpr char kClassName[] = "TTestStrip";
  using TPlanAniPicture::TPlanAniPicture;
};

// The nearest registered base gives the row: an animated picture's, not a picture's.
TEST(EditorKindsTest, AnUnregisteredClassTakesItsNearestBasesRow) {
  TMolvexPlan plan;
  TPlanObject* strip = new TTestStrip(&plan);
  TPlanObject* picture = new TPlanPicture(&plan);
  const TEditorKind* kind = EditorKindOf(*strip);
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->Class(), PlanClass<TPlanAniPicture>());
  EXPECT_EQ(kind->Page(), KindPageType<TAniPicturePage>());
  EXPECT_EQ(EditorKindOf(*picture)->Page(), KindPageType<TPicturePage>());
  EXPECT_EQ(EditorKindOf(PlanClass<TTestStrip>()), nullptr);
  strip->Delete();
  picture->Delete();
}

}  // namespace
}  // namespace molvex::test
