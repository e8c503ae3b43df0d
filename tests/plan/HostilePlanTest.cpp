// Plans made to break the program: nesting far deeper than any stack, shapes far larger
// than any screen, blocks of tens of thousands of keys. Each must draw, read, write and
// take the pointer's operations without a crash or an endless wait.

#include <gtest/gtest.h>

#include <QImage>

#include "PlanFixture.h"
#include "codecs/TextLines.h"
#include "platform/drawing/Canvas.h"

namespace molvex::test {
namespace {

class HostilePlanTest : public PlanTest {
 protected:
  QImage Paint(int W = 100, int H = 100) {
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(Qt::black);
    Canvas canvas(&image);
    plan.PaintTo(canvas, W, H);
    return image;
  }
};

// One block of each kind that contains other blocks; the deepest one is red, the rest
// blue, all over the same area.
QByteArray NestedBlock(const QByteArray& kind, bool deepest) {
  QByteArray block = "Object " + kind + "\n  BrushStyle=0\n  BrushColor=" +
                     (deepest ? "Red" : "Blue") + "\n  PenColor=" + (deepest ? "Red" : "Blue") + "\n";
  if (kind == "Circle") return block + "  X=50\n  Y=50\n  Radius=30\n";
  if (kind == "Polygon")
    return block + "  PointCount=4\n  X1=20\n  Y1=20\n  X2=80\n  Y2=20\n  X3=80\n  Y3=80\n  X4=20\n  Y4=80\n";
  return block + "  X1=20\n  Y1=20\n  X2=80\n  Y2=80\n";
}

TEST_F(HostilePlanTest, NestingDeeperThanTheStackDrawsAndTakesThePointer) {
  struct Case {
    QList<QByteArray> kinds;  // repeated from the outside in
    bool clipping;
  };
  const Case cases[] = {
      {{"Box"}, false},
      {{"Box"}, true},
      {{"Ellipse", "Circle", "Polygon", "Box"}, true},
  };
  constexpr int kDepth = 60'000;  // beyond the 45,000 that overflowed the stack
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kinds.join(',').toStdString() + (c.clipping ? " clipped" : ""));
    plan.ClearPlan();
    plan.SetScaleX(100);
    plan.SetScaleY(100);
    plan.resize(100, 100);
    plan.SetOptions(c.clipping ? TPlanOptions{poChildrenClipping} : TPlanOptions{});
    // No "End" at all: every block stays open, as a damaged or hostile file may have it.
    QByteArray script;
    for (int i = 0; i < kDepth; ++i) script += NestedBlock(c.kinds[i % c.kinds.size()], i == kDepth - 1);
    plan.ParsePlan(SplitTextLines(script));
    ASSERT_EQ(plan.ObjectCount(), kDepth);

    const QImage image = Paint();
    // Children are drawn over their parents, so the deepest shows in the middle.
    EXPECT_EQ(image.pixel(50, 50), qRgb(255, 0, 0));

    TPlanObject* outermost = nullptr;
    TPlanObject* deepest = nullptr;
    for (int i = 0; i < plan.Layers()[0]->Count(); ++i) {
      TPlanObject* o = plan.Layers()[0]->Objects(i);
      if (!o->Parent()) outermost = o;
      if (o->Children().isEmpty()) deepest = o;
    }
    ASSERT_TRUE(outermost && deepest);
    quint8 handle = 0;
    EXPECT_EQ(outermost->ChildAt(50, 50, handle), deepest);
    const QRect before = deepest->GetBoundsRect();
    outermost->StoreDragOrigin();
    outermost->MoveBy(5, 0);
    EXPECT_EQ(deepest->GetBoundsRect(), before.translated(5, 0));

    // Writing and deleting deep nests has its own test (PlanFileTest).
    plan.ClearPlan();
    EXPECT_EQ(plan.ObjectCount(), 0);
  }
}

// Gradient fills clip to their shape; shapes of hundreds of thousands of pixels are cut
// to what can be seen before their region is made.
TEST_F(HostilePlanTest, HugeGradientShapesFillWhatCanBeSeen) {
  const QByteArray gradient =
      "  GradientActive=1\n  GradientStartColor=Red\n  GradientEndColor=Red\n  GradientColors=2\n";
  struct Case {
    const char* name;
    QByteArray script;
    QSize size = QSize(100, 100);
  };
  const Case cases[] = {
      {"circle of radius 60000", "Scale 500,400\nObject Circle\n  X=250\n  Y=200\n  Radius=60000\n" + gradient + "End\n",
       QSize(500, 400)},
      {"ellipse from -70000 to 70000", "Scale 100,100\nObject Ellipse\n  X1=-70000\n  Y1=-70000\n  X2=70000\n  Y2=70000\n" +
                                           gradient + "End\n"},
      {"polygon with far corners", "Scale 100,100\nObject Polygon\n  PointCount=3\n  X1=-90000000\n  Y1=-90000000\n"
                                   "  X2=90000000\n  Y2=-90000000\n  X3=0\n  Y3=90000000\n" + gradient + "End\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plan.ClearPlan();
    plan.resize(c.size);
    plan.ParsePlan(SplitTextLines(c.script));
    const QImage image = Paint(c.size.width(), c.size.height());
    EXPECT_EQ(image.pixel(50, 50), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 0, 0));
    TPlanObject* object = plan.Layers()[0]->Objects(0);
    EXPECT_TRUE(object->HitTest(50, 50));
    object->Invalidate();
    EXPECT_FALSE(object->CreateRegion().isEmpty());
  }
}

// Outlines of tens of thousands of points, and keys beyond ASCII that all used to share
// one hash, read and write in time linear in the block (before, this took hours).
TEST_F(HostilePlanTest, LongKeyBlocksReadAndWriteInLinearTime) {
  constexpr int kPoints = 30'000;
  QByteArray script = "Scale 500,400\nObject Polygon\n  PointCount=" + QByteArray::number(kPoints) + "\n";
  for (int i = 1; i <= kPoints; ++i) {
    script += "  X" + QByteArray::number(i) + "=" + QByteArray::number(i % 500) + "\n";
    script += "  Y" + QByteArray::number(i) + "=" + QByteArray::number(i % 400) + "\n";
    script += "  \xC3\x84rger" + QByteArray::number(i) + "=\xC3\xBC\n";  // "Ärger<i>=ü"
  }
  script += "End\n";
  const quint64 examinedBefore = TPropertyList::LinesExamined();
  plan.ParsePlan(SplitTextLines(script));
  ASSERT_EQ(plan.ObjectCount(), 1);
  auto* polygon = static_cast<TPlanPolygon*>(plan.Layers()[0]->Objects(0));
  ASSERT_EQ(polygon->PointCount(), kPoints);
  EXPECT_EQ(polygon->GetPoint(kPoints - 1), QPoint(kPoints % 500, kPoints % 400));
  EXPECT_EQ(polygon->Properties().Value("\xC3\xA4RGER77"), "\xC3\xBC");

  const StringList written = plan.PlanStrings();
  // Every point moved: each key gets a new value on the next write.
  polygon->MoveBy(1, 1);
  const StringList moved = plan.PlanStrings();
  ASSERT_EQ(moved.size(), written.size());
  TMolvexPlan copy;
  copy.ParsePlan(moved);
  auto* read = static_cast<TPlanPolygon*>(copy.Layers()[0]->Objects(0));
  ASSERT_EQ(read->PointCount(), kPoints);
  EXPECT_EQ(read->GetPoint(0), QPoint(2, 2));
  EXPECT_EQ(copy.PlanStrings(), moved);
  // Two reads and three writes of 90,000 lines: a few look-ups per line, each of a few
  // lines, not a search of the whole block per key.
  EXPECT_LT(TPropertyList::LinesExamined() - examinedBefore, quint64(50 * 90'000));
}

// A million layers and a million standard images read in time linear in their count:
// each name is looked up before it is added, and a search through the names read so far
// took half a minute for 100,000 of them, so at these counts it would take hours. The
// names that come again (another letter case, another spelling of the same text) keep
// the first one's place, as they always did.
TEST_F(HostilePlanTest, MillionsOfNamesReadInLinearTime) {
#ifdef __SANITIZE_ADDRESS__
  // The sanitized run looks for memory faults, which a tenth of the names shows as well;
  // the plain run is the one that shows the time.
  constexpr int kLayers = 100'000;
  constexpr int kImages = 50'000;
#else
  constexpr int kLayers = 1'000'000;
  constexpr int kImages = 500'000;  // of each kind
#endif
  QByteArray script = "Scale 500,400\n";
  script.reserve(64 * (kLayers + 2 * kImages));
  for (int i = 0; i < kLayers; ++i) script += "NewLayer L" + QByteArray::number(i) + ",1,0\n";
  // Again: hidden now, and read-only.
  script += "NewLayer l777,0,1\n";
  script += "NewLayer Caf\xE9,1,0\nNewLayer CAF\xC3\x89,0,0\n";  // Windows-1252 and UTF-8
  for (int i = 0; i < kImages; ++i) {
    script += "StandardPicture P" + QByteArray::number(i) + ",BMP,0,\n";
    script += "StandardAniGif G" + QByteArray::number(i) + ",\n";
  }
  script += "StandardPicture p12345,BMP,1,\nStandardAniGif g4321,\n";
  plan.ParsePlanText(script);

  const TPlanLayers& layers = plan.Layers();
  ASSERT_EQ(layers.Count(), kLayers + 1);
  EXPECT_EQ(plan.CurrentLayer(), layers[0]);
  TPlanLayer* again = layers.Find("L777");
  ASSERT_EQ(again, layers[777]);
  EXPECT_FALSE(again->Visible());
  EXPECT_TRUE(again->ReadOnly());
  EXPECT_TRUE(layers[778]->Visible());
  EXPECT_EQ(layers.Find("caf\xC3\xA9"), layers[kLayers]);
  EXPECT_FALSE(layers[kLayers]->Visible());
  EXPECT_EQ(layers.IndexOf("l" + QByteArray::number(kLayers - 1)), kLayers - 1);
  EXPECT_EQ(layers.IndexOf("caf\xC3\xA9"), -1);  // ASCII rules: another text
  EXPECT_EQ(layers.Find("L" + QByteArray::number(kLayers)), nullptr);

  ASSERT_EQ(plan.StandardPictureCount(), kImages);
  ASSERT_EQ(plan.StandardAniGifCount(), kImages);
  EXPECT_EQ(plan.IndexOfStandardPicture("p" + QByteArray::number(kImages - 1)), kImages - 1);
  EXPECT_EQ(plan.IndexOfStandardAniGif("g0"), 0);
  EXPECT_EQ(plan.StandardPictures(12345)->StandardName(), "P12345");
  EXPECT_EQ(plan.StandardAniGifs(4321)->StandardName(), "G4321");

  // Clearing is linear too: it must not renumber the rest for every layer it drops.
  plan.ClearPlan();
  EXPECT_EQ(plan.Layers().Count(), 1);
  EXPECT_EQ(plan.StandardPictureCount(), 0);
}

}  // namespace
}  // namespace molvex::test
