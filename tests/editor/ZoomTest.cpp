// Zoom: the plan widget's size changes, the plan's scale and saved state do not.

#include <QAction>

#include "editor/EditorFixture.h"

namespace molvex::test {
namespace {

class ZoomTest : public EditorTest {
 protected:
  EditorActions& A() { return Form->Actions(); }
};

TEST_F(ZoomTest, StepsAndLimits) {
  struct Case {
    const char* Name;
    QSize Start;
    QAction* EditorActions::*Command;
    QSize Result;
    bool ZoomOutEnabled;
  };
  // Zooming in multiplies each side by 1.2 and zooming out by 0.8, with fractions dropped: 333 by
  // 101 becomes 399 by 121 (from 399.6 and 121.2) or 266 by 80 (from 266.4 and 80.8). One side
  // below 100 is enough to refuse zooming out.
  const Case cases[] = {
      {"in", {500, 400}, &EditorActions::ScaleZoomItem, {600, 480}, true},
      {"in, whole parts", {333, 101}, &EditorActions::ZoomInButton, {399, 121}, true},
      {"out", {500, 400}, &EditorActions::ScaleUnzoomItem, {400, 320}, true},
      {"out, whole parts", {333, 101}, &EditorActions::ZoomOutButton, {266, 80}, true},
      {"out below 100 is refused", {99, 300}, &EditorActions::ScaleUnzoomItem, {99, 300}, false},
      {"out below 100 high too", {300, 99}, &EditorActions::ZoomOutButton, {300, 99}, false},
      {"actual size", {333, 101}, &EditorActions::Scale100Item, {500, 400}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A refused case leaves both actions disabled, and triggering a disabled action does nothing,
    // so the next case would not reach its command.
    A().ScaleUnzoomItem->setEnabled(true);
    A().ZoomOutButton->setEnabled(true);
    Form->Plan->resize(c.Start);
    (A().*c.Command)->trigger();
    EXPECT_EQ(Form->Plan->size(), c.Result);
    EXPECT_EQ(A().ScaleUnzoomItem->isEnabled(), c.ZoomOutEnabled);
    EXPECT_EQ(A().ZoomOutButton->isEnabled(), c.ZoomOutEnabled);
    EXPECT_EQ(Form->Plan->ScaleX(), 500);
    EXPECT_EQ(Form->Plan->ScaleY(), 400);
    EXPECT_TRUE(Form->Saved());
  }
}

TEST_F(ZoomTest, ZoomInEnablesZoomOutAgain) {
  Form->Plan->resize(99, 99);
  A().ScaleUnzoomItem->trigger();
  ASSERT_FALSE(A().ScaleUnzoomItem->isEnabled());
  A().ZoomInButton->trigger();
  // 99 times 1.2 is 118.8, cut to 118. The limit looks at the size before the step, so 118 may
  // still shrink to 94.
  EXPECT_EQ(Form->Plan->size(), QSize(118, 118));
  EXPECT_TRUE(A().ScaleUnzoomItem->isEnabled());
  EXPECT_TRUE(A().ZoomOutButton->isEnabled());
  A().ZoomOutButton->trigger();
  EXPECT_EQ(Form->Plan->size(), QSize(94, 94));
}

TEST_F(ZoomTest, OpenShowsThePlanAtActualSize) {
  // Zoomed first, so that opening has to replace a changed size.
  A().ScaleZoomItem->trigger();
  Form->OpenPlanFile(WriteFile("p.pln", LinePlan(1).replace("Scale 500,400", "Scale 640,480")));
  EXPECT_EQ(Form->Plan->size(), QSize(640, 480));
}

}  // namespace
}  // namespace molvex::test
