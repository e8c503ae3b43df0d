// The host's alarm calls: blink modes over the kinds, exact restore at either phase,
// the plan script untouched, state looks during a blink, acknowledgement, refusals,
// calls from a worker thread and objects deleted while they blink.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <atomic>
#include <thread>
#include <vector>

#include "PictureFixtures.h"
#include "PlanFixture.h"
#include "plan_document/AlarmLooks.h"
#include "plan_objects/PlanPicture.h"
#include "plan_objects/PlanText.h"
#include "platform/images/Bitmap.h"

namespace molvex::test {
namespace {

// Lies inside the 50 to 60000 bounds that the calls put on a period, so a blink asked for with it
// runs at exactly this pace and one Advance(kPeriod) is one change of phase.
constexpr int kPeriod = 200;

Picture SolidPicture(QRgb colour) {
  Picture picture;
  picture.setGraphic(Bitmap::fromImage(Bands(8, 8, {colour})));
  return picture;
}

// Catches every Qt message while it lives.
class MessageCatcher {
 public:
  // Qt takes a plain function pointer as its handler, so the lambda can capture nothing and has to
  // write to a static list. That list outlives the catcher, hence the clearing first: messages of
  // an earlier one would otherwise count for this one.
  MessageCatcher() {
    messages().clear();
    FOld = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
      messages().push_back(text);
    });
  }
  // Puts back the handler that was in force before, so later messages go where they went until
  // then.
  ~MessageCatcher() { qInstallMessageHandler(FOld); }
  static std::vector<QString>& messages() {
    static std::vector<QString> caught;
    return caught;
  }

 private:
  QtMessageHandler FOld;
};

// Loads one plan with the kinds under test and keeps its picture and script as they are with no
// alarm on. The tests set alarms and compare against these two: the picture must change and come
// back, the script must stay the same throughout.
class AlarmTest : public HandClockPlanTest {
 protected:
  void SetUp() override {
    HandClockPlanTest::SetUp();
    // The solid fills and thick pens let a change of colour show in the picture. Box brings stored
    // $Blink properties of its own, which a host's alarm has to leave alone; Bare has no graphic
    // and gets no blink picture below; Child sits inside Group, so it must be found by name there
    // and go when Group goes.
    plan.ParsePlanText(
        "Scale 500,400\r\n"
        "Object Box\r\nName=Box\r\nX1=10\r\nY1=10\r\nX2=90\r\nY2=90\r\nPenWidth=3\r\n"
        "BrushStyle=0\r\nBrushColor=Blue\r\n$BlinkMode=2\r\n$BlinkPeriod=500\r\nEnd\r\n"
        "Object Ellipse\r\nName=Ellipse\r\nX1=110\r\nY1=10\r\nX2=190\r\nY2=90\r\nPenWidth=3\r\n"
        "BrushStyle=0\r\nBrushColor=Yellow\r\nEnd\r\n"
        "Object Text\r\nName=Text\r\nCaption=ABC\r\nFontSize=20\r\nX1=210\r\nY1=10\r\nX2=390\r\n"
        "Y2=90\r\nPenWidth=3\r\nBrushStyle=0\r\nBrushColor=White\r\nEnd\r\n"
        "Object Picture\r\nName=Picture\r\nX1=10\r\nY1=110\r\nX2=90\r\nY2=190\r\nPenWidth=3\r\n"
        "Graphic=" + StreamToHex(BmpBytes(Bands(8, 8, {qRgb(0, 255, 0)}))) +
        "\r\nType=Bitmap\r\nTransparent=0\r\nEnd\r\n"
        "Object Picture\r\nName=Bare\r\nX1=10\r\nY1=300\r\nX2=50\r\nY2=340\r\nEnd\r\n"
        "Object Polygon\r\nName=Polygon\r\nID=7\r\nPointCount=3\r\nX1=110\r\nY1=190\r\nX2=190\r\nY2=190\r\n"
        "X3=150\r\nY3=110\r\nPenWidth=3\r\nBrushStyle=0\r\nBrushColor=Lime\r\nEnd\r\n"
        "Object Composite\r\nName=Group\r\nX1=200\r\nY1=100\r\nX2=400\r\nY2=300\r\n"
        "  Object Box\r\n  Name=Child\r\n  X1=220\r\n  Y1=120\r\n  X2=300\r\n  Y2=200\r\n"
        "  PenWidth=3\r\n  BrushStyle=0\r\n  BrushColor=Aqua\r\n  End\r\n"
        "End\r\n");
    text = plan.FindObjectByName<TPlanText>("Text");
    // The Caption, Font and Picture modes need something to alternate with. It is set before the
    // reference picture and script are taken, so whatever it adds to either is part of the
    // reference.
    text->BlinkCaption() = "XYZ";
    text->BlinkFont() = TFont{"Arial", 30, 0x0000FF, 0};
    plan.FindObjectByName<TPlanPicture>("Picture")->BlinkPicture() = SolidPicture(qRgb(255, 0, 255));
    // Counts changes of phase, not starts: a blink shows its alarm at once with the count still 0,
    // and the first step, back to the own look, makes it 1.
    plan.OnObjectBlink = [this](TMolvexPlan*, TPlanObject*) { ++blinks; };
    ownImage = plan.RenderImage();
    ownScript = plan.PlanScriptText();
  }
  // May give null while no alarm has been set on the plan, so tests use the result directly just
  // where one was accepted before.
  TAlarmLooks* Looks() { return TAlarmLooks::Find(plan.Document()); }

  TPlanText* text = nullptr;
  QImage ownImage;
  QByteArray ownScript;
  int blinks = 0;
};

// ---- modes over kinds ----

TEST_F(AlarmTest, EveryOfferedModeAlternatesAndStopsExactlyAtEitherPhase) {
  struct Case {
    const char* object;
    TBlinkMode mode;
  };
  // Picture appears with its one offered mode; its outline and fill are among the refusals tested
  // further down.
  const Case cases[] = {
      {"Box", TBlinkMode::Pen},       {"Box", TBlinkMode::Brush},     {"Ellipse", TBlinkMode::Pen},
      {"Ellipse", TBlinkMode::Brush}, {"Text", TBlinkMode::Pen},      {"Text", TBlinkMode::Brush},
      {"Text", TBlinkMode::Font},     {"Text", TBlinkMode::Caption},
      {"Picture", TBlinkMode::Picture}, {"Polygon", TBlinkMode::Pen}, {"Polygon", TBlinkMode::Brush},
      {"Child", TBlinkMode::Pen},     {"Child", TBlinkMode::Brush},   {"Group", TBlinkMode::Pen},
  };
  for (const Case& c : cases) {
    // Picks the phase at which the blink is stopped. It starts on, the two steps below take it off
    // and on again, so 0 stops it while the alarm shows and 1, after a third step, while the own
    // look shows.
    for (int stopAfter : {0, 1}) {
      SCOPED_TRACE(std::string(c.object) + " mode " + std::to_string(int(c.mode)) + " stopped after " +
                   std::to_string(stopAfter) + " steps");
      // The plan and its counter are shared by all the cases, so each starts its count anew and
      // relies on the one before having left no alarm.
      blinks = 0;
      QString error;
      ASSERT_TRUE(plan.BlinkObject(c.object, c.mode, kPeriod, QColor(), &error)) << error.toStdString();
      EXPECT_TRUE(plan.IsObjectBlinking(c.object));
      const QImage on = plan.RenderImage();
      EXPECT_NE(on, ownImage);  // the alarm shows at once
      EXPECT_EQ(plan.PlanScriptText(), ownScript);
      Advance(kPeriod);
      EXPECT_EQ(blinks, 1);
      EXPECT_EQ(plan.RenderImage(), ownImage);
      EXPECT_EQ(plan.PlanScriptText(), ownScript);
      Advance(kPeriod);
      EXPECT_EQ(blinks, 2);
      EXPECT_EQ(plan.RenderImage(), on);
      Advance(kPeriod * stopAfter);

      ASSERT_TRUE(plan.StopBlinkObject(c.object, &error)) << error.toStdString();
      EXPECT_FALSE(plan.IsObjectBlinking(c.object));
      EXPECT_EQ(plan.RenderImage(), ownImage);
      EXPECT_EQ(plan.PlanScriptText(), ownScript);
      // Three more periods without a signal show that the timer has gone too: the count stays at 2
      // for a stop at the on phase and 3 at the off phase.
      Advance(kPeriod * 3);
      EXPECT_EQ(blinks, 2 + stopAfter);
      EXPECT_EQ(Looks()->Count(), 0);
    }
  }
}

TEST_F(AlarmTest, TheColourGivenIsShownAndWithoutOneTheObjectsOwnOrRed) {
  TPlanObject* box = plan.FindObject("Box");
  ASSERT_TRUE(plan.BlinkObject("Box", TBlinkMode::Brush, kPeriod, QColor(0, 255, 0)));
  EXPECT_EQ(box->Brush().color, 0x00FF00);
  // Replaces the running fill blink without a stop between. Plan colours hold red in the low byte,
  // so 0x0000FF below is red.
  ASSERT_TRUE(plan.BlinkObject("Box", TBlinkMode::Pen, kPeriod));
  EXPECT_EQ(box->Pen().color, 0x0000FF);  // red: the box never blinked
  ASSERT_TRUE(plan.StopBlinkObject("Box"));
  // With no colour in the call, a blink colour set on the object comes before the red fallback.
  box->BlinkPen().color = 0x123456;
  ASSERT_TRUE(plan.BlinkObject("Box", TBlinkMode::Pen, kPeriod));
  EXPECT_EQ(box->Pen().color, 0x123456);
}

TEST_F(AlarmTest, PeriodIsBoundedTo50To60000) {
  for (auto [asked, bounded] : {std::pair{1, 50}, {-5, 50}, {70000, 60000}, {700, 700}}) {
    SCOPED_TRACE(asked);
    blinks = 0;
    // On later passes the blink of the pass before is still running. The new call restarts the
    // timing, so the first step is due a full bounded period from here: for 1 or -5, nothing after
    // 49 and one step at 50.
    ASSERT_TRUE(plan.BlinkObject("Box", TBlinkMode::Brush, asked));
    Advance(bounded - 1);
    EXPECT_EQ(blinks, 0);
    Advance(1);
    EXPECT_EQ(blinks, 1);
  }
}

TEST_F(AlarmTest, BlinkingAgainReplacesTheBlinkRatherThanStackingIt) {
  ASSERT_TRUE(plan.BlinkObject("Text", TBlinkMode::Caption, kPeriod));
  Advance(kPeriod);  // caption back, brush next
  ASSERT_TRUE(plan.BlinkObject("Text", TBlinkMode::Brush, kPeriod));
  EXPECT_EQ(text->Caption(), "ABC");
  // Taken while a blink runs, so a replacement that left the old timer behind would raise the
  // count.
  const int timers = plan.Timers().Count();
  ASSERT_TRUE(plan.BlinkObject("Text", TBlinkMode::Font, kPeriod * 2));
  EXPECT_EQ(plan.Timers().Count(), timers);
  blinks = 0;
  // The old period of 200 fits twice into these 400. A leftover timer would add two steps to the
  // one expected.
  Advance(kPeriod * 2);
  EXPECT_EQ(blinks, 1);
  ASSERT_TRUE(plan.StopBlinkObject("Text"));
  EXPECT_EQ(plan.RenderImage(), ownImage);
  EXPECT_EQ(plan.PlanScriptText(), ownScript);
}

// ---- state looks ----

TEST_F(AlarmTest, StateSetDuringABlinkAlternatesWithTheBlinkAndStaysAfterIt) {
  TPlanObject* box = plan.FindObject("Box");
  const TPen ownPen = box->Pen();
  ASSERT_TRUE(plan.BlinkObject("Box", TBlinkMode::Brush, kPeriod, QColor(255, 0, 0)));
  // The first colour is for the line, the second for the fill. The blink holds just the fill, so
  // the line turns blue at once, while the green fill waits underneath until the off phase.
  ASSERT_TRUE(plan.SetObjectState("Box", QColor(0, 0, 255), QColor(0, 255, 0)));
  EXPECT_EQ(box->Brush().color, 0x0000FF);  // still the blink phase
  EXPECT_EQ(box->Pen().color, 0xFF0000);
  Advance(kPeriod);
  EXPECT_EQ(box->Brush().color, 0x00FF00);
  const QImage state = plan.RenderImage();
  EXPECT_EQ(plan.PlanScriptText(), ownScript);
  Advance(kPeriod);
  // Stopping must uncover the state set in the meantime, not the look the box had when the blink
  // began.
  ASSERT_TRUE(plan.StopBlinkObject("Box"));  // at the blink phase
  EXPECT_EQ(plan.RenderImage(), state);
  EXPECT_EQ(plan.PlanScriptText(), ownScript);
  ASSERT_TRUE(plan.ClearObjectState("Box"));
  EXPECT_EQ(box->Pen(), ownPen);
  EXPECT_EQ(plan.RenderImage(), ownImage);
  EXPECT_EQ(Looks()->Count(), 0);
}

TEST_F(AlarmTest, ClearingTheStateMidBlinkReturnsTheBlinkToTheOwnLook) {
  // A default QColor is invalid, so this state names a fill colour and none for the line.
  ASSERT_TRUE(plan.SetObjectState("Ellipse", QColor(), QColor(0, 0, 0)));
  const QImage state = plan.RenderImage();
  EXPECT_NE(state, ownImage);
  EXPECT_EQ(plan.PlanScriptText(), ownScript);
  ASSERT_TRUE(plan.BlinkObject("Ellipse", TBlinkMode::Pen, kPeriod));
  Advance(kPeriod);
  EXPECT_EQ(plan.RenderImage(), state);
  // Clearing falls in the off phase, where the state is what shows, so the picture has to change
  // right here without waiting for a step. The blink itself goes on, as the next period shows.
  ASSERT_TRUE(plan.ClearObjectState("Ellipse"));
  EXPECT_EQ(plan.RenderImage(), ownImage);  // the off phase, now of the own look
  Advance(kPeriod);
  EXPECT_NE(plan.RenderImage(), ownImage);
  ASSERT_TRUE(plan.StopBlinkObject("Ellipse"));
  EXPECT_EQ(plan.RenderImage(), ownImage);
  EXPECT_EQ(plan.PlanScriptText(), ownScript);
}

// ---- acknowledgement ----

TEST_F(AlarmTest, AcknowledgingStopsTheBlinkAndSignalsOnce) {
  std::vector<TPlanObject*> acknowledged;
  QObject::connect(&plan, &TMolvexPlan::objectAcknowledged,
                   [&](TPlanObject* object) { acknowledged.push_back(object); });
  // Started by ID and acknowledged by a name in another case: both keys must lead to the same
  // alarm.
  ASSERT_TRUE(plan.BlinkObject(TObjectKey::ById(plan.FindObject("Polygon")->ID()), TBlinkMode::Brush, kPeriod));
  ASSERT_TRUE(plan.AcknowledgeObject("polygon"));
  ASSERT_EQ(acknowledged.size(), 1u);
  EXPECT_EQ(acknowledged[0], plan.FindObject("Polygon"));
  EXPECT_FALSE(plan.IsObjectBlinking("Polygon"));
  EXPECT_EQ(plan.RenderImage(), ownImage);
  EXPECT_TRUE(plan.AcknowledgeObject("Polygon"));  // nothing left to acknowledge
  EXPECT_EQ(acknowledged.size(), 1u);
}

// ---- refusals ----

TEST_F(AlarmTest, UnknownObjectsAreRefusedWithTheirKey) {
  using Call = std::function<bool(const TObjectKey&, QString*)>;
  // Brings the five calls to one signature, so each is tried with an unknown name and an unknown
  // ID.
  const std::vector<std::pair<const char*, Call>> calls = {
      {"blink", [&](const TObjectKey& k, QString* e) { return plan.BlinkObject(k, TBlinkMode::Pen, kPeriod, QColor(), e); }},
      {"stop", [&](const TObjectKey& k, QString* e) { return plan.StopBlinkObject(k, e); }},
      {"acknowledge", [&](const TObjectKey& k, QString* e) { return plan.AcknowledgeObject(k, e); }},
      {"state", [&](const TObjectKey& k, QString* e) { return plan.SetObjectState(k, Qt::red, Qt::red, e); }},
      {"clear", [&](const TObjectKey& k, QString* e) { return plan.ClearObjectState(k, e); }},
  };
  for (const auto& [what, call] : calls) {
    for (const TObjectKey& key : {TObjectKey("Nowhere"), TObjectKey::ById(4711)}) {
      SCOPED_TRACE(std::string(what) + " " + key.ToString().toStdString());
      QString error;
      EXPECT_FALSE(call(key, &error));
      EXPECT_TRUE(error.contains(key.ToString())) << error.toStdString();
      // The error text is optional: a refusal with a null pointer must still return false and
      // write nothing.
      EXPECT_FALSE(call(key, nullptr));
      EXPECT_FALSE(plan.IsObjectBlinking(key));
    }
  }
  EXPECT_EQ(plan.RenderImage(), ownImage);
}

TEST_F(AlarmTest, ModesTheKindDoesNotOfferAreRefused) {
  struct Case {
    const char* object;
    TBlinkMode mode;
    const char* says;
  };
  // The third column is a word the message must contain, so a refusal for the wrong reason fails.
  // Bare is of a kind that offers the Picture mode, but has no blink picture to show; 9 is cast to
  // a mode to test a value the call does not accept.
  const Case cases[] = {
      {"Box", TBlinkMode::Picture, "picture"},     {"Ellipse", TBlinkMode::Font, "text"},
      {"Polygon", TBlinkMode::Caption, "text"},    {"Bare", TBlinkMode::Picture, "blink picture"},
      {"Child", TBlinkMode(9), "mode"},            {"Text", TBlinkMode::Picture, "picture"},
      {"Picture", TBlinkMode::Pen, "outline"},      {"Picture", TBlinkMode::Brush, "fill"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    QString error;
    EXPECT_FALSE(plan.BlinkObject(c.object, c.mode, kPeriod, QColor(), &error));
    EXPECT_TRUE(error.contains(c.says)) << error.toStdString();
    EXPECT_FALSE(plan.IsObjectBlinking(c.object));
  }
  EXPECT_EQ(plan.RenderImage(), ownImage);
  // Refused calls need not have created the looks at all; if they exist, they must be empty.
  EXPECT_TRUE(Looks() == nullptr || Looks()->Count() == 0);
}

// ---- objects going ----

TEST_F(AlarmTest, DeletingObjectsWithAlarmsLeavesNothingBehind) {
  const StringList stored = plan.FindObject("Box")->CustomProperties();
  ASSERT_TRUE(plan.BlinkObject("Box", TBlinkMode::Brush, kPeriod));
  EXPECT_TRUE(stored.contains("$BlinkMode=2"));
  EXPECT_EQ(plan.FindObject("Box")->CustomProperties(), stored);  // the stored set-up stays
  ASSERT_TRUE(plan.BlinkObject("Child", TBlinkMode::Pen, kPeriod));
  ASSERT_TRUE(plan.SetObjectState("Ellipse", Qt::red, QColor()));
  // Two blinks and one state are on here. A state needs no timer, so deleting both blinking
  // objects must free exactly two.
  const int timers = plan.Timers().Count();
  plan.FindObject("Box")->Delete();
  plan.FindObject("Group")->Delete();  // the child goes with it
  EXPECT_EQ(plan.Timers().Count(), timers - 2);
  // What remains is the state of Ellipse, which no deletion touched; ClearPlan below has to drop
  // that as well.
  EXPECT_EQ(Looks()->Count(), 1);
  EXPECT_FALSE(plan.IsObjectBlinking("Box"));
  blinks = 0;
  Advance(kPeriod * 3);
  EXPECT_EQ(blinks, 0);
  plan.ClearPlan();
  EXPECT_EQ(Looks()->Count(), 0);
}

TEST_F(AlarmTest, AHandlerMayDeleteTheObjectItHearsBlink) {
  ASSERT_TRUE(plan.BlinkObject("Box", TBlinkMode::Brush, kPeriod));
  // The object goes in the middle of its own blink step, so the code that called the handler must
  // not touch it afterwards. The two periods at the end run with nothing left to blink.
  plan.OnObjectBlink = [](TMolvexPlan*, TPlanObject* object) { object->Delete(); };
  Advance(kPeriod);
  EXPECT_EQ(plan.FindObject("Box"), nullptr);
  EXPECT_EQ(Looks()->Count(), 0);
  Advance(kPeriod * 2);
}

// ---- threads ----

TEST_F(AlarmTest, CallsFromAWorkerThreadAreQueuedToTheWidget) {
  // Qt warns through its message handler when, for instance, a timer is started from the wrong
  // thread. The last check of the test expects no message.
  MessageCatcher catcher;
  std::vector<QString> errors;
  QObject::connect(&plan, &TMolvexPlan::errorOccurred, [&](const QString& message) { errors.push_back(message); });
  std::atomic<int> accepted{0};
  std::atomic<bool> sawBlinking{false};
  // Off the widget's thread a call is merely queued and answers true before the object is looked
  // up, so even Nowhere counts and the total is 1001. Its refusal comes later, through
  // errorOccurred.
  std::thread worker([&] {
    for (int i = 0; i < 1000; ++i)
      accepted += plan.BlinkObject("Child", i % 2 ? TBlinkMode::Pen : TBlinkMode::Brush, kPeriod) ? 1 : 0;
    accepted += plan.BlinkObject("Nowhere", TBlinkMode::Pen, kPeriod) ? 1 : 0;
    sawBlinking = plan.IsObjectBlinking("Child");  // asked while the queue still waits
  });
  worker.join();
  EXPECT_EQ(accepted, 1001);
  EXPECT_FALSE(plan.IsObjectBlinking("Child"));  // nothing ran yet on this thread
  // Delivers the queued calls, in order, on this thread. The last one for Child has i = 999, an
  // odd number, so the blink left running is that of the pen.
  QCoreApplication::sendPostedEvents(&plan, QEvent::MetaCall);
  EXPECT_TRUE(plan.IsObjectBlinking("Child"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].contains("Nowhere")) << errors[0].toStdString();

  const QImage on = plan.RenderImage();
  EXPECT_NE(on, ownImage);
  Advance(kPeriod);
  EXPECT_EQ(plan.RenderImage(), ownImage);
  EXPECT_EQ(blinks, 1);  // one blink, not a thousand stacked

  // This thread waits in join and handles no events, so the question has to be answered on the
  // asking thread; one queued to the widget and waited for would hang.
  std::thread asker([&] { sawBlinking = plan.IsObjectBlinking("child"); });
  asker.join();
  EXPECT_TRUE(sawBlinking);
  std::thread stopper([&] { plan.StopBlinkObject("Child"); });
  stopper.join();
  // The stop was queued like the starts, so it takes effect here and not when the worker ends.
  QCoreApplication::sendPostedEvents(&plan, QEvent::MetaCall);
  EXPECT_FALSE(plan.IsObjectBlinking("Child"));
  std::thread asker2([&] { sawBlinking = plan.IsObjectBlinking(TObjectKey::ById(plan.FindObject("Child")->ID())); });
  asker2.join();
  EXPECT_FALSE(sawBlinking);
  EXPECT_EQ(plan.RenderImage(), ownImage);
  EXPECT_EQ(plan.PlanScriptText(), ownScript);
  // The streamed front() is evaluated just when the check fails, that is, when the list has an
  // entry.
  EXPECT_TRUE(MessageCatcher::messages().empty()) << MessageCatcher::messages().front().toStdString();
}

}  // namespace
}  // namespace molvex::test
