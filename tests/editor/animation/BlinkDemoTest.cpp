// The demo reaction to blinking: the GIF named "Running cat" runs right and starts again
// at 47; nothing else moves and nothing marks the plan changed.

#include "editor/animation/AnimationFixture.h"

namespace molvex::test {

namespace {

void PlaceAt(TPlanBox& box, int x1) { box.MoveBy(x1 - box.X1(), 0); }

}  // namespace

TEST_F(AnimationTest, RunningCatStepsAndWraps) {
  const struct {
    const char* Name;
    int From, To;
  } cases[] = {
      {"Running cat", 100, 105},
      {"Running cat", 459, 464},
      {"Running cat", 460, 47},  // 465 at once becomes 47
      {"Running cat", 700, 47},
      {"running cat", 460, 460},
      {"Running Cat", 100, 100},
      {"Running cat ", 100, 100},
  };
  auto* cat = Named<TPlanAniGif>("Running cat");
  ASSERT_NE(cat, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    cat->SetName(c.Name);
    PlaceAt(*cat, c.From);
    const int width = cat->X2() - cat->X1();
    Plan().Document().ObjectBlinked(cat);
    EXPECT_EQ(cat->X1(), c.To);
    EXPECT_EQ(cat->X2() - cat->X1(), width);
  }
  EXPECT_TRUE(Form->Saved());
}

TEST_F(AnimationTest, OnlyAnAnimatedGifRuns) {
  auto* cat = Named<TPlanAniGif>("Running cat");
  cat->SetName("Cat");
  auto* box = Named<TPlanBox>("B");
  box->SetName("Running cat");
  PlaceAt(*box, 100);
  Plan().Document().ObjectBlinked(box);
  EXPECT_EQ(box->X1(), 100);
}

// The real steps of the playing GIF move it, as the plan's clock goes on.
TEST_F(AnimationTest, PlayingCatRuns) {
  auto* cat = Named<TPlanAniGif>("Running cat");
  PlaceAt(*cat, 100);
  Activate(cat);
  Animate();
  ASSERT_TRUE(cat->IsBlinking());
  for (int ms = 0; ms <= TPlanAniGif::kMaxFrameDelay && cat->X1() == 100; ++ms) {
    ++Now;
    Plan().Timers().ProcessDue();
  }
  EXPECT_EQ(cat->X1(), 105);
  EXPECT_TRUE(Form->Saved());
}

}  // namespace molvex::test
