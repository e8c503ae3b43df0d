// Polygon, polyline and trace line: keys, point operations, hit rules, handles, pixel
// caches, drawing (fill rule, gradient, arrow heads, start dot, printing) and clones.

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "PlanFixture.h"
#include "platform/drawing/Canvas.h"

namespace molvex::test {
namespace {

// Checks point-based plan objects on two levels: their geometry through direct calls, and their
// look by painting the plan into an image and reading single pixels. Points enter as numbered text
// keys that ApplyProperties parses, and the objects also keep them as control points in widget
// pixels. Scripts and written blocks use the same keys, so reading, writing and cloning are tested
// on them too. The colours below are the pixel values expected back from an image.
constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kRed = 0xFFFF0000u;   // plan colour 0x0000FF
constexpr QRgb kBlue = 0xFF0000FFu;  // plan colour 0xFF0000

class PolygonTest : public PlanTest {
 protected:
  // Writes the point count and coordinates as keys, adds the extra lines as they are, and applies
  // everything at the end. The type parameter lets the same code build polylines and trace lines.
  template <class T = TPlanPolygon>
  T* AddPoly(std::initializer_list<QPoint> points, std::initializer_list<const char*> extra = {}) {
    auto* object = new T(&plan);
    object->Properties().SetValue("PointCount", QByteArray::number(int(points.size())));
    // Keys count from 1, while GetPoint and SetPoint count from 0: X2 and Y2 belong to
    // GetPoint(1).
    int n = 1;
    for (const QPoint& p : points) {
      object->Properties().SetValue("X" + QByteArray::number(n), QByteArray::number(p.x()));
      object->Properties().SetValue("Y" + QByteArray::number(n), QByteArray::number(p.y()));
      ++n;
    }
    for (const char* line : extra) object->Properties().Append(line);
    object->ApplyProperties();
    return object;
  }
  QImage Render(int W, int H) {
    QImage image(W, H, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it needs a known background. RGB32 reads back with
    // alpha 0xFF, which is why the colour constants carry it.
    image.fill(kBlack);
    Canvas canvas(&image);
    plan.PaintTo(canvas, W, H);
    return image;
  }
  StringList Block(TPlanObject* object) {
    StringList lines;
    object->WriteBlock(0, lines);
    return lines;
  }
};

TEST_F(PolygonTest, KindsAreRegisteredAndReadFromAScript) {
  // The three spellings show that kind names are looked up without regard to case.
  EXPECT_EQ(PlanObjectKinds().FindKind("polygon"), PlanClass<TPlanPolygon>());
  EXPECT_EQ(PlanObjectKinds().FindKind("POLYLINE"), PlanClass<TPlanPolyLine>());
  EXPECT_EQ(PlanObjectKinds().FindKind("TraceLine"), PlanClass<TPlanTraceLine>());
  // Five points are announced, but the third has an unreadable Y and the fifth has no keys. Both
  // keep their place, so the fourth stays at index 3.
  plan.ParsePlan(Lines({"Scale 500,400", "Object Polygon", "  PointCount=5", "  X1=10", "  Y1=20",
                        "  X2=30", "  Y2=20", "  X3=30", "  Y3=x", "  X4=10", "  Y4=40", "End",
                        "Object TraceLine", "End"}));
  ASSERT_EQ(plan.Layers()[0]->Count(), 2);
  auto* polygon = dynamic_cast<TPlanPolygon*>(plan.Layers()[0]->Objects(0));
  auto* trace = dynamic_cast<TPlanTraceLine*>(plan.Layers()[0]->Objects(1));
  ASSERT_TRUE(polygon && trace);
  ASSERT_EQ(polygon->PointCount(), 5);
  EXPECT_EQ(polygon->GetPoint(0), QPoint(10, 20));
  // The readable X3=30 is dropped together with the bad Y3, so no half-read point such as (30,0)
  // appears.
  EXPECT_EQ(polygon->GetPoint(2), QPoint(0, 0));  // one bad coordinate: the point stays
  EXPECT_EQ(polygon->GetPoint(3), QPoint(10, 40));
  EXPECT_EQ(polygon->GetPoint(4), QPoint(0, 0));  // no keys at all
  // An index past the end gives (-1,-1), which differs from the (0,0) of a point that was not set.
  EXPECT_EQ(polygon->GetPoint(5), QPoint(-1, -1));
  EXPECT_EQ(polygon->ControlPoints()[3], QPoint(10, 40));

  // Without "PointCount": nothing to hit or draw, and no area to invalidate.
  EXPECT_EQ(trace->PointCount(), 0);
  EXPECT_FALSE(trace->HitTest(0, 0));
  EXPECT_TRUE(trace->GetBoundsRect().isEmpty());
  trace->Invalidate();
  // Nothing is compared here: painting an object without points just has to get through.
  Render(500, 400);
}

TEST_F(PolygonTest, HostilePointCountDoesNotAllocateBeyondTheBlock) {
  plan.ParsePlan(Lines({"Object Polygon", "  PointCount=2000000000", "  X1=1", "  Y1=2", "End",
                        "Object PolyLine", "  PointCount=-3", "End"}));
  auto* big = dynamic_cast<TPlanPolygon*>(plan.Layers()[0]->Objects(0));
  // The cast also works for a polyline, which is a kind of TPlanPolygon.
  auto* negative = dynamic_cast<TPlanPolygon*>(plan.Layers()[0]->Objects(1));
  ASSERT_TRUE(big && negative);
  // The block has three property lines, and the count is held to that instead of the two billion
  // it claims. A negative count becomes 0.
  EXPECT_LE(big->PointCount(), 3);
  EXPECT_EQ(big->GetPoint(0), QPoint(1, 2));
  EXPECT_EQ(negative->PointCount(), 0);
}

// A coordinate key is X or Y, in either case, followed by a complete integer. $1F passes as
// hexadecimal and -3 as a signed number, while a bare letter, a trailing letter or a trailing
// blank fails.
TEST_F(PolygonTest, StandardKeys) {
  TPlanPolygon* polygon = AddPoly({{1, 1}, {5, 1}, {5, 5}});
  const struct {
    const char* key;
    bool standard;
  } cases[] = {{"PointCount", true}, {"pointcount", true}, {"X1", true}, {"y12", true},
               {"X$1F", true},       {"X-3", true},        {"X", false},  {"XA", false},
               {"X1A", false},       {"Z1", false},        {"Name", true}, {"Room", false},
               {"X1 ", false}};
  for (const auto& c : cases) EXPECT_EQ(polygon->IsStandardProperty(c.key), c.standard) << c.key;
}

TEST_F(PolygonTest, WrittenBlockListsThePointsAndKeepsStaleLinesAfterDeletePoint) {
  TPlanPolygon* polygon = AddPoly({{10, 10}, {50, 10}, {50, 50}, {10, 50}}, {"Room=Hall"});
  // Removes (50,10), so the later points move down one index: (50,50) is now point 1 and is
  // written as X2/Y2.
  polygon->DeletePoint(1);
  ASSERT_EQ(polygon->PointCount(), 3);
  EXPECT_EQ(polygon->GetPoint(1), QPoint(50, 50));
  polygon->DeletePoint(0);  // three points left: refused
  EXPECT_EQ(polygon->PointCount(), 3);
  polygon->DeletePoint(7);
  EXPECT_EQ(polygon->PointCount(), 3);

  const StringList block = Block(polygon);
  const QByteArray text = block.join("\n");
  EXPECT_TRUE(text.startsWith("Object Polygon\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("  PointCount=3\n"));
  EXPECT_TRUE(text.contains("  X2=50\n  Y2=50\n"));
  EXPECT_TRUE(text.contains("  X4=10\n  Y4=50\n"));  // the old fourth point stays
  EXPECT_TRUE(text.contains("  Room=Hall\n"));

  // Given the same size and scale as the first plan so that the block is read back under equal
  // conditions.
  TMolvexPlan other;
  other.resize(500, 400);
  other.SetScaleX(500);
  other.SetScaleY(400);
  other.ParsePlan(block);
  auto* read = dynamic_cast<TPlanPolygon*>(other.Layers()[0]->Objects(0));
  ASSERT_TRUE(read);
  // The reader goes by PointCount, so the leftover X4/Y4 lines do not bring the deleted point
  // back.
  EXPECT_EQ(read->PointCount(), 3);
  EXPECT_EQ(read->Points(), polygon->Points());
}

TEST_F(PolygonTest, PointSettersAndPixelCaches) {
  TPlanPolygon* polygon = AddPoly({{10, 10}, {50, 10}, {50, 50}});
  polygon->SetPoint(1, QPoint(60, 20));
  // Setting a point has to refresh its pixel copy as well.
  EXPECT_EQ(polygon->ControlPoints()[1], QPoint(60, 20));
  polygon->SetPoint(3, QPoint(1, 1));  // invalid index: ignored
  polygon->SetPointCount(5);
  EXPECT_EQ(polygon->GetPoint(4), QPoint(0, 0));
  // The drag origins grow with the points, which keeps one entry per point.
  EXPECT_EQ(polygon->DragOrigin().size(), 5u);
  polygon->SetPointCount(-1);
  EXPECT_EQ(polygon->PointCount(), 0);

  TPlanPolygon* square = AddPoly({{100, 100}, {200, 100}, {200, 200}});
  plan.resize(1000, 800);  // twice the size: the control points follow
  plan.Resize();           // a hidden widget gets its resize event only when shown
  // The pixel copy doubles from (200,100) to (400,200), while the point itself stays in plan
  // coordinates.
  EXPECT_EQ(square->ControlPoints()[1], QPoint(400, 200));
  EXPECT_EQ(square->GetPoint(1), QPoint(200, 100));
}

TEST_F(PolygonTest, SelfCrossingStarIsHitByTheWindingRuleButFilledAlternately) {
  // A five-pointed star drawn in one stroke: its centre is wound twice.
  TPlanPolygon* star = AddPoly({{250, 50}, {368, 362}, {60, 170}, {440, 170}, {132, 362}},
                               {"BrushStyle=0", "BrushColor=$0000FF", "PenColor=$0000FF"});
  EXPECT_TRUE(star->HitTest(250, 220));  // the inner pentagon
  EXPECT_TRUE(star->HitTest(250, 80));   // a tip
  EXPECT_FALSE(star->HitTest(100, 300)); // between two tips
  const QImage image = Render(500, 400);
  // The two rules part here: a winding count of 2 is not zero, so the point is hit, but it is
  // even, so alternate filling leaves it empty. A tip is wound once and passes both.
  EXPECT_EQ(image.pixel(250, 220), kBlack);  // the inner area stays empty
  EXPECT_EQ(image.pixel(250, 80), kRed);
}

TEST_F(PolygonTest, GradientFillsOnlyInsideThePolygon) {
  // Start and end colour are equal, so a pixel inside is blue wherever it lies along the gradient,
  // and a red one would mean the brush was used.
  AddPoly({{100, 100}, {300, 100}, {100, 300}},
          {"GradientActive=1", "GradientStartColor=$FF0000", "GradientEndColor=$FF0000",
           "BrushStyle=0", "BrushColor=$0000FF", "PenStyle=5"});
  // The slanted side is the line x + y = 400. 120 + 120 = 240 lies inside it, 280 + 280 = 560
  // beyond.
  const QImage image = Render(500, 400);
  EXPECT_EQ(image.pixel(120, 120), kBlue);    // gradient, not the red brush
  EXPECT_EQ(image.pixel(280, 280), kBlack);   // inside the bounds, outside the triangle
}

// The tolerance is pen width + 2. With equal ends it applies to each axis, so (13,13) counts as
// near although it is 4.24 away, a distance that fails beside the diagonal. For a real segment the
// point must also lie in its rectangle grown by 2, which rejects (50,13) and (103,10) at a
// distance of exactly 3.
TEST(PointNearSegmentTest, Table) {
  // The last two rows guard against overflow. For the far corner the cross product is 2^29 * 2^29
  // = 2^58, which in 32 bits wraps to 0 and would read as lying on the line.
  const struct {
    QPoint P, A, B;
    int width;
    bool near;
  } cases[] = {
      {{13, 10}, {10, 10}, {10, 10}, 1, true},    // equal ends: pen width + 2 per axis
      {{14, 10}, {10, 10}, {10, 10}, 1, false},
      {{13, 13}, {10, 10}, {10, 10}, 1, true},
      {{50, 12}, {0, 10}, {100, 10}, 1, true},    // beside an axis-parallel segment the
      {{50, 13}, {0, 10}, {100, 10}, 1, false},   // segment's rectangle (grown by 2) limits
      {{55, 45}, {0, 0}, {100, 100}, 5, false},   // 7.07 off: pen width 5 tolerates 7
      {{55, 45}, {0, 0}, {100, 100}, 6, true},
      {{103, 10}, {0, 10}, {100, 10}, 1, false},  // beyond the end on the line
      {{102, 10}, {0, 10}, {100, 10}, 1, true},
      {{52, 48}, {0, 0}, {100, 100}, 1, true},    // diagonal: 2.83 away
      {{53, 47}, {0, 0}, {100, 100}, 1, false},   // 4.24 away
      {{1 << 27, (1 << 27) + 2}, {-(1 << 28), -(1 << 28)}, {1 << 28, 1 << 28}, 1, true},
      {{-(1 << 28), 1 << 28}, {-(1 << 28), -(1 << 28)}, {1 << 28, 1 << 28}, 1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PointNearSegment(c.P, c.A, c.B, c.width), c.near)
        << c.P.x() << "," << c.P.y() << " to " << c.A.x() << "," << c.A.y() << "-" << c.B.x()
        << "," << c.B.y();
}

TEST_F(PolygonTest, PolylineHitRules) {
  auto* single = AddPoly<TPlanPolyLine>({{100, 100}});
  // One point makes no segment, so even the point itself is not hit.
  EXPECT_FALSE(single->HitTest(100, 100));
  auto* dot = AddPoly<TPlanPolyLine>({{200, 200}, {200, 200}});
  // Two equal points do form a segment, with a square of 3 pixels to each side around it:
  // (203,197) is in, (204,200) is out.
  EXPECT_TRUE(dot->HitTest(203, 197));
  EXPECT_FALSE(dot->HitTest(204, 200));
  auto* path = AddPoly<TPlanPolyLine>({{10, 300}, {110, 300}, {110, 390}});
  EXPECT_TRUE(path->HitTest(60, 302));
  EXPECT_TRUE(path->HitTest(112, 350));
  EXPECT_FALSE(path->HitTest(60, 340));  // inside the corner: a polyline has no area
  EXPECT_TRUE(path->CreateRegion().isEmpty());
  EXPECT_FALSE(path->IsContainer());
  EXPECT_TRUE(AddPoly({{1, 1}, {9, 1}, {9, 9}})->IsContainer());
}

TEST_F(PolygonTest, VertexHandlesAndDragging) {
  TPlanPolygon* polygon = AddPoly({{100, 100}, {200, 100}, {200, 200}, {100, 200}});
  quint8 handle = 0;
  EXPECT_FALSE(polygon->HitHandle(150, 150, handle));
  EXPECT_EQ(polygon->DraggedVertex(), -1);
  polygon->DragHandle(QPoint(0, 0));  // no vertex found yet: nothing
  EXPECT_EQ(polygon->GetPoint(0), QPoint(100, 100));
  // HitHandle also remembers the vertex it found, and DragHandle moves that one. The hit test
  // therefore has to come first.
  ASSERT_TRUE(polygon->HitHandle(202, 98, handle));
  EXPECT_EQ(handle, 9);
  EXPECT_EQ(polygon->DraggedVertex(), 1);
  polygon->DragHandle(QPoint(250, 90));
  // The vertex takes the pointer position as it is, without the 2-pixel offset of the grab at
  // (202,98).
  EXPECT_EQ(polygon->GetPoint(1), QPoint(250, 90));
  EXPECT_EQ(polygon->ControlPoints()[1], QPoint(250, 90));

  // DragTo works from the stored origin and the press point, so both must be set before it. From
  // (150,150) to (160,145) is (10,-5), added to the stored position of each point.
  polygon->StoreDragOrigin();
  plan.SetPressPoint(QPoint(150, 150));
  polygon->DragTo(QPoint(160, 145));
  EXPECT_EQ(polygon->GetPoint(0), QPoint(110, 95));
  EXPECT_EQ(polygon->GetPoint(1), QPoint(260, 85));
  // MoveBy starts from the current points instead, so (-10,5) undoes the drag.
  polygon->MoveBy(-10, 5);
  EXPECT_EQ(polygon->GetPoint(0), QPoint(100, 100));
  polygon->ResizeBy(50, 50);  // does nothing
  EXPECT_EQ(polygon->GetPoint(2), QPoint(200, 200));
}

TEST_F(PolygonTest, CloneMovesEveryPointAndKeepsCustomLines) {
  TPlanTraceLine* trace = AddPoly<TPlanTraceLine>({{10, 10}, {90, 10}, {90, 60}}, {"Name=Route", "Room=Hall"});
  auto* copy = dynamic_cast<TPlanTraceLine*>(trace->Clone(nullptr));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetObjectType(), "TraceLine");
  EXPECT_TRUE(copy->Name().isEmpty());
  // A copy is shifted by 4 in both directions, from (10,10) to (14,14). It loses the name, keeps
  // the custom key and joins the same layer.
  EXPECT_EQ(copy->GetPoint(0), QPoint(14, 14));
  EXPECT_EQ(copy->GetPoint(2), QPoint(94, 64));
  EXPECT_EQ(copy->Properties().Value("Room"), "Hall");
  EXPECT_EQ(plan.Layers()[0]->Count(), 2);
}

// Arrow heads at the canvas scale: 15 x 10 pixels where the canvas is ScaleX wide, twice
// that at twice the width; pointing along the segment.
TEST_F(PolygonTest, TraceLineArrowHeads) {
  TPlanTraceLine* trace = AddPoly<TPlanTraceLine>({{0, 0}, {1, 1}});
  QPolygon head;
  // Exactly 15 long, equal to the arrow itself; a segment must be longer to get a head.
  EXPECT_FALSE(trace->ArrowHead(QPoint(0, 0), QPoint(15, 0), 500, head));  // not longer than the arrow
  ASSERT_TRUE(trace->ArrowHead(QPoint(0, 0), QPoint(100, 0), 500, head));
  // The tip comes first, then the wing on the right-hand side of the direction of travel, then the
  // left one. With y pointing down, the right-hand wing is at +5 here and at x = 35 for the
  // downward segment.
  EXPECT_EQ(head, QPolygon({QPoint(100, 0), QPoint(85, 5), QPoint(85, -5)}));
  ASSERT_TRUE(trace->ArrowHead(QPoint(0, 0), QPoint(100, 0), 1000, head));
  // The canvas is twice ScaleX wide, so the head measures 30 by 20: its base is at 100 - 30 = 70,
  // with wings at 10 to each side.
  EXPECT_EQ(head, QPolygon({QPoint(100, 0), QPoint(70, 10), QPoint(70, -10)}));
  ASSERT_TRUE(trace->ArrowHead(QPoint(100, 50), QPoint(0, 50), 500, head));  // right to left
  EXPECT_EQ(head, QPolygon({QPoint(0, 50), QPoint(15, 45), QPoint(15, 55)}));
  ASSERT_TRUE(trace->ArrowHead(QPoint(40, 0), QPoint(40, 100), 500, head));  // downwards
  EXPECT_EQ(head, QPolygon({QPoint(40, 100), QPoint(35, 85), QPoint(45, 85)}));
}

TEST_F(PolygonTest, TraceLineDrawsItsStartDotAndArrows) {
  AddPoly<TPlanTraceLine>({{100, 100}, {300, 100}, {300, 110}},
                          {"PenColor=$0000FF", "PenWidth=3"});
  const QImage image = Render(500, 400);
  // Start dot: radius HandleSize + pen width = 5, outlined with the 3-pixel pen.
  EXPECT_EQ(image.pixel(100, 96), kRed);
  EXPECT_EQ(image.pixel(96, 100), kRed);
  // 8 pixels from the centre is past the outline, whose outer edge is at about 5 + 1.5 = 6.5.
  EXPECT_EQ(image.pixel(100, 92), kBlack);
  EXPECT_EQ(image.pixel(100, 108), kBlack);
  EXPECT_EQ(image.pixel(92, 100), kBlack);
  // Arrow head of the first segment: 15 long, 5 to each side at its base.
  EXPECT_EQ(image.pixel(288, 104), kRed);
  // 12 pixels behind the tip at x = 300 the head is 5 * 12 / 15 = 4 wide to each side, so both
  // pixels are on its edges.
  EXPECT_EQ(image.pixel(288, 96), kRed);
  EXPECT_EQ(image.pixel(280, 106), kBlack);
  // The second segment (10 pixels) is too short for an arrow.
  EXPECT_EQ(image.pixel(296, 108), kBlack);
}

TEST_F(PolygonTest, TraceLineBoundsHoldTheArrowWingsAndTheDot) {
  TPlanTraceLine* trace = AddPoly<TPlanTraceLine>({{100, 100}, {300, 100}}, {"PenWidth=3"});
  // The points alone would give a flat rectangle at y = 100; the extra height comes from the parts
  // drawn around them.
  const QRect bounds = trace->GetBoundsRect();
  EXPECT_LE(bounds.top(), 100 - 5);     // wings and dot
  EXPECT_GE(bounds.bottom(), 100 + 5);
  EXPECT_LE(bounds.left(), 100 - 5);
}

TEST_F(PolygonTest, PrintingReplacesAWhiteOutlineButNotTheFill) {
  // The replacement colour is shared beyond this plan, so it is saved and put back. Nothing in
  // between may leave the test early, as a failing ASSERT would, or later tests would print with
  // red.
  const ColorValue saved = WhiteReplacementColor();
  SetWhiteReplacementColor(0x0000FF);
  AddPoly({{100, 100}, {300, 100}, {300, 300}, {100, 300}},
          {"PenColor=$FFFFFF", "PenWidth=1", "BrushStyle=0", "BrushColor=$FFFFFF"});
  plan.SetPrinting(true);
  const QImage image = Render(500, 400);
  plan.SetPrinting(false);
  SetWhiteReplacementColor(saved);
  // (100,200) lies on the left outline, which turns red; the equally white fill in the middle
  // stays as it is.
  EXPECT_EQ(image.pixel(100, 200), kRed);
  EXPECT_EQ(image.pixel(200, 200), kWhite);
}

TEST_F(PolygonTest, SelectedPolygonShowsVertexMarks) {
  TPlanPolygon* polygon = AddPoly({{100, 100}, {300, 100}, {200, 300}}, {"PenColor=$0000FF"});
  plan.SetSelectColor(0xFF0000);
  polygon->Select();
  // Holds for the rest of the test, so it covers both renderings. The missing mark in the second
  // one is therefore due to the read-only flag.
  const TPlanContext::TScreenPaint screen(&plan.Document());  // marks are drawn on screen only
  const QImage image = Render(500, 400);
  EXPECT_EQ(image.pixel(98, 98), kBlue);  // corner of the mark around (100, 100)
  EXPECT_EQ(image.pixel(201, 298), kBlue);
  polygon->SetReadOnly(true);
  // Selects again after the flag is set: a read-only polygon can be selected but shows no marks.
  polygon->Select();
  const QImage readOnly = Render(500, 400);
  EXPECT_EQ(readOnly.pixel(98, 98), kBlack);
}

}  // namespace
}  // namespace molvex::test
