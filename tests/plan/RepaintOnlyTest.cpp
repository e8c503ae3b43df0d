// Steps that change only how an object looks (blink and frame steps, selection marks)
// repaint it without logging a possible change of bounds, so the layers' spatial indexes
// are not rebuilt at every tick; geometry changes still are logged.

#include <gtest/gtest.h>

#include <map>

#include "PictureFixtures.h"
#include "PlanFixture.h"
#include "plan_objects/PlanAniGif.h"
#include "plan_objects/PlanPicture.h"

namespace molvex::test {
namespace {

class RepaintOnlyTest : public HandClockPlanTest {
 protected:
  void SetUp() override {
    HandClockPlanTest::SetUp();
    plan.ParsePlanText("Scale 500,400\r\n"
                       "Object Box\r\nX1=10\r\nY1=10\r\nX2=50\r\nY2=50\r\nEnd\r\n"
                       "Object AniPicture\r\nX1=60\r\nY1=10\r\nX2=100\r\nY2=50\r\nImageCount=2\r\nInterval=100\r\nTransparent=1\r\n"
                       "Graphic=" + StreamToHex(BmpBytes(Bands(8, 4, {0xFFFF0000u, 0xFF00FF00u}))) + "\r\nEnd\r\n"
                       "Object AniGif\r\nX1=110\r\nY1=10\r\nX2=150\r\nY2=50\r\nGraphic=" +
                       StreamToHex(GifWithDelays({10, 10})) + "\r\nEnd\r\n");
    box = plan.Layers()[0]->Objects(0);
    box->SetBlinkMode(2);
    box->BlinkBrush().color = 0x0000FF;
    box->StartBlink(100);
  }
  TPlanObject* box = nullptr;
};

TEST_F(RepaintOnlyTest, LookChangesLogNothingAndMovesDo) {
  auto* strip = dynamic_cast<TPlanAniPicture*>(plan.Layers()[0]->Objects(1));
  auto* gif = dynamic_cast<TPlanAniGif*>(plan.Layers()[0]->Objects(2));
  ASSERT_TRUE(strip && gif && strip->IsBlinking() && gif->IsBlinking());
  std::map<TPlanObject*, int> steps;
  plan.OnObjectBlink = [&](TMolvexPlan*, TPlanObject* object) { ++steps[object]; };
  const quint64 before = plan.ChangeLog().Seq;
  Advance(1000);
  EXPECT_EQ(steps[box], 10);
  EXPECT_EQ(steps[strip], 10);
  EXPECT_EQ(steps[gif], 10);
  box->Select();
  box->Deselect();
  gif->SetSelectColor(0x00FF00);
  gif->RemoveSelectColor();
  EXPECT_EQ(plan.ChangeLog().Seq, before);
  box->MoveBy(5, 5);
  EXPECT_GT(plan.ChangeLog().Seq, before);
}

}  // namespace
}  // namespace molvex::test
