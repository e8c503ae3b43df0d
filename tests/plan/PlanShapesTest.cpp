// Box, ellipse and circle: keys, hit tests, handles, handle dragging, moves and clones.

#include <gtest/gtest.h>

#include <array>

#include "PlanFixture.h"

namespace molvex::test {
namespace {

// Checks the geometry of three plan shapes through their public calls, without painting. The Add
// helpers build a shape as a script would, by filling its property list with numbers and then
// applying it, so a test can start from known coordinates. Pointer tests pass pixel positions and
// compare the resulting coordinates; plan units equal pixels there unless a test sets other
// scales. DragHandle asks the plan which handle is pressed, so SetPressedHandle has to come first,
// just as DragTo needs the press point and the stored origin.
class ShapesTest : public PlanTest {
 protected:
  // SetValue only fills the property list; the shape's coordinates are read from it by
  // ApplyProperties, so that call has to come last.
  template <class T>
  T* Add(std::initializer_list<std::pair<const char*, int>> keys) {
    auto* object = new T(&plan);
    for (const auto& [key, value] : keys) object->Properties().SetValue(key, QByteArray::number(value));
    object->ApplyProperties();
    return object;
  }
  TPlanBox* AddBox(int x1, int y1, int x2, int y2) {
    return Add<TPlanBox>({{"X1", x1}, {"Y1", y1}, {"X2", x2}, {"Y2", y2}});
  }
  TPlanEllipse* AddEllipse(int x1, int y1, int x2, int y2) {
    return Add<TPlanEllipse>({{"X1", x1}, {"Y1", y1}, {"X2", x2}, {"Y2", y2}});
  }
  TPlanCircle* AddCircle(int x, int y, int radius) {
    return Add<TPlanCircle>({{"X", x}, {"Y", y}, {"Radius", radius}});
  }
};

// FindKind ignores case. IsClassOf follows inheritance: an ellipse also counts as a box, so code
// that asks for boxes this way gets ellipses too.
TEST_F(ShapesTest, KindsAreRegisteredUnderTheirWords) {
  EXPECT_EQ(PlanObjectKinds().FindKind("Box"), PlanClass<TPlanBox>());
  EXPECT_EQ(PlanObjectKinds().FindKind("ellipse"), PlanClass<TPlanEllipse>());
  EXPECT_EQ(PlanObjectKinds().FindKind("CIRCLE"), PlanClass<TPlanCircle>());
  EXPECT_TRUE(PlanClass<TPlanBox>()->IsClassOf(AddEllipse(0, 0, 10, 10)));
  EXPECT_FALSE(PlanClass<TPlanEllipse>()->IsClassOf(AddBox(0, 0, 10, 10)));
}

TEST_F(ShapesTest, ScriptRoundTripKeepsKeysAndOrder) {
  // Room is no key of a box, yet it has to survive in its place after Y2. The last object's X1 is
  // no number, so its field stays 0 and X1=0 is written.
  plan.ParsePlan(Lines({"Scale 500,400", "Object Box", "  X1=40", "  Y1=30", "  X2=120",
                        "  Y2=90", "  Room=Kitchen", "End", "Object Circle", "  X=7",
                        "  Y=8", "  Radius=9", "End", "Object Ellipse", "  X1=x", "End"}));
  ASSERT_EQ(plan.Layers()[0]->Count(), 3);
  auto* box = dynamic_cast<TPlanBox*>(plan.Layers()[0]->Objects(0));
  auto* circle = dynamic_cast<TPlanCircle*>(plan.Layers()[0]->Objects(1));
  auto* ellipse = dynamic_cast<TPlanEllipse*>(plan.Layers()[0]->Objects(2));
  ASSERT_TRUE(box && circle && ellipse);
  EXPECT_EQ(box->X2(), 120);
  EXPECT_EQ(circle->Radius(), 9);
  EXPECT_EQ(ellipse->X1(), 0);  // not a number: unchanged
  EXPECT_TRUE(box->IsStandardProperty("y2"));
  EXPECT_FALSE(box->IsStandardProperty("Room"));
  EXPECT_TRUE(circle->IsStandardProperty("radius"));
  EXPECT_FALSE(circle->IsStandardProperty("X1"));

  StringList lines;
  plan.WritePlan(lines);
  const QByteArray text = lines.join("\n");
  EXPECT_TRUE(text.contains("Object Box\n  X1=40\n  Y1=30\n  X2=120\n  Y2=90\n  Room=Kitchen\n"));
  EXPECT_TRUE(text.contains("Object Circle\n  X=7\n  Y=8\n  Radius=9\n"));
  EXPECT_TRUE(text.contains("Object Ellipse\n  X1=0\n"));
}

// Both ends of the margin count: 100..200 by 100..150 is hit from 98 to 202 and from 98 to 152.
TEST_F(ShapesTest, BoxHitTestCoversItsInsideAndTwoPixelsAround) {
  TPlanBox* box = AddBox(100, 100, 200, 150);
  EXPECT_TRUE(box->HitTest(150, 120));
  EXPECT_TRUE(box->HitTest(98, 98));
  EXPECT_TRUE(box->HitTest(202, 152));
  EXPECT_FALSE(box->HitTest(97, 120));
  EXPECT_FALSE(box->HitTest(150, 153));
  box->SetX1(250);  // corners in the wrong order still hit
  EXPECT_TRUE(box->HitTest(220, 120));
}

TEST_F(ShapesTest, BoxHandleZones) {
  TPlanBox* box = AddBox(100, 100, 200, 150);
  struct Case {
    int X, Y;
    quint8 handle;
  };
  // Corners win over edges: (102, 102) is within 2 pixels of both the left and the top edge and
  // gives hTopLeft. The top and bottom bands reach 4 pixels either way, 96..104 for Y1=100, but
  // left and right only 2.
  const Case cases[] = {
      {98, 98, hTopLeft},     {102, 102, hTopLeft},   {200, 100, hTopRight},
      {201, 151, hBottomRight}, {100, 150, hBottomLeft},
      {150, 96, hTop},        {150, 104, hTop},       {150, 95, hNone},
      {150, 105, hNone},      {202, 120, hRight},     {203, 120, hNone},
      {150, 146, hBottom},    {150, 154, hBottom},    {97, 120, hNone},  // edge band is 2 wide
      {98, 120, hLeft},       {102, 120, hLeft},      {150, 120, hNone},
  };
  for (const Case& c : cases) {
    // No case expects 99, so a miss passes only if HitHandle writes hNone itself instead of
    // leaving the variable alone.
    quint8 handle = 99;
    EXPECT_EQ(box->HitHandle(c.X, c.Y, handle), c.handle != hNone) << c.X << "," << c.Y;
    EXPECT_EQ(handle, c.handle) << c.X << "," << c.Y;
  }
  // With Y1 > Y2 the left and right bands are empty; top, bottom and corners still work.
  box->SetY1(160);
  // Y=155 lies between the two edges, but the side bands run from Y1 to Y2, here 160 to 150, and
  // so hold no point. hTop follows Y1 and is found at 160.
  quint8 handle = 0;
  EXPECT_FALSE(box->HitHandle(200, 155, handle));
  EXPECT_TRUE(box->HitHandle(150, 160, handle));
  EXPECT_EQ(handle, hTop);
}

TEST_F(ShapesTest, BoxDragHandleMovesWhatTheHandleNames) {
  struct Case {
    quint8 handle;
    int x1, y1, x2, y2;
  };
  // Box 100,100 - 200,150 dragged to (90, 80).
  const Case cases[] = {
      {hLeft, 90, 100, 200, 150},    {hTopLeft, 90, 80, 200, 150},
      {hTop, 100, 80, 200, 150},     {hTopRight, 100, 80, 90, 150},
      {hRight, 100, 100, 90, 150},   {hBottomRight, 100, 100, 90, 80},
      {hBottom, 100, 100, 200, 80},  {hBottomLeft, 90, 100, 200, 80},
      {hNone, 100, 100, 200, 150},
  };
  // A box has no minimum size and its corners are not swapped: hRight puts X2 at 90, left of
  // X1=100. Other methods therefore have to cope with reversed corners.
  for (const Case& c : cases) {
    TPlanBox* box = AddBox(100, 100, 200, 150);
    plan.SetPressedHandle(c.handle);
    box->DragHandle(QPoint(90, 80));
    EXPECT_EQ((std::array{box->X1(), box->Y1(), box->X2(), box->Y2()}),
              (std::array{c.x1, c.y1, c.x2, c.y2}))
        << "handle " << int(c.handle);
    box->Delete();
  }
}

TEST_F(ShapesTest, EllipseHandlesAndTheirLimits) {
  TPlanEllipse* ellipse = AddEllipse(100, 100, 200, 150);
  struct Zone {
    int X, Y;
    quint8 handle;
  };
  const Zone zones[] = {{150, 100, hTop}, {200, 125, hRight}, {150, 150, hBottom},
                        {100, 125, hLeft}, {100, 100, hNone}, {200, 150, hNone}};
  for (const Zone& z : zones) {
    quint8 handle = 99;
    EXPECT_EQ(ellipse->HitHandle(z.X, z.Y, handle), z.handle != hNone);
    EXPECT_EQ(handle, z.handle);
  }
  // Hit only inside the ellipse, not in the corners of its box.
  EXPECT_TRUE(ellipse->HitTest(150, 125));
  // The point is inside the box, but (48/50) squared plus (23/25) squared is about 1.77, and the
  // ellipse ends at 1.
  EXPECT_FALSE(ellipse->HitTest(102, 102));

  struct Drag {
    quint8 handle;
    QPoint to;
    int x1, y1, x2, y2;
  };
  // A drag that brings a side nearer than 5 units to the opposite one is dropped whole, not cut to
  // the limit: hRight to 104 leaves X2 at 200, while 105 is taken.
  const Drag drags[] = {
      {hRight, {104, 130}, 100, 100, 200, 150},  // less than 5 right of the left edge
      {hRight, {105, 130}, 100, 100, 105, 150},
      {hLeft, {196, 130}, 100, 100, 200, 150},
      {hLeft, {195, 130}, 195, 100, 200, 150},
      {hTop, {0, 146}, 100, 100, 200, 150},
      {hBottom, {0, 90}, 100, 100, 200, 150},
      {hTopLeft, {0, 0}, 100, 100, 200, 150},  // not an ellipse handle
  };
  for (const Drag& d : drags) {
    TPlanEllipse* e = AddEllipse(100, 100, 200, 150);
    plan.SetPressedHandle(d.handle);
    e->DragHandle(d.to);
    EXPECT_EQ((std::array{e->X1(), e->Y1(), e->X2(), e->Y2()}),
              (std::array{d.x1, d.y1, d.x2, d.y2}))
        << int(d.handle) << " to " << d.to.x() << "," << d.to.y();
    e->Delete();
  }
}

TEST_F(ShapesTest, CircleRingDistances) {
  TPlanCircle* circle = AddCircle(200, 200, 20);
  struct Case {
    int X, Y;
    bool body;
    bool ring;
    quint8 handle;
  };
  // Distances are cut to whole pixels before they are compared. With radius 20 the body takes d up
  // to 20 and the ring 19 to 21, so they overlap at 19 and 20, and at 21 a handle answers although
  // HitTest misses.
  const Case cases[] = {
      {200, 181, true, true, hTop},       // d = 19
      {200, 180, true, true, hTop},       // d = 20
      {221, 200, false, true, hRight},    // d = 21
      {200, 182, true, false, hNone},     // d = 18: body
      {200, 178, false, false, hNone},    // d = 22: nothing
      {186, 186, true, true, hTopLeft},   // d = 19.8 -> 19, in a quadrant
      {214, 186, true, true, hTopRight},
      {186, 214, true, true, hBottomLeft},
      {214, 214, true, true, hBottomRight},
      {179, 200, false, true, hLeft},
      {200, 220, true, true, hBottom},
  };
  for (const Case& c : cases) {
    quint8 handle = 99;
    EXPECT_EQ(circle->HitTest(c.X, c.Y), c.body) << c.X << "," << c.Y;
    EXPECT_EQ(circle->HitHandle(c.X, c.Y, handle), c.ring) << c.X << "," << c.Y;
    EXPECT_EQ(handle, c.handle) << c.X << "," << c.Y;
  }
  // 10.9 pixels from the centre of a circle of radius 10 counts as hit.
  TPlanCircle* small = AddCircle(100, 100, 10);
  EXPECT_EQ(small->DistanceFromCentre(110, 104), 10);  // 10.77
  EXPECT_TRUE(small->HitTest(110, 104));
}

TEST_F(ShapesTest, CircleRadiusUsesTheHorizontalScaleOnly) {
  // The radius follows ScaleX alone, 50 x 500 / 500 = 50, so the circle stays round. The centre
  // uses both scales: Y is 100 x 500 / 250 = 200. The bounds leave out their right and bottom
  // ends, hence 149 and 249.
  plan.resize(500, 500);
  plan.SetScaleX(500);
  plan.SetScaleY(250);
  TPlanCircle* circle = AddCircle(100, 100, 50);
  EXPECT_EQ(circle->PixelRadius(), 50);
  EXPECT_EQ(circle->Centre(), QPoint(100, 200));
  EXPECT_EQ(circle->GetBoundsRect(), QRect(QPoint(50, 150), QPoint(149, 249)));
}

TEST_F(ShapesTest, CircleDragHandleSetsTheRadiusFromAnyRingPoint) {
  TPlanCircle* circle = AddCircle(200, 200, 20);
  plan.SetPressedHandle(hBottomRight);
  circle->DragHandle(QPoint(230, 240));  // distance 50
  EXPECT_EQ(circle->Radius(), 50);
  EXPECT_EQ(circle->X(), 200);
  plan.SetPressedHandle(hNone);
  circle->DragHandle(QPoint(200, 210));
  EXPECT_EQ(circle->Radius(), 50);
}

TEST_F(ShapesTest, MoveResizeAndClone) {
  TPlanBox* box = AddBox(10, 20, 30, 40);
  TPlanEllipse* child = AddEllipse(12, 22, 18, 28);
  child->SetParent(box);
  // Moving a parent carries its children along: the child's X1 goes from 12 to 22. ResizeBy shifts
  // only the box's own X2 and Y2, so the child's X2 stays at 28.
  box->MoveBy(10, 5);
  EXPECT_EQ((std::array{box->X1(), box->Y1(), box->X2(), box->Y2()}), (std::array{20, 25, 40, 45}));
  EXPECT_EQ(child->X1(), 22);
  EXPECT_EQ(child->Y2(), 33);
  box->ResizeBy(3, 4);
  EXPECT_EQ((std::array{box->X1(), box->Y1(), box->X2(), box->Y2()}), (std::array{20, 25, 43, 49}));
  EXPECT_EQ(child->X2(), 28);

  TPlanObject* copy = child->Clone(nullptr);
  auto* ellipseCopy = dynamic_cast<TPlanEllipse*>(copy);
  ASSERT_NE(ellipseCopy, nullptr);
  EXPECT_EQ(ellipseCopy->X1(), 26);
  EXPECT_EQ(ellipseCopy->Y1(), 31);
  EXPECT_EQ(ellipseCopy->ChildCount(), 0);

  TPlanCircle* circle = AddCircle(50, 60, 7);
  // Only the first argument counts for a circle: 7 + 5 = 12.
  circle->ResizeBy(5, 7);
  EXPECT_EQ(circle->Radius(), 12);
  auto* circleCopy = dynamic_cast<TPlanCircle*>(circle->Clone(nullptr));
  ASSERT_NE(circleCopy, nullptr);
  EXPECT_EQ((std::array{circleCopy->X(), circleCopy->Y(), circleCopy->Radius()}),
            (std::array{54, 64, 12}));
}

TEST_F(ShapesTest, PlaceNewPointDrawsWithTwoPresses) {
  auto* box = new TPlanBox(&plan);
  // PlaceNewPoint tells the presses apart by the plan's click count, which has to be set before
  // each call: 0 places the first corner, 1 the second, and 2 is refused with false.
  plan.SetNewObjectClicks(0);
  EXPECT_TRUE(box->PlaceNewPoint(40, 30, 0));
  plan.SetNewObjectClicks(1);
  EXPECT_TRUE(box->PlaceNewPoint(120, 90, 1));
  EXPECT_EQ((std::array{box->X1(), box->Y1(), box->X2(), box->Y2()}), (std::array{40, 30, 120, 90}));
  plan.SetNewObjectClicks(2);
  EXPECT_FALSE(box->PlaceNewPoint(0, 0, 1));
  box->Delete();

  auto* circle = new TPlanCircle(&plan);
  plan.SetNewObjectClicks(0);
  EXPECT_TRUE(circle->PlaceNewPoint(100, 100, 0));
  EXPECT_EQ(circle->Radius(), 1);
  plan.SetNewObjectClicks(1);
  circle->PlaceNewPoint(130, 140, 1);
  EXPECT_EQ(circle->Radius(), 50);
  circle->Delete();
}

TEST_F(ShapesTest, ChildrenClippingStopsDragsOutsideTheParent) {
  plan.SetOptions(plan.Options() | poChildrenClipping);
  TPlanBox* parent = AddBox(100, 100, 200, 200);
  TPlanCircle* child = AddCircle(150, 150, 10);
  child->SetParent(parent);
  plan.SetPressPoint(QPoint(150, 150));
  // The press point and the child's centre are both (150, 150), so the pointer position is also
  // the wanted centre. (300, 300) is outside the parent's 100..200 and is refused, without
  // affecting the next drag.
  child->StoreDragOrigin();
  child->DragTo(QPoint(300, 300));  // centre would leave the parent
  EXPECT_EQ(child->X(), 150);
  child->DragTo(QPoint(160, 170));
  EXPECT_EQ((std::array{child->X(), child->Y()}), (std::array{160, 170}));
}

}  // namespace
}  // namespace molvex::test
