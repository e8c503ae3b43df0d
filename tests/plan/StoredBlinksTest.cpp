// Blink set-ups kept in "$Blink" custom properties: written for blinking objects,
// dropped for the others, and restarted with the same look after a plan is read again.

#include <QImage>

#include "plan/PictureFixtures.h"
#include "plan/PlanFixture.h"
#include "plan_document/StoredBlinks.h"
#include "plan_objects/PlanPicture.h"
#include "plan_objects/PlanText.h"
#include "platform/system/TimerList.h"

namespace molvex::test {
namespace {

// Each fixture test starts from these four objects. StartBlinks sets three of them blinking,
// StoreBlinkSetups turns the running blinks into properties, and RestartStoredBlinks starts timers
// from such properties, either in a second plan parsed from the written lines or in the same plan
// after a test has set the properties itself. Storing has to come before writing, since the
// written lines carry the set-ups as properties. Time is the fixture's now, which the round trip
// moves forward by hand.
const char* const kPlan[] = {
    "Scale 500,400",
    "NewLayer Default,1,0",
    "Object Box",
    "  Name=B",
    "  X1=10",
    "  Y1=10",
    "  X2=100",
    "  Y2=100",
    "  BrushColor=Navy",
    "End",
    "Object Text",
    "  Name=T",
    "  X1=150",
    "  Y1=10",
    "  X2=350",
    "  Y2=60",
    "  Caption=Closed",
    "End",
    "Object Picture",
    "  Name=P",
    "  X1=10",
    "  Y1=150",
    "  X2=110",
    "  Y2=250",
    "End",
    "Object Line",
    "  Name=L",
    "  X1=200",
    "  Y1=200",
    "  X2=400",
    "  Y2=300",
    "  $BlinkMode=1",
    "  $BlinkPeriod=100",
    "End",
};

class StoredBlinksTest : public HandClockPlanTest {
 protected:
  void SetUp() override {
    HandClockPlanTest::SetUp();
    StringList lines;
    for (const char* line : kPlan) lines.append(QByteArray(line));
    plan.ParsePlan(lines);
    // Blink pictures travel as standard pictures.
    plan.SetOptions(TPlanOptions(plan.Options() | poSaveStandardPictures));
  }
  // Box: pen blink, red, 3, dashed, every 300 ms. Text: caption and font blink. Picture:
  // another picture every 250 ms. The line holds a stale set-up and does not blink.
  void StartBlinks() {
    TPlanObject* box = plan.FindObjectByName("B");
    box->SetBlinkMode(1);
    box->BlinkPen() = TPen{0x0000FF, psDash, 3};
    // Mode 1 blinks the pen, yet the round trip compares the brush's colour and style as well, so
    // a brush the mode does not use must also come back.
    box->BlinkBrush() = TBrush{0x00FFFF, bsCross, {}};
    box->StartBlink(300);
    auto* text = plan.FindObjectByName<TPlanText>("T");
    text->SetBlinkMode(TPlanText::kBlinkCaption);
    // The commas in this caption and in the font name below must survive the round trip, although
    // a stored value such as $BlinkPen uses commas to separate its parts.
    text->BlinkCaption() = "Open, now";
    text->BlinkFont() = TFont{"Serif, Bold", 14, 0x00FF00, fsBold | fsItalic};
    text->StartBlink(400);
    auto* picture = plan.FindObjectByName<TPlanPicture>("P");
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    picture->BlinkPicture().loadFromBytes(GraphicKind::Bitmap, BmpBytes(red));
    picture->SetBlinkMode(3);
    picture->StartBlink(250);
  }
  StringList Written(TMolvexPlan& from) {
    StringList lines;
    from.WritePlan(lines);
    return lines;
  }
  // Gives -1 when the object's handle finds no timer, which no running period can equal.
  static int Period(TMolvexPlan& in, TPlanObject* object) {
    const TimerEvent* timer = in.TimerEventByHandle(object->BlinkTimer());
    return timer ? timer->Interval() : -1;
  }
};

TEST_F(StoredBlinksTest, ARoundTripRestartsEveryBlinkWithTheSameLook) {
  StartBlinks();
  StoreBlinkSetups(plan);
  TMolvexPlan again;
  again.resize(500, 400);
  // Set before the restart, so that the second plan's timers count from the same now as the blinks
  // they are compared with.
  again.Timers().SetClock([this] { return now; });
  again.ParsePlan(Written(plan));
  // B, T and P count; L does not, because storing removed its properties before the plan was
  // written.
  EXPECT_EQ(RestartStoredBlinks(again), 3);

  for (const char* name : {"B", "T", "P"}) {
    SCOPED_TRACE(name);
    TPlanObject* before = plan.FindObjectByName(name);
    TPlanObject* after = again.FindObjectByName(name);
    ASSERT_TRUE(after->IsBlinking());
    EXPECT_EQ(after->BlinkMode(), before->BlinkMode());
    EXPECT_EQ(Period(again, after), Period(plan, before));
    EXPECT_EQ(after->BlinkPen(), before->BlinkPen());
    EXPECT_EQ(after->BlinkBrush().color, before->BlinkBrush().color);
    EXPECT_EQ(after->BlinkBrush().style, before->BlinkBrush().style);
  }
  auto* text = again.FindObjectByName<TPlanText>("T");
  EXPECT_EQ(text->BlinkCaption(), "Open, now");
  EXPECT_EQ(text->BlinkFont(), plan.FindObjectByName<TPlanText>("T")->BlinkFont());
  EXPECT_FALSE(again.FindObjectByName("L")->IsBlinking());  // its stale set-up was dropped

  // Both plans through the same steps look the same at every step.
  for (int step = 0; step < 6; ++step) {
    SCOPED_TRACE(step);
    // Images are compared at 0, 125, 250, 375, 500 and 625 ms. With periods of 300, 400 and 250
    // ms, the picture falls due at 250 and 500, the box at 300 and 600 and the text at 400, so
    // every blink changes at least once between comparisons.
    EXPECT_EQ(again.RenderImage(), plan.RenderImage());
    // Steps of one millisecond let each timer be processed at the moment it falls due, not late
    // and together with others.
    for (int ms = 0; ms < 125; ++ms) {
      ++now;
      plan.Timers().ProcessDue();
      again.Timers().ProcessDue();
    }
  }
}

TEST_F(StoredBlinksTest, ObjectsThatStoppedLoseTheirSetUpAndOldPicturesGo) {
  StartBlinks();
  StoreBlinkSetups(plan);
  const int pictures = plan.StandardPictureCount();
  // The one picture is P's blink picture, stored as a standard picture; it has to go once P stops.
  ASSERT_EQ(pictures, 1);
  StoreBlinkSetups(plan);  // saved twice: still one picture
  EXPECT_EQ(plan.StandardPictureCount(), pictures);

  plan.FindObjectByName("B")->StopBlink();
  plan.FindObjectByName("P")->StopBlink();
  StoreBlinkSetups(plan);
  EXPECT_EQ(plan.FindObjectByName("B")->Properties().IndexOfKey("$BlinkMode"), -1);
  EXPECT_EQ(plan.FindObjectByName("L")->Properties().IndexOfKey("$BlinkPeriod"), -1);
  // T still blinks, so storing again must keep its set-up while clearing those of B, P and L.
  EXPECT_GE(plan.FindObjectByName("T")->Properties().IndexOfKey("$BlinkMode"), 0);
  EXPECT_EQ(plan.StandardPictureCount(), 0);
}

TEST_F(StoredBlinksTest, HostileValuesAreBroughtIntoRange) {
  struct Case {
    const char* Period;
    const char* Pen;
    int ExpectedPeriod;
    int ExpectedWidth;
  };
  // Readable periods are held between 50 and 3600000 ms: -5 and 0 give 50, and 7200000 gives
  // 3600000. Text that is no number gives 500, and so does 99999999999, which does not fit 32
  // bits, rather than the upper limit. In the pen, the second part is the width, held to at most
  // 1000 and taken as 1 when missing or blank; the third is the style.
  const Case cases[] = {
      {"-5", "Red,3,0", 50, 3},
      {"abc", "Red,999999999,9", 500, 1000},
      {"99999999999", "Red", 500, 1},
      {"7200000", "Red,2,1", 3600000, 2},
      {"0", ",,", 50, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Period);
    TPlanObject* box = plan.FindObjectByName("B");
    // Every row uses the same box, so the timer and pen are reset first; otherwise a value left by
    // the previous row could pass for this row's result.
    box->StopBlink();
    box->BlinkPen() = TPen{};
    box->Properties().SetValue("$BlinkMode", "1");
    box->Properties().SetValue("$BlinkPeriod", c.Period);
    box->Properties().SetValue("$BlinkPen", c.Pen);
    RestartStoredBlinks(plan);
    ASSERT_TRUE(box->IsBlinking());
    EXPECT_EQ(Period(plan, box), c.ExpectedPeriod);
    EXPECT_EQ(box->BlinkPen().width, c.ExpectedWidth);
    // The style 9 in the second row lies beyond psInsideFrame, the last style accepted here.
    EXPECT_LE(box->BlinkPen().style, psInsideFrame);
  }
}

// Case and a leading blank do not matter, and the bare prefix is enough, but the $ and all five
// letters of Blink are required.
TEST(StoredBlinkKeys, ThePrefixInAnyCase) {
  EXPECT_TRUE(IsStoredBlinkKey("$BlinkMode"));
  EXPECT_TRUE(IsStoredBlinkKey("$blinkpen"));
  EXPECT_TRUE(IsStoredBlinkKey(" $Blink"));
  EXPECT_FALSE(IsStoredBlinkKey("$Blin"));
  EXPECT_FALSE(IsStoredBlinkKey("Blink"));
  EXPECT_FALSE(IsStoredBlinkKey("$Room"));
}

}  // namespace
}  // namespace molvex::test
