// The signals a host listens to (any number of listeners), and handlers that throw: each
// failure is reported once through handlerFailed, the event loop goes on and the widget
// still answers.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "PlanFixture.h"

namespace molvex::test {
namespace {

// Drives a shown plan widget with simulated mouse, leave, clock and document events, and compares
// what connected listeners log with the exact list expected. SetUp adds two boxes, A and B, whose
// positions the pointer tests rely on, and connects a listener that gathers handlerFailed messages
// in failures. Throwing handlers are run through RunInEventLoop, which also tells whether the loop
// outlived the throw. The fixture's listener stays connected, so a test with several cases has to
// empty failures itself.
class HostSignalsTest : public HandClockPlanTest {
 protected:
  void SetUp() override {
    HandClockPlanTest::SetUp();
    plan.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plan));
    // The boxes meet without overlapping, A up to x=199 and B from x=200, so (150,150) hits A,
    // (250,150) hits B and (350,150) hits neither.
    a = AddBox(100, 100, 199, 199, "A");
    b = AddBox(200, 100, 299, 199, "B");
    QObject::connect(&plan, &TMolvexPlan::handlerFailed,
                     [this](const QString& message) { failures.push_back(message.toStdString()); });
  }
  TPlanBox* AddBox(int x1, int y1, int x2, int y2, const QByteArray& name) {
    auto* box = new TPlanBox(&plan);
    for (const auto& [key, value] : {std::pair{"X1", x1}, {"Y1", y1}, {"X2", x2}, {"Y2", y2}})
      box->Properties().SetValue(key, QByteArray::number(value));
    box->Properties().SetValue("Name", name);
    box->Properties().SetValue("BrushStyle", "0");
    box->ApplyProperties();
    return box;
  }
  static std::string NameOf(TPlanObject* object) {
    return object ? object->Name().toStdString() : std::string("null");
  }
  // Runs the step inside the application's event loop, as a host's events come.
  bool RunInEventLoop(const std::function<void()>& step) {
    // The step and the marker are queued in that order, and the marker is what quits the loop. A
    // true result therefore means that the loop dispatched one more event after the step, even if
    // a handler threw in it.
    QEventLoop loop;
    bool after = false;
    QTimer::singleShot(0, &plan, step);
    QTimer::singleShot(0, &plan, [&] {
      after = true;
      loop.quit();
    });
    loop.exec();
    return after;
  }

  TPlanBox* a = nullptr;
  TPlanBox* b = nullptr;
  std::vector<std::string> failures;
};

TEST_F(HostSignalsTest, ClickDoubleClickAndBlinkSignalsComeAfterTheirHooks) {
  std::vector<std::string> log;
  plan.OnObjectClick = [&](TMolvexPlan*, TPlanObject* o, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    log.push_back("hook click " + NameOf(o));
  };
  plan.OnObjectDblClick = [&](TMolvexPlan*, TPlanObject* o) { log.push_back("hook double " + NameOf(o)); };
  plan.OnObjectBlink = [&](TMolvexPlan*, TPlanObject* o) { log.push_back("hook blink " + NameOf(o)); };
  for (int listener = 0; listener < 2; ++listener) {
    const std::string who = " " + std::to_string(listener);
    QObject::connect(&plan, &TMolvexPlan::objectClicked, [&, who](TPlanObject* o) { log.push_back("click " + NameOf(o) + who); });
    QObject::connect(&plan, &TMolvexPlan::objectDoubleClicked, [&, who](TPlanObject* o) { log.push_back("double " + NameOf(o) + who); });
    QObject::connect(&plan, &TMolvexPlan::objectBlinked, [&, who](TPlanObject* o) { log.push_back("blink " + NameOf(o) + who); });
  }
  QTest::mouseClick(&plan, Qt::LeftButton, {}, QPoint(150, 150));
  QTest::mouseDClick(&plan, Qt::LeftButton, {}, QPoint(150, 150));
  b->SetBlinkMode(2);
  b->StartBlink(100);
  // Equals the interval given to StartBlink, so exactly one blink is due.
  Advance(100);
  const std::vector<std::string> expected = {
      "hook click A", "click A 0", "click A 1",  //
      "hook double A", "double A 0", "double A 1",  //
      "hook blink B", "blink B 0", "blink B 1"};
  EXPECT_EQ(log, expected);
}

// Each step: a move to a point, the pointer leaving the widget, or the hovered box freed.
struct HoverStep {
  enum { Move, LeaveWidget, DeleteA } kind;
  QPoint at;
};

// The whole list is compared, so a repeat fails like a missing name: moving from (150,150) to
// (160,160) stays within A and may add nothing, and a second leave may not add another null.
TEST_F(HostSignalsTest, HoverNamesTheObjectComingUnderThePointerAndNullOnceWhenNoneIs) {
  using S = HoverStep;
  const struct Case {
    const char* name;
    std::vector<HoverStep> steps;
    std::vector<std::string> heard;
  } cases[] = {
      {"nothing under the pointer", {{S::Move, {20, 20}}, {S::Move, {30, 30}}}, {}},
      {"onto A and off", {{S::Move, {20, 20}}, {S::Move, {150, 150}}, {S::Move, {160, 160}}, {S::Move, {20, 20}}, {S::Move, {30, 30}}},
       {"A", "null"}},
      {"straight from A to B", {{S::Move, {150, 150}}, {S::Move, {250, 150}}, {S::Move, {350, 150}}}, {"A", "B", "null"}},
      {"out of the widget and back", {{S::Move, {150, 150}}, {S::LeaveWidget, {}}, {S::LeaveWidget, {}}, {S::Move, {160, 160}}},
       {"A", "null", "A"}},
      {"the hovered object freed", {{S::Move, {150, 150}}, {S::DeleteA, {}}, {S::Move, {20, 20}}, {S::Move, {30, 30}}},
       {"A", "null"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    a = a ? a : AddBox(100, 100, 199, 199, "A");
    QTest::mouseMove(&plan, QPoint(450, 350));  // start off every object
    std::vector<std::string> heard;
    // Connected after the pointer is parked, so a null caused by the parking isn't counted as this
    // case's.
    const auto connection = QObject::connect(&plan, &TMolvexPlan::objectHovered,
                                             [&](TPlanObject* o) { heard.push_back(NameOf(o)); });
    for (const HoverStep& step : c.steps) {
      if (step.kind == S::Move) {
        QTest::mouseMove(&plan, step.at);
      } else if (step.kind == S::LeaveWidget) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&plan, &leave);
      } else {
        a->Delete();
        a = nullptr;
      }
    }
    // The lambda refers to heard, which ends with this pass; left connected, the next parking move
    // could write to it.
    QObject::disconnect(connection);
    EXPECT_EQ(heard, c.heard);
  }
}

TEST_F(HostSignalsTest, DocumentChangesAreForwardedFromTheDocumentShown) {
  std::vector<std::string> log;
  QObject::connect(&plan, &TMolvexPlan::objectAdded, [&](TPlanObject*) { log.push_back("added"); });
  QObject::connect(&plan, &TMolvexPlan::objectRemoved, [&](TPlanObject* o) { log.push_back("removed " + NameOf(o)); });
  QObject::connect(&plan, &TMolvexPlan::layersChanged, [&] { log.push_back("layers"); });
  QObject::connect(&plan, &TMolvexPlan::selectionChanged, [&] { log.push_back("selection"); });
  // Plays the same edits on whichever document owns the line, from an empty log, so one expected
  // list serves both documents.
  const auto play = [&](QObject* owner, TPlanLayers& layers) {
    log.clear();
    auto* line = new TPlanLine(owner);
    line->Properties().SetValue("Name", "L");
    line->ApplyProperties();
    line->Select();
    layers.Add("Second");
    line->Delete();
  };
  play(&plan, plan.Layers());
  const std::vector<std::string> all = {"added", "selection", "layers", "removed L", "selection"};
  EXPECT_EQ(log, all);

  // Taken while the plan still shows it, because the last round edits this document after another
  // has replaced it.
  TPlanDocument& own = plan.Document();
  TPlanDocument other;
  other.SetPixelSize(QSize(500, 400));
  plan.SetDocument(&other);
  play(&other, other.Layers());
  EXPECT_EQ(log, all);
  // The document no longer shown is not heard.
  play(&own, own.Layers());
  EXPECT_TRUE(log.empty());
  // The local document ends with this test body while the plan lives on in the fixture, so the
  // plan lets go of it first.
  plan.SetDocument(nullptr);
}


// A handler that throws, how its event is caused, and what the report must name.
struct ThrowingCase {
  // Also picks the trigger: the test compares this text to choose between advancing the clock,
  // repainting, adding a box and clicking, so a renamed case must be renamed there too.
  const char* name;
  std::function<void(TMolvexPlan&)> arm;
  const char* event;
  const char* detail;
};

// Arms one handler at a time, causes its event in the loop, then disarms it and clicks B to show
// that dispatch and selection still work.
TEST_F(HostSignalsTest, AThrowingHandlerIsReportedOnceAndTheWidgetGoesOn) {
  const auto boom = [] { throw std::runtime_error("boom"); };
  const ThrowingCase cases[] = {
      {"OnObjectClick",
       [&](TMolvexPlan& p) { p.OnObjectClick = [&](auto...) { boom(); }; },
       "MouseButtonRelease", "boom"},
      {"a slot on objectClicked, throwing no std::exception",
       [](TMolvexPlan& p) { QObject::connect(&p, &TMolvexPlan::objectClicked, &p, [](TPlanObject*) { throw 42; }); },
       "MouseButtonRelease", "unknown type"},
      {"OnMouseDown",
       [&](TMolvexPlan& p) { p.OnMouseDown = [&](auto...) { boom(); }; },
       "MouseButtonPress", "boom"},
      {"OnObjectBlink",
       [&](TMolvexPlan& p) { p.OnObjectBlink = [&](auto...) { boom(); }; },
       "blink step", "boom"},
      {"OnAfterPaint",
       [&](TMolvexPlan& p) { p.OnAfterPaint = [&](QObject*) { boom(); }; },
       "Paint event", "boom"},
      {"a slot on objectAdded",
       [&](TMolvexPlan& p) { QObject::connect(&p, &TMolvexPlan::objectAdded, &p, [&](TPlanObject*) { boom(); }); },
       "objectAdded", "boom"},
  };
  for (const ThrowingCase& c : cases) {
    SCOPED_TRACE(c.name);
    failures.clear();
    c.arm(plan);
    // Started in each case, but the blink falls due just where the step advances the clock by 100.
    b->SetBlinkMode(2);
    b->StartBlink(100);
    const bool loopWentOn = RunInEventLoop([&] {
      const std::string name = c.name;
      if (name == "OnObjectBlink") {
        Advance(100);
      } else if (name == "OnAfterPaint") {
        plan.repaint();
      } else if (name == "a slot on objectAdded") {
        // C lies clear of A and B and goes at once. Calling Delete on the result needs AddBox to
        // return although the slot has thrown inside it.
        AddBox(320, 100, 360, 140, "C")->Delete();
      } else {
        // Serves the three click cases: one click sends a press and a release, and the event named
        // in the report tells which of them failed.
        QTest::mouseClick(&plan, Qt::LeftButton, {}, QPoint(150, 150));
      }
    });
    b->StopBlink();
    EXPECT_TRUE(loopWentOn);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find(c.event), std::string::npos) << failures[0];
    EXPECT_NE(failures[0].find(c.detail), std::string::npos) << failures[0];

    // Disarmed, the next click is heard and hits where it should.
    plan.OnObjectClick = nullptr;
    plan.OnMouseDown = nullptr;
    plan.OnObjectBlink = nullptr;
    plan.OnAfterPaint = nullptr;
    // Null receivers drop every listener of the named signal; handlerFailed isn't named, so
    // failures keeps recording.
    QObject::disconnect(&plan, &TMolvexPlan::objectClicked, nullptr, nullptr);
    QObject::disconnect(&plan, &TMolvexPlan::objectAdded, nullptr, nullptr);
    std::vector<std::string> clicked;
    const auto heard = QObject::connect(&plan, &TMolvexPlan::objectClicked,
                                        [&](TPlanObject* o) { clicked.push_back(NameOf(o)); });
    QTest::mouseClick(&plan, Qt::LeftButton, {}, QPoint(250, 150));
    QObject::disconnect(heard);
    EXPECT_EQ(clicked, std::vector<std::string>{"B"});
    EXPECT_EQ(plan.SelectedObjects().Count(), 1);
    EXPECT_EQ(failures.size(), 1u);
  }
}

// The listener fails twice over, by a repaint that makes OnAfterPaint throw inside the report and
// by its own throw. Neither may start another report, or the two could feed each other without
// end.
TEST_F(HostSignalsTest, AFailingListenerOfHandlerFailedIsNotReportedAgain) {
  int reports = 0;
  QObject::connect(&plan, &TMolvexPlan::handlerFailed, [&](const QString&) {
    ++reports;
    plan.repaint();  // fails again inside the report
    throw std::runtime_error("listener");
  });
  plan.OnAfterPaint = [](QObject*) { throw std::runtime_error("paint"); };
  EXPECT_TRUE(RunInEventLoop([&] { plan.repaint(); }));
  EXPECT_EQ(reports, 1);
  // Connected first, in SetUp, the fixture's listener has stored its message before this test's
  // listener throws.
  EXPECT_EQ(failures.size(), 1u);
}

}  // namespace
}  // namespace molvex::test
