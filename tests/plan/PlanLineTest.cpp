// The line kind and the object base it shows: keys, hit test, handles, moves, clone.

#include <gtest/gtest.h>

#include "PlanFixture.h"

namespace molvex::test {
namespace {

using LineTest = PlanTest;

// One row: the line's two points, its pen width, the point passed to HitTest and the expected
// answer.
struct HitCase {
  int x1, y1, x2, y2, penWidth;
  int X, Y;
  bool hit;
};

// On the diagonal the distance counts across the line: 4 pixels down is about 2.8 and hits, 5 is
// about 3.5 and misses. With pen width 5, 9 down is about 6.4 and hits. This fits a reach of width
// + 2, which is 3 and then 7.
TEST_F(LineTest, HitTestTolerance) {
  const HitCase cases[] = {
      {0, 0, 100, 100, 1, 50, 54, true},
      {0, 0, 100, 100, 1, 50, 55, false},
      {0, 0, 100, 100, 5, 50, 59, true},
      {0, 50, 100, 50, 1, 40, 52, true},   // horizontal: 2 pixels across
      {0, 50, 100, 50, 1, 40, 53, false},
      {0, 50, 100, 50, 9, 40, 53, false},  // whatever the pen width
      {0, 50, 100, 50, 1, 102, 50, true},  // 2 beyond the end
      {0, 50, 100, 50, 1, 103, 50, false},
      {20, 20, 20, 20, 1, 23, 17, true},   // zero length: square of half-size w + 2
      {20, 20, 20, 20, 1, 24, 20, false},
      {20, 20, 20, 20, 4, 26, 14, true},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2
                                    << " w" << c.penWidth << " at " << c.X << "," << c.Y);
    TPlanLine* line = AddLine(c.x1, c.y1, c.x2, c.y2);
    TPen pen = line->Pen();
    pen.width = c.penWidth;
    line->SetPen(pen);
    EXPECT_EQ(line->HitTest(c.X, c.Y), c.hit);
    line->Delete();
  }
}

TEST_F(LineTest, HitTestSurvivesExtremeCoordinates) {
  TPlanLine* line = AddLine(-2147483647, -2147483647, 2147483647, 2147483647);
  EXPECT_FALSE(line->HitTest(0, 5));
  EXPECT_TRUE(line->HitTest(0, 0));
  TPen pen = line->Pen();
  // At the largest int, adding even 2 to the width in int arithmetic would overflow and turn this
  // hit into a miss.
  pen.width = 2147483647;
  line->SetPen(pen);
  EXPECT_TRUE(line->HitTest(5, 0));
}

// The handle names follow the direction: a line running right has left and right handles, the
// others here have top and bottom. Where the squares coincide, the first point's handle is
// reported. The offset of 2 pixels shows that the square reaches beyond the point itself.
TEST_F(LineTest, HandlesDependOnDirection) {
  const struct {
    int x1, y1, x2, y2;
    quint8 first, second;
  } cases[] = {
      {10, 10, 90, 50, hLeft, hRight},
      {90, 10, 10, 50, hTop, hBottom},
      {50, 10, 50, 90, hTop, hBottom},  // vertical
      {30, 30, 30, 30, hTop, hTop},     // zero length: squares coincide
  };
  for (const auto& c : cases) {
    TPlanLine* line = AddLine(c.x1, c.y1, c.x2, c.y2);
    quint8 handle = 0;
    EXPECT_TRUE(line->HitHandle(c.x1 + 2, c.y1 - 2, handle));
    EXPECT_EQ(handle, c.first);
    EXPECT_TRUE(line->HitHandle(c.x2, c.y2, handle));
    EXPECT_EQ(handle, c.second);
    line->Delete();
  }
}

// Text that is no number falls back to a default for its key: X1 to 0, Visible to true, the
// gradient to off, the pen width to 1. A layer that does not exist (7) or cannot be read (oops)
// means the first layer, hence the count of 2 there.
TEST_F(LineTest, KeysAndTheirFallbacks) {
  plan.ParsePlan(Lines({"NewLayer A,1,0", "NewLayer B,1,0", "Object Line", "X1=abc", "Y1=3",
                        "Layer=7", "Visible=x", "GradientActive=x", "PenWidth=x", "End",
                        "Object Line", "Layer=oops", "End", "Object Line", "Layer=1", "End"}));
  ASSERT_EQ(plan.Layers()[0]->Count(), 2);
  auto* line = static_cast<TPlanLine*>(plan.Layers()[0]->Objects(0));
  EXPECT_EQ(line->X1(), 0);
  EXPECT_EQ(line->Y1(), 3);
  EXPECT_EQ(line->Y2(), 0);
  EXPECT_TRUE(line->Visible());
  EXPECT_FALSE(line->Gradient().Active);
  EXPECT_EQ(line->Pen().width, 1);
  EXPECT_EQ(line->Brush().style, bsClear);  // no "BrushStyle": clear, although the plan's is solid
  EXPECT_EQ(line->Cursor(), 0);
  EXPECT_EQ(plan.Layers()[1]->Count(), 1);
}

// Only "=" with a blank on both sides is closed up, and at each place in the line. "Name =Door"
// has one blank, so its key stays "Name " and the object has no name. A repeated key yields its
// first value, yet both lines are kept as custom properties.
TEST_F(LineTest, NormalisedKeysAndCustomProperties) {
  plan.ParsePlan(Lines({"Object Line", "Name = Door", "Colour = blue = dark", "NoEquals",
                        "Tag=1", "Tag=2", "End", "Object Line", "Name =Door", "End"}));
  auto* first = plan.Layers()[0]->Objects(0);
  auto* second = plan.Layers()[0]->Objects(1);
  EXPECT_EQ(first->Name(), "Door");
  EXPECT_EQ(first->Properties().Value("Colour"), "blue=dark");
  EXPECT_EQ(first->Properties().Value("tag"), "1");
  EXPECT_EQ(first->CustomProperties(), Lines({"Colour=blue=dark", "NoEquals", "Tag=1", "Tag=2"}));
  EXPECT_EQ(second->Name(), "");
  EXPECT_EQ(second->Properties().Value("Name "), "Door");
}

TEST_F(LineTest, SetNameIsUniqueWithinTheLayer) {
  TPlanLine* a = AddLine(0, 0, 1, 1, "Door");
  TPlanLine* b = AddLine(0, 0, 1, 1);
  try {
    b->SetName("DOOR");
    FAIL() << "no exception";
  } catch (const EMolvexPlanException& e) {
    EXPECT_STREQ(e.what(), "Object named \"DOOR\" already exists");
  }
  // The clash is found before anything changes, so b keeps its empty name.
  EXPECT_EQ(b->Name(), "");
  a->SetName("door");  // its own name in other letters
  EXPECT_EQ(a->Name(), "door");
  plan.Layers().Add("Other");
  b->SetLayer(plan.Layers()[1]);
  b->SetName("Door");
  EXPECT_EQ(b->Name(), "Door");
}

TEST_F(LineTest, SelectColorIsWrittenOnlyWhenItMatters) {
  plan.ParsePlan(Lines({"Object Line", "SelectColor=Red", "End", "Object Line", "End"}));
  TPlanObject* withColour = plan.Layers()[0]->Objects(0);
  TPlanObject* plain = plan.Layers()[0]->Objects(1);
  EXPECT_EQ(withColour->SelectColor(), 0x0000FF);
  withColour->RemoveSelectColor();
  withColour->FillProperties();
  plain->FillProperties();
  // The object came with the key, so "-1" is written to say that there is no select colour. An
  // object that never had the key gets none.
  EXPECT_EQ(withColour->Properties().Value("SelectColor"), "-1");
  EXPECT_EQ(plain->Properties().IndexOfKey("SelectColor"), -1);
  plain->SetSelectColor(0x00FF00);
  EXPECT_TRUE(plain->HasSelectColor());
  // Setting a pen drops the select colour, even when the pen is the one it already has.
  plain->SetPen(plain->Pen());
  EXPECT_FALSE(plain->HasSelectColor());
}

TEST_F(LineTest, MoveResizeAndDrag) {
  TPlanLine* line = AddLine(10, 20, 30, 40);
  TPlanLine* child = new TPlanLine(&plan);
  child->SetParent(line);
  child->ApplyProperties();
  line->ResizeBy(10, 0);
  // QRect merely carries four numbers for one comparison; its width and height stand for the
  // second point.
  EXPECT_EQ(QRect(line->X1(), line->Y1(), line->X2(), line->Y2()), QRect(10, 20, 40, 40));
  line->MoveBy(5, -5);
  EXPECT_EQ(QRect(line->X1(), line->Y1(), line->X2(), line->Y2()), QRect(15, 15, 45, 35));
  // The child began at 0 and followed the move by 5, but not the resize, which shifts only the
  // parent's second point.
  EXPECT_EQ(child->X1(), 5);

  // Drag the first handle past the second point: the points keep their roles.
  plan.SetPressedHandle(hLeft);
  line->DragHandle(QPoint(60, 15));
  EXPECT_EQ(line->X1(), 60);
  EXPECT_EQ(line->X2(), 45);
  quint8 handle = 0;
  ASSERT_TRUE(line->HitHandle(60, 15, handle));
  // With X1 at 60 and X2 at 45 the line now runs to the left, so the first point's handle is named
  // top instead of left.
  EXPECT_EQ(handle, hTop);

  // The origin has to be stored before DragTo, which works from it and from the press point. The
  // offset is (10,5), so 60,15 becomes 70,20, and the child goes from 5 to 15.
  line->StoreDragOrigin();
  plan.SetPressPoint(QPoint(100, 100));
  line->DragTo(QPoint(110, 105));
  EXPECT_EQ(QRect(line->X1(), line->Y1(), line->X2(), line->Y2()), QRect(70, 20, 55, 40));
  EXPECT_EQ(child->X1(), 15);
}

// X 1234 lies in pixel 123, and turning that pixel back into plan units would give 1230. As the
// drag does not move X, the exact value must stay; only Y changes, from 20 to 23.
TEST_F(LineTest, DragKeepsPlanValuesWhosePixelDidNotChange) {
  plan.SetScaleX(5000);  // ten plan units a pixel
  TPlanLine* line = AddLine(1234, 20, 2000, 40);
  line->StoreDragOrigin();
  plan.SetPressPoint(QPoint(0, 0));
  line->DragTo(QPoint(0, 3));
  EXPECT_EQ(line->X1(), 1234);
  EXPECT_EQ(line->Y1(), 23);
}

// The first press puts both points in one place, the second moves only the second point. The
// caller counts the presses; at 2 the line is complete, and a further press is refused and changes
// nothing.
TEST_F(LineTest, PlacingANewLineTakesTwoPresses) {
  plan.StartDrawNewObject(PlanClass<TPlanLine>());
  auto* line = static_cast<TPlanLine*>(plan.NewObject());
  EXPECT_TRUE(line->PlaceNewPoint(10, 20, 0));
  EXPECT_EQ(QRect(line->X1(), line->Y1(), line->X2(), line->Y2()), QRect(10, 20, 10, 20));
  plan.SetNewObjectClicks(1);
  EXPECT_TRUE(line->PlaceNewPoint(50, 60, 1));
  EXPECT_EQ(QRect(line->X1(), line->Y1(), line->X2(), line->Y2()), QRect(10, 20, 50, 60));
  plan.SetNewObjectClicks(2);
  EXPECT_FALSE(line->PlaceNewPoint(70, 70, 1));
  EXPECT_EQ(line->X2(), 50);
}

TEST_F(LineTest, CloneCopiesAllButNameIdAndChildren) {
  plan.ParsePlan(Lines({"NewLayer A,1,0", "NewLayer B,1,0", "Object Line", "Name=Src", "ID=5",
                        "Layer=1", "PenColor=Red", "Custom=yes", "X1=1", "Y1=2", "X2=3", "Y2=4",
                        "Object Line", "End", "End"}));
  auto* source = plan.FindObjectByName<TPlanLine>("Src");
  ASSERT_NE(source, nullptr);
  auto* copy = static_cast<TPlanLine*>(source->Clone(nullptr));
  EXPECT_EQ(copy->Name(), "");
  EXPECT_EQ(copy->ID(), 0);
  EXPECT_EQ(copy->Layer(), plan.Layers()[1]);
  EXPECT_EQ(copy->Pen().color, 0x0000FF);
  EXPECT_EQ(copy->Properties().Value("Custom"), "yes");
  // The copy is shifted by 4 both ways, so that it does not cover its source exactly.
  EXPECT_EQ(QRect(copy->X1(), copy->Y1(), copy->X2(), copy->Y2()), QRect(5, 6, 7, 8));
  EXPECT_EQ(copy->ChildCount(), 0);
  EXPECT_FALSE(copy->Selected());
  EXPECT_EQ(plan.Layers()[1]->Objects(plan.Layers()[1]->Count() - 1), copy);
}

// The margin is 2 for pen width 1 and 5 for width 6, which fits half the width, rounded down, plus
// 2.
TEST_F(LineTest, BoundsAndInvalidationAreaGrowWithThePen) {
  TPlanLine* line = AddLine(10, 20, 30, 40);
  EXPECT_EQ(line->GetBoundsRect(), GdiRect(8, 18, 32, 42));
  TPen pen = line->Pen();
  pen.width = 6;
  line->SetPen(pen);
  EXPECT_EQ(line->GetBoundsRect(), GdiRect(5, 15, 35, 45));
  EXPECT_TRUE(line->CreateRegion().isEmpty());
}

// A scale of 0 cannot be divided by, so plan values map to pixel 0 whatever they are. Both ends
// then coincide, and the hit test treats the line as one of zero length.
TEST_F(LineTest, UnscaledPlanMapsToOrigin) {
  TMolvexPlan fresh;
  auto* line = new TPlanLine(&fresh);
  line->ApplyProperties();
  line->SetX2(100);
  EXPECT_EQ(line->P2(), QPoint(0, 0));
  EXPECT_TRUE(line->HitTest(0, 0));
}

}  // namespace
}  // namespace molvex::test
