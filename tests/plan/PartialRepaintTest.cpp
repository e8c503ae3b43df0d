// A window repaint of part of a big plan draws only what the layer's spatial index names;
// inside the repainted area it must give exactly the pixels of a full paint, whatever
// changed since the index last looked.

#include <gtest/gtest.h>

#include <QImage>
#include <QRandomGenerator>
#include <QRegion>

#include "PictureFixtures.h"
#include "PlanFixture.h"
#include "platform/drawing/Canvas.h"

namespace molvex::test {
namespace {

// A kind the index knows nothing about: a box that also paints a patch far from its
// bounds, as a kind with overflowing text or a shadow might.
class TFarReachingBox : public TPlanBox {
 public:
  static constexpr char kClassName[] = "TFarReachingBox";
  static constexpr QRect kPatch{420, 330, 40, 30};
  explicit TFarReachingBox(QObject* owner) : TPlanBox(owner) {}
  void Draw(Canvas& canvas, int W, int H) override {
    TPlanBox::Draw(canvas, W, H);
    if (ShouldDraw(*this)) canvas.FillRect(kPatch, 0x00FFFF);
  }
};

QByteArray Num(int v) { return QByteArray::number(v); }

class PartialRepaintTest : public PlanTest {
 protected:
  void SetUp() override {
    PlanTest::SetUp();
    // Two layers; the big one first and current. Every kind, pens up to 9 pixels, hatch
    // and gradient brushes, xor pens (which show any change of order), all piled up.
    QByteArray text = "Scale 500,400\r\nNewLayer Main,1,0\r\nNewLayer Other,1,0\r\n";
    // Images for the picture kinds: a transparent strip and a GIF.
    text += "StandardPicture P,Bitmap,1," + StreamToHex(BmpBytes(Bands(8, 4, {0xFFFF0000u, 0xFF00FF00u}))) + "\r\n";
    text += "StandardAniGif G," + StreamToHex(GifWithDelays({10, 10})) + "\r\n";
    QRandomGenerator random(11);
    // Kinds 7 to 10 are box-shaped and show an image (a composite ignores it); texts last.
    const char* kinds[] = {"Box", "Ellipse", "Circle", "Line", "Polygon", "PolyLine", "TraceLine",
                           "Picture", "Composite", "AniGif", "AniPicture", "Text"};
    constexpr int kKinds = 12;
    for (int i = 0; i < 2 * TLayerIndex::kMinObjects; ++i) {
      const int x = random.bounded(540) - 20, y = random.bounded(440) - 20, s = 4 + random.bounded(40);
      const char* kind = kinds[i % kKinds];
      text += QByteArray("Object ") + kind + "\r\nPenColor=" + Num(random.bounded(0xFFFFFF)) +
              "\r\nPenWidth=" + Num(i % 5 == 0 ? random.bounded(10) : 1) + "\r\nBrushColor=" +
              Num(random.bounded(0xFFFFFF)) + "\r\nBrushStyle=" + Num(i % 8) + "\r\n";
      if (i % 13 == 0) text += "PenMode=14\r\n";
      if (i % 11 == 0) text += "GradientActive=1\r\nGradientStartColor=Red\r\nGradientEndColor=Blue\r\n";
      if (i % kKinds == 11)
        text += "Caption=Room " + Num(i) + " = a long caption\r\nFontSize=" + Num(6 + i % 20) +
                "\r\nPenMode=4\r\nEscapement=" + Num((i / kKinds) % 8 * 45) + "\r\n";
      if (i % kKinds >= 7 && i % kKinds <= 10) {
        text += "Graphic=%" + QByteArray(i % kKinds == 9 ? "G" : "P") + "%\r\nImageCount=2\r\n";
        if (i % 3 == 0) text += "SelectColor=Red\r\n";
      }
      if (i % kKinds == 2) {
        text += "X=" + Num(x) + "\r\nY=" + Num(y) + "\r\nRadius=" + Num(s / 2) + "\r\n";
      } else if (i % kKinds >= 4 && i % kKinds <= 6) {
        text += "PointCount=3\r\nX1=" + Num(x) + "\r\nY1=" + Num(y) + "\r\nX2=" + Num(x + 2 * s) +
                "\r\nY2=" + Num(y + s / 3) + "\r\nX3=" + Num(x + s / 2) + "\r\nY3=" + Num(y + s) + "\r\n";
      } else {
        text += "X1=" + Num(x) + "\r\nY1=" + Num(y) + "\r\nX2=" + Num(x + s) + "\r\nY2=" + Num(y + s) + "\r\n";
      }
      // Now and then children reaching far beyond their parent, nested two deep.
      if (i % 97 == 0)
        text += "  Object Ellipse\r\n  BrushStyle=0\r\n  BrushColor=Lime\r\n  X1=" + Num(x + 60) +
                "\r\n  Y1=" + Num(y + 50) + "\r\n  X2=" + Num(x + 90) + "\r\n  Y2=" + Num(y + 70) +
                "\r\n    Object Line\r\n    PenWidth=3\r\n    X1=" + Num(x + 90) + "\r\n    Y1=" +
                Num(y + 70) + "\r\n    X2=" + Num(x - 40) + "\r\n    Y2=" + Num(y + 120) +
                "\r\n    End\r\n  End\r\n";
      text += "End\r\n";
    }
    plan.SetOptions(kDefaultPlanOptions & ~poAutoAnimate);  // frames stay put between paints
    plan.ParsePlanText(text);
    main = plan.Layers()[0];
    other = plan.Layers()[1];
    ASSERT_EQ(plan.CurrentLayer(), main);
    ASSERT_GE(main->Count(), 2 * TLayerIndex::kMinObjects);
    // Selection marks on objects all over the list (selecting does not reorder).
    for (int i = 3; i < main->Count(); i += 61) main->Objects(i)->Select();
  }

  // What a window paint event of the area leaves inside it (render places the area's
  // top-left corner at the offset given).
  QImage PaintedByEvent(const QRect& area) {
    QImage image(plan.size(), QImage::Format_RGB32);
    image.fill(0xFF123456u);
    plan.render(&image, area.topLeft(), QRegion(area));
    return image;
  }

  // Pixels inside the areas where a paint event differs from a full paint. Each area is
  // painted twice: the first paint after a change may walk the whole layer, the second
  // goes through the rebuilt index.
  int Mismatches(const std::vector<QRect>& areas) {
    // Drawn as the window draws itself, selection marks included.
    const QImage full = [this] {
      const TPlanContext::TScreenPaint screen(&plan.Document());
      return plan.RenderImage();
    }();
    int wrong = 0;
    for (int pass = 0; pass < 2; ++pass)
      for (const QRect& area : areas) {
        const QImage part = PaintedByEvent(area);
        const QRect inside = area & QRect(QPoint(0, 0), plan.size());
        for (int y = inside.top(); y <= inside.bottom(); ++y)
          for (int x = inside.left(); x <= inside.right(); ++x)
            if (part.pixel(x, y) != full.pixel(x, y)) ++wrong;
      }
    return wrong;
  }

  // The plan in tiles small enough to be painted through the index.
  static std::vector<QRect> Tiles() {
    std::vector<QRect> tiles;
    for (int y = 0; y < 400; y += 80)
      for (int x = 0; x < 500; x += 100) tiles.push_back(QRect(x, y, 100, 80));
    tiles.push_back(QRect(37, 201, 9, 130));  // odd sizes and positions
    tiles.push_back(QRect(-20, -20, 60, 50));  // reaching outside the control
    return tiles;
  }

  // The area a geometry change invalidates: old and new bounds, grown for pens and marks.
  static std::vector<QRect> AroundMove(const QRect& before, const QRect& after) {
    return {before.adjusted(-12, -12, 12, 12), after.adjusted(-12, -12, 12, 12)};
  }

  TPlanBox* AddBox(TPlanBox* box, int x1, int y1, int x2, int y2, const char* color) {
    box->Properties().SetValue("X1", Num(x1));
    box->Properties().SetValue("Y1", Num(y1));
    box->Properties().SetValue("X2", Num(x2));
    box->Properties().SetValue("Y2", Num(y2));
    box->Properties().SetValue("BrushStyle", "0");
    box->Properties().SetValue("BrushColor", color);
    box->ApplyProperties();
    return box;
  }

  TPlanLayer* main = nullptr;
  TPlanLayer* other = nullptr;
};

TEST_F(PartialRepaintTest, TilesMatchTheFullPaint) {
  EXPECT_EQ(Mismatches(Tiles()), 0);
  plan.SetOptions(plan.Options() | poChildrenClipping);
  EXPECT_EQ(Mismatches(Tiles()), 0);
}

TEST_F(PartialRepaintTest, MovedObjectsRepaintAsAFullPaintDoes) {
  // Moves from outside the pointer: the index is stale until a paint brings it up to
  // date. The box on top shows wherever it is; one deep in the pile hardly does.
  auto* top = AddBox(new TPlanBox(&plan), 20, 300, 60, 340, "Lime");
  QRect before = top->GetBoundsRect();
  EXPECT_EQ(Mismatches(Tiles()), 0);  // the index has placed the box
  top->MoveBy(380, -250);
  EXPECT_EQ(Mismatches(AroundMove(before, top->GetBoundsRect())), 0) << "logged move on top";
  TPlanObject* object = main->Objects(40);
  before = object->GetBoundsRect();
  object->MoveBy(70, 45);
  EXPECT_EQ(Mismatches(AroundMove(before, object->GetBoundsRect())), 0) << "logged move";

  // A pointer drag: a known change, the object is re-placed at the next query. The press
  // selects the topmost object there and brings it to the top.
  AddBox(new TPlanBox(&plan), 100, 100, 130, 125, "Lime");
  main->BringToFront(main->Objects(0));
  plan.MouseDown(Qt::LeftButton, {}, Qt::LeftButton, 115, 112);
  TPlanObject* dragged = plan.ActiveObject();
  ASSERT_TRUE(dragged);
  before = dragged->GetBoundsRect();
  plan.MouseMove({}, Qt::LeftButton, 215, 172);
  ASSERT_NE(dragged->GetBoundsRect(), before);
  EXPECT_EQ(Mismatches(AroundMove(before, dragged->GetBoundsRect())), 0) << "dragged";
  plan.MouseUp(Qt::LeftButton, {}, {}, 215, 172);
  EXPECT_EQ(Mismatches(Tiles()), 0) << "after the drag";

  // A wider pen and a deletion.
  TPen wide = main->Objects(77)->Pen();
  wide.width = 24;
  main->Objects(77)->SetPen(wide);
  main->Objects(5)->Delete();
  EXPECT_EQ(Mismatches(Tiles()), 0) << "wider pen, deletion";
}

TEST_F(PartialRepaintTest, AWrongIndexAnswerShows) {
  auto* box = AddBox(new TPlanBox(&plan), 20, 300, 60, 340, "Lime");
  EXPECT_EQ(Mismatches(Tiles()), 0);  // the index is built and in step
  // Moved where the index does not hear of it: a known change that names nothing.
  const QRect before = box->GetBoundsRect();
  {
    TMolvexPlan::TKnownChanges known(&plan);
    box->MoveBy(380, -250);
  }
  const std::vector<QRect> areas = AroundMove(before, box->GetBoundsRect());
  EXPECT_GT(Mismatches(areas), 100);
  plan.NoteGeometryChanged(box);
  EXPECT_EQ(Mismatches(areas), 0);
}

TEST_F(PartialRepaintTest, ObjectsTheIndexCannotVouchForAreAlwaysDrawn) {
  const QRect patch = TFarReachingBox::kPatch;
  // A kind it does not know, at the top level and as a child of a known one.
  auto* parent = AddBox(new TPlanBox(&plan), 60, 10, 80, 30, "Blue");
  auto* far = AddBox(new TFarReachingBox(&plan), 10, 10, 30, 30, "Red");
  EXPECT_EQ(Mismatches({patch}), 0) << "top level";
  // Both are placed now; the new link alone must make the parent drawn everywhere.
  far->SetParent(parent);
  far->ApplyProperties();  // relisted as the reader lists children
  EXPECT_EQ(Mismatches({patch}), 0) << "child";
  far->Delete();

  // A child listed in the other layer is drawn by its parent in the big one.
  auto* child = AddBox(new TPlanBox(&plan), 400, 320, 470, 370, "Lime");
  child->SetParent(parent);
  child->ApplyProperties();
  EXPECT_EQ(Mismatches({patch}), 0) << "child in the same layer";
  child->SetLayer(other);
  ASSERT_EQ(child->ListedIn(), other);
  EXPECT_EQ(Mismatches({patch}), 0) << "child in another layer";
  child->SetLayer(main);
  EXPECT_EQ(Mismatches({patch}), 0) << "child back";

  // A chain nested deeper than the index follows.
  TPlanObject* link = parent;
  for (int depth = 0; depth < 80; ++depth) {
    auto* next = new TPlanBox(&plan);
    next->SetParent(link);
    link = AddBox(next, 100 + depth * 4, 200, 104 + depth * 4, 204, "Yellow");
  }
  EXPECT_EQ(Mismatches({QRect(400, 190, 40, 30)}), 0) << "deep chain";
}

}  // namespace
}  // namespace molvex::test
