// Animation frames show the plan, never the selection handles of an editing session.

#include <gtest/gtest.h>
#include <vector>

#include "cli/AnimationRecorder.h"
#include "plan_document/PlanDocument.h"

using namespace molvex;
using namespace molvex::cli;

namespace {

// ColorValue keeps red in the low byte, so this is the qRgb(255, 255, 0) counted below. The script
// gives no object this colour, so a yellow pixel would point to a selection handle.
constexpr ColorValue kYellowMarks = 0x00FFFF;

// Each call builds its own plan and recorder, so the selected and the unselected run start from
// the same state and differ only in the selection.
std::vector<QImage> Frames(bool selected) {
  TPlanDocument plan;
  AnimationRecorder recorder(plan);
  plan.SetPixelSize(QSize(200, 100));
  plan.ParsePlanText(
      "Scale 200,100\r\n"
      "Object Box\r\n  Name=A\r\n  BrushStyle=0\r\n  BrushColor=$00FF00\r\n  X1=20\r\n  Y1=20\r\n"
      "  X2=80\r\n  Y2=80\r\nEnd\r\n"
      "Object Line\r\n  Name=L\r\n  X1=110\r\n  Y1=50\r\n  X2=190\r\n  Y2=50\r\nEnd\r\n");
  plan.SetSelectColor(kYellowMarks);
  if (selected) {
    const QList<TPlanObject*> objects = plan.CurrentLayer()->ObjectList();
    for (TPlanObject* object : objects) object->Select();
    // Without this check the comparison could pass simply because nothing had been selected.
    EXPECT_EQ(plan.SelectedObjects().Count(), 2);
  }
  std::vector<QImage> frames;
  // 120 / 40 gives three frames. copy() gives each stored frame pixels of its own.
  recorder.Record({40, 120}, [&frames](const QImage& frame, int) { frames.push_back(frame.copy()); });
  return frames;
}

TEST(AnimationMarks, FramesOfASelectedPlanEqualThoseOfAnUnselectedOne) {
  const std::vector<QImage> plain = Frames(false);
  const std::vector<QImage> marked = Frames(true);
  ASSERT_EQ(plain.size(), 3u);
  ASSERT_EQ(marked.size(), plain.size());
  for (size_t i = 0; i < plain.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(marked[i], plain[i]);
    // Equality alone would also hold if both runs drew handles, so the colour is looked for as
    // well.
    int yellow = 0;
    for (int y = 0; y < marked[i].height(); ++y)
      for (int x = 0; x < marked[i].width(); ++x) yellow += marked[i].pixel(x, y) == qRgb(255, 255, 0) ? 1 : 0;
    EXPECT_EQ(yellow, 0);
  }
}

}  // namespace
