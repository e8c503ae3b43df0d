// The exact block a newly made object of each kind writes: every key, in the writer's
// order, with the values a new object has. Stored plans and other programs read these
// blocks, so a swapped key (PenWidth before PenMode, X2 before Y1) must not slip by.

#include <gtest/gtest.h>

#include "PlanFixture.h"
#include "plan_objects/PlanPolygons.h"
#include "plan_objects/PlanShapes.h"

namespace molvex::test {
namespace {

class NewObjectBlockTest : public PlanTest {};

const char* const kCommon =
    "  ID=0|  Layer=0|  PenColor=White|  PenStyle=0|  PenMode=4|  PenWidth=1|  BrushColor=Black|"
    "  BrushStyle=0|  Cursor=0|  ReadOnly=0|  GradientStartColor=Black|  GradientEndColor=Black|"
    "  GradientDirection=0|  GradientColors=255|  GradientActive=0|  Visible=1|";

QByteArray Joined(const StringList& lines) {
  QByteArray all;
  for (const QByteArray& line : lines) all += line + "|";
  return all;
}

TEST_F(NewObjectBlockTest, EveryKindWritesItsKeysInOrder) {
  struct Case {
    const char* kind;
    const char* own;  // the kind's keys after the common ones
  };
  const Case cases[] = {
      {"Line", "  X1=10|  Y1=20|  X2=30|  Y2=40|"},
      {"Box", "  X1=10|  Y1=20|  X2=30|  Y2=40|"},
      {"Ellipse", "  X1=10|  Y1=20|  X2=30|  Y2=40|"},
      {"Circle", "  X=10|  Y=20|  Radius=30|"},
      {"Polygon", "  PointCount=3|  X1=10|  Y1=20|  X2=30|  Y2=40|  X3=50|  Y3=60|"},
      {"PolyLine", "  PointCount=3|  X1=10|  Y1=20|  X2=30|  Y2=40|  X3=50|  Y3=60|"},
      {"TraceLine", "  PointCount=3|  X1=10|  Y1=20|  X2=30|  Y2=40|  X3=50|  Y3=60|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const TPlanObjectClass* cls = PlanObjectKinds().FindKind(c.kind);
    ASSERT_NE(cls, nullptr);
    TPlanObject* object = cls->Create(&plan);
    plan.CurrentLayer()->AddObject(object);
    // Geometry through the setters, as drawing with the pointer sets it.
    if (auto* line = dynamic_cast<TPlanLine*>(object)) {
      line->SetX1(10), line->SetY1(20), line->SetX2(30), line->SetY2(40);
    } else if (auto* box = dynamic_cast<TPlanBox*>(object)) {
      box->SetX1(10), box->SetY1(20), box->SetX2(30), box->SetY2(40);
    } else if (auto* circle = dynamic_cast<TPlanCircle*>(object)) {
      circle->SetX(10), circle->SetY(20), circle->SetRadius(30);
    } else if (auto* polygon = dynamic_cast<TPlanPolygon*>(object)) {
      polygon->SetPointCount(3);
      for (int i = 0; i < 3; ++i) polygon->SetPoint(i, QPoint(10 + 20 * i, 20 + 20 * i));
    }
    StringList lines;
    object->WriteBlock(0, lines);
    EXPECT_EQ(Joined(lines).toStdString(), (QByteArray("Object ") + c.kind + "|" + kCommon + c.own + "End|").toStdString());
    object->Delete();
  }
}

}  // namespace
}  // namespace molvex::test
