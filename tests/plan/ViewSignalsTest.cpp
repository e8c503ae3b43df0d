// The view's own events as signals: each follows its hook, with the same arguments, and
// a host that sets no hook hears them all the same.

#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "PlanFixture.h"

namespace molvex::test {
namespace {

// Sends simulated mouse input and a repaint to a shown plan and compares what its hooks hear with
// what its signals carry. SetHooks and ConnectSignals turn each event into a line of text through
// Log, one list for each side, and Order adds a letter to one shared string to keep the order of
// the calls. Play then runs a fixed script of input, so hooks and listeners must be attached
// before it. SetUp leaves one box named B, from 100 to 200 both ways, for the pointer to enter,
// click and leave.
class ViewSignalsTest : public PlanTest {
 protected:
  void SetUp() override {
    PlanTest::SetUp();
    plan.show();
    // The events need a window that is really on show; a timeout fails SetUp, and the test body is
    // then skipped.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plan));
    auto* box = new TPlanBox(&plan);
    for (const auto& [key, value] : {std::pair{"X1", 100}, {"Y1", 100}, {"X2", 200}, {"Y2", 200}})
      box->Properties().SetValue(key, QByteArray::number(value));
    box->Properties().SetValue("Name", "B");
    box->ApplyProperties();
  }
  // A negative x means the event has no position: a click on the box reads "click B 150,150", a
  // repaint just "painted".
  void Log(std::vector<std::string>& log, const char* what, TPlanObject* object = nullptr, int x = -1,
           int y = -1) {
    std::string entry = what;
    // The line that Play draws has no name, so its type stands in and the entry reads "before new
    // Line".
    if (object) entry += " " + (object->Name().isEmpty() ? std::string(object->GetObjectType()) : object->Name().toStdString());
    if (x >= 0) entry += " " + std::to_string(x) + "," + std::to_string(y);
    log.push_back(entry);
  }
  void SetHooks() {
    // A reference to the member, so the lambdas still reach the list after this method has
    // returned.
    auto& h = hooks;
    // Button and modifiers are not logged: the comparison covers the object and the position.
    plan.OnObjectClick = [&](TMolvexPlan*, TPlanObject* o, Qt::MouseButton, Qt::KeyboardModifiers, int x,
                             int y) { Log(h, "click", o, x, y), Order("hook"); };
    plan.OnObjectDblClick = [&](TMolvexPlan*, TPlanObject* o) { Log(h, "double click", o), Order("hook"); };
    plan.OnObjectMouseMove = [&](TMolvexPlan*, TPlanObject* o) { Log(h, "over", o), Order("hook"); };
    plan.OnObjectMouseEnter = [&](TMolvexPlan*, TPlanObject* o) { Log(h, "enter", o), Order("hook"); };
    plan.OnObjectMouseLeave = [&](TMolvexPlan*, TPlanObject* o) { Log(h, "leave", o), Order("hook"); };
    plan.OnBeforeDrawNewObject = [&](TMolvexPlan*, TPlanObject* o) { Log(h, "before new", o), Order("hook"); };
    plan.OnAfterDrawNewObject = [&](TMolvexPlan*, TPlanObject* o) { Log(h, "drawn", o), Order("hook"); };
    plan.OnMouseDown = [&](TMolvexPlan*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
      Log(h, "down", nullptr, x, y), Order("hook");
    };
    plan.OnMouseMove = [&](TMolvexPlan*, Qt::KeyboardModifiers, int x, int y) {
      Log(h, "move", nullptr, x, y), Order("hook");
    };
    plan.OnMouseUp = [&](TMolvexPlan*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
      Log(h, "up", nullptr, x, y), Order("hook");
    };
    plan.OnDblClick = [&](QObject*) { Log(h, "double"), Order("hook"); };
    plan.OnAfterPaint = [&](QObject*) { Log(h, "painted"), Order("hook"); };
  }
  void ConnectSignals(std::vector<std::string>& s, bool ordered) {
    // Each slot below copies this lambda, since a reference to it would dangle once ConnectSignals
    // returns; the list belongs to the caller and is held by reference.
    const auto order = [this, ordered] {
      if (ordered) Order("signal");
    };
    QObject::connect(&plan, &TMolvexPlan::ObjectClicked, [&, order](TPlanObject* o, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { Log(s, "click", o, x, y), order(); });
    QObject::connect(&plan, &TMolvexPlan::ObjectDoubleClicked, [&, order](TPlanObject* o) { Log(s, "double click", o), order(); });
    QObject::connect(&plan, &TMolvexPlan::ObjectMouseMoved, [&, order](TPlanObject* o) { Log(s, "over", o), order(); });
    QObject::connect(&plan, &TMolvexPlan::ObjectMouseEntered, [&, order](TPlanObject* o) { Log(s, "enter", o), order(); });
    QObject::connect(&plan, &TMolvexPlan::ObjectMouseLeft, [&, order](TPlanObject* o) { Log(s, "leave", o), order(); });
    QObject::connect(&plan, &TMolvexPlan::NewObjectStarting, [&, order](TPlanObject* o) { Log(s, "before new", o), order(); });
    QObject::connect(&plan, &TMolvexPlan::NewObjectDrawn, [&, order](TPlanObject* o) { Log(s, "drawn", o), order(); });
    QObject::connect(&plan, &TMolvexPlan::MousePressed, [&, order](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { Log(s, "down", nullptr, x, y), order(); });
    QObject::connect(&plan, &TMolvexPlan::MouseMoved, [&, order](Qt::KeyboardModifiers, int x, int y) { Log(s, "move", nullptr, x, y), order(); });
    QObject::connect(&plan, &TMolvexPlan::MouseReleased, [&, order](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { Log(s, "up", nullptr, x, y), order(); });
    QObject::connect(&plan, &TMolvexPlan::DoubleClicked, [&, order] { Log(s, "double"), order(); });
    QObject::connect(&plan, &TMolvexPlan::Painted, [&, order] { Log(s, "painted"), order(); });
  }
  // Hook and signal take turns: each signal comes right after its hook.
  void Order(const char* who) { turns += who[0]; }

  // Moves over the box and out, clicks and double-clicks it, draws a line, repaints.
  void Play() {
    // Starts outside the box so that the next move crosses its edge and gives an enter; the later
    // move to 300,300 gives the leave.
    QTest::mouseMove(&plan, QPoint(50, 50));
    QTest::mouseMove(&plan, QPoint(150, 150));
    QTest::mouseClick(&plan, Qt::LeftButton, {}, QPoint(150, 150));
    QTest::mouseDClick(&plan, Qt::LeftButton, {}, QPoint(150, 150));
    QTest::mouseMove(&plan, QPoint(300, 300));
    plan.StartDrawNewObject(PlanClass<TPlanLine>());
    QTest::mouseClick(&plan, Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseMove(&plan, QPoint(350, 320));
    QTest::mouseClick(&plan, Qt::LeftButton, {}, QPoint(350, 320));
    // repaint paints before it returns, whereas update would leave the painting to the event loop,
    // too late for the comparison.
    plan.repaint();
  }

  std::vector<std::string> hooks, signals_;
  // One letter for each call: h for a hook, s for a signal.
  std::string turns;
};

TEST_F(ViewSignalsTest, EachSignalFollowsItsHookWithTheSameArguments) {
  SetHooks();
  ConnectSignals(signals_, true);
  Play();
  EXPECT_EQ(signals_, hooks);
  std::string alternating;
  // Three events give "hshshs"; equal lists alone would not show that each signal came after its
  // hook.
  for (size_t i = 0; i < hooks.size(); ++i) alternating += "hs";
  EXPECT_EQ(turns, alternating);
  // Every kind of event was played.
  for (const char* kind : {"click B 150,150", "double click B", "over B", "enter B", "leave B", "before new Line",
                           "drawn Line", "down 300,300", "move 350,320", "up 350,320", "double", "painted"})
    EXPECT_NE(std::find(hooks.begin(), hooks.end(), kind), hooks.end()) << kind;
}

// Two listeners and no hook: both hear the same events.
TEST_F(ViewSignalsTest, ListenersNeedNoHook) {
  std::vector<std::string> second;
  ConnectSignals(signals_, false);
  ConnectSignals(second, false);
  Play();
  // Two empty lists would be equal as well, so the next check needs this one.
  EXPECT_FALSE(signals_.empty());
  EXPECT_EQ(second, signals_);
}

}  // namespace
}  // namespace molvex::test
