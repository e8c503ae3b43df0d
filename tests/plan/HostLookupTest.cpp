// The host's look-ups by name or ID and its description of an object: children of
// composites are found, drawing order decides among equal names, and only the custom
// properties reach the host.

#include <gtest/gtest.h>

#include "PlanFixture.h"

namespace molvex::test {
namespace {

class HostLookupTest : public PlanTest {
 protected:
  void SetUp() override {
    PlanTest::SetUp();
    // Layer= is a zero-based index into the NewLayer lines, so 0 is Rooms and 1 is Sensors. The
    // circle nested in Panel has no Layer line of its own, and its name differs from the last
    // box's only in case, so a name look-up that ignores case has two candidates.
    plan.ParsePlan(Lines({"Scale 500,400", "NewLayer Rooms,1,0", "NewLayer Sensors,1,0",
                          "Object Box", "  Name=Hall", "  Layer=0", "  ID=1", "  X1=10", "  Y1=10",
                          "  X2=90", "  Y2=90", "  Floor=2", "  $BlinkMode=2", "  Owner= Facilities ",
                          "End",
                          "Object Composite", "  Name=Panel", "  Layer=1", "  ID=2", "  X1=100",
                          "  Y1=100", "  X2=200", "  Y2=200",
                          "  Object Circle", "    Name=smoke 1", "    ID=7", "    X=150", "    Y=150",
                          "    Radius=10", "    Zone=A", "  End",
                          "End",
                          "Object Box", "  Name=Smoke 1", "  Layer=1", "  ID=8", "  X1=300", "  Y1=10",
                          "  X2=320", "  Y2=30", "End"}));
  }
};

TEST_F(HostLookupTest, NamesAndIdsFindObjectsAtAnyDepth) {
  struct Case {
    // Text makes a name key and ById a number key. Names match whole and in any case: "SMOKE 1"
    // finds an object, while "Smoke" alone finds none.
    TObjectKey key;
    const char* expectName;  // null: no object
    qint32 expectId;
  };
  const Case cases[] = {
      {TObjectKey("hall"), "Hall", 1},
      // The child comes before the later box of the same name in drawing order.
      {TObjectKey("SMOKE 1"), "smoke 1", 7},
      {TObjectKey::ById(7), "smoke 1", 7},
      {TObjectKey::ById(8), "Smoke 1", 8},
      {TObjectKey("Smoke"), nullptr, 0},
      {TObjectKey::ById(99), nullptr, 0},
      {TObjectKey(""), nullptr, 0},
  };
  for (const Case& c : cases) {
    TPlanObject* found = plan.FindObject(c.key);
    // A failed look-up passes null on to ObjectInfo, which answers with an info that is not valid,
    // so hits and misses share one check.
    const TPlanObjectInfo info = plan.ObjectInfo(found);
    EXPECT_EQ(info.valid, c.expectName != nullptr) << c.key.ToString().toStdString();
    // For a miss there is no name or ID to compare.
    if (!c.expectName) continue;
    EXPECT_EQ(info.name, QString::fromUtf8(c.expectName)) << c.key.ToString().toStdString();
    EXPECT_EQ(info.id, c.expectId);
  }
}

TEST_F(HostLookupTest, ObjectsComeInDrawingOrderWithChildrenAfterTheirParent) {
  QStringList names;
  for (TPlanObject* object : plan.Objects()) names << plan.ObjectInfo(object).name;
  // The circle follows its parent Panel directly and precedes the box that comes after Panel on
  // the same layer; this order is what decides between the two equal names above.
  EXPECT_EQ(names, (QStringList{"Hall", "Panel", "smoke 1", "Smoke 1"}));
  // The count includes children too: four here, not the three top-level objects.
  EXPECT_EQ(plan.Objects().size(), plan.ObjectCount());
}

TEST_F(HostLookupTest, InfoHoldsKindLayerAndOnlyTheCustomProperties) {
  const TPlanObjectInfo hall = plan.ObjectInfo(plan.FindObject("Hall"));
  EXPECT_EQ(hall.kind, "Box");
  EXPECT_EQ(hall.layer, "Rooms");
  // Name, ID, the coordinates and $BlinkMode are left out, the rest keep the order of the file,
  // and " Facilities " comes back without its outer spaces.
  const QList<QPair<QString, QString>> custom{{"Floor", "2"}, {"Owner", "Facilities"}};
  EXPECT_EQ(hall.properties, custom);

  const TPlanObjectInfo smoke = plan.ObjectInfo(plan.FindObject(TObjectKey::ById(7)));
  EXPECT_EQ(smoke.kind, "Circle");
  // The circle reports the layer of the composite that holds it.
  EXPECT_EQ(smoke.layer, "Sensors");
  EXPECT_EQ(smoke.properties, (QList<QPair<QString, QString>>{{"Zone", "A"}}));
  EXPECT_EQ(plan.ObjectInfo(plan.FindObject("Panel")).kind, "Composite");
  EXPECT_FALSE(plan.ObjectInfo(nullptr).valid);
}

TEST(ObjectKeyTest, NamesItselfForMessages) {
  EXPECT_EQ(TObjectKey("Smoke 1").ToString(), "name 'Smoke 1'");
  EXPECT_EQ(TObjectKey::ById(17).ToString(), "ID 17");
  // Digits given as text remain a name, so an object called 17 can be told from the one whose ID
  // is 17.
  EXPECT_FALSE(TObjectKey("17").IsId());
}

}  // namespace
}  // namespace molvex::test
