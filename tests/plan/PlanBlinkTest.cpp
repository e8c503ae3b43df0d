// Blinking: pen and brush alternation on the plan's timer list (driven by a hand clock),
// stop and restart, independent periods, deletion, and the redraw after a step.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <map>

#include "PlanFixture.h"

namespace molvex::test {
namespace {

// Boxes blink on the plan's timer list: StartBlink registers an event, each step swaps the pen or
// brush with its blink counterpart, and StopBlink or deletion removes the event. Most tests move a
// hand clock with Advance and then compare the look, the handler calls counted per object and the
// number of events left. The blink mode must be set before every start, because stopping clears
// it. The last test uses a plan of its own on real time.
constexpr ColorValue kRed = 0x0000FF;
// Red sits in the low byte and blue in the high one, so the text $FF0000 in AddBox is this same
// blue.
constexpr ColorValue kBlue = 0xFF0000;

class BlinkTest : public HandClockPlanTest {
 protected:
  void SetUp() override {
    HandClockPlanTest::SetUp();
    // A test that assigns its own OnObjectBlink replaces this counter and has to count for itself.
    plan.OnObjectBlink = [this](TMolvexPlan*, TPlanObject* object) { ++blinks[object]; };
  }
  TPlanBox* AddBox(int x1, int y1, int x2, int y2) {
    auto* box = new TPlanBox(&plan);
    box->Properties().SetValue("X1", QByteArray::number(x1));
    box->Properties().SetValue("Y1", QByteArray::number(y1));
    box->Properties().SetValue("X2", QByteArray::number(x2));
    box->Properties().SetValue("Y2", QByteArray::number(y2));
    box->Properties().SetValue("BrushStyle", "0");
    box->Properties().SetValue("BrushColor", "$FF0000");  // blue
    // The values set above are only text until this call carries them into the box.
    box->ApplyProperties();
    return box;
  }
  // A box set up to blink its brush red.
  TPlanBox* BrushBlinker() {
    TPlanBox* box = AddBox(10, 10, 60, 60);
    // Mode 2 swaps the brush and mode 1 the pen. The box does not blink yet; the caller starts it
    // with the period it needs.
    box->SetBlinkMode(2);
    box->BlinkBrush().color = kRed;
    box->BlinkBrush().style = bsSolid;
    return box;
  }

  // An object that has not blinked reads as 0. The pointers serve only as keys, so an entry may
  // outlive its object.
  std::map<TPlanObject*, int> blinks;
};

TEST_F(BlinkTest, BrushAlternatesEveryPeriodAndStopRestoresIt) {
  TPlanBox* box = BrushBlinker();
  box->StartBlink(500);
  EXPECT_TRUE(box->IsBlinking());
  ASSERT_NE(plan.TimerEventByHandle(box->BlinkTimer()), nullptr);
  EXPECT_EQ(plan.TimerEventByHandle(box->BlinkTimer())->Interval(), 500);

  Advance(499);
  EXPECT_EQ(box->Brush().color, kBlue);
  Advance(1);
  EXPECT_EQ(box->Brush().color, kRed);
  EXPECT_EQ(blinks[box], 1);
  Advance(500);
  EXPECT_EQ(box->Brush().color, kBlue);
  // The third step leaves the box red, so the blue expected after StopBlink proves a real restore.
  Advance(500);
  EXPECT_EQ(box->Brush().color, kRed);
  EXPECT_EQ(blinks[box], 3);

  // The handle is kept before stopping, so that the plan can still be asked for the removed event.
  const int timer = box->BlinkTimer();
  box->StopBlink();
  EXPECT_FALSE(box->IsBlinking());
  EXPECT_EQ(box->BlinkMode(), 0);
  EXPECT_EQ(box->Brush().color, kBlue);
  EXPECT_EQ(plan.TimerEventByHandle(timer), nullptr);
  Advance(2000);
  EXPECT_EQ(blinks[box], 3);
}

TEST_F(BlinkTest, PenModeAlternatesThePenAndStopRestoresIt) {
  TPlanBox* box = AddBox(10, 10, 60, 60);
  // An own pen unlike a default one, so that only the kept pen can bring it back.
  box->SetPen(TPen{kBlue, psDash, 2, pmCopy});
  // A copy, since the pen of the box itself changes with each step.
  const TPen own = box->Pen();
  box->SetBlinkMode(1);
  box->BlinkPen().color = kRed;
  box->BlinkPen().width = 3;
  box->StartBlink(100);
  Advance(100);
  EXPECT_EQ(box->Pen().color, kRed);
  EXPECT_EQ(box->Pen().width, 3);
  Advance(100);
  EXPECT_EQ(box->Pen(), own);
  Advance(100);
  ASSERT_EQ(box->Pen().color, kRed);
  box->StopBlink();  // while the blink pen shows
  EXPECT_EQ(box->Pen(), own);
}

TEST_F(BlinkTest, ModeZeroRegistersAnEventWhoseStepsDoNothing) {
  TPlanBox* box = AddBox(10, 10, 60, 60);
  box->StartBlink(100);
  EXPECT_TRUE(box->IsBlinking());
  EXPECT_EQ(plan.Timers().Count(), 1);
  Advance(1000);
  // Without a mode, a step neither calls the handler nor touches the brush, though the event stays
  // registered.
  EXPECT_EQ(blinks[box], 0);
  EXPECT_EQ(box->Brush().color, kBlue);
  EXPECT_EQ(box->BlinkPhase(), 0);  // ten steps, the phase still toggles
}

TEST_F(BlinkTest, RestartAfterAnOddNumberOfStepsShowsTheNormalStateFirst) {
  TPlanBox* box = BrushBlinker();
  box->StartBlink(100);
  Advance(100);  // one step: blink state, phase 1
  box->StopBlink();
  EXPECT_EQ(box->Brush().color, kBlue);
  box->SetBlinkMode(2);  // StopBlink cleared it
  box->StartBlink(100);
  // StopBlink leaves the phase at 1, so this step turns it to 0, the normal look, and red follows
  // one period later.
  Advance(100);
  EXPECT_EQ(box->Brush().color, kBlue);
  Advance(100);
  EXPECT_EQ(box->Brush().color, kRed);
}

TEST_F(BlinkTest, StartingABlinkingObjectReplacesItsEvent) {
  TPlanBox* box = BrushBlinker();
  box->StartBlink(100);
  const int first = box->BlinkTimer();
  box->SetBlinkMode(2);
  box->StartBlink(300);
  EXPECT_NE(box->BlinkTimer(), first);
  EXPECT_EQ(plan.TimerEventByHandle(first), nullptr);
  EXPECT_EQ(plan.Timers().Count(), 1);
}

TEST_F(BlinkTest, TwoPeriodsStepIndependently) {
  TPlanBox* a = BrushBlinker();
  TPlanBox* b = BrushBlinker();
  a->StartBlink(300);
  b->StartBlink(700);
  // 2100 is 7 x 300 and 3 x 700, so both boxes end on an odd step and both are due at that last
  // moment.
  Advance(2100);
  EXPECT_EQ(blinks[a], 7);
  EXPECT_EQ(blinks[b], 3);
  EXPECT_EQ(a->Brush().color, kRed);   // odd number of steps
  EXPECT_EQ(b->Brush().color, kRed);
}

TEST_F(BlinkTest, DeletingABlinkingObjectLeavesNoEvent) {
  TPlanBox* box = BrushBlinker();
  TPlanBox* other = BrushBlinker();
  box->StartBlink(100);
  other->StartBlink(100);
  box->Delete();
  EXPECT_EQ(plan.Timers().Count(), 1);
  Advance(300);
  EXPECT_EQ(blinks[other], 3);
  plan.ClearPlan();
  EXPECT_EQ(plan.Timers().Count(), 0);
}

TEST_F(BlinkTest, BlinkHandlerMayDeleteTheBlinkingObject) {
  TPlanBox* box = BrushBlinker();
  TPlanBox* other = BrushBlinker();
  box->StartBlink(100);
  other->StartBlink(100);
  // Both events fall due together and the first box goes while they are being served; the other
  // must still get its step, or its count would end at 1 instead of 2.
  plan.OnObjectBlink = [&](TMolvexPlan*, TPlanObject* object) {
    ++blinks[object];
    if (object == box) object->Delete();
  };
  Advance(100);
  EXPECT_EQ(plan.Timers().Count(), 1);
  EXPECT_EQ(plan.Layers()[0]->Count(), 1);
  Advance(100);
  EXPECT_EQ(blinks[other], 2);
}

// After a step the object is painted at once where its new look covers the old one,
// and otherwise only marked for the next paint.
TEST_F(BlinkTest, StepDrawsAtOnceOnlyWhereTheNewLookCoversTheOld) {
  plan.show();
  QCoreApplication::processEvents();
  int paints = 0;
  plan.OnAfterPaint = [&](QObject*) { ++paints; };
  const int other = plan.Layers().Add("Other");

  struct Case {
    const char* what;
    quint8 mode;
    quint8 blinkBrushStyle;
    bool otherLayer;
    bool paintedAtOnce;
  };
  // A solid brush hides the blue fill beneath it, so the step can paint at once. A pen change or a
  // clear brush may leave old pixels showing, and a box on another layer is not on the current
  // one.
  const Case cases[] = {
      {"brush on the current layer", 2, bsSolid, false, true},
      {"pen", 1, bsSolid, false, false},
      {"clear blink brush", 2, bsClear, false, false},
      {"brush on another layer", 2, bsSolid, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPlanBox* box = BrushBlinker();
    if (c.otherLayer) box->SetLayer(plan.Layers()[other]);
    box->SetBlinkMode(c.mode);
    box->BlinkBrush().style = c.blinkBrushStyle;
    box->StartBlink(100);
    // Paints still pending from creating and starting the box are worked off here and the counter
    // is then reset, so only what the step itself paints is counted.
    QCoreApplication::processEvents();
    paints = 0;
    Advance(100);
    EXPECT_EQ(paints > 0, c.paintedAtOnce);
    // Removing the box also removes its event, so the next case starts without either.
    box->Delete();
  }
}

TEST(BlinkRealTimer, StepsArriveThroughTheEventLoop) {
  TMolvexPlan plan;
  plan.resize(100, 100);
  plan.SetScaleX(100);
  plan.SetScaleY(100);
  auto* box = new TPlanBox(&plan);
  box->ApplyProperties();
  // In mode 0 the steps would not reach the handler and the loop below would run to its deadline.
  box->SetBlinkMode(2);
  int blinks = 0;
  plan.OnObjectBlink = [&](TMolvexPlan*, TPlanObject*) { ++blinks; };
  box->StartBlink(15);
  // Three steps need about 45 ms. The 5 seconds leave room for a slow machine and turn a missing
  // timer into a failed check rather than an endless loop.
  QDeadlineTimer deadline(5000);
  while (blinks < 3 && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  // One pass of the event loop may deliver more than one step, so the count can end above 3.
  EXPECT_GE(blinks, 3);
}

}  // namespace
}  // namespace molvex::test
