// Composites: pen, brush, selection and selection colour handed down to nested children,
// cloning without children, the dashed frame, children clipping, and nesting deeper
// than the stack.

#include <gtest/gtest.h>

#include "PlanFixture.h"
#include "codecs/TextLines.h"
#include "plan_objects/PlanComposite.h"

namespace molvex::test {
namespace {

// Checks that what is done to a composite reaches the objects nested in it, and how composites are
// cloned, clipped and drawn. Most tests read the same small tree and act on its outer composite,
// then look at the descendants or at a rendered image. Pen, brush and the selected mark are kept
// by composites and passed on, while the selection colour and the place in the selection list go
// to the plain objects only. The last test repeats part of this on a very deep chain.
constexpr QRgb kLime = 0xFF00FF00u;

class CompositeTest : public PlanTest {
 protected:
  // A composite holding a line and a composite that holds a box reaching outside both.
  TPlanCompositeObject* ReadNested() {
    // The outer composite spans 10..200, the inner one 50..150 and the box 100..300. Point 120,120
    // is therefore inside all three, and 250,250 is in the box alone.
    plan.ParsePlanText(
        "Scale 500,400\r\n"
        "Object Composite\r\nX1=10\r\nY1=10\r\nX2=200\r\nY2=200\r\nName=Outer\r\n"
        "  Object Line\r\n  X1=20\r\n  Y1=20\r\n  X2=40\r\n  Y2=40\r\n  End\r\n"
        "  Object Composite\r\n  X1=50\r\n  Y1=50\r\n  X2=150\r\n  Y2=150\r\n"
        "    Object Box\r\n    X1=100\r\n    Y1=100\r\n    X2=300\r\n    Y2=300\r\n"
        "    BrushStyle=0\r\n    BrushColor=Lime\r\n    End\r\n"
        "  End\r\n"
        "End\r\n");
    return dynamic_cast<TPlanCompositeObject*>(plan.Layers()[0]->Objects(0));
  }
  static std::vector<TPlanObject*> Descendants(TPlanObject* root) {
    // An explicit list of pending objects replaces recursion. The root is left out, and the last
    // child comes first: for the tree above the order is inner composite, box, line.
    std::vector<TPlanObject*> all, pending(root->Children().begin(), root->Children().end());
    while (!pending.empty()) {
      TPlanObject* next = pending.back();
      pending.pop_back();
      all.push_back(next);
      for (TPlanObject* child : next->Children()) pending.push_back(child);
    }
    return all;
  }
};

TEST_F(CompositeTest, PenBrushAndSelectColourReachNestedChildren) {
  TPlanCompositeObject* outer = ReadNested();
  ASSERT_NE(outer, nullptr);
  TPen red;
  red.color = 0x0000FF;
  outer->SetPen(red);
  TBrush blue;
  blue.color = 0xFF0000;
  outer->SetBrush(blue);
  outer->SetSelectColor(0x00FFFF);
  EXPECT_EQ(outer->Pen().color, 0x0000FF);
  EXPECT_EQ(outer->SelectColor(), -1);  // passed on only
  for (TPlanObject* child : Descendants(outer)) {
    EXPECT_EQ(child->Pen().color, 0x0000FF) << child->GetObjectType().toStdString();
    EXPECT_EQ(child->Brush().color, 0xFF0000);
    const bool composite = dynamic_cast<TPlanCompositeObject*>(child) != nullptr;
    // A value of -1 means no selection colour. The inner composite stays at -1 like the outer one,
    // while the line and the box take the new colour.
    EXPECT_EQ(child->SelectColor(), composite ? -1 : 0x00FFFF);
  }
  outer->RemoveSelectColor();
  for (TPlanObject* child : Descendants(outer)) EXPECT_EQ(child->SelectColor(), -1);
}

TEST_F(CompositeTest, SelectingMarksTheCompositeAndSelectsItsChildren) {
  TPlanCompositeObject* outer = ReadNested();
  outer->SetSelected(true);
  EXPECT_TRUE(outer->Selected());
  // Composites carry the selected mark but do not enter the plan's selection list, so two nested
  // composites with a line and a box count as two.
  EXPECT_EQ(plan.SelectedObjects().IndexOf(outer), -1);
  EXPECT_EQ(plan.SelectedObjects().Count(), 2);  // the line and the box
  for (TPlanObject* child : Descendants(outer)) EXPECT_TRUE(child->Selected());
  outer->SetSelected(false);
  EXPECT_EQ(plan.SelectedObjects().Count(), 0);
  for (TPlanObject* child : Descendants(outer)) EXPECT_FALSE(child->Selected());
  EXPECT_FALSE(outer->Selected());
}

TEST_F(CompositeTest, CloneCopiesTheBoxWithoutChildren) {
  TPlanCompositeObject* outer = ReadNested();
  auto* copy = dynamic_cast<TPlanCompositeObject*>(outer->Clone(nullptr));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->ChildCount(), 0);
  // The clone is shifted by 4 in both directions, from 10 to 14 and from 200 to 204. The name
  // "Outer" is not carried over.
  EXPECT_EQ(copy->X1(), 14);
  EXPECT_EQ(copy->Y2(), 204);
  EXPECT_TRUE(copy->Name().isEmpty());
  copy->Delete();
}

TEST_F(CompositeTest, ChildrenClippingCutsAtTheCompositeAndTheFrameShowsEverywhere) {
  struct Case {
    TPlanOptions options;
    bool readOnly, printing;
    QRgb outside;  // a pixel of the box beyond both composites
  } cases[] = {
      {kDefaultPlanOptions | poChildrenClipping, false, false, 0xFF000000u},
      {kDefaultPlanOptions, false, false, kLime},
      {kDefaultPlanOptions, true, false, kLime},
      {kDefaultPlanOptions, false, true, kLime},
  };
  for (const Case& c : cases) {
    // Packs the case into one number for the failure message: the last two bits are read-only and
    // printing, the rest the options.
    SCOPED_TRACE(int(c.options) * 4 + c.readOnly * 2 + c.printing);
    plan.SetOptions(c.options);
    ReadNested();
    plan.SetReadOnly(c.readOnly);
    plan.SetPrinting(c.printing);
    const QImage image = plan.RenderImage();
    // Both states are put back before the checks, so the next case reads its plan in the ordinary
    // state.
    plan.SetPrinting(false);
    plan.SetReadOnly(false);
    EXPECT_EQ(image.pixel(120, 120), kLime);
    EXPECT_EQ(image.pixel(250, 250), c.outside);
    // The dashed frame along the outer composite's top edge, in its pen (white): dashes
    // and gaps (printing leaves the paper white, so only the dashes count there).
    int white = 0;
    // Looks at 188 pixels of the top edge, leaving out the corners. More than 40 white ones prove
    // there are dashes, and fewer than 170 prove there are gaps.
    for (int x = 11; x < 199; ++x) white += image.pixel(x, 10) == 0xFFFFFFFFu;
    EXPECT_GT(white, 40);
    if (!c.printing) {
      EXPECT_LT(white, 170);
    }
  }
}

TEST_F(CompositeTest, CompositesNestedDeeperThanTheStackTakePenAndSelection) {
  constexpr int kDepth = 60000;
  QByteArray script = "Scale 500,400\r\n";
  // No End lines are written, so each object opens inside the one before it and the box ends up
  // innermost. The count of 60001 confirms that nothing was dropped.
  for (int i = 0; i < kDepth; ++i) script += "Object Composite\r\nX1=10\r\nY1=10\r\nX2=90\r\nY2=90\r\n";
  script += "Object Box\r\nX1=20\r\nY1=20\r\nX2=30\r\nY2=30\r\n";
  plan.ParsePlanText(script);
  ASSERT_EQ(plan.ObjectCount(), kDepth + 1);
  auto* outer = dynamic_cast<TPlanCompositeObject*>(plan.Layers()[0]->Objects(0));
  ASSERT_NE(outer, nullptr);
  TPen red;
  red.color = 0x0000FF;
  // Handing the pen down with one nested call per level could exhaust the stack at this depth, and
  // the same holds for selecting and deselecting.
  outer->SetPen(red);
  outer->Select();
  TPlanObject* deepest = outer;
  while (deepest->ChildCount() > 0) deepest = deepest->GetChild(0);
  EXPECT_EQ(deepest->Pen().color, 0x0000FF);
  EXPECT_TRUE(deepest->Selected());
  // Only the box is listed, although all the composites around it were passed through.
  EXPECT_EQ(plan.SelectedObjects().Count(), 1);
  outer->Deselect();
  EXPECT_FALSE(deepest->Selected());
}

}  // namespace
}  // namespace molvex::test
