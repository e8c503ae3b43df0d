// A drawing's document joining a plan: free layer names, objects with their children on
// the right layers, standard images along, and a stop that takes everything back.

#include <gtest/gtest.h>

#include "editor/commands/DrawingMerge.h"
#include "plan_document/PlanDocument.h"
#include "support/TestPaths.h"

namespace molvex::test {
namespace {

// A taken name gets the first free number from 2 up. "Walls (2)" is not counted on to 3 but gets a
// suffix of its own, "DOORS" clashes with "doors" because case is ignored, and an empty name stays
// empty.
TEST(DrawingMerge, FreeLayerNames) {
  TPlanDocument plan;
  plan.ParsePlanText("Scale 100,100\r\nNewLayer Walls,1,0\r\nNewLayer Walls (2),1,0\r\nNewLayer doors,1,0\r\n");
  const struct {
    const char* wanted;
    const char* given;
  } cases[] = {
      {"Roof", "Roof"}, {"Walls", "Walls (3)"}, {"Walls (2)", "Walls (2) (2)"}, {"DOORS", "DOORS (2)"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FreeLayerName(plan.Layers(), c.wanted), QByteArray(c.given)) << c.wanted;
}

// Layer numbers count within the drawing: G and its child C are on B, the hidden layer, and T is
// on A. Merged into a plan that has two layers, 0 and 1 have to become 2 and 3.
const QByteArray kDrawing =
    "Scale 300,200\r\nNewLayer A,1,0\r\nNewLayer B,0,0\r\n"
    "Object Composite\r\n  Name=G\r\n  Layer=1\r\n  X1=0\r\n  Y1=0\r\n  X2=50\r\n  Y2=50\r\n"
    "  Object Line\r\n    Name=C\r\n    Layer=1\r\n    X1=1\r\n    Y1=2\r\n    X2=30\r\n    Y2=40\r\n  End\r\n"
    "End\r\n"
    "Object Line\r\n  Name=T\r\n  Layer=0\r\n  X1=5\r\n  Y1=6\r\n  X2=7\r\n  Y2=8\r\nEnd\r\n";

TEST(DrawingMerge, ObjectsAndChildrenLandOnTheirLayersNewLayers) {
  TPlanDocument plan, drawing;
  plan.ParsePlanText("Scale 400,100\r\nNewLayer Own,1,0\r\nNewLayer B,1,0\r\n");
  drawing.ParsePlanText(kDrawing);
  ASSERT_TRUE(MergeDrawing(plan, drawing, nullptr));
  // Two layers of the plan plus two of the drawing: the drawing's B is not joined to the plan's B
  // but comes in as a new layer. The check is fatal because layers 2 and 3 are read next.
  ASSERT_EQ(plan.Layers().Count(), 4);
  TPlanLayer* a = plan.Layers()[2];
  TPlanLayer* b = plan.Layers()[3];
  EXPECT_EQ(a->Name(), "A");
  EXPECT_EQ(b->Name(), "B (2)");
  // The hidden state comes along with the layer; the plan's own B is visible.
  EXPECT_FALSE(b->Visible());
  ASSERT_EQ(a->Count(), 1);
  EXPECT_EQ(a->Objects(0)->Name(), "T");
  TPlanObject* group = plan.FindObjectByName("G");
  ASSERT_TRUE(group);
  EXPECT_EQ(group->Layer(), b);
  ASSERT_EQ(group->ChildCount(), 1);
  EXPECT_EQ(group->Children()[0]->Name(), "C");
  EXPECT_EQ(group->Children()[0]->Layer(), b);
  // Nothing may land on the layers the plan had before, not even on the one that shares the name
  // B.
  EXPECT_EQ(plan.Layers()[0]->Count() + plan.Layers()[1]->Count(), 0);
  // The wider side grows, the higher one stays.
  EXPECT_EQ(plan.ScaleX(), 400);
  EXPECT_EQ(plan.ScaleY(), 200);
}

TEST(DrawingMerge, StandardImagesComeAlongUnlessThePlanHasTheName) {
  MOLVEX_REQUIRE_CORPUS();
  Picture mine, theirs;
  mine.loadFromFile(CorpusPath("bmp/libgdiplus-test.bmp"));
  theirs.loadFromFile(CorpusPath("bmp/imagers-V5_A1_R5_G5_B5.bmp"));
  ASSERT_FALSE(mine.isEmpty() || theirs.isEmpty());
  TPlanDocument plan, drawing;
  plan.AddStandardPicture("Shared", mine);
  drawing.ParsePlanText(kDrawing);
  drawing.AddStandardPicture("Shared", theirs);
  drawing.AddStandardPicture("Logo", theirs);
  drawing.AddStandardAniGif("Spin", theirs);
  ASSERT_TRUE(MergeDrawing(plan, drawing, nullptr));
  // The two are Shared and Logo: the drawing's Shared adds no second entry, and Spin is kept among
  // the animated GIFs.
  ASSERT_EQ(plan.StandardPictureCount(), 2);
  EXPECT_EQ(plan.StandardPictureImage(plan.IndexOfStandardPicture("Shared")).width(), mine.width());
  EXPECT_GE(plan.IndexOfStandardPicture("Logo"), 0);
  EXPECT_GE(plan.IndexOfStandardAniGif("Spin"), 0);
}

TEST(DrawingMerge, AStopTakesEverythingBack) {
  MOLVEX_REQUIRE_CORPUS();
  Picture logo;
  logo.loadFromFile(CorpusPath("bmp/libgdiplus-test.bmp"));
  QByteArray big = "Scale 900,900\r\nNewLayer A,1,0\r\n";
  // Enough lines for three full report intervals, so that a stop can come before the first object
  // or after one or two intervals.
  for (int i = 0; i < 3 * kMergeReportEvery; ++i)
    big += "Object Line\r\n  Layer=0\r\n  X1=1\r\n  Y1=1\r\n  X2=" + QByteArray::number(i) + "\r\n  Y2=3\r\nEnd\r\n";
  for (const int stopAt : {0, 1, 2}) {
    SCOPED_TRACE(stopAt);
    TPlanDocument plan, drawing;
    plan.ParsePlanText("Scale 100,100\r\nNewLayer Own,1,0\r\nObject Line\r\n  Layer=0\r\n  X2=9\r\nEnd\r\n");
    const QByteArray before = plan.PlanScriptText();
    drawing.ParsePlanText(big);
    drawing.AddStandardPicture("Logo", logo);
    int calls = 0;
    // The callback is asked before any object is done and again after each interval; returning
    // false stops the merge. With stopAt 2 it sees 0, 1 and 2 intervals done and refuses at the
    // third call.
    EXPECT_FALSE(MergeDrawing(plan, drawing, [&](int done, int total) {
      // `calls` is raised only in the return below, so here it still holds the number of earlier
      // calls.
      EXPECT_EQ(done, calls * kMergeReportEvery);
      EXPECT_EQ(total, 3 * kMergeReportEvery);
      return calls++ < stopAt;
    }));
    EXPECT_EQ(calls, stopAt + 1);
    // The whole script text is compared, so a layer, an object or a changed scale left behind by
    // the stopped merge would show.
    EXPECT_EQ(plan.PlanScriptText(), before);
    EXPECT_EQ(plan.StandardPictureCount(), 0);
  }
}

}  // namespace
}  // namespace molvex::test
